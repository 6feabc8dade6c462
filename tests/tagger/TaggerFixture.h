#pragma once
// A tagger half on the headless director: the stored state a versus intro leaves, the match
// atlases in the frame cache, and the scene entered.

#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/nodes/Sprite.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tagger/TaggerScene.h"
#include "tests/support/GameFixture.h"

namespace lantag::test {

class TaggerFixture : public GameFixture {
protected:
    static constexpr int kPlayerTeam = 3;
    static constexpr int kComputerTeam = 5;
    static constexpr double kFrame = 1.0 / 60;

    /// Stores what the versus intro leaves for a fresh half (or a continuation) and enters
    /// the tagger half.
    TaggerScene* enterTaggerHalf(bool continuation = false) {
        setStored(keys::kPlayerSelect, kPlayerTeam);
        setStored(keys::kComputerSelect, kComputerTeam);
        setStoredBool(keys::kCTap, continuation);
        setStored(keys::kMin, 1);
        setStored(keys::kSec, 60);
        std::vector<std::string> atlases{"GameUIElems.plist", "Tapper.plist", "VSElems.plist"};
        for (int team : {kPlayerTeam, kComputerTeam})
            for (const std::string& atlas : teams::atlases(team)) atlases.push_back(atlas);
        loadAtlases(atlases);
        runScene(TaggerScene::scene());
        return layer<TaggerScene>();
    }

    /// Steps until `node` stands at `at`; false after `maxSeconds`.
    bool waitUntilAt(const platform::Node* node, platform::Vec2 at, double maxSeconds) {
        return stepUntil([&] { return node->position() == at; }, maxSeconds);
    }

    static const std::string& frameName(const platform::Node* node) {
        return static_cast<const platform::Sprite*>(node)->frameName();
    }
};

}  // namespace lantag::test
