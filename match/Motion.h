#pragma once
// A member's movement as plain data: where the member stands and the walk, swing or sweep
// that moves it, stepped once a frame. The timing is the engine's own for the same moves (a
// movement's first frame only starts it, then each frame advances it by the frame's time; a
// sequence hands what is left of a frame to its next leg; an endless movement starts its next
// round exactly one length after the last), so the members stand where they always stood.
// The scene steps each member's movement from the frame's action step and draws the body
// where the data puts it.

#include <functional>
#include <vector>

#include "platform/core/Geometry.h"

namespace lantag::motion {

using platform::Vec2;

/// One leg of a movement.
struct Leg {
    enum class Kind { To, By, Wait, Cue };
    Kind kind = Kind::Wait;
    double seconds = 0;
    Vec2 v{};     // To: where the leg ends; By: how far it goes
    int cue = 0;  // Cue: what the member's side is told when the leg is reached

    static Leg to(double seconds, Vec2 at) { return {Kind::To, seconds, at, 0}; }
    static Leg by(double seconds, Vec2 delta) { return {Kind::By, seconds, delta, 0}; }
    static Leg wait(double seconds) { return {Kind::Wait, seconds, {}, 0}; }
    static Leg call(int cue) { return {Kind::Cue, 0, {}, cue}; }
    /// The same leg the other way: a step by the opposite distance.
    Leg reversed() const { return kind == Kind::By ? by(seconds, v * -1.0) : *this; }
};

/// How a member moves: not at all, one walk, legs one after the other, or legs over and over.
class Motion {
public:
    enum class Form { Still, Single, Sequence, Forever };

    Motion() = default;
    /// One walk straight to `at` in `seconds`.
    static Motion walk(Vec2 at, double seconds);
    /// The legs one after the other, once.
    static Motion sequence(std::vector<Leg> legs);
    /// The legs one after the other, without end.
    static Motion forever(std::vector<Leg> legs);
    /// `out`, its reverse twice, `out` again, without end: out to one side, back, out to the
    /// other side, back.
    static Motion swingBothWays(Leg out) { return forever({out, out.reversed(), out.reversed(), out}); }

    Form form() const { return form_; }
    /// Nothing moves the member any more: it stands, or its movement has ended.
    bool done() const;
    /// Where the movement's last walk ends (where it stands when there is none).
    Vec2 target(Vec2 standing) const;

    /// One frame of `dt` seconds moves `place`; `onCue` hears each cue reached, in order. When
    /// `stillMine` turns false after a cue (the cue gave the member another movement) the step
    /// ends there and this movement is not touched again.
    void step(Vec2& place, double dt, const std::function<void(int)>& onCue, const std::function<bool()>& stillMine);

private:
    explicit Motion(Form form, std::vector<Leg> legs);
    double total() const;
    void startLeg(Vec2 place);
    void updateLeg(std::size_t leg, Vec2& place, double t, const std::function<void(int)>& onCue);
    void startLegs();
    /// The legs at `t` (0..1) of their whole length; false when a cue ended this movement.
    bool updateLegs(Vec2& place, double t, const std::function<void(int)>& onCue, const std::function<bool()>& stillMine);

    Form form_ = Form::Still;
    std::vector<Leg> legs_;
    std::vector<double> starts_;  // when each leg begins
    double duration_ = 0;

    bool firstStep_ = true;
    double elapsed_ = 0;      // Single and Sequence: time since the start
    double cycleElapsed_ = 0;  // Forever: time since this round began
    std::size_t current_ = 0;  // the leg under way
    bool currentStarted_ = false;
    Vec2 legFrom_{};           // where the leg under way began
    bool called_ = false;      // the cue under way has been heard
};

/// A member on the court: where it stands and what moves it.
struct Member {
    Vec2 place{};
    Motion motion;
    unsigned serial = 0;  // counts the movements given, so a step knows when its own was replaced

    /// Gives the member `next` in place of whatever moved it.
    void start(Motion next) {
        motion = std::move(next);
        ++serial;
    }
    /// The member stands where it is.
    void stop() { start(Motion{}); }
    /// Puts the member at `at`, standing.
    void placeAt(Vec2 at) {
        place = at;
        stop();
    }
    /// One frame of its movement; `onCue` hears the cues reached.
    void step(double dt, const std::function<void(int)>& onCue);
};

}  // namespace lantag::motion
