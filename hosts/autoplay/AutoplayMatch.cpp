#include "hosts/autoplay/AutoplayMatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "generated/Names.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "match/Court.h"
#include "match/PopupLook.h"
#include "platform/core/Format.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"
#include "runner/RunnerRules.h"
#include "runner/RunnerScene.h"

namespace lantag::headless {

namespace {

using platform::Node;
using platform::Rect;
using platform::Vec2;

constexpr double kFrame = platform::Director::kFrameInterval;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// What the bot knows of the game from playing it.
// A runner walks 480 / 3.5 units a second unless a power-up speeds it up.
constexpr double kRunnerSpeed = 480.0 / 3.5;
// A line tagger touches a runner that comes within this much of it sideways while the runner
// crosses the last ten units before its line (going out) or after it (coming home).
constexpr double kLineReach = 36;
// Under the relaxed setting (the start panel says so) only this much.
constexpr double kRelaxedLineReach = runner::kStripHalfWidth + runner::kRelaxedStripHalfWidth;
constexpr double kLineBand = 10;
// The centre tagger reaches at most this far sideways towards the runner's half; the runner
// is this wide on each side; the reach is a thin strip around the centre tagger's height.
constexpr double kCenterReach = 39;
constexpr double kRunnerHalfWidth = 18;
// How much further a tagger may have gone than its pace says, after t seconds: a margin of
// a few units and then sideways and (the centre tagger) up-and-down drift.
constexpr double kBaseMargin = 3;
constexpr double kSidewaysDrift = 45;
constexpr double kUpDownDrift = 90;
// The runner looks this far ahead (seconds) and stands this long at the end of a walk.
constexpr double kLookAhead = 1.2;
constexpr double kStandAfterWalk = 0.4;
// Frames between the tap and the first step of the walk.
constexpr int kTapDelay = 2;
// A turn back is worth it only when it is clearly safer than going on.
constexpr double kBetterBy = 3;
// A late hand's walk is taken when its forecast keeps this far from a touch, for every
// moment the tap can land at (and this many frames either side).
constexpr double kLateMargin = 1;
constexpr int kLateSlackFrames = 0;
// The speed power-up (kind 1) shows its icon's first frame on the banner.
constexpr int kSpeedKind = 1;

// The tagger half: a runner is intercepted when it is due at a line within this time; a
// tagger within this much of the runner's lane already stands in its way.
constexpr double kInterceptHorizon = 1.0;
constexpr double kInWay = 28;
// The runners' two middle lanes and the middles of the zones where they stop.
constexpr double kMiddleLanes[] = {110, 210};
constexpr double kZoneMiddles[] = {94, 214, 335};

constexpr const char* kHomeRun = popup::kHomeRunTitle;
constexpr const char* kTagged = popup::kTaggedTitle;
constexpr const char* kTimeUp = popup::kTimeUpTitle;
constexpr const char* kPause = popup::kPauseTitle;
constexpr const char* kTapToContinue = "Tap to Continue...";

// A person's pause before a tap that is not urgent, in frames.
constexpr int kMinHesitation = 4;
constexpr int kHesitationSpread = 20;

constexpr Vec2 kCourtMiddle{160, 240};

bool isLineY(double y, double lineY) { return std::fabs(y - lineY) < 1; }

int lineOf(double y) {
    for (int line = 1; line <= court::kMembers - 1; ++line) {
        if (isLineY(y, court::kLineY[line])) return line;
    }
    return 0;
}

/// The team of a figure's picture (the first number of assets::kTeamFigureFrame), 0 for other
/// pictures.
int teamOfPicture(std::string_view picture) {
    const std::string_view pattern = assets::kTeamFigureFrame;
    const std::string_view kPrefix = pattern.substr(0, pattern.find('%'));
    if (picture.substr(0, kPrefix.size()) != kPrefix) return 0;
    int team = 0;
    const char* digits = picture.data() + kPrefix.size();
    const auto [end, failed] = std::from_chars(digits, picture.data() + picture.size(), team);
    return failed == std::errc() && end != digits ? team : 0;
}

/// The member whose figure is at `figure` in the list: where its body stands, its marker
/// and its roster button.
void readMember(const screen::Snapshot& screen, int figure, std::array<CourtMember, 6>& side) {
    const Node& node = *screen[figure].node;
    const int bodyAt = screen[figure].parent;
    CourtMember& m = side[court::memberOfFigure(node.tag())];
    m.present = true;
    m.at = screen::worldPosition(*screen[bodyAt].node);
    m.team = screen[figure].picture ? teamOfPicture(*screen[figure].picture) : 0;
    for (int c = screen.first(bodyAt); c < screen.after(bodyAt); c = screen.next(c)) {
        const screen::Seen& part = screen[c];
        if (part.shows(court::picture::kRing) && part.node->opacity() == 255) m.current = true;
        if (part.kind == screen::Kind::Menu) {
            for (int item = screen.first(c); item < screen.after(c); item = screen.next(item)) {
                m.button = screen::worldRect(*screen[item].node);
            }
        }
    }
}

void readPopup(const screen::Snapshot& screen, const screen::Seen& popup, CourtView& view) {
    const Vec2 at = screen::worldPosition(*popup.node);
    view.popup = at.x > 60 && at.x < 260;
    const int p = screen.indexOf(popup);
    for (int c = screen.first(p); c < screen.after(p); c = screen.next(c)) {
        const screen::Seen& child = screen[c];
        if (!child.text) continue;
        const std::string& text = *child.text;
        if (text == kTapToContinue && child.node->scaleX() > 0.5) view.tapToContinue = true;
        if (text == kHomeRun || text == kTagged || text == kTimeUp || text == kPause) view.title = text;
    }
    if (view.popup && view.title == kPause) view.resume = screen.buttonCentre(court::picture::kResume, &popup);
}

/// The two scores are the clock panel's right-hand numbers: the player's, then the computer's.
void readScores(const screen::Snapshot& screen, const screen::Seen& panel, CourtView& view) {
    std::vector<std::pair<double, int>> numbers;
    const int p = screen.indexOf(panel);
    for (int c = screen.first(p); c < screen.after(p); c = screen.next(c)) {
        const screen::Seen& child = screen[c];
        if (child.text && !child.text->empty() && child.text->find(':') == std::string::npos) {
            numbers.emplace_back(child.node->position().x, std::atoi(child.text->c_str()));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    if (numbers.size() >= 2) {
        view.playerScore = numbers[numbers.size() - 2].second;
        view.computerScore = numbers.back().second;
    }
}

}  // namespace

void readCourt(const screen::Snapshot& screen, CourtView& view) {
    view.mine = {};
    view.theirs = {};
    view.tiles.clear();
    view.prompt = view.popup = view.tapToContinue = view.relaxed = false;
    view.title.clear();
    view.resume.reset();
    view.playerScore = view.computerScore = 0;
    screen.buttonRects(view.buttons);
    // The first shown start prompt, pop-up and clock panel.
    const screen::Seen* go = nullptr;
    const screen::Seen* popup = nullptr;
    const screen::Seen* panel = nullptr;
    for (const screen::Seen& n : screen.nodes()) {
        const int tag = n.tag;
        if (tag >= 1 && tag <= 2 * court::kMembers && n.parent >= 0 && screen[n.parent].shows(court::picture::kBody)) {
            readMember(screen, screen.indexOf(n), court::isPlayersFigure(tag) ? view.mine : view.theirs);
        }
        if (n.shown && n.text && *n.text == RunnerScene::kRelaxedNote) view.relaxed = true;
        if (!n.picture) continue;
        if (n.shows(court::picture::kTile) && n.node->zOrder() == court::depth::kTile) {
            view.tiles.push_back(screen::worldPosition(*n.node));
        }
        if (!n.shown) continue;
        if (!go && n.shows(court::picture::kGo)) go = &n;
        if (!popup && n.shows(court::picture::kPopup)) popup = &n;
        if (!panel && n.shows(court::picture::kClockPanel)) panel = &n;
    }
    if (go) view.prompt = go->node->scaleX() > 0.5;
    if (popup) readPopup(screen, *popup, view);
    if (panel) readScores(screen, *panel, view);
    static const std::string speedIcon = platform::format(assets::kPowerUpIcon, kSpeedKind, 1);
    view.fast = screen.findPicture(speedIcon) != nullptr;
}

MatchPlayer::MatchPlayer(platform::Scene* scene, bool playerRuns, platform::Random& random, const AutoplayHand& hand,
                         platform::Random& aim, platform::Random& timing, bool relaxed)
    : scene_(scene),
      playerRuns_(playerRuns),
      random_(random),
      hand_(hand),
      reactionFrames_(hand.reactionFrames()),
      aim_(aim),
      timing_(timing),
      relaxed_(relaxed) {}

int MatchPlayer::opponent() const {
    for (const CourtMember& m : view_.theirs) {
        if (m.present && m.team) return m.team;
    }
    return 0;
}

bool MatchPlayer::hesitate() {
    if (hesitation_ < 0) hesitation_ = kMinHesitation + static_cast<int>(random_.next() % kHesitationSpread);
    if (hesitation_ > 0) {
        --hesitation_;
        return true;
    }
    hesitation_ = -1;
    return false;
}

std::optional<RunEnding> MatchPlayer::takeEnding() {
    if (finished_ || !ending_) return std::nullopt;
    finished_ = true;
    return ending_;
}

MatchPlayer::Move MatchPlayer::decide(const screen::Snapshot& screen) {
    ++frames_;
    readCourt(screen, view_);
    const auto track = [](std::array<Track, 6>& tracks, const std::array<CourtMember, 6>& members) {
        for (int k = 1; k <= court::kMembers; ++k) {
            Track& t = tracks[k];
            if (!members[k].present) {
                t.known = false;
                continue;
            }
            t.velocity = t.known ? (members[k].at - t.at) * (1 / kFrame) : Vec2{};
            t.at = members[k].at;
            t.known = true;
        }
    };
    track(mineTracks_, view_.mine);
    track(theirTracks_, view_.theirs);
    relaxed_ = relaxed_ || view_.relaxed;

    if (view_.title == kHomeRun) ending_ = RunEnding::HomeRun;
    if (view_.title == kTagged) ending_ = RunEnding::Tagged;
    if (view_.title == kTimeUp) ending_ = RunEnding::TimeUp;

    Move move;
    if (pending_) {
        // The hand is still on its way to the last tap chosen.
        if (frames_ >= pending_->frame) {
            move.tap = pending_->at;
            pending_.reset();
        }
        return move;
    }
    move = choose();
    if (!move.tap) return move;
    move.tap = aimed(*move.tap);
    const int late = hand_.tapFrames(timing_);
    lastTapFrame_ = frames_ + late;
    if (late > 0) {
        pending_ = PendingTap{lastTapFrame_, *move.tap};
        move.tap.reset();
    }
    return move;
}

MatchPlayer::Move MatchPlayer::choose() {
    Move move;
    if (view_.popup) {
        if (view_.tapToContinue && !hesitate()) move.tap = kCourtMiddle;
        if (view_.resume && !hesitate()) move.tap = *view_.resume;
    } else if (view_.prompt) {
        if (!hesitate()) move.tap = kCourtMiddle;
    } else if (!ending_) {
        move = !playerRuns_ ? taggerMove() : hand_.isLate() ? lateRunnerMove() : runnerMove();
    }
    return move;
}

Vec2 MatchPlayer::aimed(Vec2 p) {
    if (hand_.aimError <= 0) return p;
    // Evenly over the disc of the error's radius.
    constexpr double kWhole = 4294967296.0;
    const double turn = aim_.next() / kWhole * 2 * std::numbers::pi;
    const double reach = hand_.aimError * std::sqrt(aim_.next() / kWhole);
    return {p.x + reach * std::cos(turn), p.y + reach * std::sin(turn)};
}

// --- The runner half ---------------------------------------------------------------------------

double MatchPlayer::clearanceAt(Vec2 r, bool outbound, double t) const {
    double worst = kInfinity;
    for (int j = 1; j <= court::kMembers; ++j) {
        const Track& tagger = theirTracks_[j];
        if (!tagger.known) continue;
        const Vec2 q = tagger.at + tagger.velocity * t;
        const double sideways = kBaseMargin + kSidewaysDrift * t;
        if (j != court::kCenterTagger) {
            const double lineY = tagger.at.y;
            const bool inBand = outbound ? (r.y >= lineY - kLineBand - 1 && r.y <= lineY + 1)
                                         : (r.y >= lineY - 1 && r.y <= lineY + kLineBand + 1);
            if (inBand) worst = std::min(worst, std::fabs(r.x - q.x) - kLineReach - sideways);
            continue;
        }
        // The centre tagger reaches towards the half the runner is in.
        const double gapX = court::isLeftHalf(r.x)
                                ? std::max(q.x - kCenterReach - (r.x + kRunnerHalfWidth), r.x - kRunnerHalfWidth - q.x)
                                : std::max(q.x - (r.x + kRunnerHalfWidth), r.x - kRunnerHalfWidth - (q.x + kCenterReach));
        if (gapX > kBaseMargin) continue;
        const double low = outbound ? q.y - 7.5 : q.y - 2.5;
        const double high = outbound ? q.y + 2.5 : q.y + 7.5;
        const double gapY = r.y < low ? low - r.y : r.y > high ? r.y - high : 0;
        worst = std::min(worst, gapY - kBaseMargin - kUpDownDrift * t);
    }
    return worst;
}

double MatchPlayer::walkClearance(Vec2 from, Vec2 to, int delay) const {
    const double speed = runnerSpeed_ > 1 ? runnerSpeed_ : kRunnerSpeed;
    const double length = from.distanceTo(to);
    const double walkSeconds = length / speed;
    const double horizon = std::min(kLookAhead, delay * kFrame + walkSeconds + kStandAfterWalk);
    bool outbound = stage_ == 1;
    double worst = kInfinity;
    for (double t = 0; t <= horizon + 1e-9; t += kFrame) {
        const double walked = std::clamp((t - delay * kFrame) * speed, 0.0, length);
        const Vec2 r = length > 0 ? from + (to - from) * (walked / length) : from;
        if (r.y > court::kLineY[4] + kLineBand) outbound = false;
        worst = std::min(worst, clearanceAt(r, outbound, t));
    }
    return worst;
}

std::vector<Vec2> MatchPlayer::runnerTargets(Vec2 at, bool retreat) const {
    const int zone = court::zoneOf(at.y);
    std::vector<Vec2> out;
    for (const Vec2 tile : view_.tiles) {
        const int tileZone = court::zoneOf(tile.y);
        const bool home = tile.y < court::kLineY[1] / 2;
        bool wanted = false;
        if (stage_ == 1) {
            // Going out: the next zone; turning back: anywhere not behind the line crossed last.
            const double behind = zone == 0 || zone == 4 ? -kInfinity : court::kLineY[zone];
            wanted = retreat ? tile.y > behind
                             : zone == 4 ? tile.y > court::kLineY[4] + kLineBand : tileZone == zone + 1;
        } else {
            const double ahead = zone == 0 || zone == 4 ? kInfinity : court::kLineY[zone + 1];
            const int next = std::max(zone - 1, 0);
            wanted = retreat ? tile.y < ahead : (tileZone == next && (next > 0 || home)) || (stage_ == 3 && home);
        }
        if (wanted) out.push_back(tile);
    }
    return out;
}

Vec2 MatchPlayer::tapPointFor(Vec2 tile) const {
    // A roster button over a member takes the tap before the court does; an unsure hand
    // keeps its aim that much further from the buttons.
    static constexpr Vec2 kNudges[] = {{0, 0}, {0, -14}, {0, 14}, {-16, -8}, {16, -8}, {0, -22}};
    const double e = hand_.aimError;
    for (const Vec2 nudge : kNudges) {
        const Vec2 p = tile + nudge;
        if (std::none_of(view_.buttons.begin(), view_.buttons.end(), [&](const Rect& r) {
                return Rect{r.x - e, r.y - e, r.width + 2 * e, r.height + 2 * e}.containsPoint(p);
            })) {
            return p;
        }
    }
    return tile;
}

int MatchPlayer::currentRunner() {
    int k = 0;
    for (int m = 1; m <= court::kMembers; ++m) {
        if (view_.mine[m].present && view_.mine[m].current) k = m;
    }
    if (!k) return 0;
    const Track& me = mineTracks_[k];
    if (stage_ == 1 && me.at.y > court::kLineY[4] + kLineBand) stage_ = 2;
    if (stage_ == 2 && me.at.y < court::kLineY[1]) stage_ = 3;
    return k;
}

MatchPlayer::Move MatchPlayer::runnerMove() {
    Move move;
    const int k = currentRunner();
    if (!k) return move;
    const Track& me = mineTracks_[k];
    const double pace = me.velocity.length();
    const bool walking = pace > 1;
    if (walking) runnerSpeed_ = pace;
    if (frames_ - lastTapFrame_ <= kTapDelay + 1) return move;  // the last tap has yet to show
    if (target_ && me.at.distanceTo(*target_) < 0.5) target_.reset();
    if (walking && !target_) return move;

    const auto best = [&](const std::vector<Vec2>& targets, double& clearance) {
        std::optional<Vec2> chosen;
        double chosenCost = kInfinity;
        clearance = -kInfinity;
        for (const Vec2 tile : targets) {
            // A slow hand is known to its owner: the walk starts that much later.
            const double c = walkClearance(me.at, tile, kTapDelay + reactionFrames_);
            const double walkTime = me.at.distanceTo(tile) / kRunnerSpeed;
            // Out of the centre tagger's way, and near the next line so that the crossing is short.
            const double cost = walkTime + (std::fabs(tile.x - court::kCenterX) < 100 ? 0.6 : 0) +
                                (random_.next() % 8) * 0.01;
            const bool safe = c >= 0;
            const bool wasSafe = clearance >= 0;
            if (!chosen || (safe && !wasSafe) || (safe == wasSafe && (safe ? cost < chosenCost : c > clearance))) {
                chosen = tile;
                chosenCost = cost;
                clearance = c;
            }
        }
        return chosen;
    };

    if (target_) {
        // Walking: go on while the way ahead is clear, else turn to the safest tile.
        const double ahead = walkClearance(me.at, *target_, 0);
        if (ahead >= 0) return move;
        double c = 0;
        const std::optional<Vec2> other = best(runnerTargets(me.at, true), c);
        if (other && c > ahead + kBetterBy && other->distanceTo(*target_) > 1) {
            target_ = *other;
            move.tap = tapPointFor(*other);
        }
        return move;
    }
    // Standing: walk on when a way ahead is clear; move away when standing here is not safe.
    double c = 0;
    const std::optional<Vec2> ahead = best(runnerTargets(me.at, false), c);
    if (ahead && c >= 0) {
        if (hesitation_ < 0) hesitation_ = static_cast<int>(random_.next() % 4);
        if (hesitate()) return move;
        target_ = *ahead;
        move.tap = tapPointFor(*ahead);
        return move;
    }
    const double here = walkClearance(me.at, me.at, 0);
    if (here >= 0) return move;
    const std::optional<Vec2> away = best(runnerTargets(me.at, true), c);
    if (away && c > here + kBetterBy) {
        target_ = *away;
        move.tap = tapPointFor(*away);
    }
    return move;
}

// --- The runner half with a late hand ---------------------------------------------------------

void MatchPlayer::forecastTaggers(Vec2 at) {
    // The line crossed next: going out the one above the runner's zone, coming home the one
    // below it.
    const int zone = court::zoneOf(at.y);
    const int line = stage_ == 1 ? (zone < 4 ? zone + 1 : 0) : zone;
    if (line != forecastLine_) guardForecast_ = {};
    forecastLine_ = line;
    if (line > 0 && view_.theirs[line].present) {
        const runner::LineTagger& plan = runner::kLineTaggers[line];
        const double spot = court::isLeftHalf(at.x) ? plan.guardLeftX : plan.guardRightX;
        guardForecast_.see(view_.theirs[line].at.x, {spot, plan.swing, plan.swing / plan.swingLeg},
                           court::kWalkUnitsPerSecond);
    }
    const CourtMember& center = view_.theirs[court::kCenterTagger];
    if (!center.present) return;
    // Stationed in the runner's zone; from the home row and the far side it stays where it is.
    int station = zone >= 1 && zone <= 3 ? zone : 1;
    if (zone < 1 || zone > 3) {
        for (int z = 2; z <= 3; ++z) {
            if (std::fabs(center.at.y - court::kCenterStations[z].y) < std::fabs(center.at.y - court::kCenterStations[station].y)) station = z;
        }
    }
    centerForecast_.see(center.at.y, {court::kCenterStations[station].y, runner::kCenterBob,
                                      runner::kCenterBob / runner::kCenterBobLeg},
                        court::kWalkUnitsPerSecond);
}

double MatchPlayer::forecastClearance(Vec2 from, Vec2 to, double speed, double startIn) const {
    const double length = from.distanceTo(to);
    const double end = startIn + length / speed + kFrame;
    const bool leftAtStart = court::isLeftHalf(from.x);
    const int zoneAtStart = court::zoneOf(from.y);
    bool outbound = stage_ == 1;
    double worst = kInfinity;
    double places[2];
    for (double t = 0; t <= end + 1e-9; t += kFrame) {
        const double walked = std::clamp((t - startIn) * speed, 0.0, length);
        const Vec2 r = length > 0 ? from + (to - from) * (walked / length) : from;
        if (r.y > court::kLineY[4] + kLineBand) outbound = false;
        if (forecastLine_ > 0) {
            const double lineY = court::kLineY[forecastLine_];
            const bool inBand = outbound ? (r.y >= lineY - kLineBand - 1 && r.y <= lineY + 1)
                                         : (r.y >= lineY - 1 && r.y <= lineY + kLineBand + 1);
            if (inBand) {
                // Over the centre line the guard turns for its other spot: no crossing there.
                if (court::isLeftHalf(r.x) != leftAtStart) return -kInfinity;
                const int n = guardForecast_.placesAfter(t, places);
                if (n == 0) return -kInfinity;
                const double reach = relaxed_ ? kRelaxedLineReach : kLineReach;
                for (int i = 0; i < n; ++i) worst = std::min(worst, std::fabs(r.x - places[i]) - reach);
            }
        }
        if (std::fabs(r.x - court::kCenterX) - kRunnerHalfWidth <= kCenterReach) {
            // A new zone sends the centre tagger to its station there: not forecast.
            const int zone = court::zoneOf(r.y);
            if (zone != zoneAtStart && zone >= 1 && zone <= 3) return -kInfinity;
            const int n = centerForecast_.placesAfter(t, places);
            if (n == 0) return -kInfinity;
            for (int i = 0; i < n; ++i) {
                const double low = outbound ? places[i] - 7.5 : places[i] - 2.5;
                const double high = outbound ? places[i] + 2.5 : places[i] + 7.5;
                worst = std::min(worst, r.y < low ? low - r.y : r.y > high ? r.y - high : -1.0);
            }
        }
    }
    return worst;
}

double MatchPlayer::lateWalkClearance(Vec2 from, Vec2 to) const {
    const double normal = court::kPlayerWalkScale / court::kNormalSpeedDivisor;
    const double fast = court::kPlayerWalkScale / court::kFastSpeedDivisor;
    double worst = kInfinity;
    const int first = std::max(0, hand_.earliestTapFrames() - kLateSlackFrames);
    for (int k = first; k <= hand_.latestTapFrames() + kLateSlackFrames && worst >= kLateMargin; ++k) {
        const double startIn = (k + kTapDelay) * kFrame;
        worst = std::min(worst, forecastClearance(from, to, normal, startIn));
        // The speed power-up may end before the tap lands.
        if (view_.fast) worst = std::min(worst, forecastClearance(from, to, fast, startIn));
    }
    return worst;
}

MatchPlayer::Move MatchPlayer::lateRunnerMove() {
    Move move;
    const int k = currentRunner();
    if (!k) return move;
    const Track& me = mineTracks_[k];
    forecastTaggers(me.at);
    if (frames_ - lastTapFrame_ <= kTapDelay + 1) return move;  // the last tap has yet to show
    if (me.velocity.length() > 1) return move;                   // walking: it goes on
    target_.reset();
    // The next zone's tiles, the outer columns first (out of the centre tagger's reach);
    // standing in an inner column, the outer tile beside it.
    const auto cost = [&](Vec2 tile) {
        const bool inner = std::fabs(tile.x - court::kCenterX) < 100;
        return me.at.distanceTo(tile) / kRunnerSpeed + (inner ? 0.6 : 0) + (random_.next() % 8) * 0.01;
    };
    std::optional<Vec2> chosen;
    double chosenCost = kInfinity;
    const auto consider = [&](Vec2 tile) {
        if (lateWalkClearance(me.at, tile) < kLateMargin) return;
        const double c = cost(tile);
        if (c < chosenCost) {
            chosen = tile;
            chosenCost = c;
        }
    };
    for (const Vec2 tile : runnerTargets(me.at, false)) consider(tile);
    const bool inner = std::fabs(me.at.x - court::kCenterX) < 100;
    if (!chosen && inner && court::zoneOf(me.at.y) >= 1 && court::zoneOf(me.at.y) <= 3) {
        for (const Vec2 tile : runnerTargets(me.at, true)) {
            if (court::zoneOf(tile.y) == court::zoneOf(me.at.y) && std::fabs(tile.x - court::kCenterX) >= 100 &&
                std::fabs(tile.y - me.at.y) < 1) {
                consider(tile);
            }
        }
    }
    if (!chosen) return move;
    target_ = *chosen;
    move.tap = tapPointFor(*chosen);
    return move;
}

// --- The tagger half ---------------------------------------------------------------------------

std::optional<Vec2> MatchPlayer::sendTagger(int member, Vec2 tile) {
    const CourtMember& tagger = view_.mine[member];
    if (!tagger.present) return std::nullopt;
    if (!tagger.current) return Vec2{tagger.button.x + tagger.button.width / 2, tagger.button.y + tagger.button.height / 2};
    sentTo_[member] = tile;
    return tapPointFor(tile);
}

MatchPlayer::Move MatchPlayer::taggerMove() {
    Move move;
    if (frames_ - lastTapFrame_ <= 1) return move;
    // The runner in motion, and the line it is due at.
    for (int k = 1; k <= court::kMembers; ++k) {
        const Track& runner = theirTracks_[k];
        if (!runner.known || std::fabs(runner.velocity.y) < 20) continue;
        const bool up = runner.velocity.y > 0;
        int line = 0;
        double due = kInfinity;
        for (int l = 1; l <= court::kMembers - 1; ++l) {
            const double lineY = court::kLineY[l];
            const double bandMiddle = up ? lineY - kLineBand / 2 : lineY + kLineBand / 2;
            const double t = (bandMiddle - runner.at.y) / runner.velocity.y;
            const bool ahead = up ? runner.at.y <= lineY : runner.at.y >= lineY;
            if (ahead && t < due) {
                due = std::max(t, 0.0);
                line = l;
            }
        }
        if (!line || due > kInterceptHorizon) continue;
        const double laneX = runner.at.x + runner.velocity.x * due;
        const Track& guard = mineTracks_[line];
        if (!guard.known || std::fabs(guard.at.x - laneX) <= kInWay) continue;
        // The tile of that line nearest the runner's way.
        std::optional<Vec2> tile;
        for (const Vec2 t : view_.tiles) {
            if (lineOf(t.y) == line && (!tile || std::fabs(t.x - laneX) < std::fabs(tile->x - laneX))) tile = t;
        }
        if (!tile) continue;
        if (sentTo_[line] && sentTo_[line]->distanceTo(*tile) < 1 && guard.velocity.length() > 1) continue;
        move.tap = sendTagger(line, *tile);
        return move;
    }
    // Runners standing in the middle lanes draw the centre tagger to their zone's middle.
    int most = 0;
    double middle = 0;
    for (const double y : kZoneMiddles) {
        int standing = 0;
        for (int k = 1; k <= court::kMembers; ++k) {
            const Track& r = theirTracks_[k];
            if (!r.known || r.velocity.length() > 1 || std::fabs(r.at.y - y) > 3) continue;
            for (const double lane : kMiddleLanes) standing += std::fabs(r.at.x - lane) < 8;
        }
        if (standing > most) {
            most = standing;
            middle = y;
        }
    }
    const Track& center = mineTracks_[court::kCenterTagger];
    if (!most || !center.known || std::fabs(center.at.y - middle) < 3 || center.velocity.length() > 1) return move;
    for (const Vec2 t : view_.tiles) {
        if (std::fabs(t.x - court::kCenterX) < 1 && std::fabs(t.y - middle) < 1) {
            if (hesitate()) return move;
            move.tap = sendTagger(court::kCenterTagger, t);
        }
    }
    return move;
}

}  // namespace lantag::headless
