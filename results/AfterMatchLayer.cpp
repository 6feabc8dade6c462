/*
 * Settles a finished match in the store and runs the music, labels and closing cover of the
 * screens that follow it. `creditMatchCoins` has to come before `recordHighScore`, which compares
 * the score the former loaded into `playerScore_`.
 */
#include "results/AfterMatchLayer.h"

#include "platform/actions/Action.h"
#include "platform/audio/Audio.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"

namespace lantag {

using namespace platform;

// Call it once per match: the match's coins are not cleared here, so a second call would add them
// again.
void AfterMatchLayer::creditMatchCoins() {
    playerScore_ = stored::read(store(), keys::kPlayerScore);
    matchCoins_ = stored::read(store(), keys::kGameTovikcoins);
    stored::write(store(), keys::kTovikCoins, stored::plus(stored::read(store(), keys::kTovikCoins), matchCoins_));
    store().flush();
}

void AfterMatchLayer::recordHighScore() {
    // An equal score is no new record, so a tie skips both the write and the flush.
    if (playerScore_ <= stored::read(store(), keys::kHighScore)) return;
    stored::write(store(), keys::kHighScore, playerScore_);
    store().flush();
}

void AfterMatchLayer::playBGMusic() {
    if (isLeaving()) return;
    audio().playBackgroundMusic(kMenuMusic, true);
    stored::write(store(), keys::kBGMusic, true);
    store().flush();
}

void AfterMatchLayer::playJingleThenMenuMusic(const char* jingle, double seconds) {
    audio().playBackgroundMusic(jingle, false);
    runAfter(seconds, [this] { playBGMusic(); });
}

Label* AfterMatchLayer::addResultLabel(const std::string& text, double fontSize, Size box, Vec2 at, int z) {
    Label* label = Label::create(text, kLabelFont, fontSize, box, TextAlignment::Center);
    label->setColor(kLabelColor);
    label->setPosition(at);
    addChild(label, z);
    addStroke(label, fontSize, box, TextAlignment::Center);
    return label;
}

void AfterMatchLayer::fadeInCover() {
    cover_ = Sprite::create(kCoverPicture);
    cover_->setPosition(160, 240);
    // Starts fully transparent so that the fade has something to raise; `runGo` follows only when
    // the fade has finished.
    cover_->setOpacity(0);
    addChild(cover_, kCoverZ);
    cover_->runAction(Sequence::create({FadeIn::create(kCoverFadeSeconds), CallFunc::create([this] { runGo(); })}));
}

// Only the pointer is dropped, as the layer's child list owns the sprite.
void AfterMatchLayer::releaseKeptNodes() { cover_ = nullptr; }

}  // namespace lantag
