/*
 * Runs a scene layer from entry to exit and limits it to one departure per entry. onEnter clears
 * the two flags and builds the scene; navigate or startLeaving then queues the outro, which ends
 * in runGo and go. isLeaving_ blocks a second navigation, and hasGone_ blocks a second go. Delayed
 * work runs as actions on the layer, so tearDown cancels whatever is still pending.
 */
#include "shell/GameLayer.h"

#include "platform/actions/Action.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "shell/Stroke.h"
#include "shell/Teams.h"

namespace lantag {

using platform::Director;

GameLayer::GameLayer(const SoundCues& cues, platform::Color3B strokeColor)
    : cues_(cues), strokeColor_(strokeColor) {}

GameLayer::~GameLayer() = default;

void GameLayer::sfx1() { playEffect(cues_.sfx1); }
void GameLayer::sfx2() { playEffect(cues_.sfx2); }
void GameLayer::sfx3() { playEffect(cues_.sfx3); }

void GameLayer::addStroke(platform::Label* label, double fontSize, platform::Size box,
                          platform::TextAlignment alignment) {
    addOutline(label, fontSize, box, alignment, strokeColor_);
}

namespace {
constexpr double kNoticeFontSize = 20;
constexpr platform::Size kNoticeBox{300, 25};
constexpr platform::Vec2 kNoticeAt{160, 24};
constexpr platform::Color3B kNoticeColor{0, 254, 254};
constexpr int kNoticeZ = 3;
}  // namespace

void GameLayer::showNotEnoughCoins() {
    // The label is made once per entry and reused by later calls.
    if (!noticeLabel_) {
        noticeLabel_ = platform::Label::create(teams::kNotEnoughCoins, kStrokeFont, kNoticeFontSize, kNoticeBox,
                                               platform::TextAlignment::Center);
        noticeLabel_->setColor(kNoticeColor);
        noticeLabel_->setPosition(kNoticeAt);
        addChild(noticeLabel_, kNoticeZ);
        addOutline(noticeLabel_, kNoticeFontSize, kNoticeBox, platform::TextAlignment::Center, stroke::kBlack);
    }
    // Drops the hide still pending from an earlier call. Without this, a second call 1 s after the
    // first would see its notice vanish after 0.5 s.
    noticeLabel_->stopAllActions();
    noticeLabel_->setVisible(true);
    noticeLabel_->setOpacity(255);
    noticeLabel_->runAction(platform::Sequence::create(
        {platform::DelayTime::create(kNoticeSeconds), platform::Hide::create()}));
}

void GameLayer::onEnter() {
    isLeaving_ = false;
    hasGone_ = false;
    buildScene();
    platform::Layer::onEnter();
}

void GameLayer::onExit() {
    tearDown();
    platform::Layer::onExit();
}

void GameLayer::tearDown() {
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    // The label went with the children; null makes the next showNotEnoughCoins create a new one.
    noticeLabel_ = nullptr;
    releaseKeptNodes();
    removeAllChildren(true);
    // Comes last, when the scene's sprites are off the layer and no longer need the atlas frames.
    unloadSceneAtlases();
}

bool GameLayer::navigate(int destination, double delay) {
    if (isLeaving_) return false;
    playEffect(kButtonSound);
    startLeaving(destination, delay);
    return true;
}

void GameLayer::startLeaving(int destination, double delay) {
    destination_ = destination;
    // This only queues the outro, so isLeaving_ is already true when it runs.
    runAfter(delay, [this] { outro(); });
    isLeaving_ = true;
}

void GameLayer::runGo() {
    if (hasGone_) return;
    // Set before the call, so that reaching runGo again from within go does nothing.
    hasGone_ = true;
    go();
}

void GameLayer::callSoon(std::function<void()> fn) {
    runAction(platform::CallFunc::create(std::move(fn)));
}

void GameLayer::runAfter(double seconds, std::function<void()> fn) {
    runAction(platform::Sequence::create(
        {platform::DelayTime::create(seconds), platform::CallFunc::create(std::move(fn))}));
}

// Null entries are skipped. Clearing the list afterwards drops the references that kept the
// removed nodes alive.
void GameLayer::releaseList(NodeList& list) {
    for (auto& node : list) {
        if (node) node->removeFromParent(true);
    }
    list.clear();
}

platform::KeyValueStore& GameLayer::store() { return Director::get().store(); }
platform::Audio& GameLayer::audio() { return Director::get().audio(); }
platform::HostServices& GameLayer::host() { return Director::get().host(); }

void GameLayer::playEffect(const std::string& file) {
    if (file.empty()) return;
    audio().playEffect(file);
}

}  // namespace lantag
