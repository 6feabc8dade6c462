#pragma once
// What the benchmarks of the two match halves share: the match's atlases in the frame cache,
// a fresh half started from stored values by a first tap and played for three seconds, and
// the test for a frame of play.

#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"

namespace lantag::bench {

struct HalfSetup {
    int playerTeam;
    int computerTeam;
    platform::Vec2 firstTap;  // the tap that starts the run
};

/// The atlases the loading scene leaves in the frame cache for this pair of teams.
inline void loadMatchAtlases(headless::GameRunner& game, const HalfSetup& setup) {
    game.loadAtlases(assets::matchAtlases(setup.playerTeam, setup.computerTeam));
}

/// The half's layer in the running scene, if that scene is one.
template <class Half>
Half* runningHalf(headless::GameRunner& game) {
    platform::Scene* scene = game.scene();
    if (!scene) return nullptr;
    for (platform::Node* child : scene->children())
        if (auto* layer = dynamic_cast<Half*>(child)) return layer;
    return nullptr;
}

/// A fresh first half with the whole clock, started by `setup.firstTap`, three seconds in.
template <class Half>
Half* startHalf(headless::GameRunner& game, const HalfSetup& setup) {
    platform::KeyValueStore& store = game.store();
    store.setInt(keys::kPlayerSelect, setup.playerTeam);
    store.setInt(keys::kComputerSelect, setup.computerTeam);
    store.setBool(keys::kCTap, false);
    store.setInt(keys::kMin, 1);
    store.setInt(keys::kSec, 60);
    if (game.scene())
        game.director().replaceScene(Half::scene());
    else
        game.runScene(Half::scene());
    game.step(1);
    game.tap(setup.firstTap);
    game.wait(3);
    return runningHalf<Half>(game);
}

/// Whether the half is being played: started and not yet ended.
template <class Half>
bool midRun(const Half* half) {
    return half && half->match().started && !half->match().halfOver;
}

}  // namespace lantag::bench
