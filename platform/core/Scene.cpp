/*
 * Gives a scene the design screen's size when it is initialised.
 */
#include "platform/core/Scene.h"

#include "platform/director/Director.h"

namespace platform {

bool Scene::init() {
    setContentSize(Director::kDesignSize);
    return true;
}

}  // namespace platform
