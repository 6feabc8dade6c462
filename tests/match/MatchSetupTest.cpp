// A match scene as it stands when it becomes active: both teams in place, the player's side
// marked, the clock panel, and either the start prompt or a continuation's clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "match/MatchScene.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tagger/TaggerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Sprite;
using platform::Vec2;

// Builds the atlas name of one figure picture: teamFrame(5, 3, 'e', 2) gives "team5-3e2.png". With
// one-digit numbers that is 13 characters, well within the buffer, and snprintf would cut a longer
// name short, not overrun it.
std::string teamFrame(int team, int member, char pose, int frame) {
    char name[40];
    std::snprintf(name, sizeof name, "team%d-%d%c%d.png", team, member, pose, frame);
    return name;
}

// The cast is unchecked, so the node must really be a Sprite. Taking a Node lets the tests pass
// children straight from a child list.
const std::string& frameOf(const Node* node) { return static_cast<const Sprite*>(node)->frameName(); }

using MatchSetupTest = test::MatchFixture;
using test::MatchStart;

// The member tables both halves share, written out once as the court shows them.
const Vec2 kRunnerStarts[] = {{32, 8}, {96, 8}, {160, 8}, {224, 8}, {288, 8}};
// The first four stand from the bottom of the court upwards; the fifth stands midway between the
// second and third, (153 + 275) / 2 = 214. The tables count from 0 and the members from 1, hence
// the k - 1 in the lookups.
const Vec2 kTaggerStarts[] = {{160, 35}, {160, 153}, {160, 275}, {160, 395}, {160, 214}};
// Each depth is 480 less the tagger's starting height, as in 480 - 35 = 445 and 480 - 214 = 266,
// so a lower body has a higher z. The runners' 472 follows the same rule from their height of 8.
const int kTaggerDepths[] = {445, 327, 205, 85, 266};

// Checks both teams in either half; `playerRuns` decides which team number goes with which side.
// Only the player's bodies are opaque, while the figures on both sides are expected at 255, so a
// body's opacity of 0 must not be copied to its figure.
void expectMembers(MatchScene& m, bool playerRuns, int playerTeam, int computerTeam) {
    const int runnersTeam = playerRuns ? playerTeam : computerTeam;
    const int taggersTeam = playerRuns ? computerTeam : playerTeam;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("member " + std::to_string(k));
        Sprite* runner = m.runners[k];
        Sprite* tagger = m.taggers[k];
        // Stops a null body from being dereferenced below. A failed ASSERT leaves only this
        // helper; the test that called it goes on with its next statement.
        ASSERT_TRUE(runner && tagger);
        EXPECT_EQ(runner->parent(), &m);
        EXPECT_EQ(runner->position(), kRunnerStarts[k - 1]);
        EXPECT_EQ(runner->zOrder(), 472);
        EXPECT_EQ(frameOf(runner), court::picture::kBody);
        EXPECT_EQ(runner->opacity(), playerRuns ? 255 : 0);
        EXPECT_EQ(tagger->position(), kTaggerStarts[k - 1]);
        EXPECT_EQ(tagger->zOrder(), kTaggerDepths[k - 1]);
        EXPECT_EQ(tagger->opacity(), playerRuns ? 0 : 255);

        Sprite* runnerFigure = m.runnerSprites[k];
        Sprite* taggerFigure = m.taggerSprites[k];
        EXPECT_EQ(runnerFigure->parent(), runner);
        EXPECT_EQ(taggerFigure->parent(), tagger);
        // Tags 1 to 5 are the player's members and 6 to 10 the computer's, whichever side they
        // play. When the player runs, the computer's third tagger has tag 3 + 5 = 8.
        EXPECT_EQ(runnerFigure->tag(), playerRuns ? k : k + 5);
        EXPECT_EQ(taggerFigure->tag(), playerRuns ? k + 5 : k);
        EXPECT_EQ(runnerFigure->zOrder(), 1);
        EXPECT_EQ(frameOf(runnerFigure), teamFrame(runnersTeam, k, 'f', 1));
        EXPECT_EQ(frameOf(taggerFigure), teamFrame(taggersTeam, k, 'e', 1));
        EXPECT_EQ(runnerFigure->opacity(), 255);
        // A figure stands on its body's centre line, its feet at the body's middle.
        const auto body = runner->contentSize();
        EXPECT_EQ(runnerFigure->position(),
                  (Vec2{body.width / 2, runnerFigure->contentSize().height / 2 + body.height / 2}));
    }
}

// The two team numbers differ, so a scene that swapped the player's team and the computer's would
// fail on the frame names.
TEST_F(MatchSetupTest, RunnerSceneBuildsBothTeamsInTheirPlaces) {
    RunnerScene* m = enter<RunnerScene>({.player = 2, .computer = 6});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->match().playerTeam, 2);
    EXPECT_EQ(m->match().computerTeam, 6);
    expectMembers(*m, true, 2, 6);
    step(3);
    EXPECT_EQ(warnings(), std::vector<std::string>{});  // every picture and frame exists
}

TEST_F(MatchSetupTest, TaggerSceneBuildsBothTeamsInTheirPlaces) {
    TaggerScene* m = enter<TaggerScene>({.player = 4, .computer = 1});
    ASSERT_NE(m, nullptr);
    expectMembers(*m, false, 4, 1);
    // The tiles are normally made when the run starts. Making them here brings their pictures,
    // too, under the warnings check below.
    m->setTiles();
    step(3);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

// The markers and roster buttons sit on the player's bodies only, made around the figure.
template <class Scene>
void expectPlayerMarkers(Scene& m, bool firstGlowShown) {
    // `bodies` is the side the player controls and `others` the computer's, so the same checks
    // serve both halves.
    PerMember<Sprite*>& bodies = m.playerBodies();
    PerMember<Sprite*>& others = m.playerRuns() ? m.taggers : m.runners;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("member " + std::to_string(k));
        Sprite* body = bodies[k];
        const auto b = body->contentSize();
        // Making order inside the body: roster button, ring, figure, arrow, glow (all at z 1).
        const auto& kids = body->children();
        // The children are then checked by index, so the count has to hold first. Since all five
        // share one z, their place in the list is what tells their order.
        ASSERT_EQ(kids.size(), 5u);
        EXPECT_EQ(kids[0], m.roster.buttons[k]);
        EXPECT_EQ(kids[1], m.roster.ring[k]);
        EXPECT_EQ(kids[2], m.playerFigures()[k]);
        EXPECT_EQ(kids[3], m.roster.arrow[k]);
        EXPECT_EQ(kids[4], m.roster.glow[k]);
        for (Node* kid : kids) EXPECT_EQ(kid->zOrder(), 1);

        platform::Menu* button = m.roster.buttons[k];
        EXPECT_EQ(button->position(), (Vec2{b.width / 2, b.height / 2 + 30}));
        EXPECT_EQ(button->opacity(), 0);
        EXPECT_FALSE(button->isEnabled());
        ASSERT_EQ(button->items().size(), 1u);
        EXPECT_DOUBLE_EQ(button->items()[0]->scaleY(), 1.3);
        EXPECT_EQ(button->items()[0]->normalImage()->frameName(), court::picture::kTile);
        EXPECT_EQ(button->items()[0]->selectedImage()->frameName(), court::picture::kTile);

        EXPECT_EQ(frameOf(m.roster.ring[k]), court::picture::kRing);
        EXPECT_EQ(m.roster.ring[k]->position(), (Vec2{b.width / 2, b.height / 2}));
        EXPECT_EQ(m.roster.ring[k]->opacity(), 0);
        EXPECT_EQ(m.roster.arrow[k]->fileName(), assets::kArrowPicture);
        // Only x is checked here, because the arrow's height depends on the team and the member.
        EXPECT_EQ(m.roster.arrow[k]->position().x, b.width / 2);
        EXPECT_EQ(m.roster.arrow[k]->opacity(), 0);
        EXPECT_EQ(frameOf(m.roster.glow[k]), assets::kGlowFrame);
        EXPECT_EQ(m.roster.glow[k]->position(), (Vec2{b.width / 2, b.height / 2 + 12}));
        // The condition groups as (k == 1 && firstGlowShown) ? 255 : 0, so members 2 to 5 are
        // expected without a glow in both halves.
        EXPECT_EQ(m.roster.glow[k]->opacity(), k == 1 && firstGlowShown ? 255 : 0);

        // The computer's bodies hold their figure only.
        EXPECT_EQ(others[k]->children().size(), 1u);
    }
}

TEST_F(MatchSetupTest, RunnerSceneMarksThePlayersRunners) {
    RunnerScene* m = enter<RunnerScene>();
    expectPlayerMarkers(*m, false);
}

TEST_F(MatchSetupTest, TaggerSceneMarksThePlayersTaggersAndLeavesTheFirstGlowShown) {
    TaggerScene* m = enter<TaggerScene>();
    expectPlayerMarkers(*m, true);
}

TEST_F(MatchSetupTest, EveryBodyFigureRingAndArrowCanBePaused) {
    RunnerScene* m = enter<RunnerScene>();
    // Five taggers with two nodes each and five runners with four each make 10 + 20 = 30. The
    // first runner's body therefore stands at index 10, after all the taggers.
    ASSERT_EQ(m->pausables.size(), 30u);
    // Taggers first (body, figure), then runners (body, ring, figure, arrow).
    EXPECT_EQ(m->pausables[0].get(), m->taggers[1]);
    EXPECT_EQ(m->pausables[1].get(), m->taggerSprites[1]);
    EXPECT_EQ(m->pausables[10].get(), m->runners[1]);
    EXPECT_EQ(m->pausables[11].get(), m->roster.ring[1]);
    EXPECT_EQ(m->pausables[12].get(), m->runnerSprites[1]);
    EXPECT_EQ(m->pausables[13].get(), m->roster.arrow[1]);
    EXPECT_TRUE(m->match().courtPowerUps.lying.empty());
}

TEST_F(MatchSetupTest, SelectionArrowsStandAtTheirTeamsHeights) {
    // Team 2's third figure is short: its arrow stands at half its height less 15.
    TaggerScene* m = enter<TaggerScene>({.player = 2, .computer = 1});
    // Member 1 serves as the comparison for the ordinary rule. For a figure 60 high, the short
    // rule would put the arrow at 60 / 2 - 15 = 15 and the ordinary one at 60 + 3 = 63.
    const double h3 = m->taggerSprites[3]->contentSize().height;
    const double h1 = m->taggerSprites[1]->contentSize().height;
    EXPECT_DOUBLE_EQ(m->roster.arrow[3]->position().y, h3 / 2 - 15);
    EXPECT_DOUBLE_EQ(m->roster.arrow[1]->position().y, h1 + 3);
}

TEST_F(MatchSetupTest, RunnerSceneInitialStateAndStoredValues) {
    // `storeStart` does not write this key, so the test stores it itself, and before `enter`,
    // since the scene reads it while it is being set up. The value comes back as `tagCount` below.
    setStored(keys::kTag, 2);
    RunnerScene* m = enter<RunnerScene>({.playerScore = 12, .computerScore = 3, .coins = 17});
    EXPECT_FALSE(m->match().halfOver);
    EXPECT_FALSE(m->match().started);
    EXPECT_FALSE(m->awaitingTap);
    EXPECT_FALSE(m->match().powerUps.active);
    EXPECT_FLOAT_EQ(m->match().powerUps.speedDivisor, 3.5f);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(m->match().progress[k], 1);
    for (int j = 1; j <= 4; ++j) EXPECT_TRUE(m->half().patrolling[j]);
    EXPECT_TRUE(m->half().guardOnRight);
    EXPECT_EQ(m->half().tagCount, 2);
    EXPECT_EQ(m->match().score.matchCoins, 17);
    EXPECT_EQ(m->match().score.player, 12);
    EXPECT_EQ(m->match().score.computer, 3);
    EXPECT_EQ(m->match().score.half, 0);
    // A fresh half holds its two minutes as 1 minute and 60 seconds. The data keeps that form even
    // though the label shows "02:00" until the clock's first tick.
    EXPECT_EQ(m->match().clock.minutes, 1);
    EXPECT_EQ(m->match().clock.seconds, 60);
    EXPECT_EQ(m->half().currentRunner, 1);
    // Every hit strip starts empty at the origin; the tiles come with the run's start.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(m->match().hitRects.runnerRects[k], platform::Rect{});
        EXPECT_EQ(m->match().hitRects.taggerRects[k], platform::Rect{});
    }
    EXPECT_TRUE(m->tiles.empty());
    EXPECT_EQ(m->tapMarker, nullptr);
    EXPECT_EQ(m->panels.popup, nullptr);
}

TEST_F(MatchSetupTest, TaggerSceneInitialState) {
    TaggerScene* m = enter<TaggerScene>();
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(m->half().taggerFacing[j], 1);
    // Member 3 is not in this list, so the test fixes nothing about that runner's lane.
    for (int k : {1, 2, 4, 5}) EXPECT_EQ(m->half().runnerLane[k], 1);
    EXPECT_EQ(m->half().currentTagger, 1);
    // Members count from 1, so 0 stands for none of them; `currentTagger`, by contrast, already
    // names member 1.
    EXPECT_EQ(m->half().activeRunner, 0);
}

TEST_F(MatchSetupTest, TheCourtPictureDependsOnTheOpponent) {
    struct Case { int opponent; const char* picture; };
    // The first element has to be spelled Case{...}: the element type of the list is deduced from
    // it, and the bare braces after it are converted to that type. Opponents 1 and 2 share one
    // picture.
    for (Case c : {Case{1, "game_bg2.png"}, {2, "game_bg2.png"}, {3, "game_bg3.png"}, {6, "game_bg6.png"}}) {
        SCOPED_TRACE(c.opponent);
        // Keeps the player's team different from the opponent's, whatever opponent a case names.
        const int player = c.opponent == 4 ? 1 : 4;
        // From the second round on, `enter` replaces the running scene and steps one frame, so a
        // pointer from an earlier round must not be used again.
        RunnerScene* m = enter<RunnerScene>({.player = player, .computer = c.opponent});
        ASSERT_NE(m->background, nullptr);
        EXPECT_EQ(m->background->fileName(), c.picture);
        EXPECT_EQ(m->background->position(), (Vec2{160, 240}));
        EXPECT_EQ(m->background->zOrder(), 0);
    }
}

TEST_F(MatchSetupTest, BeforeTheFirstTapTheClockIsHiddenAndThePromptShown) {
    TaggerScene* m = enter<TaggerScene>({.playerScore = 7, .computerScore = 42});
    ASSERT_NE(m->clockPanel.panel, nullptr);
    EXPECT_EQ(frameOf(m->clockPanel.panel), court::picture::kClockPanel);
    EXPECT_EQ(m->clockPanel.panel->position(), (Vec2{183, 462}));
    EXPECT_EQ(m->clockPanel.panel->zOrder(), 481);
    EXPECT_EQ(m->clockPanel.panel->opacity(), 0);
    struct Case { platform::Label* label; const char* text; Vec2 at; platform::TextAlignment align; };
    // The stored 1 minute and 60 seconds appear as "02:" and "00". The four labels have their own
    // opacity, checked below along with the panel's: all have to be 0 for the clock to be hidden.
    for (Case c : {Case{m->clockPanel.minutesLabel, "02:", {50.5, 19.5}, platform::TextAlignment::Right},
                   {m->clockPanel.secondsLabel, "00", {150.5, 19.5}, platform::TextAlignment::Left},
                   {m->clockPanel.playerScoreLabel, "007", {180, 19.5}, platform::TextAlignment::Right},
                   {m->clockPanel.computerScoreLabel, "042", {300.5, 19.5}, platform::TextAlignment::Left}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->parent(), m->clockPanel.panel);
        EXPECT_EQ(c.label->getString(), c.text);
        EXPECT_EQ(c.label->position(), c.at);
        EXPECT_EQ(c.label->alignment(), c.align);
        EXPECT_EQ(c.label->fontFile(), assets::kClockFont);
        EXPECT_EQ(c.label->fontSize(), 31);
        EXPECT_EQ(c.label->dimensions(), (platform::Size{100, 31}));
        EXPECT_EQ(c.label->opacity(), 0);
    }

    ASSERT_NE(m->panels.instruction, nullptr);
    EXPECT_EQ(frameOf(m->panels.instruction), assets::kTaggerPanel);
    EXPECT_EQ(m->panels.instruction->position(), (Vec2{170, 400}));
    EXPECT_EQ(m->panels.instruction->zOrder(), 481);
    ASSERT_NE(m->panels.goButton, nullptr);
    EXPECT_EQ(frameOf(m->panels.goButton), court::picture::kGo);
    EXPECT_EQ(m->panels.goButton->position(), (Vec2{160, 240}));
    EXPECT_EQ(m->panels.goButton->zOrder(), 500);
    ASSERT_EQ(m->panels.goButton->children().size(), 1u);
    Node* glow = m->panels.goButton->children()[0];
    EXPECT_EQ(frameOf(glow), assets::kGoGlowFrame);
    EXPECT_EQ(glow->zOrder(), -1);
    EXPECT_DOUBLE_EQ(glow->scaleX(), 0.6);
    // The glow pulses: 0.9 after 0.2 s, back to 0.6 after 0.4 s.
    step(1 + 12);
    // At 60 frames a second, 12 frames are 0.2 s. The extra frame before them only starts the
    // pulse and adds nothing to the scale.
    EXPECT_NEAR(glow->scaleX(), 0.9, 1e-9);
    step(12);
    EXPECT_NEAR(glow->scaleX(), 0.6, 1e-9);

    // Idle: nothing counts down while the scene waits.
    wait(3);
    // Three seconds would have been enough for a running clock to leave "02:", so the unchanged
    // label shows that it has not been started.
    EXPECT_FALSE(m->match().started);
    EXPECT_EQ(m->clockPanel.minutesLabel->getString(), "02:");
    EXPECT_EQ(m->clockPanel.panel->opacity(), 0);
}

TEST_F(MatchSetupTest, TheRunnerScenesPromptNamesTheRunners) {
    RunnerScene* m = enter<RunnerScene>();
    EXPECT_EQ(frameOf(m->panels.instruction), assets::kRunnerPanel);
}

// The case of -3 pins down how the padding works: two zeros go in front of the number, sign
// included, giving "00-3". A printf format of %03d would give "-03" and fail.
TEST_F(MatchSetupTest, ScoresShowAsThreeDigits) {
    struct Case { int player, computer; const char* playerText; const char* computerText; };
    for (Case c : {Case{100, 9, "100", "009"}, {-3, 250, "00-3", "250"}}) {
        RunnerScene* m = enter<RunnerScene>({.playerScore = c.player, .computerScore = c.computer});
        EXPECT_EQ(m->clockPanel.playerScoreLabel->getString(), c.playerText);
        EXPECT_EQ(m->clockPanel.computerScoreLabel->getString(), c.computerText);
    }
}

TEST_F(MatchSetupTest, AContinuationShowsTheTimeLeftAndStartsAtOnce) {
    struct Case { int seconds; const char* text; };
    // A continuation shows the stored seconds as they are, padded to two digits: 5 becomes "05",
    // and 60 stays "60" beside "01:" and is not carried into the minutes as it is for a fresh
    // half.
    for (Case c : {Case{5, "05"}, {60, "60"}, {10, "10"}}) {
        SCOPED_TRACE(c.text);
        RunnerScene* m = enter<RunnerScene>({.continuation = true, .minutes = 1, .seconds = c.seconds});
        EXPECT_TRUE(m->match().started);
        EXPECT_EQ(m->clockPanel.minutesLabel->getString(), "01:");
        EXPECT_EQ(m->clockPanel.secondsLabel->getString(), c.text);
        // No prompt, and the clock panel is shown from the start.
        EXPECT_EQ(m->panels.instruction, nullptr);
        EXPECT_EQ(m->panels.goButton, nullptr);
        // Checked without a single step after `enter`, so the panel has to be opaque from set-up
        // and cannot depend on a fade.
        EXPECT_EQ(m->clockPanel.panel->opacity(), 255);
        EXPECT_EQ(m->clockPanel.minutesLabel->opacity(), 255);
    }
}

TEST_F(MatchSetupTest, FiguresStandByTheirTagsTeamAndPose) {
    // Tag 8 in the runner half: the computer's third member, a tagger, pose "e".
    RunnerScene* runner = enter<RunnerScene>({.player = 2, .computer = 5});
    Node* computersThird = runner->taggerSprites[3];
    // The tag is 3 + 5, as the computer's members come after the player's five. It is asserted
    // because the picture expected below follows from it.
    ASSERT_EQ(computersThird->tag(), 8);
    Node* playersFourth = runner->runnerSprites[4];
    // The standing cycle: frames 1, 2, 3, 4, 4, 3, 2, 1, 0.2 s each, then again.
    const int cycle[] = {1, 2, 3, 4, 4, 3, 2, 1, 1, 2};
    step(1);  // the one-shot calls run
    // Each round steps one frame to bring the new picture, checks it, then steps 11 more to fill
    // the 12 frames of 0.2 s. The last two entries, after eight pictures or 1.6 s, show the cycle
    // beginning again.
    for (int frame : cycle) {
        step(1);
        EXPECT_EQ(frameOf(computersThird), teamFrame(5, 3, 'e', frame));
        EXPECT_EQ(frameOf(playersFourth), teamFrame(2, 4, 'f', frame));
        step(11);
    }

    // In the tagger half the player's figures stand in "e" and the computer's in "f".
    TaggerScene* tagger = enter<TaggerScene>({.player = 2, .computer = 5});
    // Two frames bring up the first picture and 12 more the second, hence frame 2 below.
    step(2 + 12);
    EXPECT_EQ(frameOf(tagger->taggerSprites[3]), teamFrame(2, 3, 'e', 2));
    EXPECT_EQ(frameOf(tagger->runnerSprites[3]), teamFrame(5, 3, 'f', 2));

    // `rest` goes by the tag alone.
    tagger->runnerSprites[1]->setTag(4);
    // This figure belongs to team 5's first runner, but tag 4 now reads as the player's fourth
    // member. It must therefore take team 2's picture in the taggers' pose "e", though it still
    // hangs on a runner's body.
    tagger->rest(tagger->runnerSprites[1]);
    step(1);
    EXPECT_EQ(frameOf(tagger->runnerSprites[1]), teamFrame(2, 4, 'e', 1));
}

TEST_F(MatchSetupTest, MarkersPulseAndBobUnseen) {
    RunnerScene* m = enter<RunnerScene>();
    Sprite* ring = m->roster.ring[2];
    Sprite* arrow = m->roster.arrow[2];
    const double arrowY = arrow->position().y;
    // The first two frames only get the actions going; the remaining 18 count as time.
    step(2 + 18);  // 0.3 s into the pulse, 0.3 s into the bob
    EXPECT_NEAR(ring->scaleX(), 0.5, 1e-9);
    // The arrow rises 15 points evenly over 24 frames: after 18 of them it has covered 18 / 24 =
    // 0.75 of the way, or 11.25 points, and the next six complete the rise.
    EXPECT_NEAR(arrow->position().y, arrowY + 15 * 0.75, 1e-9);
    step(6);
    EXPECT_NEAR(arrow->position().y, arrowY + 15, 1e-9);
    step(12);
    // By now 18 + 6 + 12 = 36 frames, or 0.6 s, have counted: the ring was at 0.5 halfway through
    // and has since grown to 1.25.
    EXPECT_NEAR(ring->scaleX(), 1.25, 1e-9);
    // The markers keep moving while transparent, so showing one takes only a change of its
    // opacity.
    EXPECT_EQ(ring->opacity(), 0);
    EXPECT_EQ(arrow->opacity(), 0);
}

TEST_F(MatchSetupTest, WalkTimeBetweenTheFirstTwoLines) {
    // Despite its name, `getSpeed` returns a duration in seconds. The two points are 153 - 35 =
    // 118 apart, so 0.799 s means about 148 points a second on this walk.
    EXPECT_NEAR(MatchScene::getSpeed({160, 35}, {160, 153}), 0.799, 0.0005);
}

TEST_F(MatchSetupTest, RosterButtonsAreInertBeforeTheRunStarts) {
    RunnerScene* m = enter<RunnerScene>();
    step(2);
    clearEvents();
    // A direct call does nothing yet, and a tap on runner 3's button is only the first tap
    // on the court: it starts the run with runner 1 current.
    m->player4();
    EXPECT_TRUE(sounds().empty());
    tapNode(m->roster.buttons[3]->items()[0]);
    step(2);
    // The whole list is compared, so a voice line from the tapped button would fail the test as
    // well as a missing start sound.
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kGo});
    EXPECT_EQ(m->half().currentRunner, 1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(m->roster.glow[k]->opacity(), k == 1 ? 255 : 0);
}

TEST_F(MatchSetupTest, ARosterButtonMakesItsMemberCurrentOnceTheRunIsUnderWay) {
    TaggerScene* m = enter<TaggerScene>();
    step(2);
    // Sets the flag and enables the buttons by hand in place of a real start, so that no start
    // sound or scheduled play gets mixed into the checks.
    m->match().started = true;
    m->setRosterEnabled(true);
    clearEvents();

    // The copy gives away the next number without advancing the director's own generator, so the
    // tap draws the same one. Nothing else may draw between here and the tap, or the expected
    // voice line would be wrong.
    platform::Random copy = director().random();
    const uint32_t draw = copy.next();
    tapNode(m->roster.buttons[3]->items()[0]);
    EXPECT_EQ(m->half().currentTagger, 3);
    ASSERT_EQ(sounds().size(), 1u);
    // The lowest bit of the draw picks the line: an even number plays "t1p3a.mp3", an odd one
    // "t1p3b.mp3".
    EXPECT_EQ(sounds()[0], (draw & 1u) == 0 ? "t1p3a.mp3" : "t1p3b.mp3");
    for (int k = 1; k <= 5; ++k) {
        const int shown = k == 3 ? 255 : 0;
        EXPECT_EQ(m->roster.glow[k]->opacity(), shown);
        EXPECT_EQ(m->roster.ring[k]->opacity(), shown);
        EXPECT_EQ(m->roster.arrow[k]->opacity(), shown);
    }
    // The current member's button again: no voice, nothing changes.
    m->player3();
    EXPECT_EQ(sounds().size(), 1u);
    // Both voice lines of a member turn up over a few draws.
    for (int i = 0; i < 8; ++i) {
        // The two calls alternate because a repeated call for the current member plays nothing.
        // This way each call changes the member, and member 2 gets eight draws.
        m->player1();
        m->player2();
    }
    const auto played = sounds();
    EXPECT_GT(count(played, std::string("t1p2a.mp3")), 0);
    EXPECT_GT(count(played, std::string("t1p2b.mp3")), 0);
}

template <class Scene>
void expectTiles(Scene& m, const std::vector<platform::Rect>& someRects, int markerTag) {
    // Makes the tiles directly, so these checks need no started run.
    m.setTiles();
    ASSERT_EQ(m.tiles.size(), m.match().hitRects.tileRects.size());
    for (Sprite* tile : m.tiles) {
        // One below the background's z of 0, which puts the tiles behind the court picture.
        EXPECT_EQ(tile->zOrder(), -1);
        EXPECT_EQ(frameOf(tile), court::picture::kTile);
        EXPECT_EQ(tile->parent(), &m);
    }
    // `someRects` covers just the first tiles, in the order they were made. It must not be longer
    // than the scene's own list, as the index is not checked.
    for (std::size_t i = 0; i < someRects.size(); ++i) EXPECT_EQ(m.match().hitRects.tileRects[i], someRects[i]);
    ASSERT_NE(m.tapMarker, nullptr);
    EXPECT_EQ(frameOf(m.tapMarker), "tap1.png");
    // Until a tap places it, the marker waits unseen on the first tile; the index relies on there
    // being at least one tile.
    EXPECT_EQ(m.tapMarker->position(), m.tiles[0]->position());
    EXPECT_EQ(m.tapMarker->opacity(), 0);
    EXPECT_EQ(m.tapMarker->zOrder(), 481);
    EXPECT_EQ(m.tapMarker->tag(), markerTag);
}

TEST_F(MatchSetupTest, TilesLieBehindTheCourtWithTheirTapRectangles) {
    RunnerScene* runner = enter<RunnerScene>();
    // Neighbouring rectangles meet without a gap: 12 + 69 = 81 here, and 10 + 68 = 78 in the
    // tagger half. The last argument is the marker's tag, which only the runner half sets.
    expectTiles(*runner, {{12, 43, 69, 52}, {81, 43, 69, 52}}, 481);
    EXPECT_EQ(runner->tiles.size(), 33u);
    TaggerScene* tagger = enter<TaggerScene>();
    expectTiles(*tagger, {{10, 10, 68, 50}, {78, 10, 68, 50}}, Node::kNoTag);
    EXPECT_EQ(tagger->tiles.size(), 19u);
}

TEST_F(MatchSetupTest, TheMatchOutlinesItsTextsInCyanAndReplacesTheOldOutline) {
    TaggerScene* m = enter<TaggerScene>();
    platform::Label* title =
        platform::Label::create("Pause!", assets::kTextFont, 31, {300, 40}, platform::TextAlignment::Center);
    m->addChild(title, 1);
    m->addStroke(title, 31, {300, 40}, platform::TextAlignment::Center);
    title->setString("Tagged!");
    m->addStroke(title, 31, {300, 40}, platform::TextAlignment::Center);
    // Two calls leave four copies, not eight, so the second call has removed those of the first.
    // All four must also carry the new text, which is why the title is changed between the calls.
    ASSERT_EQ(title->children().size(), 4u);
    for (Node* kid : title->children()) {
        auto* copy = static_cast<platform::Label*>(kid);
        EXPECT_EQ(copy->getString(), "Tagged!");
        EXPECT_EQ(copy->color(), (platform::Color3B{0, 254, 254}));
        EXPECT_EQ(copy->zOrder(), -1);
        EXPECT_EQ(copy->fontSize(), 31);
    }
}

TEST_F(MatchSetupTest, LeavingTheSceneLeavesNothingBehind) {
    enter<RunnerScene>();
    step(5);
    // The replacement is an empty scene, so its plain name below shows that the match is no longer
    // the running scene.
    director().replaceScene(platform::Scene::create());
    step(2);
    EXPECT_EQ(sceneName(), "Scene");
}

}  // namespace
}  // namespace lantag
