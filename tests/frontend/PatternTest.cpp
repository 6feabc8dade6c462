// The scene pattern every menu-like screen shares, on the credits page: one navigation per
// scene, the intro and the outro, the teardown, the outline and the drifting decoration.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/CreditsScene.h"
#include "frontend/InfoScene.h"
#include "frontend/MainMenu.h"
#include "platform/actions/ActionManager.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SceneSteps.h"

namespace lantag {
namespace {

using platform::Node;
using platform::RefPtr;
using platform::Vec2;

constexpr double kFrame = 1.0 / 60.0;

class PatternTest : public test::GameFixture {
protected:
    /// The credits page as the main menu leaves it: menu atlas loaded, menu music on.
    void openCredits() {
        loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
        setStored(keys::kYAxis, 30);
        runScene(CreditsScene::scene());
    }
    CreditsScene* credits() const { return layer<CreditsScene>(); }
    /// The frame of the first event matching `phase` and `name` among scene events.
    int64_t sceneEventFrame(const std::string& phase, const std::string& name) const {
        for (const auto& e : events("scene")) {
            if (e.text("phase") == phase && e.text("name") == name) return static_cast<int64_t>(e.frame);
        }
        return -1;
    }
};

TEST_F(PatternTest, BackPressedTwiceLeavesOnce) {
    openCredits();
    wait(1.5);
    back();
    back();
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 3));
    wait(0.5);
    EXPECT_EQ(count(sounds(), std::string(kButtonSound)), 1);
    EXPECT_EQ(count(sceneEvents(), test::left(scenes::kCreditsScene)), 1);
    EXPECT_EQ(count(sceneEvents(), test::entered(scenes::kMainMenu)), 1);
}

TEST_F(PatternTest, BackButtonAndBackKeyLeaveTheSameWay) {
    openCredits();
    wait(1.5);
    CreditsScene* page = credits();
    ASSERT_NE(page, nullptr);
    tapNode(page->backItem());
    back();  // ignored: already leaving
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 3));
    EXPECT_EQ(count(sounds(), std::string(kButtonSound)), 1);
}

TEST_F(PatternTest, BackDuringTheIntroStillPlaysTheOutroAndLeavesAbout1_4SecondsLater) {
    openCredits();
    wait(0.2);  // the panel, the title and the back button are still on their way in
    CreditsScene* page = credits();
    ASSERT_NE(page, nullptr);
    RefPtr<Node> panel = page->panel();
    RefPtr<Node> title = page->title();
    RefPtr<Node> backItem = page->backItem();
    const uint64_t pressed = frame();
    back();

    // Just before the change the page is off the screen: the intro's late slides did not win.
    const int changeFrames = headless::GameRunner::framesFor(1.4);
    step(changeFrames - 6);
    ASSERT_EQ(sceneName(), scenes::kCreditsScene);
    EXPECT_NEAR(panel->position().y, 700, 0.5);
    EXPECT_GT(title->position().x - title->contentSize().width / 2, 319);
    EXPECT_LT(backItem->position().x + backItem->contentSize().width / 2, 1);
    for (const auto& object : page->decorObjects()) {
        const double y = object->position().y;
        // Upper objects are pushed above the screen, lower ones below, on their way out.
        if (object->tag() <= 6) EXPECT_GT(y, 180 + 139 * (object->tag() - 1)) << object->tag();
        else EXPECT_LT(y, -534 + 139 * (object->tag() - 7)) << object->tag();
    }

    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 1));
    const int64_t exitFrame = sceneEventFrame("exit", scenes::kCreditsScene);
    ASSERT_GE(exitFrame, 0);
    const double seconds = static_cast<double>(exitFrame - static_cast<int64_t>(pressed)) * kFrame;
    EXPECT_NEAR(seconds, 1.4, 4 * kFrame);
}

struct PageCase {
    const char* name;
    platform::Scene* (*scene)();
};
class PageCues : public PatternTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageCues, LeavingDuringTheIntroKeepsTheCuesAlreadyScheduled) {
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    setStored(keys::kYAxis, 30);
    runScene(GetParam().scene());
    wait(0.2);  // the panel's cue comes at 0.7 s
    back();
    wait(0.8);
    EXPECT_EQ(sounds(), (std::vector<std::string>{assets::sounds::kUi1, std::string(kButtonSound), assets::sounds::kUi3}));
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 2));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageCues,
                         ::testing::Values(PageCase{"credits", &CreditsScene::scene}, PageCase{"info", &InfoScene::scene}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternTest, AfterLeavingNoNodeAndNoCallbackOfTheOldSceneRemains) {
    openCredits();
    wait(2.0);  // intro done, drift running
    CreditsScene* page = credits();
    ASSERT_NE(page, nullptr);
    RefPtr<CreditsScene> kept = page;
    std::vector<RefPtr<Node>> nodes;
    for (Node* n : findAll([](const Node*) { return true; })) nodes.emplace_back(n);
    ASSERT_GT(nodes.size(), 15u);
    back();
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 3));

    EXPECT_TRUE(kept->children().empty());
    EXPECT_TRUE(kept->decorObjects().empty());
    EXPECT_EQ(kept->panel(), nullptr);
    auto& actions = director().actions();
    for (const auto& n : nodes) {
        EXPECT_FALSE(n->isRunning()) << n->kindName();
        EXPECT_EQ(actions.numberOfRunningActionsInTarget(n.get()), 0u) << n->kindName();
        EXPECT_FALSE(director().touches().isRegistered(n.get())) << n->kindName();
    }
    // Nothing of the page runs on in the main menu: a full drift pass later the menu is
    // still the scene and no page sound or scene change happened.
    clearEvents();
    wait(65);
    EXPECT_EQ(sceneName(), scenes::kMainMenu);
    EXPECT_TRUE(sceneEvents().empty());
}

TEST_F(PatternTest, AddStrokeTwiceLeavesExactlyFourOutlineCopies) {
    openCredits();
    CreditsScene* page = credits();
    ASSERT_NE(page, nullptr);
    platform::Label* label =
        platform::Label::create("score: 40", assets::kTextFont, 25, {320, 30}, platform::TextAlignment::Center);
    page->addChild(label, 5);
    page->addStroke(label, 25, {320, 30}, platform::TextAlignment::Center);
    label->setString("score: 60");
    page->addStroke(label, 25, {320, 30}, platform::TextAlignment::Center);

    ASSERT_EQ(label->children().size(), 4u);
    const double w = label->contentSize().width, h = label->contentSize().height;
    const Vec2 expected[4] = {{w / 2 + 1, h / 2 + 1}, {w / 2 - 1, h / 2 + 1}, {w / 2 + 1, h / 2 - 1}, {w / 2 - 1, h / 2 - 1}};
    for (int i = 0; i < 4; ++i) {
        auto* copy = dynamic_cast<platform::Label*>(label->children()[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getString(), "score: 60");
        EXPECT_EQ(copy->fontFile(), assets::kTextFont);
        EXPECT_EQ(copy->zOrder(), -1);
        EXPECT_EQ(copy->color(), page->strokeColor());
        EXPECT_EQ(copy->position(), expected[i]) << i;
        EXPECT_EQ(copy->children().size(), 0u);
    }
}

/// Object i's place in its line once the intro has brought it in.
Vec2 linePlace(const DecorLayout& layout, int tag) {
    const int k = (tag - 1) % decor::kPerLine;
    const Vec2 start = tag <= decor::kPerLine ? layout.upperStart : layout.lowerStart;
    return start + layout.step * k;
}

TEST_F(PatternTest, TheTwelveObjectsStandInTwoLinesAtTheEndOfTheIntro) {
    openCredits();
    wait(0.9);  // slid in by 0.5 s after the first frame; the drift starts at 1 s
    CreditsScene* page = credits();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->decorObjects().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const Node* object = page->decorObjects()[i].get();
        EXPECT_EQ(object->tag(), i + 1);
        EXPECT_TRUE(object->isFlipX());
        const Vec2 want = linePlace(decor::kPages, i + 1);
        EXPECT_NEAR(object->position().x, want.x, 1e-6) << "object " << i + 1;
        EXPECT_NEAR(object->position().y, want.y, 1e-6) << "object " << i + 1;
    }
    // The two lines as they stand: upper from (444, 180) to (4, 875), lower from (404, -534) to (-36, 161).
    EXPECT_EQ(linePlace(decor::kPages, 6), Vec2(4, 875));
    EXPECT_EQ(linePlace(decor::kPages, 12), Vec2(-36, 161));
}

TEST_F(PatternTest, ObjectsDriftAtSixteenPointsPerSecondAndWrapSeamlessly) {
    openCredits();
    wait(1.5);
    CreditsScene* page = credits();
    ASSERT_NE(page, nullptr);
    std::vector<Vec2> before;
    for (const auto& object : page->decorObjects()) before.push_back(object->position());
    wait(2.0);
    for (int i = 0; i < 12; ++i) {
        const Vec2 now = page->decorObjects()[i]->position();
        EXPECT_NEAR(now.distanceTo(before[i]) / 2.0, decor::kDriftSpeed, 0.01) << "object " << i + 1;
        // Along the line: up and to the left.
        EXPECT_LT(now.x, before[i].x);
        EXPECT_GT(now.y, before[i].y);
    }
    // Object 6 stands one step from the end of its line: after about 10.3 s it starts again
    // at the head of the line, where object 1 started.
    const double step = decor::kPages.step.length();
    const double driftStart = 1.0;
    wait(driftStart + step / decor::kDriftSpeed + 0.5 - time());
    const Vec2 wrapped = page->decorObjects()[5]->position();
    EXPECT_NEAR(wrapped.distanceTo(decor::kPages.upperStart), 0.5 * decor::kDriftSpeed, 2.0);
}

TEST_F(PatternTest, InfoPageFollowsThePatternWithItsOwnPictures) {
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    setStored(keys::kYAxis, 30);
    runScene(InfoScene::scene());
    wait(1.5);
    auto* page = layer<InfoScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->panel()->frameName(), assets::kInfoPanel);
    EXPECT_EQ(page->title()->frameName(), assets::kInfoTitle);
    EXPECT_NEAR(page->panel()->position().y, 230 - 30, 1e-6);
    EXPECT_NEAR(page->title()->position().x, 220, 1e-6);
    EXPECT_NEAR(page->title()->position().y, 435 - 10, 1e-6);
    EXPECT_NEAR(page->backItem()->position().x, 65, 1e-6);
    EXPECT_EQ(sounds(), (std::vector<std::string>{assets::sounds::kUi1, assets::sounds::kUi3}));
    back();
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 2));
}

}  // namespace
}  // namespace lantag
