// Power-ups: what each half places and where, how long they lie and when the next comes,
// and what a collected one does.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "match/MatchScene.h"
#include "match/PowerUp.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/random/Random.h"
#include "platform/resources/FrameCache.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "tagger/TaggerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Vec2;

class PowerUpTest : public test::MatchFixture {
protected:
    /// A started run with the tiles made, nothing pending on the scene and no update.
    template <class Scene>
    Scene* quietRun(const test::MatchStart& s = {}) {
        Scene* m = enterAndStart<Scene>(s);
        step(1);
        m->stopAllActions();
        return m;
    }
    /// A seed whose first draws `test` accepts.
    static uint64_t seedWhere(const std::function<bool(platform::Random&)>& test) {
        for (uint64_t seed = 1;; ++seed) {
            platform::Random draws(seed);
            if (test(draws)) return seed;
        }
    }
    /// Lays a power-up of `kind` under runner 1's strip (as the last frame left it).
    PowerUp* layUnderRunnerOne(RunnerScene& m, int kind) {
        return static_cast<PowerUp*>(m.layPowerUp(kind, -1, m.placeOf(Side::Runners, 1) + Vec2{0, 15}));
    }
    /// The picture of the power-up laid last.
    static PowerUp* lastLaid(const MatchScene& m) {
        return static_cast<PowerUp*>(m.powerUpSprites.rbegin()->second.get());
    }
    static std::size_t onCourt(const MatchScene& m) { return m.match().courtPowerUps.lying.size(); }
    static int tileOf(const MatchScene& m, Vec2 at) {
        for (std::size_t i = 0; i < m.tiles.size(); ++i)
            if (m.tiles[i]->position() == at) return static_cast<int>(i);
        return -1;
    }
    struct Tally {
        std::map<std::string, int> kinds;
        std::map<int, int> tiles;
    };
    /// `draws` spawn steps one after another, tallied by kind and tile.
    template <class Scene>
    Tally spawnMany(Scene& m, int draws) {
        Tally t;
        for (int i = 0; i < draws; ++i) {
            m.addPowerUp(&m);
            PowerUp* p = lastLaid(m);
            ++t.kinds[p->powerName()];
            ++t.tiles[tileOf(m, p->position())];
            m.removeSprite(p);
        }
        return t;
    }
};

TEST_F(PowerUpTest, TheRunnerHalfPlacesEveryKindOnTheMiddleRowsAndKindFiveTwiceAsOften) {
    RunnerScene* m = quietRun<RunnerScene>();
    const int draws = 2400;
    const Tally t = spawnMany(*m, draws);
    ASSERT_EQ(t.kinds.size(), 7u);
    for (const auto& [kind, n] : t.kinds) {
        const double expected = kind == "PowerUp5" ? 0.25 : 0.125;
        EXPECT_NEAR(n / double(draws), expected, 0.03) << kind;
    }
    // Tiles 4 to 23 (rows y = 122 to 361), each one in twenty.
    ASSERT_EQ(t.tiles.size(), 20u);
    EXPECT_EQ(t.tiles.begin()->first, 4);
    EXPECT_EQ(t.tiles.rbegin()->first, 23);
    for (const auto& [tile, n] : t.tiles) EXPECT_NEAR(n / double(draws), 0.05, 0.02) << tile;
}

TEST_F(PowerUpTest, TheTaggerHalfPlacesOnlySpeedAndCoinsOnAnyTile) {
    TaggerScene* m = quietRun<TaggerScene>();
    const int draws = 2000;
    const Tally t = spawnMany(*m, draws);
    EXPECT_EQ(t.kinds.size(), 4u);
    for (const char* never : {"PowerUp2", "PowerUp3", "PowerUp4"}) EXPECT_EQ(t.kinds.count(never), 0u);
    EXPECT_NEAR(t.kinds.at("PowerUp7") / double(draws), 0.4, 0.03);
    for (const char* kind : {"PowerUp1", "PowerUp5", "PowerUp6"})
        EXPECT_NEAR(t.kinds.at(kind) / double(draws), 0.2, 0.03) << kind;
    EXPECT_EQ(t.tiles.size(), 19u);
}

// A spawn step draws the kind, then the tile: tile (s + 3) mod 19 of the tile draw s % 19.
TEST_F(PowerUpTest, TheTaggerHalfPutsThePowerUpOnTheTileItsDrawNames) {
    TaggerScene* m = quietRun<TaggerScene>();
    struct Case {
        uint32_t s;  // the tile draw % 19
        int tile;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 4}, Case{15, 18}, Case{16, 0}, Case{18, 2}}) {
        SCOPED_TRACE(testing::Message() << "draw % 19 = " << c.s);
        director().random().seed(seedWhere([&](platform::Random& r) {
            r.next();  // the kind
            return r.next() % 19 == c.s;
        }));
        m->addPowerUp(m);
        ASSERT_EQ(onCourt(*m), 1u);
        PowerUp* p = lastLaid(*m);
        EXPECT_EQ(tileOf(*m, p->position()), c.tile);
        m->removeSprite(p);
        m->stopAllActions();
    }
}

TEST_F(PowerUpTest, APowerUpLiesFiveSecondsAndTheNextComesSevenToElevenSecondsAfterEachAppearance) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    const double start = time();
    clearEvents();
    std::vector<double> appeared, vanished;
    std::size_t lying = 0;
    while (time() - start < 60) {
        step(1);
        if (onCourt(*m) > lying) appeared.push_back(time() - start);
        if (onCourt(*m) < lying) vanished.push_back(time() - start);
        lying = onCourt(*m);
        EXPECT_LE(lying, 1u);
    }
    ASSERT_GE(appeared.size(), 5u);
    EXPECT_GE(appeared[0], 2 - 0.02);
    EXPECT_LE(appeared[0], 6 + 0.05);
    for (std::size_t i = 1; i < appeared.size(); ++i) {
        EXPECT_GE(appeared[i] - appeared[i - 1], 7 - 0.02) << i;
        EXPECT_LE(appeared[i] - appeared[i - 1], 11 + 0.05) << i;
    }
    for (std::size_t i = 0; i < vanished.size(); ++i) EXPECT_NEAR(vanished[i] - appeared[i], 5, 0.05) << i;
    EXPECT_EQ(count(sounds(), assets::sounds::kPowerUpAppears), static_cast<int>(appeared.size()));
    // Each lies at the depth of its tile, with its icon among the paused nodes.
    EXPECT_EQ(m->pausables.size(), 30 + appeared.size());
}

TEST_F(PowerUpTest, WhileASpeedOrClockPowerUpIsInEffectNoneIsPlacedAndNoStepArmed) {
    RunnerScene* m = quietRun<RunnerScene>();
    m->match().powerUps.active = true;
    clearEvents();
    m->addPowerUp(m);
    EXPECT_TRUE((onCourt(*m) == 0));
    EXPECT_EQ(m->numberOfRunningActions(), 0u);
    EXPECT_TRUE(sounds().empty());
    m->match().powerUps.active = false;
    m->match().halfOver = true;
    m->addPowerUp(m);
    EXPECT_TRUE((onCourt(*m) == 0));
}

TEST_F(PowerUpTest, PointsPowerUpsCountIntoThePlayersScoreOneEveryFiftiethOfASecond) {
    RunnerScene* m = enterAndStart<RunnerScene>({.playerScore = 4});
    step(1);
    clearEvents();
    platform::RefPtr<PowerUp> p(layUnderRunnerOne(*m, 4));  // kept to look at after its removal
    const Vec2 at = p->position();
    step(1);  // the update collects it
    EXPECT_TRUE((onCourt(*m) == 0));
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kPowerUpCollected});
    Node* label = findByText("+20pts");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), (Vec2{at.x, at.y + 15}));
    Node* star = findByFrame("star1.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->position(), (Vec2{at.x, at.y + 40}));
    // Twenty points take 0.4 s.
    step(22);
    EXPECT_LT(m->match().score.player, 24);
    step(3);
    EXPECT_EQ(m->match().score.player, 24);
    EXPECT_EQ(m->clockPanel.playerScoreLabel->getString(), "024");
    EXPECT_EQ(m->match().powerUps.points, 0);
    wait(1.1);  // the label and the star go
    EXPECT_EQ(findByText("+20pts"), nullptr);
    EXPECT_EQ(findByFrame("star1.png"), nullptr);
}

TEST_F(PowerUpTest, TheClockPowerUpStopsTheClockUntilItsBannerGoes) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    wait(2.5);
    layUnderRunnerOne(*m, 2);
    step(1);
    EXPECT_TRUE(m->match().powerUps.active);
    EXPECT_FALSE(m->isScheduled(&MatchScene::timer));
    const std::string stopped = clockOf(*m);
    Node* banner = findByFrame(assets::kPowerUpBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->zOrder(), 481);
    EXPECT_EQ(banner->tag(), 22);
    wait(5.5);
    EXPECT_EQ(clockOf(*m), stopped);
    wait(0.2);  // the banner has gone: the clock runs again
    EXPECT_FALSE(m->match().powerUps.active);
    EXPECT_TRUE(m->isScheduled(&MatchScene::timer));
    EXPECT_EQ(findByFrame(assets::kPowerUpBanner), nullptr);
    wait(1.05);
    EXPECT_NE(clockOf(*m), stopped);
}

TEST_F(PowerUpTest, TheSpeedPowerUpLastsWhileItsBannerShowsAndReArmsTheSpawn) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    step(1);
    layUnderRunnerOne(*m, 1);
    step(1);
    EXPECT_FLOAT_EQ(m->match().powerUps.speedDivisor, 1.5f);
    // The pending spawn step went; the next one is 7 to 11 s away.
    EXPECT_EQ(m->numberOfRunningActions(), 1u);
    wait(5.7);
    EXPECT_FLOAT_EQ(m->match().powerUps.speedDivisor, 3.5f);
    EXPECT_FALSE(m->match().powerUps.active);
}

// The pause freezes the icons of the power-ups on the court and the banner of the one in
// effect; the resume sets them going again where they stood, the banner's time included.
TEST_F(PowerUpTest, IconsAndBannersResumeAfterAPause) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    step(1);
    m->addPowerUp(m);
    ASSERT_EQ(onCourt(*m), 1u);
    const Node* icon = lastLaid(*m)->childByTag(powerups::kIconTag);
    layUnderRunnerOne(*m, 1);
    step(1);  // the speed power-up is collected: its banner slides in
    const Node* banner = findByFrame(assets::kPowerUpBanner);
    ASSERT_NE(banner, nullptr);
    wait(0.2);
    back();
    step(1);  // the pause takes effect
    ASSERT_TRUE(m->paused);
    const std::string iconFrame = frameOf(icon);
    const Vec2 bannerAt = banner->position();
    wait(3);
    EXPECT_EQ(frameOf(icon), iconFrame);
    EXPECT_EQ(banner->position(), bannerAt);

    tapNode(m->panels.pauseMenu->items()[0]);
    ASSERT_FALSE(m->paused);
    wait(0.3);  // two frames of the icon's animation
    EXPECT_NE(frameOf(icon), iconFrame);
    EXPECT_NE(banner->position(), bannerAt);  // sliding on to its place
    // The banner had 5.6 s to run, about 0.25 s of them before the pause.
    wait(4.8);
    EXPECT_FLOAT_EQ(m->match().powerUps.speedDivisor, 1.5f);
    wait(0.6);
    EXPECT_FLOAT_EQ(m->match().powerUps.speedDivisor, 3.5f);
    EXPECT_FALSE(m->match().powerUps.active);
}

TEST_F(PowerUpTest, CoinsOfTheMatchGoThroughAContinuationAndIntoTheNextHalf) {
    RunnerScene* m = enterAndStart<RunnerScene>({.coins = 3});
    step(1);
    layUnderRunnerOne(*m, 5);
    layUnderRunnerOne(*m, 7);  // two in one frame: both collected
    step(1);
    EXPECT_EQ(m->match().score.matchCoins, 15);
    EXPECT_NE(findByText("+10coins"), nullptr);
    EXPECT_NE(findByText("+2coins"), nullptr);
    EXPECT_EQ(count(sounds(), assets::sounds::kPowerUpCollected), 2);

    m->match().score.message = "Tagged!";
    m->requestScore();
    ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
    tap(test::kOffTiles);
    ASSERT_TRUE(waitForScene(scenes::kRunnerScene, 1));
    step(40);
    RunnerScene* next = layer<RunnerScene>();
    EXPECT_EQ(next->match().score.matchCoins, 15);

    layUnderRunnerOne(*next, 6);
    step(1);
    next->match().score.message = "Time is Up!";
    next->requestScore();
    ASSERT_TRUE(stepUntil([&] { return next->awaitingTap; }, 5));
    tap(test::kOffTiles);
    ASSERT_TRUE(waitForScene(scenes::kTaggerScene, 1));
    EXPECT_EQ(layer<TaggerScene>()->match().score.matchCoins, 20);
}

TEST_F(PowerUpTest, AMissingPictureShowsTheAssertBoxAndTheRunGoesOnWithoutThatPowerUp) {
    RunnerScene* m = quietRun<RunnerScene>();
    director().frameCache().removeSpriteFrameByName(assets::kPowerUpBase);
    m->addPowerUp(m);
    const auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_EQ(boxes[0].text, "Classes/PowerUp function:createWithSpriteFrameName line:23");
    EXPECT_TRUE((onCourt(*m) == 0));
    EXPECT_EQ(m->numberOfRunningActions(), 1u);  // the next step is armed
    decline();
    step(60);
    EXPECT_FALSE(m->match().halfOver);
}

// The scene's lists keep their nodes alive: a power-up or banner taken off the court while
// still listed is harmless to the pick-up step, the pause and the scene's exit.
TEST_F(PowerUpTest, ListedNodesTakenOffTheCourtStayHarmless) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    step(1);
    layUnderRunnerOne(*m, 1);
    step(1);  // collected: its banner is listed with the paused nodes
    platform::Node* banner = m->pausables.back().get();
    ASSERT_EQ(banner, findByFrame(assets::kPowerUpBanner));
    m->match().powerUps.active = false;
    m->addPowerUp(m);
    platform::Node* powerUp = lastLaid(*m);
    powerUp->removeFromParent(true);
    banner->removeFromParent(true);
    step(5);  // the release pool drains; the update reads the power-up's place every frame
    EXPECT_EQ(onCourt(*m), 1u);
    back();
    wait(0.6);
    tapNode(m->panels.pauseMenu->items()[0]);
    step(5);
    director().replaceScene(TaggerScene::scene());
    step(2);
}

TEST_F(PowerUpTest, PointsAndCoinsAtTheTopOfTheirRangeStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    RunnerScene* m = enterAndStart<RunnerScene>({.playerScore = kMax - 5, .coins = kMax - 5});
    step(1);
    layUnderRunnerOne(*m, 4);  // +20 points
    layUnderRunnerOne(*m, 5);  // +10 coins
    step(1);
    EXPECT_EQ(m->match().score.matchCoins, kMax);
    step(30);
    EXPECT_EQ(m->match().score.player, kMax);
    EXPECT_EQ(m->match().powerUps.points, 0);
}

}  // namespace
}  // namespace lantag
