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
// Tagger half: when a computer runner heads for a line, the tagger of that line is picked
// and sent to the tile in the runner's way; runners that stand still in the two middle lanes
// draw the centre tagger to their zone's middle.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hosts/autoplay/Autoplay.h"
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
};

CourtView readCourt(platform::Scene* scene);

class MatchPlayer {
public:
    struct Move {
        std::optional<platform::Vec2> tap;
    };

    MatchPlayer(platform::Scene* scene, bool playerRuns, platform::Random& random);
    /// The scene this run is played in (compared, never read).
    const platform::Scene* scene() const { return scene_; }
    int framesSeen() const { return frames_; }
    /// Reads the screen and chooses this frame's input.
    Move decide(platform::Scene* scene);
    /// Adds how the run ended to `report`, once.
    void finish(AutoplayReport& report);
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

    Move runnerMove();
    Move taggerMove();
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
    CourtView view_;
    std::array<Track, 6> mineTracks_{};
    std::array<Track, 6> theirTracks_{};
    int frames_ = 0;
    int lastTapFrame_ = -100;
    int hesitation_ = -1;
    std::optional<RunEnding> ending_;
    bool finished_ = false;
    // Runner half: the current runner's stage (1 out, 2 home, 3 back past line 1), its target.
    int stage_ = 1;
    std::optional<platform::Vec2> target_;
    double runnerSpeed_ = 0;  // measured while walking, units a second
    // Tagger half: the tile each tagger was last sent to.
    std::array<std::optional<platform::Vec2>, 6> sentTo_{};
};

}  // namespace lantag::headless
