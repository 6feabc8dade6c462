#pragma once
// A scene: the root of what the director shows, the size of the design screen.

#include "platform/core/Node.h"

namespace platform {

class Scene : public Node {
public:
    static Scene* create() { return make<Scene>(); }
    bool init() override;
    std::string kindName() const override { return "Scene"; }
};

}  // namespace platform
