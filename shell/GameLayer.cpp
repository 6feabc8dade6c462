/*
 * Runs a scene's life from entry to replacement. onEnter builds the content and onExit dismantles
 * it; in between, navigate or startLeaving records a destination and schedules outro, which leads
 * through runGo to go. Two flags guard this path: isLeaving_ makes navigate refuse a second
 * request, and hasGone_ limits go to one call.
 */
#include "shell/GameLayer.h"

#include "platform/actions/Action.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "shell/Stroke.h"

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

void GameLayer::onEnter() {
    // Cleared before buildScene, so a layer that is entered again can navigate again.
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
    // Drops pending callSoon and runAfter calls, whose functions may hold a pointer to this layer.
    stopAllActions();
    removeAllChildren(true);
    releaseKeptNodes();
    removeAllChildren(true);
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
    runAfter(delay, [this] { outro(); });
    isLeaving_ = true;
}

void GameLayer::runGo() {
    if (hasGone_) return;
    // Set before go runs, so a call that comes back here from inside go returns at once.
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
    // Cue tables use an empty name for silence, as kMenu does for sfx3.
    if (file.empty()) return;
    audio().playEffect(file);
}

}  // namespace lantag
