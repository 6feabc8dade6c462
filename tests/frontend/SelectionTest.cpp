// Team selection: the cards as the store has them, choosing a team and its first opponent,
// and buying a locked team with coins through the host's confirmation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frontend/SelectionScene.h"
#include "frontend/VerticalScrollLayer.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenCheck.h"

namespace lantag {
namespace {

using platform::Node;

/// Where team t's card stands on the screen once the list rests at page `page`.
platform::Vec2 cardAt(int team, int page) {
    const int index = 6 - team;  // page 0 is team 6
    return {160, (1 - page) * 100 - 30 + index * 100 + 320.0};
}

class SelectionTest : public test::GameFixture {
protected:
    void openSelection(int balance, std::vector<int> unlocked = {}) {
        loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
        setStored(keys::kYAxis, 30);
        setStoredBool(keys::teamUnlock(1), true);
        for (int t : unlocked) setStoredBool(keys::teamUnlock(t), true);
        setStored(keys::kTovikCoins, balance);
        runScene(SelectionScene::scene());
        wait(1.5);  // the list has come in at page 6: teams 1 to 3
        clearEvents();
    }
    SelectionScene* selection() const { return layer<SelectionScene>(); }
    /// The label of team t's card.
    platform::Label* cardLabel(int team) const {
        for (Node* n : findByKind("Label")) {
            if (n->tag() == team && n->parent() && n->parent()->kindName() == "Layer") {
                return static_cast<platform::Label*>(n);
            }
        }
        return nullptr;
    }
    platform::MenuItemSprite* cardItem(int team) const {
        for (Node* n : findByKind("MenuItem")) {
            if (n->tag() == team) return static_cast<platform::MenuItemSprite*>(n);
        }
        return nullptr;
    }
    Node* coinIcon(int team) const {
        for (Node* n : findAllByFrame(assets::kCoinIcon)) {
            if (n->tag() == team) return n;
        }
        return nullptr;
    }
    std::string balanceText() const {
        const SelectionScene* s = selection();
        for (Node* n : findByKind("Label")) {
            if (n->parent() && n->parent() == s->panel()) return textOf(n);
        }
        return "?";
    }
};

TEST_F(SelectionTest, CardsShowTheStoredUnlocks) {
    openSelection(1234, {3});
    EXPECT_EQ(balanceText(), "1234");
    EXPECT_EQ(textOf(cardLabel(1)), "Team Pata ");
    EXPECT_EQ(textOf(cardLabel(2)), "5000     ");
    EXPECT_EQ(textOf(cardLabel(3)), "Team Dolittle ");
    EXPECT_EQ(textOf(cardLabel(6)), "25000     ");
    EXPECT_EQ(cardItem(1)->color(), platform::Color3B::white());
    EXPECT_EQ(cardItem(2)->color(), SelectionScene::kLockedTint);
    EXPECT_EQ(coinIcon(1), nullptr);
    EXPECT_NE(coinIcon(2), nullptr);
    EXPECT_EQ(coinIcon(3), nullptr);
    EXPECT_EQ(cardLabel(2)->children().size(), 4u);  // outlined
    EXPECT_EQ(selection()->pageList()->getCurrentPage(), 6);
    EXPECT_NEAR(selection()->pageList()->position().y, -530, 1e-6);
}

TEST_F(SelectionTest, ChoosingATeamStoresItAndItsFirstOpponent) {
    const struct {
        int team;
        int opponent;
    } cases[] = {{1, 2}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        relaunch();
        openSelection(0, {2, 3, 4, 5, 6});
        tap(cardAt(c.team, 6));
        EXPECT_EQ(store().getInt(keys::kPlayerSelect), c.team);
        EXPECT_EQ(store().getInt(keys::kComputerSelect), c.opponent);
        EXPECT_TRUE(selection()->isLeaving());
        EXPECT_EQ(selection()->destination(), SelectionScene::kToLoading);
        EXPECT_EQ(sounds(), std::vector<std::string>{kButtonSound});
        EXPECT_TRUE(waitForScene(scenes::kLoadingScene, 3));
    }
}

TEST_F(SelectionTest, TeamsFurtherDownAreReachedByDragging) {
    openSelection(0, {2, 3, 4, 5, 6});
    drag({160, 100}, {160, 290}, 0.3);  // 190 up: three pages, to page 3
    wait(0.4);
    ASSERT_EQ(selection()->pageList()->getCurrentPage(), 3);
    tap(cardAt(6, 3));
    EXPECT_EQ(store().getInt(keys::kPlayerSelect), 6);
    EXPECT_EQ(store().getInt(keys::kComputerSelect), 1);
}

TEST_F(SelectionTest, UnlockingWithExactlyThePrice) {
    openSelection(5000);
    tap(cardAt(2, 6));
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_EQ(openMessageBox().title, "Unlock Team");
    EXPECT_EQ(openMessageBox().text, "Unlock Team Sagabal for 5000 tovikcoins?");
    EXPECT_EQ(selection()->pendingTeam(), 2);
    EXPECT_FALSE(selection()->isLeaving());
    wait(0.5);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 5000);  // nothing paid before the answer
    confirm();
    step(2);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 0);
    EXPECT_TRUE(store().getBool(keys::teamUnlock(2)));
    EXPECT_FALSE(store().getBool(keys::kUnlockTap));
    EXPECT_EQ(balanceText(), "0");
    EXPECT_EQ(textOf(cardLabel(2)), "Team Sagabal ");
    EXPECT_EQ(cardLabel(2)->children().size(), 4u);
    EXPECT_EQ(cardItem(2)->color(), platform::Color3B::white());
    EXPECT_EQ(coinIcon(2), nullptr);
    EXPECT_EQ(sceneName(), scenes::kSelectionScene);  // unlocked, not chosen

    // A further tap chooses it.
    tap(cardAt(2, 6));
    EXPECT_EQ(store().getInt(keys::kPlayerSelect), 2);
}

TEST_F(SelectionTest, OneCoinShortOffersNothingAndSaysWhy) {
    openSelection(4999);
    tap(cardAt(2, 6));
    EXPECT_FALSE(messageBoxOpen());
    EXPECT_EQ(selection()->pendingTeam(), 0);
    Node* notice = findByText(SelectionScene::kNotEnoughCoins);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    hostConfirm("Unlock Team");  // even a stray confirmation pays nothing
    step(2);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 4999);
    EXPECT_FALSE(store().getBool(keys::teamUnlock(2)));
    EXPECT_EQ(balanceText(), "4999");
    wait(2);
    EXPECT_FALSE(notice->isVisible());
    // The scene is still usable.
    tap(cardAt(1, 6));
    EXPECT_EQ(store().getInt(keys::kPlayerSelect), 1);
    EXPECT_TRUE(waitForScene(scenes::kLoadingScene, 3));
}

TEST_F(SelectionTest, AConfirmationFromBeforeTheOfferDoesNotPayForIt) {
    openSelection(10000);
    hostConfirm("Unlock Team");  // late or repeated answer: no offer is open
    step(2);
    tap(cardAt(2, 6));
    ASSERT_TRUE(messageBoxOpen());
    wait(1);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 10000);
    EXPECT_FALSE(store().getBool(keys::teamUnlock(2)));
    confirm();
    step(2);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 5000);
    EXPECT_TRUE(store().getBool(keys::teamUnlock(2)));
    // A second confirmation pays nothing more.
    hostConfirm("Unlock Team");
    step(2);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 5000);
}

TEST_F(SelectionTest, ATapOnAnUnaffordableCardLeavesTheOpenOfferAsItWas) {
    openSelection(5000);
    tap(cardAt(2, 6));
    ASSERT_TRUE(messageBoxOpen());
    decline();
    tap(cardAt(3, 6));  // 10000: too dear
    EXPECT_FALSE(messageBoxOpen());
    EXPECT_EQ(selection()->pendingTeam(), 2);
    EXPECT_EQ(selection()->pendingPrice(), 5000);
    hostConfirm("Unlock Team");  // the declined offer's poll still runs and pays team 2
    step(2);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 0);
    EXPECT_TRUE(store().getBool(keys::teamUnlock(2)));
    EXPECT_FALSE(store().getBool(keys::teamUnlock(3)));
}

TEST_F(SelectionTest, TheLastOfferShownIsTheOnePaidFor) {
    openSelection(30000);
    tap(cardAt(3, 6));
    decline();
    tap(cardAt(2, 6));
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_EQ(openMessageBox().text, "Unlock Team Sagabal for 5000 tovikcoins?");
    confirm();
    step(2);
    EXPECT_EQ(store().getInt(keys::kTovikCoins), 25000);
    EXPECT_TRUE(store().getBool(keys::teamUnlock(2)));
    EXPECT_FALSE(store().getBool(keys::teamUnlock(3)));
}

TEST_F(SelectionTest, OfferTextsNameEachTeam) {
    EXPECT_EQ(SelectionScene::offerText(3, 10000), "Unlock Team Dolittle for 10000 tovikcoins?");
    EXPECT_EQ(SelectionScene::offerText(4, 15000), "Unlock Team Balete for 15000 tovikcoins?");
    EXPECT_EQ(SelectionScene::offerText(5, 20000), "Unlock Team Veegees for 20000 tovikcoins?");
    EXPECT_EQ(SelectionScene::offerText(6, 25000), "Unlock Team Ecto-Ones for 25000 tovikcoins?");
}

TEST_F(SelectionTest, TapsOnMovingOrHiddenCardsAreIgnored) {
    openSelection(0, {2, 3, 4, 5, 6});
    // While the list snaps after a drag.
    drag({160, 100}, {160, 170}, 0.2);  // 70 up: to page 5
    tapNode(cardItem(2));
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(selection()->isLeaving());
    wait(0.4);
    // Team 1's card now lies above the band (y 390): on the screen but clipped, and not
    // tappable.
    ASSERT_EQ(selection()->pageList()->getCurrentPage(), 5);
    const platform::Vec2 hidden = cardAt(1, 5);
    ASSERT_GT(hidden.y, 331);
    ASSERT_LT(hidden.y, 480);
    tap(hidden);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(selection()->isLeaving());
    // A card in the band still works.
    tap(cardAt(4, 5));
    EXPECT_EQ(store().getInt(keys::kPlayerSelect), 4);
}

TEST_F(SelectionTest, ADragByWholeCardsEndingOnACardDoesNotChooseIt) {
    // The card under the finger travels with it, and a drag of one or two card heights ends
    // with the list standing at another page's stop: still the end of a drag, not a tap.
    const struct {
        int team;  // the card the finger starts on (page 6)
        int by;    // points up
        int page;  // where the list snaps to
    } cases[] = {{2, 100, 5}, {3, 200, 3}, {3, 98, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " by " << c.by);
        relaunch();
        openSelection(30000, {2, 3, 4, 5, 6});
        const platform::Vec2 from = cardAt(c.team, 6);
        drag(from, from + platform::Vec2(0, c.by), 0.3);
        EXPECT_TRUE(sounds().empty());
        EXPECT_FALSE(selection()->isLeaving());
        EXPECT_FALSE(messageBoxOpen());
        wait(0.4);
        EXPECT_EQ(selection()->pageList()->getCurrentPage(), c.page);
        EXPECT_EQ(sceneName(), scenes::kSelectionScene);
    }
    // A tap that wobbles a point or two still chooses.
    relaunch();
    openSelection(0, {2});
    drag(cardAt(2, 6), cardAt(2, 6) + platform::Vec2(0, 2), 0.1);
    EXPECT_EQ(store().getInt(keys::kPlayerSelect), 2);
    EXPECT_TRUE(selection()->isLeaving());
}

TEST_F(SelectionTest, BackLeavesForTheMainMenuAndTearsTheListDown) {
    openSelection(0);
    platform::RefPtr<SelectionScene> kept = selection();
    back();
    back();
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 3));
    EXPECT_EQ(count(sounds(), std::string(kButtonSound)), 1);
    EXPECT_TRUE(kept->children().empty());
    EXPECT_EQ(kept->pageList(), nullptr);
}

// --- How the cards sit in their window ------------------------------------------------------

TEST_F(SelectionTest, TheThreeCardsInViewSitWholeInsideTheBandAndTheFrameCentredOnThem) {
    options_.video = true;  // the panel's edges are read from its picture
    relaunch();
    openSelection(0);
    wait(1);  // the list at rest on page 6
    const platform::Rect band = selection()->pageList()->clipBand();
    const auto* panel = dynamic_cast<const platform::Sprite*>(selection()->panel());
    ASSERT_NE(panel, nullptr);
    for (int team = 1; team <= 3; ++team) {
        SCOPED_TRACE("team " + std::to_string(team));
        const platform::Sprite* card = cardItem(team)->normalImage();
        const platform::Rect cardRect = test::screen::pictureRect(*card);
        const Node* frame = nullptr;
        for (Node* n : findAllByFrame(assets::kCardFrame)) {
            if (n->parent() == cardItem(team)->parent()->parent()) frame = n;
        }
        ASSERT_NE(frame, nullptr);
        const platform::Rect frameRect = test::screen::pictureRect(*static_cast<const platform::Sprite*>(frame));
        for (const platform::Rect& r : {cardRect, frameRect}) {
            EXPECT_GE(r.minY(), band.minY() - 0.5);
            EXPECT_LE(r.maxY(), band.maxY() + 0.5);
        }
        // The card lies inside its frame, and the panel's edges are as far from the frame on
        // either side.
        EXPECT_GE(cardRect.minX(), frameRect.minX());
        EXPECT_LE(cardRect.maxX(), frameRect.maxX());
        const double y = frameRect.minY() + frameRect.height / 2;
        double left = 160, right = 160;
        while (left > 0 && test::screen::opaqueAt(*panel, {left - 0.5, y})) left -= 0.5;
        while (right < 320 && test::screen::opaqueAt(*panel, {right + 0.5, y})) right += 0.5;
        EXPECT_GT(frameRect.minX(), left);
        EXPECT_LT(frameRect.maxX(), right);
        EXPECT_NEAR(frameRect.minX() - left, right - frameRect.maxX(), 1.0);
    }
}

// The figures a card's picture shows, found on a frame drawn without the texts: along each
// row of the card, the ground is what its two commonest colours are (the backdrop and its
// stripes); what stands out from both is a figure's. Each run of columns holding figure
// pixels gives a box (figures that touch share one).
std::vector<platform::Rect> figuresOn(const test::screen::Frame& frame, const platform::Rect& card) {
    constexpr double kInset = 5;    // the card's rounded border is no figure
    constexpr int kStandsOut = 40;  // of 255, in one channel at least, from both ground colours
    const int left = static_cast<int>(card.minX() + kInset), right = static_cast<int>(card.maxX() - kInset);
    const int bottom = static_cast<int>(card.minY() + kInset), top = static_cast<int>(card.maxY() - kInset);
    const auto apart = [](platform::Color4B a, platform::Color4B b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    std::vector<std::vector<bool>> figure(right - left, std::vector<bool>(top - bottom, false));
    for (int y = bottom; y < top; ++y) {
        std::map<int, std::vector<platform::Color4B>> bins;  // by colour, 16 levels a channel
        for (int x = left; x < right; ++x) {
            const platform::Color4B c = frame.at(x + 0.5, y + 0.5);
            bins[(c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)].push_back(c);
        }
        std::vector<const std::vector<platform::Color4B>*> commonest;
        for (const auto& bin : bins) commonest.push_back(&bin.second);
        std::sort(commonest.begin(), commonest.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
        std::vector<platform::Color4B> ground;
        for (std::size_t i = 0; i < std::min<std::size_t>(2, commonest.size()); ++i) {
            int r = 0, g = 0, b = 0;
            for (const platform::Color4B& c : *commonest[i]) r += c.r, g += c.g, b += c.b;
            const int n = static_cast<int>(commonest[i]->size());
            ground.push_back({static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255});
        }
        for (int x = left; x < right; ++x) {
            const platform::Color4B c = frame.at(x + 0.5, y + 0.5);
            figure[x - left][y - bottom] =
                std::all_of(ground.begin(), ground.end(), [&](platform::Color4B g) { return apart(c, g) > kStandsOut; });
        }
    }
    std::vector<platform::Rect> boxes;
    int runStart = -1, low = top, high = bottom;
    for (int x = left; x <= right; ++x) {
        int lowest = top, highest = bottom - 1;
        if (x < right) {
            for (int y = bottom; y < top; ++y) {
                if (!figure[x - left][y - bottom]) continue;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        }
        if (highest >= lowest) {
            if (runStart < 0) runStart = x, low = top, high = bottom - 1;
            low = std::min(low, lowest);
            high = std::max(high, highest);
        } else if (runStart >= 0) {
            boxes.push_back({double(runStart), double(low), double(x - runStart), double(high + 1 - low)});
            runStart = -1;
        }
    }
    return boxes;
}

TEST_F(SelectionTest, ABoughtTeamsNameStaysClearOfItsFigures) {
    // Every name as a bought card shows it, the longest among them: the cards built bought,
    // then one bought through the offer (its label written anew).
    options_.video = true;
    relaunch();
    openSelection(5000, {3, 4, 5, 6});
    const auto check = [&](int team) {
        SCOPED_TRACE("team " + std::to_string(team));
        const auto texts = test::screen::shownTexts(game());
        const auto name = std::find_if(texts.begin(), texts.end(),
                                       [&](const test::screen::ShownText& t) { return t.label == cardLabel(team); });
        ASSERT_NE(name, texts.end()) << "the card shows no name";
        EXPECT_EQ(name->text, teams::cardName(team));
        const platform::Rect card = test::screen::pictureRect(*cardItem(team)->normalImage());
        const auto figures = figuresOn(test::screen::drawBehindTexts(game(), texts), card);
        // All five are seen: together they span most of the card's left half.
        ASSERT_FALSE(figures.empty());
        EXPECT_GE(figures.back().maxX() - figures.front().minX(), 90) << "the card's five figures are not all seen";
        for (const platform::Rect& figure : figures) {
            EXPECT_FALSE(figure.intersects(name->box))
                << "\"" << name->text << "\" (x " << name->box.minX() << " to " << name->box.maxX() << ", y "
                << name->box.minY() << " to " << name->box.maxY() << ") covers a figure at x " << figure.minX()
                << " to " << figure.maxX() << ", y " << figure.minY() << " to " << figure.maxY();
        }
    };
    check(1);
    check(3);
    tap(cardAt(2, 6));
    confirm();
    step(2);
    ASSERT_TRUE(store().getBool(keys::teamUnlock(2)));
    check(2);
    drag({160, 100}, {160, 290}, 0.3);  // to the last three cards
    wait(1);
    for (int team = 4; team <= 6; ++team) check(team);
}

TEST_F(SelectionTest, ThePanelEndsInABottomEdgeAboveTheScreensFoot) {
    // On a page taller than the game, what lies below the canvas is the page: the panel's
    // sides must not stop in mid-air there.
    options_.video = true;
    relaunch();
    openSelection(0);
    wait(1);
    const auto* panel = dynamic_cast<const platform::Sprite*>(selection()->panel());
    ASSERT_NE(panel, nullptr);
    double foot = 200;
    while (foot > -40 && test::screen::opaqueAt(*panel, {160, foot - 0.5})) foot -= 0.5;
    EXPECT_GT(foot, 1) << "the panel runs on below the screen";
    for (double x : {20.0, 300.0}) EXPECT_FALSE(test::screen::opaqueAt(*panel, {x, 0.5})) << x;
}

}  // namespace
}  // namespace lantag
