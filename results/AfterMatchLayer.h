#pragma once
// What the two screens after a match share: they credit the match's coins to the balance,
// keep the high score, show the score and the coins on sliding outlined labels, start the
// menu music after the jingle, and leave for the main menu behind a fading cover.

#include <string>

#include "shell/Assets.h"
#include "shell/GameLayer.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform

namespace lantag {

class AfterMatchLayer : public GameLayer {
public:
    static constexpr const char* kMenuMusic = assets::kMenuMusic;
    static constexpr const char* kWinJingle = assets::sounds::kWin;
    static constexpr const char* kLoseJingle = assets::sounds::kLose;
    static constexpr const char* kLabelFont = assets::kTextFont;
    static constexpr platform::Color3B kLabelColor{61, 1, 238};
    static constexpr const char* kScoreFormat = "score: %d";
    static constexpr const char* kCoinsFormat = "tovikcoins: %d";
    /// The cover that hides the screen on the way to the menu, and its fade.
    static constexpr const char* kCoverPicture = assets::kBackgroundPicture;
    static constexpr double kCoverFadeSeconds = 0.25;
    static constexpr int kCoverZ = 2;

    /// The values read on entry.
    int playerScore() const { return playerScore_; }
    int matchCoins() const { return matchCoins_; }
    /// The cover once the way to the menu has started (null before).
    platform::Sprite* cover() const { return cover_; }

protected:
    explicit AfterMatchLayer(const SoundCues& cues) : GameLayer(cues, stroke::kCyan) {}

    /// Reads the player's score and the match's coins, and adds the coins to the balance (a
    /// full balance stays full).
    void creditMatchCoins();
    /// Stores the player's score as the high score when it beats it.
    void recordHighScore();
    /// Plays the menu music, looping, and marks it playing. Nothing once the scene is
    /// leaving: the next scene has its own music, and a late start would play over it.
    void playBGMusic();
    /// Plays `jingle` once as the background music, then `playBGMusic` after `seconds`.
    void playJingleThenMenuMusic(const char* jingle, double seconds);

    /// A label of `text` in the result style, outlined, added to the layer at `at`.
    platform::Label* addResultLabel(const std::string& text, double fontSize, platform::Size box,
                                    platform::Vec2 at, int z);
    /// Adds the cover, fades it in, then `runGo`.
    void fadeInCover();

    void releaseKeptNodes() override;

    int playerScore_ = 0;
    int matchCoins_ = 0;

private:
    platform::Sprite* cover_ = nullptr;  // a child of the layer, released with it
};

}  // namespace lantag
