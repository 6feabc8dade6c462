#pragma once
// A real director running a scene, stepped frame by frame.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Layer.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"

namespace platform::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = std::make_unique<Director>();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        director.reset();
        ReleasePool::instance().drain();
    }
    /// Steps `n` whole frames.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) director->stepFrame();
    }
    /// A plain node in the running scene.
    Node* addNode(Vec2 at = {}) {
        Node* node = Node::create();
        node->setPosition(at);
        scene->addChild(node);
        return node;
    }

    std::unique_ptr<Director> director;
    Scene* scene = nullptr;
};

}  // namespace platform::testing
