// Every screen of the game, at moments a player sees, read as a player reads it: no text
// leaves the screen or the panel behind it, every text stands out from what lies behind it,
// and no jersey number shows mirrored, whichever way its figure faces. The moments are the
// scenes' own, from the registry's list, so a new scene needs its moments here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/Court.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "results/ResultScene.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenCheck.h"

namespace lantag::test {
namespace {

namespace screen = test::screen;

class EveryScreenReads;

/// One moment of a screen: the stored state it starts from, then what happens before the look.
struct Moment {
    const char* name;
    std::function<void(EveryScreenReads&)> store;
    std::function<void(EveryScreenReads&)> play;
    const char* shows = "";  // a text the moment is there for, which must be on the screen
};

class EveryScreenReads : public GameFixture {
protected:
    EveryScreenReads() { options_.video = true; }
    /// A new run on a store of its own: no moment inherits another's coins or teams.
    void startAfresh() {
        auto fresh = std::make_unique<headless::TemporaryStoreFile>();
        options_.storeFile = fresh->path();
        relaunch();
        store_ = std::move(fresh);
    }
    /// What a match's predecessors leave: team 1 against team 2, a fresh half.
    static void match(EveryScreenReads& g, const char* role, int seconds = 120) {
        g.setStored(keys::kPlayerSelect, 1);
        g.setStored(keys::kComputerSelect, 2);
        g.setStored(keys::kMin, seconds / 60);
        g.setStored(keys::kSec, seconds % 60);
        g.setStoredString(keys::kPlayerRole, role);
    }
    static void afterMatch(EveryScreenReads& g, int player, int computer, int coins, int balance) {
        match(g, roles::kRunner);
        g.setStored(keys::kPlayerScore, player);
        g.setStored(keys::kComputerScore, computer);
        g.setStored(keys::kGameTovikcoins, coins);
        g.setStored(keys::kTovikCoins, balance);
        g.setStored(keys::kGamePlayed, 2);
        g.setStoredBool(keys::kFromGame, true);
    }
    static void menus(EveryScreenReads& g) { g.setStoredBool(keys::teamUnlock(1), true); }
    /// A page at rest, then swiped up as far as a finger goes: what its foot shows.
    static void swipeToFoot(EveryScreenReads& g) {
        g.wait(2.5);
        g.drag({160, 40}, {160, 460}, 0.3);
        g.drag({160, 40}, {160, 460}, 0.3);
        g.wait(1);
    }

    /// The faults of the screen as it stands, one line each ("" when it reads well).
    std::vector<std::string> faults() {
        std::vector<std::string> found;
        const auto texts = screen::shownTexts(game());
        const screen::Frame behind = screen::drawBehindTexts(game(), texts);
        for (const screen::ShownText& t : texts) {
            if (!screen::onScreen(t.box)) {
                found.push_back("\"" + t.text + "\" leaves the screen (x " + std::to_string(t.box.minX()) + " to " +
                                std::to_string(t.box.maxX()) + ", y " + std::to_string(t.box.minY()) + " to " +
                                std::to_string(t.box.maxY()) + ")");
            }
            if (const std::string why = screen::leavesPanel(game(), t); !why.empty()) found.push_back(why);
            // The middle half of the line's box, where its letters' bodies stand: the box's top and foot are
            // line spacing, which may lie over the panel's edge.
            const platform::Rect letters{t.box.x, t.box.y + t.box.height / 4, t.box.width, t.box.height / 2};
            if (const std::string why = screen::acrossPanelEdge(game(), *t.label, letters, "\"" + t.text + "\"");
                !why.empty())
                found.push_back(why);
            const double contrast = screen::contrastBehind(t, behind);
            if (contrast < screen::kLeastContrast) {
                found.push_back("\"" + t.text + "\" stands out from what lies behind it by only " +
                                std::to_string(contrast) + " : 1");
            }
        }
        for (const screen::ShownControl& c : screen::shownControls(game())) {
            if (!screen::onScreen(c.box)) found.push_back(c.name + " runs off the screen");
            if (const std::string why = screen::acrossPanelEdge(game(), *c.item, c.box, c.name); !why.empty())
                found.push_back(why);
        }
        // Every figure of a match wears its number as a child of its own that reads the right
        // way round, whichever way the figure faces.
        const auto isNumber = [](const platform::Node* n) {
            const auto* s = dynamic_cast<const platform::Sprite*>(n);
            return s && s->frameName().size() > 7 && s->frameName().rfind("num.png") == s->frameName().size() - 7;
        };
        const auto figures = findAll([&](const platform::Node* n) {
            const auto* s = dynamic_cast<const platform::Sprite*>(n);
            return s && s->frameName().rfind("team", 0) == 0 && s->frameName().find('-') != std::string::npos &&
                   !isNumber(n);
        });
        // Each line's number badge on the court stays in sight: no figure stands over it.
        for (platform::Node* n : figures) {
            const auto& figure = *static_cast<platform::Sprite*>(n);
            if (!isShown(figure)) continue;
            for (int line = 1; line <= 4; ++line) {
                const platform::Vec2 badge = court::lineBadge(line);
                const double r = court::kLineBadgeRadius;
                for (const platform::Vec2 d : {platform::Vec2{0, 0}, {-r, 0}, {r, 0}, {0, -r}, {0, r}}) {
                    if (screen::opaqueAt(figure, {badge.x + d.x, badge.y + d.y})) {
                        found.push_back(figure.frameName() + " covers line " + std::to_string(line) + "'s badge");
                        break;
                    }
                }
            }
        }
        for (platform::Node* n : figures) {
            const std::string& figure = static_cast<platform::Sprite*>(n)->frameName();
            const auto& children = n->children();
            const auto number = std::find_if(children.begin(), children.end(), isNumber);
            if (number == children.end()) {
                found.push_back(figure + " wears no number of its own");
            } else if (screen::drawsMirrored(**number)) {
                found.push_back(figure + ": its number shows mirrored");
            } else if (const std::string why = numberOffTorso(*n, **number); !why.empty()) {
                found.push_back(figure + ": " + why);
            }
        }
        return found;
    }

    /// Why the number does not sit on the figure's torso, the same place on its body whichever
    /// way it faces (mirrored with the body when the figure is flipped); "" when it does.
    static std::string numberOffTorso(const platform::Node& figure, const platform::Node& number) {
        const double width = figure.contentSize().width;
        const platform::Vec2 torso{figure.isFlipX() ? width - court::kNumberOnFigure.x : court::kNumberOnFigure.x, court::kNumberOnFigure.y};
        const platform::Vec2 want = figure.nodeToWorldTransform().apply(torso);
        const platform::Vec2 at = number.nodeToWorldTransform().apply(
            {number.contentSize().width / 2, number.contentSize().height / 2});
        constexpr double kSlack = 1;
        if (std::abs(at.x - want.x) <= kSlack && std::abs(at.y - want.y) <= kSlack) return "";
        return "its number stands at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + "), its torso at (" +
               std::to_string(want.x) + ", " + std::to_string(want.y) + ")" + (figure.isFlipX() ? ", flipped" : "");
    }

    /// Visible all the way up (a figure's body is a transparent holder: its opacity does not count).
    static bool isShown(const platform::Node& node) {
        for (const platform::Node* up = &node; up; up = up->parent())
            if (!up->isVisible()) return false;
        return true;
    }

    std::unique_ptr<headless::TemporaryStoreFile> store_;

    static const std::map<std::string, std::vector<Moment>>& moments() {
    using G = EveryScreenReads;
    static const std::map<std::string, std::vector<Moment>> table = {
        {scenes::kTovikLoader, {{"maker's logo", {}, [](G& g) { g.wait(2); }}}},
        {scenes::kOFLoader, {{"logo", {}, [](G& g) { g.wait(1); }}}},
        {scenes::kMainMenu, {{"at rest", EveryScreenReads::menus, [](G& g) { g.wait(2.5); }}}},
        {scenes::kInfoScene, {{"at rest", EveryScreenReads::menus, [](G& g) { g.wait(2.5); }},
                              {"swiped to its foot", EveryScreenReads::menus, EveryScreenReads::swipeToFoot}}},
        {scenes::kCreditsScene, {{"at rest", EveryScreenReads::menus, [](G& g) { g.wait(2.5); }},
                                 {"swiped to its foot", EveryScreenReads::menus, EveryScreenReads::swipeToFoot}}},
        {scenes::kSelectionScene,
         {{"at rest, one team bought",
           [](G& g) {
               EveryScreenReads::menus(g);
               g.setStoredBool(keys::teamUnlock(3), true);
               g.setStored(keys::kTovikCoins, 9999);
           },
           [](G& g) { g.wait(2.5); }},
          {"every team bought",
           [](G& g) {
               for (int t = 1; t <= 6; ++t) g.setStoredBool(keys::teamUnlock(t), true);
           },
           [](G& g) {
               g.wait(2.5);
               g.drag({160, 100}, {160, 400}, 0.3);  // down to the last three cards
               g.wait(1);
           }},
          {"a team too dear", EveryScreenReads::menus, [](G& g) {
               g.wait(2.5);
               g.tap(160, 190);  // team 2's card, 5000 coins, with none
           }, "Not enough tovikcoins"}}},
        {scenes::kLoadingScene, {{"spinning", [](G& g) { EveryScreenReads::match(g, roles::kRunner); }, [](G& g) { g.wait(0.5); }}}},
        {scenes::kVersusScene,
         {{"face-off", [](G& g) { EveryScreenReads::match(g, roles::kRunner); }, [](G& g) { g.wait(3); }},
          {"coin toss", [](G& g) { EveryScreenReads::match(g, roles::kRunner); }, [](G& g) { g.wait(6.5); }}}},
        {scenes::kRunnerScene,
         {{"start prompt", [](G& g) { EveryScreenReads::match(g, roles::kRunner); }, [](G& g) { g.wait(1); }},
          {"in play", [](G& g) { EveryScreenReads::match(g, roles::kRunner); },
           [](G& g) {
               g.wait(1);
               g.tap(100, 100);
               g.wait(1.5);
           }},
          {"a line tagger at its line's left end", [](G& g) { EveryScreenReads::match(g, roles::kRunner); },
           [](G& g) {
               g.wait(1);
               g.tap(100, 100);
               g.wait(3.5);  // line tagger 2's patrol at its leftmost
           }},
          {"paused", [](G& g) { EveryScreenReads::match(g, roles::kRunner); },
           [](G& g) {
               g.wait(1);
               g.tap(100, 100);
               g.wait(1);
               g.drag({160, 300}, {160, 100}, 0.2);
               g.wait(1);
           }, "Pause!"},
          {"time is up", [](G& g) { EveryScreenReads::match(g, roles::kRunner, 2); },
           [](G& g) {
               g.wait(1);
               g.tap(100, 100);
               g.wait(5);
           }, "Time is Up!"},
          {"end of a run, tagged", [](G& g) { EveryScreenReads::match(g, roles::kRunner); },
           [](G& g) {
               g.wait(1);
               g.tap(160, 470);  // the first tap starts the run
               g.wait(0.3);
               g.tap(224, 8);  // runner 1 along the home row
               g.wait(0.6);
               g.tap(200, 90);  // up the x = 200 column, into line tagger 2
               g.wait(0.8);
               g.tap(200, 266);
               g.wait(5);
           }, "Total: "}}},
        {scenes::kTaggerScene,
         {{"start prompt", [](G& g) { EveryScreenReads::match(g, roles::kTagger); }, [](G& g) { g.wait(1); }},
          {"in play", [](G& g) { EveryScreenReads::match(g, roles::kTagger); },
           [](G& g) {
               g.wait(1);
               g.tap(116, 35);
               g.wait(3);
           }},
          {"end of a run", [](G& g) { EveryScreenReads::match(g, roles::kTagger); },
           [](G& g) {
               g.wait(1);
               g.tap(116, 35);
               g.wait(25);
           }, "CPU Total: "}}},
        {scenes::kResultScene,
         {{"won", [](G& g) { EveryScreenReads::afterMatch(g, 60, 20, 195, 500); }, [](G& g) { g.wait(3); }},
          {"lost, short of the price",
           [](G& g) { EveryScreenReads::afterMatch(g, 20, 60, 9, 0); },
           [](G& g) {
               g.wait(3);
               g.tapNode(g.layer<ResultScene>()->actionItem());  // continue, which the balance cannot pay for
           }, "Not enough tovikcoins"},
          {"drawn", [](G& g) { EveryScreenReads::afterMatch(g, 999, 999, 9, 0); }, [](G& g) { g.wait(3); }}}},
        {scenes::kFinalResultScene,
         {{"coins 195", [](G& g) { EveryScreenReads::afterMatch(g, 999, 10, 195, 0); }, [](G& g) { g.wait(3.5); }},
          {"coins 9999", [](G& g) { EveryScreenReads::afterMatch(g, 999, 10, 9999, 0); }, [](G& g) { g.wait(3.5); },
           "tovikcoins: 9999"}}},
    };
    return table;
}
};

TEST_F(EveryScreenReads, AtEveryMomentOfEveryScreen) {
    for (const auto& entry : scenes::all()) {
        const auto found = moments().find(entry.name);
        ASSERT_NE(found, moments().end()) << entry.name << " has no moments here";
        for (const Moment& m : found->second) {
            SCOPED_TRACE(std::string(entry.name) + ", " + m.name);
            startAfresh();
            launchScene(entry.name, [&] {
                if (m.store) m.store(*this);
            });
            m.play(*this);
            if (*m.shows) {
                const auto texts = screen::shownTexts(game());
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                        [&](const screen::ShownText& t) { return t.text.rfind(m.shows, 0) == 0; }))
                    << "\"" << m.shows << "\" is not on the screen";
            }
            for (const std::string& fault : faults()) ADD_FAILURE() << fault;
        }
    }
}

TEST_F(EveryScreenReads, TheClockBarsScoreWindowsHoldTheirDigitsClearOfTheirEdgesAndOnTheScreen) {
    startAfresh();
    launchScene(scenes::kRunnerScene, [&] { match(*this, roles::kRunner); });
    wait(1);
    tap(100, 100);
    wait(1);
    const auto texts = screen::shownTexts(game());
    std::vector<screen::ShownText> scores;
    for (const auto& t : texts)
        if (t.text == "000") scores.push_back(t);
    ASSERT_EQ(scores.size(), 2u);
    if (scores[0].box.minX() > scores[1].box.minX()) std::swap(scores[0], scores[1]);
    const screen::Frame frame = screen::drawNow(game());
    const struct {
        const char* side;
        const screen::ShownText& digits;
        std::function<bool(platform::Color4B)> isEdge;
    } windows[] = {
        {"YOU", scores[0], [](platform::Color4B c) { return c.r < 100 && c.g > 180 && c.b > 180; }},
        {"CPU", scores[1], [](platform::Color4B c) { return c.r > 200 && c.g < 150 && c.b < 150; }},
    };
    constexpr double kClear = 4;  // points between the digits and the window's edge
    for (const auto& w : windows) {
        SCOPED_TRACE(w.side);
        const double y = w.digits.box.minY() + w.digits.box.height / 2;
        double left = w.digits.box.minX(), right = w.digits.box.maxX();
        while (left > 0 && !w.isEdge(frame.at(left, y))) left -= 1;
        while (right < 320 && !w.isEdge(frame.at(right, y))) right += 1;
        EXPECT_LT(right, 319) << "the window's right edge is not on the screen";
        EXPECT_GE(w.digits.box.minX() - left, kClear);
        EXPECT_GE(right - w.digits.box.maxX(), kClear);
        // Up and down, from the digits' ink (their box is a line's height, taller than the digits).
        const platform::Color3B ink = w.digits.label->color();
        double inkTop = -1, inkFoot = 481;
        for (double py = w.digits.box.minY(); py <= w.digits.box.maxY(); py += 0.5) {
            for (double px = w.digits.box.minX(); px <= w.digits.box.maxX(); px += 0.5) {
                const platform::Color4B c = frame.at(px, py);
                if (screen::contrastRatio(ink, {c.r, c.g, c.b}) > 1.2) continue;
                inkTop = std::max(inkTop, py);
                inkFoot = std::min(inkFoot, py);
            }
        }
        ASSERT_GE(inkTop, inkFoot) << "no digits drawn";
        const double x = w.digits.box.minX() + w.digits.box.width / 2;
        double top = inkTop, foot = inkFoot;
        while (top < 480 && !w.isEdge(frame.at(x, top))) top += 0.5;
        while (foot > 0 && !w.isEdge(frame.at(x, foot))) foot -= 0.5;
        EXPECT_GE(top - inkTop, kClear) << "digits' top at " << inkTop << ", the window's edge at " << top;
        EXPECT_GE(inkFoot - foot, kClear) << "digits' foot at " << inkFoot << ", the window's edge at " << foot;
    }
}

}  // namespace
}  // namespace lantag::test
