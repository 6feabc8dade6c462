#pragma once
// The autoplay bot on the court: one run of a runner half or a tagger half, played from what
// the screen shows. Each frame it reads where every member stands (the figures and the bodies
// that carry them), which of its own members is marked as current, the tiles a tap can aim
// at, the start prompt and the end-of-run panel, and it answers with a tap or with nothing.
//
// Runner half: the current runner goes zone by zone to the far side and home again. Before
// each walk, and every frame of it, the bot looks ahead along the walk: where each tagger
// will be if it keeps its pace (with a margin that grows with time) and whether it could
// touch the runner there. It walks when the way is clear and turns back into its zone when
// it is not.
//
// A late or uneven hand plans as a person who knows that of it: it forecasts the guard of
// the line ahead and the centre tagger from their known movement (TaggerForecast), and sends
// the runner over the line only when the walk stays clear for every moment the tap can land
// at; once walking it goes on.
//
// Tagger half: when a computer runner heads for a line, the tagger of that line is picked
// and sent to the tile in the runner's way; runners that stand still in the two middle lanes
// draw the centre tagger to their zone's middle.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hosts/autoplay/Autoplay.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "hosts/autoplay/TaggerForecast.h"
#include "platform/core/Geometry.h"
#include "platform/random/Random.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace lantag::headless {

/// One member on the court as the screen shows it.
struct CourtMember {
    bool present = false;
    platform::Vec2 at;           // where its body stands
    bool current = false;        // its selection marker is shown (the player's side)
    platform::Rect button;       // its roster button (the player's side)
    int team = 0;                // from its figure's picture
};

/// The court as the screen shows it in one frame.
struct CourtView {
    std::array<CourtMember, 6> mine;    // by member number 1..5 (0 unused)
    std::array<CourtMember, 6> theirs;
    std::vector<platform::Vec2> tiles;  // where a tap sends a member, in the game's order
    std::vector<platform::Rect> buttons;  // every menu button on the screen
    bool prompt = false;         // the start prompt waits for the first tap
    bool popup = false;          // the pop-up is on the screen
    std::string title;           // its title
    bool tapToContinue = false;  // the end-of-run panel waits for a tap
    std::optional<platform::Vec2> resume;  // the pause pop-up's resume button
    int playerScore = 0, computerScore = 0;
    bool fast = false;           // the speed power-up's banner is shown
    bool relaxed = false;        // the start panel says the relaxed setting is on
};

/// Reads the court from this frame's screen into `view` (whose lists keep their room).
void readCourt(const screen::Snapshot& screen, CourtView& view);

class MatchPlayer {
public:
    struct Move {
        std::optional<platform::Vec2> tap;
    };

    /// `random` makes the bot's choices, `aim` where its hand strays, `timing` how late each
    /// of its taps lands within the hand's spread; `relaxed`: the relaxed setting was seen on
    /// (the start panel says so at the first run of a half only).
    MatchPlayer(platform::Scene* scene, bool playerRuns, platform::Random& random, const AutoplayHand& hand,
                platform::Random& aim, platform::Random& timing, bool relaxed);
    /// The scene this run is played in (compared, never read).
    const platform::Scene* scene() const { return scene_; }
    int framesSeen() const { return frames_; }
    /// Reads the screen and chooses this frame's input.
    Move decide(const screen::Snapshot& screen);
    /// How the run ended, the first time it is asked after the end.
    std::optional<RunEnding> takeEnding();
    bool playerRuns() const { return playerRuns_; }
    /// The relaxed setting was seen on, in this run or before it.
    bool relaxedSeen() const { return relaxed_; }
    int playerScore() const { return view_.playerScore; }
    int computerScore() const { return view_.computerScore; }
    /// The computer's team, from its members' pictures (0 unseen).
    int opponent() const;

private:
    struct Track {
        platform::Vec2 at;
        platform::Vec2 velocity;  // design units per second
        bool known = false;
    };

    /// This frame's choice, as the bot makes it with an exact and instant hand.
    Move choose();
    /// Where a tap aimed at `p` lands.
    platform::Vec2 aimed(platform::Vec2 p);
    Move runnerMove();
    /// The runner half as a person with a late hand plays it.
    Move lateRunnerMove();
    Move taggerMove();
    /// The current runner (0 when none is marked) and its stage, brought up to date.
    int currentRunner();
    /// Follows the guard of the line the runner at `at` crosses next, and the centre tagger.
    void forecastTaggers(platform::Vec2 at);
    /// How far at worst (units; negative: a tag) the runner stays from a touch on a walk from
    /// `from` to `to` at `speed` that starts `startIn` seconds from now.
    double forecastClearance(platform::Vec2 from, platform::Vec2 to, double speed, double startIn) const;
    /// The worst clearance of that walk over every moment the hand's tap can land at.
    double lateWalkClearance(platform::Vec2 from, platform::Vec2 to) const;
    /// How far, at worst, the runner's walk from `from` to `to` stays from a touch (negative:
    /// a touch is likely). `delay` frames pass before it moves; it then stands at `to`.
    double walkClearance(platform::Vec2 from, platform::Vec2 to, int delay) const;
    /// The clearance of the runner at `r` at `t` seconds from now.
    double clearanceAt(platform::Vec2 r, bool outbound, double t) const;
    /// Tiles the current runner may walk to from `at`: the next zone ahead, or (`retreat`)
    /// every tile the line rule allows.
    std::vector<platform::Vec2> runnerTargets(platform::Vec2 at, bool retreat) const;
    /// A point inside the tile at `tile` that no roster button covers.
    platform::Vec2 tapPointFor(platform::Vec2 tile) const;
    std::optional<platform::Vec2> sendTagger(int member, platform::Vec2 tile);
    bool hesitate();

    const platform::Scene* scene_;
    bool playerRuns_;
    platform::Random& random_;
    AutoplayHand hand_;
    int reactionFrames_;
    platform::Random& aim_;
    platform::Random& timing_;
    struct PendingTap {
        int frame;  // when it lands
        platform::Vec2 at;
    };
    std::optional<PendingTap> pending_;  // chosen, on its way
    CourtView view_;
    std::array<Track, 6> mineTracks_{};
    std::array<Track, 6> theirTracks_{};
    int frames_ = 0;
    int lastTapFrame_ = -100;  // when the last tap landed, or lands
    int hesitation_ = -1;
    std::optional<RunEnding> ending_;
    bool finished_ = false;
    // Runner half: the current runner's stage (1 out, 2 home, 3 back past line 1), its target.
    int stage_ = 1;
    std::optional<platform::Vec2> target_;
    double runnerSpeed_ = 0;  // measured while walking, units a second
    // A late hand's forecasts: the guard of the line ahead (its x), the centre tagger (its y).
    int forecastLine_ = 0;
    bool relaxed_ = false;  // the relaxed setting was seen on
    SwingForecast guardForecast_;
    SwingForecast centerForecast_;
    // Tagger half: the tile each tagger was last sent to.
    std::array<std::optional<platform::Vec2>, 6> sentTo_{};
};

}  // namespace lantag::headless
