#pragma once
// A GoogleTest fixture for behaviour tests of the game's scenes. Each test gets a fresh
// director with recording audio and host services, a fresh SQLite store in a temporary file,
// the asset pack on the search path and a virtual clock of 1/60 s a frame. Inputs are given at
// design coordinates (320 x 480, origin bottom-left, y up).
//
//     class CreditsTest : public lantag::test::GameFixture {};
//
//     TEST_F(CreditsTest, BackLeavesForTheMainMenu) {
//         loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
//         runScene(lantag::CreditsScene::scene());
//         wait(1.5);
//         back();
//         back();
//         ASSERT_TRUE(waitForScene("MainMenu", 3));
//         EXPECT_EQ(count(sounds(), "button.mp3"), 1);
//     }
//
// What it records (sounds, music, host calls, message boxes, store writes, flushes, scene
// entries and exits, warnings) are the same events the headless driver writes to its trace;
// `events()` has them all in order. The teardown releases the director, every scene and
// cache, and removes the store file, so each test starts clean and leaves nothing for the
// leak checker.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"

namespace lantag::test {

using headless::Event;
using headless::MessageBox;
using headless::StoreWrite;

/// A music call: `call` is "play", "stop", "pause" or "resume"; file and loop for "play".
struct MusicCall {
    std::string call;
    std::string file;
    bool loop = false;
};

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    /// The runner behind the fixture (everything below forwards to it).
    headless::GameRunner& game() { return *game_; }
    platform::Director& director() { return game_->director(); }

    // --- Starting ------------------------------------------------------------------------
    /// The shell's start-up with `first` as the first scene (null: the usual first scene).
    void launch(platform::Scene* first = nullptr) { game_->launch(first); }
    /// Start-up with the scene class `name` first, with the atlases its usual predecessors
    /// leave in the frame cache (the driver's --scene); `beforeFirstScene` may write what they
    /// would have stored. Fails the test for an unknown class.
    void launchScene(const std::string& name, const std::function<void()>& beforeFirstScene = {}) {
        if (!game_->launchScene(name, beforeFirstScene)) ADD_FAILURE() << "no scene class " << name;
    }
    /// Ends this run and starts the application again on the same store file: a new
    /// director, new caches, nothing recorded yet. Call `launch` afterwards.
    void relaunch();
    /// Runs `scene` at once without start-up: `runScene(CreditsScene::scene())`.
    void runScene(platform::Scene* scene) { game_->runScene(scene); }
    /// Puts atlases into the frame cache, as the scenes before would have.
    void loadAtlases(const std::vector<std::string>& atlases) { game_->loadAtlases(atlases); }

    // --- Time ----------------------------------------------------------------------------
    void step(int frames = 1) { game_->step(frames); }
    /// Advances `seconds` of game time (rounded to whole frames).
    void wait(double seconds) { game_->wait(seconds); }
    /// Steps until `done()` holds; false (and no failure) after `maxSeconds`.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds = 60) {
        return game_->stepUntil(done, maxSeconds);
    }
    /// Steps until a scene of class `name` has had its entry; false after `maxSeconds`.
    bool waitForScene(const std::string& name, double maxSeconds = 60) {
        return game_->stepUntilScene(name, maxSeconds);
    }
    uint64_t frame() const { return game_->frame(); }
    double time() const { return game_->time(); }

    // --- Input ---------------------------------------------------------------------------
    /// Begin and end at (x, y) within one frame, then one frame passes.
    void tap(double x, double y) { game_->tap({x, y}); }
    void tap(platform::Vec2 p) { game_->tap(p); }
    /// Taps the centre of `node` on the screen (fails the test when it is null).
    void tapNode(const platform::Node* node);
    void press(double x, double y) { game_->press({x, y}); }
    void move(double x, double y) { game_->move({x, y}); }
    void release(double x, double y) { game_->release({x, y}); }
    void drag(platform::Vec2 from, platform::Vec2 to, double seconds) { game_->drag(from, to, seconds); }
    /// The back key, then one frame.
    void back() { game_->back(); }
    void background() { game_->background(); }
    void foreground() { game_->foreground(); }

    // --- Message boxes ---------------------------------------------------------------------
    bool messageBoxOpen() const { return game_->isMessageBoxOpen(); }
    /// The open box (fails the test and returns an empty box when none is open).
    MessageBox openMessageBox() const;
    /// Confirms the open box (its entry point runs at the next frame's input step, then that
    /// frame passes); fails the test when none is open.
    void confirm();
    /// Declines the open box; fails the test when none is open.
    void decline();
    /// The host calls the entry point of `title` at once ("Exit", "Continue Play", "Unlock Team").
    void hostConfirm(const std::string& title);

    // --- The scene graph ---------------------------------------------------------------------
    /// The running scene (the incoming one during a transition).
    platform::Scene* scene() const { return game_->scene(); }
    /// Its class name, e.g. "CreditsScene".
    std::string sceneName() const { return game_->sceneName(); }
    /// The running scene's layer as `T` (null when it is not one).
    template <class T>
    T* layer() const;
    /// Nodes of the running scene, depth first in drawing order.
    std::vector<platform::Node*> findAll(const std::function<bool(const platform::Node*)>& match) const {
        return game_->findAll(match);
    }
    /// By kind as in dumps ("Sprite", "Label", "MenuItem", or a game class name).
    std::vector<platform::Node*> findByKind(const std::string& kind) const;
    /// The first node with this tag (null when none).
    platform::Node* findByTag(int tag) const;
    /// The first sprite showing this sprite frame or picture file (null when none).
    platform::Node* findByFrame(const std::string& frameOrFile) const;
    std::vector<platform::Node*> findAllByFrame(const std::string& frameOrFile) const;
    /// The first label with this text (null when none).
    platform::Node* findByText(const std::string& text) const;
    /// What a node shows: its sprite frame or picture file, or "" for other nodes.
    static std::string frameOf(const platform::Node* node);
    /// A label's text, or "" for other nodes.
    static std::string textOf(const platform::Node* node);
    /// Where the node's anchor point is on the screen.
    static platform::Vec2 worldPosition(const platform::Node* node);
    /// The running scene's tree as one JSON line (the driver's `dump`).
    std::string dump() const;

    // --- What the game did (since the start or the last clearEvents) -----------------------
    const std::vector<Event>& events() const { return game_->log().events(); }
    /// Events of one kind ("sound", "set", ...).
    std::vector<Event> events(const std::string& name) const { return game_->log().named(name); }
    /// Forgets what was recorded so far (e.g. after start-up).
    void clearEvents() { game_->log().clear(); }
    /// Effect files played, in order.
    std::vector<std::string> sounds() const;
    std::vector<MusicCall> music() const;
    /// "displayAds", "hideAds", "showIntersitial", "playVideoAd", in order.
    std::vector<std::string> hostCalls() const;
    std::vector<MessageBox> messageBoxes() const;
    /// "enter CreditsScene", "exit CreditsScene", ... in order.
    std::vector<std::string> sceneEvents() const;
    std::vector<StoreWrite> storeWrites() const;
    int flushCount() const;
    std::vector<std::string> warnings() const;
    /// Items of `list` equal to `item`.
    template <class T, class U>
    static int count(const std::vector<T>& list, const U& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }

    // --- The store ----------------------------------------------------------------------
    /// The store as the game uses it (writes through it are recorded like the game's).
    platform::KeyValueStore& store() { return game_->store(); }
    /// Writes a key as a predecessor scene would, and flushes.
    void setStored(const std::string& key, int value);
    void setStoredBool(const std::string& key, bool value);
    void setStoredString(const std::string& key, const std::string& value);
    const std::string& storeFile() const { return game_->storeFile(); }

    /// Options for the runner of the next `relaunch` (seed, store file...).
    headless::RunnerOptions options_;

private:
    std::unique_ptr<headless::TemporaryStoreFile> storeFile_;  // kept across `relaunch`
    std::unique_ptr<headless::GameRunner> game_;
};

template <class T>
T* GameFixture::layer() const {
    platform::Scene* s = scene();
    if (!s) return nullptr;
    if (auto* self = dynamic_cast<T*>(static_cast<platform::Node*>(s))) return self;
    for (platform::Node* child : s->children()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

}  // namespace lantag::test
