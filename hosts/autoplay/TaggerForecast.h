#pragma once
// What a person who has watched the computer's taggers in the runner half knows of where
// they will be. A guard swings to and fro between the two ends of its swing around its spot,
// at a steady pace, turning at each end; a tagger walking to its spot goes at the computer's
// walking pace and then swings, first to one side or the other (a coin's toss). The centre
// tagger bobs up and down around its station the same way. A forecast follows one tagger
// along its axis frame by frame, from where the screen shows it, and says where it may be a
// while ahead: one place, two while the first side of a swing is still to be tossed, or none
// when its movement is none of those (a patrol, a turn of role under way).

namespace lantag::headless {

/// A movement to and fro along one axis: between `centre - reach` and `centre + reach` at
/// `speed` units a second.
struct Swing {
    double centre = 0;
    double reach = 0;
    double speed = 0;

    double low() const { return centre - reach; }
    double high() const { return centre + reach; }
    /// Where a swinger at `from` going `direction` (+1 or -1) is after `t` seconds, and
    /// which way it then goes.
    double after(double from, int direction, double t, int* directionThen = nullptr) const;
};

class SwingForecast {
public:
    enum class Mode { Unknown, Walking, Swinging };

    /// This frame's place of the tagger, which is known to swing as `swing` here and to
    /// walk to its centre at `walkSpeed`.
    void see(double at, const Swing& swing, double walkSpeed);
    /// The places it may have `t` seconds from now; the count (0 when it is not known).
    int placesAfter(double t, double places[2]) const;
    Mode mode() const { return mode_; }

private:
    /// Takes up the movement this frame's step shows, without what was known before.
    void classify(double at, double step);

    Swing swing_;
    double walkSpeed_ = 0;
    Mode mode_ = Mode::Unknown;
    double at_ = 0;
    int direction_ = 0;
    bool seen_ = false;
};

}  // namespace lantag::headless
