#pragma once
// A fixture for the match scenes: stores what the scenes before a match leave (teams, clock,
// scores, coins, role), loads their atlases, enters a half and starts its run.

#include <string>
#include <vector>

#include "match/MatchScene.h"
#include "platform/nodes/Label.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tests/support/GameFixture.h"

namespace lantag::test {

/// What a predecessor leaves for a match.
struct MatchStart {
    int player = 3;
    int computer = 5;
    bool continuation = false;
    int minutes = 1;
    int seconds = 60;
    int playerScore = 0;
    int computerScore = 0;
    int coins = 0;
    std::string role = "Runner";
    int gamePlayed = 1;
};

/// A point on the court that lies on no tile of either half.
inline constexpr platform::Vec2 kOffTiles{160, 470};

class MatchFixture : public GameFixture {
public:
    static std::string clockOf(const MatchScene& m) {
        return m.clockPanel.minutesLabel->getString() + m.clockPanel.secondsLabel->getString();
    }
    /// Puts member `k` of `side` at `at`, in the data and on the screen; a movement under way
    /// goes on (a leg already begun keeps the place it began from).
    static void put(MatchScene* m, Side side, int k, platform::Vec2 at) {
        m->match().members(side)[k].place = at;
        m->bodyOf(side, k)->setPosition(at);
    }

protected:
    void storeStart(const MatchStart& s) {
        setStored(keys::kPlayerSelect, s.player);
        setStored(keys::kComputerSelect, s.computer);
        setStoredBool(keys::kCTap, s.continuation);
        setStored(keys::kMin, s.minutes);
        setStored(keys::kSec, s.seconds);
        setStored(keys::kPlayerScore, s.playerScore);
        setStored(keys::kComputerScore, s.computerScore);
        setStored(keys::kGameTovikcoins, s.coins);
        setStoredString(keys::kPlayerRole, s.role);
        setStored(keys::kGamePlayed, s.gamePlayed);
        loadAtlases(assets::matchAtlases(s.player, s.computer));
    }
    /// Enters a half of class `Scene` from the stored state `s`.
    template <class Scene>
    Scene* enter(const MatchStart& s = {}) {
        storeStart(s);
        if (scene()) {
            director().replaceScene(Scene::scene());
            step(1);  // the replacement takes effect at the end of the frame
        } else {
            runScene(Scene::scene());
        }
        return layer<Scene>();
    }
    /// Enters a half and starts its run with a first tap on no tile (its `startFunc` has run
    /// when this returns).
    template <class Scene>
    Scene* enterAndStart(const MatchStart& s = {}) {
        Scene* m = enter<Scene>(s);
        tap(kOffTiles);
        return m;
    }
};

}  // namespace lantag::test
