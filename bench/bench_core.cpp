// One frame step of a scene of 100 to 10,000 nodes, each walking back and forth with a
// repeat-forever sequence of moves: how the engine's core grows with the size of the scene.

#include <benchmark/benchmark.h>

#include "platform/actions/Action.h"
#include "platform/core/Layer.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"

namespace {

using namespace platform;

void BM_FrameStepOfWalkingNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    {
        Director director;
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < count; ++i) {
            Node* node = Node::create();
            node->setPosition(i % 320, i % 480);
            node->setZOrder(480 - i % 480);
            layer->addChild(node);
            node->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(0.5 + (i % 7) * 0.1, {20, 0}), MoveBy::create(0.5, {-20, 5}),
                 MoveBy::create(0.25, {0, -5})})));
        }
        director.runWithScene(scene);
        director.stepFrame();
        for (auto _ : state) {
            director.stepFrame();
        }
        benchmark::DoNotOptimize(layer->children().front()->position());
    }
    ReleasePool::instance().drain();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameStepOfWalkingNodes)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
