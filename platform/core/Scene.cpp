/*
 * Sizes every scene to the design screen on init, which reports success.
 */
#include "platform/core/Scene.h"

namespace platform {

bool Scene::init() {
    setContentSize(kDesignSize);
    return true;
}

}  // namespace platform
