#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/SessionRecord.h"
#include "hosts/desktop/WindowSeat.h"
#include "hosts/desktop/WindowPath.h"
#include "hosts/gamerunner/GameRunner.h"
#include "hosts/gamerunner/PackLocation.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/render/Renderer.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/BufferedStore.h"
#include "shell/SceneRegistry.h"

namespace lantag::desktop {
namespace {

// At most this much real time is made up in one go (after a stall the game slows down
// rather than running many frames at once).
constexpr double kMaxCatchUpSeconds = 0.25;
constexpr int kMouseTouchId = 0;

// The headless demo's walk through the game, in game time.
constexpr const char* kDemoScreenshot = "lantag-demo.png";
constexpr const char* kMenuScene = lantag::scenes::kMainMenu;
constexpr const char* kSelectionScene = lantag::scenes::kSelectionScene;
constexpr double kMaxSecondsToMenu = 30;       // the splash and the logo take about 16 s
constexpr double kMenuIntroSeconds = 2.5;      // the buttons are in place
constexpr platform::Vec2 kPlayButton{160, 182};
constexpr double kMaxSecondsToSelection = 5;
constexpr double kSelectionIntroSeconds = 2;
// The demonstration scene offscreen runs this long unless told otherwise.
constexpr double kDemoSceneSeconds = 3;

std::string assetPack(const Options& options) {
    const std::string pack = options.assets.empty() ? headless::defaultAssetPack(LANTAG_DEFAULT_ASSET_PACK) : options.assets;
    return std::filesystem::is_directory(pack) ? pack : std::string();
}

platform::EngineConfig baseConfig(const Options& options) {
    platform::EngineConfig config;
    if (const std::string pack = assetPack(options); !pack.empty()) config.assetDirs.push_back(pack);
    config.storePath = options.store;  // "" = the user's data folder
    config.accelerated = !options.software;
    return config;
}

DesktopGame::Content contentOf(const Options& options) {
    return options.demo ? DesktopGame::Content::Demo : DesktopGame::Content::Game;
}

// When the program started, near enough: before main, with the static objects.
const std::chrono::steady_clock::time_point kStarted = std::chrono::steady_clock::now();

void reportFirstFrame() {
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - kStarted;
    std::printf("first_frame_ms=%.1f\n", since.count());
    std::fflush(stdout);
}

long framesFor(double seconds) { return std::lround(seconds / platform::Director::kFrameInterval); }

bool savePicture(platform::Renderer& renderer, const std::string& file) {
    if (file.empty()) return true;
    if (!renderer.savePng(file)) {
        std::fprintf(stderr, "lantag: cannot write the screenshot %s\n", file.c_str());
        return false;
    }
    std::printf("lantag: screenshot of the last frame saved to %s\n",
                std::filesystem::absolute(file).string().c_str());
    return true;
}

// The window's input and lifecycle events, turned into the director's input and the game's
// lifecycle calls.
class WindowInput {
public:
    WindowInput(SDL_Window* window, DesktopGame& game) : window_(window), game_(game) {}
    /// While recording, the mouse and the back key go to the game through `recorder`.
    void recordTo(InputRecorder* recorder) { recorder_ = recorder; }

    /// Handles one event; false when the application should quit.
    bool handle(const SDL_Event& event) {
        platform::Director& director = game_.engine().director();
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    const platform::Vec2 p = fromWindow(event.button.x, event.button.y);
                    if (recorder_) recorder_->touchBegan(p); else director.queueTouchBegan(kMouseTouchId, p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                    const platform::Vec2 p = fromWindow(event.motion.x, event.motion.y);
                    if (recorder_) recorder_->touchMoved(p); else director.queueTouchMoved(kMouseTouchId, p);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    const platform::Vec2 p = fromWindow(event.button.x, event.button.y);
                    if (recorder_) recorder_->touchEnded(p); else director.queueTouchEnded(kMouseTouchId, p);
                }
                break;
            case SDL_FINGERDOWN:
                if (recorder_) break;  // a recording has the mouse's one finger
                director.queueTouchBegan(fingerId(event.tfinger.fingerId), fromFinger(event.tfinger));
                break;
            case SDL_FINGERMOTION:
                if (fingers_.count(event.tfinger.fingerId)) {
                    director.queueTouchMoved(fingers_[event.tfinger.fingerId], fromFinger(event.tfinger));
                }
                break;
            case SDL_FINGERUP:
                if (fingers_.count(event.tfinger.fingerId)) {
                    director.queueTouchEnded(fingers_[event.tfinger.fingerId], fromFinger(event.tfinger));
                    fingers_.erase(event.tfinger.fingerId);
                }
                break;
            case SDL_KEYDOWN:
                if (!event.key.repeat && isBackKey(event.key.keysym.sym)) {
                    if (recorder_) recorder_->backKey(); else director.queueBackKey();
                }
                break;
            case SDL_WINDOWEVENT: handleWindowEvent(event.window.event); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The drawing surface was lost and made again.
                game_.surfaceRecreated();
                break;
            default: break;
        }
        return true;
    }

    /// Ends the touches in progress as cancelled (a message box took the pointer).
    void cancelTouches() {
        platform::Director& director = game_.engine().director();
        if (recorder_) {
            mouseDown_ = false;  // the recorder drops the held touch itself
            return;
        }
        if (mouseDown_) director.queueTouchCancelled(kMouseTouchId, lastPoint_);
        for (const auto& [finger, id] : fingers_) director.queueTouchCancelled(id, lastPoint_);
        mouseDown_ = false;
        fingers_.clear();
    }

private:
    static bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

    platform::Vec2 fromWindow(double x, double y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        lastPoint_ = platform::Director::windowToDesign({x, y}, {static_cast<double>(w), static_cast<double>(h)});
        return lastPoint_;
    }

    platform::Vec2 fromFinger(const SDL_TouchFingerEvent& finger) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return fromWindow(finger.x * w, finger.y * h);
    }

    int fingerId(SDL_FingerID finger) {
        const auto known = fingers_.find(finger);
        if (known != fingers_.end()) return known->second;
        return fingers_[finger] = nextFinger_++;
    }

    // Focus loss and minimising send the application to the background.
    void handleWindowEvent(uint8_t what) {
        const bool wasInBackground = game_.isInBackground();
        setBackground(what);
        if (recorder_ && game_.isInBackground() != wasInBackground) {
            if (wasInBackground) recorder_->foreground(); else recorder_->background();
        }
    }
    void setBackground(uint8_t what) {
        switch (what) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: game_.setInBackground(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: game_.setInBackground(false); break;
            default: break;
        }
    }

    SDL_Window* window_;
    DesktopGame& game_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = kMouseTouchId + 1;
    platform::Vec2 lastPoint_;
    InputRecorder* recorder_ = nullptr;
};

// How many frames a pass of the window loop steps. On the real-time clock, as many as the
// time since the last pass holds; a timed run (--seconds) steps exactly one a pass, so the
// same run shows the same frames however fast the machine is.
class FrameClock {
public:
    explicit FrameClock(double seconds) : frameLimit_(seconds > 0 ? framesFor(seconds) : 0) { restart(); }

    long framesDue() {
        if (frameLimit_ > 0) return stepped_ < frameLimit_ ? 1 : 0;
        const uint64_t now = SDL_GetPerformanceCounter();
        owed_ = std::min(owed_ + static_cast<double>(now - last_) / SDL_GetPerformanceFrequency(), kMaxCatchUpSeconds);
        last_ = now;
        const long due = static_cast<long>(owed_ / platform::Director::kFrameInterval);
        owed_ -= due * platform::Director::kFrameInterval;
        return due;
    }
    void stepped() { ++stepped_; }
    /// A timed run has stepped all its frames.
    bool isUp() const { return frameLimit_ > 0 && stepped_ >= frameLimit_; }
    /// The time since the last pass is not the game's (a message box blocked the loop).
    void restart() {
        last_ = SDL_GetPerformanceCounter();
        owed_ = 0;
    }

private:
    long frameLimit_;
    long stepped_ = 0;
    uint64_t last_ = 0;
    double owed_ = 0;
};

int playInWindow(SDL_Window* window, const Options& options, WindowPath path) {
    platform::EngineConfig config = baseConfig(options);
    config.accelerated = path == WindowPath::Gl;
    config.video = platform::EngineConfig::Video::Window;
    config.window = window;
    // SDL_mixer; with no sound device it says so once and the game plays silently.
    config.audio = platform::EngineConfig::AudioBackend::Sdl;
    config.host = platform::EngineConfig::HostBackend::Desktop;
    DesktopGame game(config, contentOf(options));
    if (game.tellIfAlreadyOpen()) {
        std::fprintf(stderr, "lantag: the game is already open with this store; quitting\n");
        return 1;
    }
    platform::Renderer& renderer = *game.engine().renderer();
    WindowInput input(window, game);
    // A recorded session: its trace and its inputs, from start-up on.
    std::unique_ptr<SessionTrace> trace;
    if (!options.trace.empty()) trace = std::make_unique<SessionTrace>(game.engine(), options.trace);
    std::unique_ptr<InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<InputRecorder>(options.record, game.engine().store());
        input.recordTo(recorder.get());
        game.engine().desktopHost()->setAnswerListener(
            [&recorder](const std::string&, bool confirmed) { recorder->boxAnswered(confirmed); });
    }
    game.engine().director().random().seed(options.seed);
    // Pictures read ahead for later scenes wait until the first frame is on screen.
    platform::Preloader& readAhead = game.engine().textures().preloader();
    readAhead.hold();
    game.start();
    platform::log::info("lantag: drawing with the " + renderer.backendName() + " renderer");

    FrameClock clock(options.seconds);
    const auto stepFrame = [&] {
        if (trace) trace->beforeFrame();
        if (recorder) recorder->beforeFrame(game.engine().director());
        game.step();
        if (trace) trace->afterFrame();
        clock.stepped();
    };
    // --autoplay: the bot gives the inputs, one a frame, and answers the boxes as they show.
    std::unique_ptr<WindowSeat> seat;
    std::unique_ptr<headless::Autoplay> bot;
    if (options.autoplay) {
        seat = std::make_unique<WindowSeat>(game, recorder.get(), stepFrame, options.shots);
        bot = std::make_unique<headless::Autoplay>(*seat, options.seed, options.hand);
        game.engine().desktopHost()->setAnswerer(
            [&bot](const std::string& title, const std::string& text) { return bot->answerFor(title, text); });
    }
    int status = 0;
    bool running = true;
    bool firstFramePresented = false;
    while (running && !game.isOver()) {
        SDL_Event event;
        while (running && SDL_PollEvent(&event)) running = input.handle(event);
        for (long due = clock.framesDue(); due > 0 && !game.isOver(); --due) {
            if (bot) {
                bot->act();
            } else {
                stepFrame();
            }
        }
        renderer.drawFrame(game.engine().director().drawList());
        if (clock.isUp() || (bot && bot->isFinished())) {
            if (!savePicture(renderer, options.screenshot)) status = 1;
            running = false;
        }
        renderer.present();
        if (!firstFramePresented) {
            firstFramePresented = true;
            readAhead.release();
            if (options.reportFirstFrame) reportFirstFrame();
        }
        if (game.showPendingBoxes()) {
            // The box blocked the loop: that time is not the game's, and the pointer
            // belonged to the box.
            input.cancelTouches();
            clock.restart();
        }
        if (!config.vsync && options.seconds <= 0) SDL_Delay(1);
    }
    if (trace) trace->end();
    if (game.tellIfNotSaved()) status = 1;
    return status;
}

int playHeadlessDemo(const Options& options) {
    headless::RunnerOptions run;
    run.assetDir = assetPack(options);
    // "" = a temporary store, removed afterwards: the demo leaves the player's game alone.
    run.storeFile = options.store;
    run.video = true;
    headless::GameRunner runner(run);
    if (runner.storeIsHeldElsewhere()) {
        std::fprintf(stderr, "lantag: the game is already open with %s; quitting\n", run.storeFile.c_str());
        return 1;
    }
    if (options.seconds > 0) runner.setFrameLimit(static_cast<uint64_t>(framesFor(options.seconds)));
    runner.launch();
    bool walked = runner.stepUntilScene(kMenuScene, kMaxSecondsToMenu);
    if (walked) {
        runner.wait(kMenuIntroSeconds);
        runner.tap(kPlayButton);
        walked = runner.stepUntilScene(kSelectionScene, kMaxSecondsToSelection);
        runner.wait(kSelectionIntroSeconds);
    }
    if (const std::string why = runner.unsavedStoreReason(); !why.empty()) {
        std::fprintf(stderr, "lantag: the game could not be saved: %s\n", why.c_str());
        return 1;
    }
    std::printf("lantag: played %.2f s of game time (%llu frames) on the hidden target, ending in %s\n", runner.time(),
                static_cast<unsigned long long>(runner.frame()), runner.sceneName().c_str());
    const std::string file = options.screenshot.empty() ? kDemoScreenshot : options.screenshot;
    std::string why;
    if (!runner.saveScreenshot(file, why)) {
        std::fprintf(stderr, "lantag: no screenshot: %s\n", why.c_str());
        return 1;
    }
    std::printf("lantag: screenshot of the last frame saved to %s\n", std::filesystem::absolute(file).string().c_str());
    if (!walked && !runner.reachedFrameLimit()) {
        std::fprintf(stderr, "lantag: the demo did not reach the team selection (stopped in %s)\n",
                     runner.sceneName().c_str());
        return 1;
    }
    return 0;
}

int playDemoSceneOffscreen(const Options& options) {
    platform::EngineConfig config = baseConfig(options);
    config.video = platform::EngineConfig::Video::Offscreen;
    config.store = platform::EngineConfig::StoreBackend::Memory;
    DesktopGame game(config, DesktopGame::Content::Demo);
    game.start();
    const long frames = framesFor(options.seconds > 0 ? options.seconds : kDemoSceneSeconds);
    for (long i = 0; i < frames && !game.isOver(); ++i) game.step();
    platform::Renderer& renderer = *game.engine().renderer();
    renderer.drawFrame(game.engine().director().drawList());
    const bool saved = savePicture(renderer, options.screenshot);
    renderer.present();
    std::printf("lantag: ran the demonstration scene on the hidden target for %ld frames (%s renderer)\n", frames,
                renderer.backendName().c_str());
    return saved ? 0 : 1;
}

}  // namespace

namespace {

// Decided before the window exists: the software path must keep GL away from it entirely.
WindowPath decideWindowPath(const Options& options) {
    GlFacts facts = readGlFacts();
    if (needsGlProbe(options, facts)) facts.rendererName = probeGlRendererName();
    const WindowPath path = chooseWindowPath(options, facts);
    if (path == WindowPath::Software) {
        // No GL behind the window's pixels either (SDL's default on X11).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!options.software) {
            platform::log::info("lantag: GL here would be a software renderer" +
                                (facts.rendererName.empty() ? std::string() : " (" + facts.rendererName + ")") +
                                ", so the window draws with SDL's software renderer (--gl to use GL anyway)");
        }
    }
    return path;
}

}  // namespace

int runInWindow(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "lantag: no display (%s)\n", SDL_GetError());
        return kNoDisplay;
    }
    // With no display SDL may fall back on a driver that shows nothing.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        std::fprintf(stderr, "lantag: no display (only SDL's '%s' video driver is available)\n", driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return kNoDisplay;
    }
    const WindowPath path = decideWindowPath(options);
    const int width = static_cast<int>(platform::Director::kDesignSize.width) * options.scale;
    const int height = static_cast<int>(platform::Director::kDesignSize.height) * options.scale;
    SDL_Window* window = SDL_CreateWindow("lantag", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "lantag: cannot open a window (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return kNoDisplay;
    }
    int status = 0;
    try {
        status = playInWindow(window, options, path);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "lantag: %s\n", failure.what());
        status = 1;
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

int runOffscreen(const Options& options) {
    try {
        return options.demo ? playDemoSceneOffscreen(options) : playHeadlessDemo(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "lantag: %s\n", failure.what());
        return 1;
    }
}

}  // namespace lantag::desktop
