#include "hosts/autoplay/AutoplayMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "hosts/autoplay/AutoplayScreen.h"
#include "match/Court.h"
#include "match/PopupLook.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"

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

int teamOfPicture(const std::string& picture) {
    int team = 0;
    return std::sscanf(picture.c_str(), "team%d-", &team) == 1 ? team : 0;
}

}  // namespace

CourtView readCourt(platform::Scene* scene) {
    CourtView view;
    if (!scene) return view;
    for (Node* figure : screen::findAll(scene, [](const Node& n) {
             return n.tag() >= 1 && n.tag() <= 2 * court::kMembers && n.parent() &&
                    screen::pictureOf(*n.parent()) == court::picture::kBody;
         })) {
        const int member = court::memberOfFigure(figure->tag());
        CourtMember& m = court::isPlayersFigure(figure->tag()) ? view.mine[member] : view.theirs[member];
        const Node& body = *figure->parent();
        m.present = true;
        m.at = screen::worldPosition(body);
        m.team = teamOfPicture(screen::pictureOf(*figure));
        for (Node* part : body.children()) {
            if (screen::pictureOf(*part) == court::picture::kRing && part->opacity() == 255) m.current = true;
            if (dynamic_cast<platform::Menu*>(part)) {
                for (Node* item : part->children()) m.button = screen::worldRect(*item);
            }
        }
    }
    for (Node* tile : screen::findAll(scene, [](const Node& n) {
             return screen::pictureOf(n) == court::picture::kTile && n.zOrder() == court::depth::kTile;
         })) {
        view.tiles.push_back(screen::worldPosition(*tile));
    }
    view.buttons = screen::buttonRects(scene);
    if (Node* go = screen::findPicture(scene, court::picture::kGo)) view.prompt = go->scaleX() > 0.5;
    if (Node* popup = screen::findPicture(scene, court::picture::kPopup)) {
        const Vec2 at = screen::worldPosition(*popup);
        view.popup = at.x > 60 && at.x < 260;
        for (Node* child : popup->children()) {
            const auto text = screen::textOf(*child);
            if (!text) continue;
            if (*text == kTapToContinue && child->scaleX() > 0.5) view.tapToContinue = true;
            if (*text == kHomeRun || *text == kTagged || *text == kTimeUp || *text == kPause) view.title = *text;
        }
        if (view.popup && view.title == kPause) view.resume = screen::buttonCentre(popup, court::picture::kResume);
    }
    if (Node* panel = screen::findPicture(scene, court::picture::kClockPanel)) {
        // The two scores are the clock panel's right-hand numbers: the player's, then the computer's.
        std::vector<std::pair<double, int>> numbers;
        for (Node* child : panel->children()) {
            const auto text = screen::textOf(*child);
            if (text && !text->empty() && text->find(':') == std::string::npos) {
                numbers.emplace_back(child->position().x, std::atoi(text->c_str()));
            }
        }
        std::sort(numbers.begin(), numbers.end());
        if (numbers.size() >= 2) {
            view.playerScore = numbers[numbers.size() - 2].second;
            view.computerScore = numbers.back().second;
        }
    }
    return view;
}

MatchPlayer::MatchPlayer(platform::Scene* scene, bool playerRuns, platform::Random& random)
    : scene_(scene), playerRuns_(playerRuns), random_(random) {}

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

void MatchPlayer::finish(AutoplayReport& report) {
    if (finished_ || !ending_) return;
    finished_ = true;
    report.endings[playerRuns_ ? 0 : 1][static_cast<int>(*ending_)] += 1;
}

MatchPlayer::Move MatchPlayer::decide(platform::Scene* scene) {
    ++frames_;
    view_ = readCourt(scene);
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

    if (view_.title == kHomeRun) ending_ = RunEnding::HomeRun;
    if (view_.title == kTagged) ending_ = RunEnding::Tagged;
    if (view_.title == kTimeUp) ending_ = RunEnding::TimeUp;

    Move move;
    if (view_.popup) {
        if (view_.tapToContinue && !hesitate()) move.tap = kCourtMiddle;
        if (view_.resume && !hesitate()) move.tap = *view_.resume;
    } else if (view_.prompt) {
        if (!hesitate()) move.tap = kCourtMiddle;
    } else if (!ending_) {
        move = playerRuns_ ? runnerMove() : taggerMove();
    }
    if (move.tap) lastTapFrame_ = frames_;
    return move;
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
    // A roster button over a member takes the tap before the court does.
    static constexpr Vec2 kNudges[] = {{0, 0}, {0, -14}, {0, 14}, {-16, -8}, {16, -8}, {0, -22}};
    for (const Vec2 nudge : kNudges) {
        const Vec2 p = tile + nudge;
        if (std::none_of(view_.buttons.begin(), view_.buttons.end(), [&](const Rect& r) { return r.containsPoint(p); })) {
            return p;
        }
    }
    return tile;
}

MatchPlayer::Move MatchPlayer::runnerMove() {
    Move move;
    int k = 0;
    for (int m = 1; m <= court::kMembers; ++m) {
        if (view_.mine[m].present && view_.mine[m].current) k = m;
    }
    if (!k) return move;
    const Track& me = mineTracks_[k];
    if (stage_ == 1 && me.at.y > court::kLineY[4] + kLineBand) stage_ = 2;
    if (stage_ == 2 && me.at.y < court::kLineY[1]) stage_ = 3;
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
            const double c = walkClearance(me.at, tile, kTapDelay);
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
