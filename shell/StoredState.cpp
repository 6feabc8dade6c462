#include "shell/StoredState.h"

namespace lantag::stored {

void write(platform::KeyValueStore& store, const LaunchValue& launch) {
    switch (launch.type) {
    case StoredType::Int:
        store.setInt(launch.key, launch.value);
        break;
    case StoredType::Bool:
        store.setBool(launch.key, launch.value != 0);
        break;
    case StoredType::String:
        break;  // no launch value is a string
    }
}

}  // namespace lantag::stored
