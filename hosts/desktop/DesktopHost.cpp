#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "hosts/desktop/FirstScene.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/render/Renderer.h"

namespace lantag::desktop {
namespace {

constexpr double kOffscreenSeconds = 3;
// At most this much real time is made up in one go (after a stall the game slows down
// rather than running many frames at once).
constexpr double kMaxCatchUpSeconds = 0.25;
constexpr int kMouseTouchId = 0;

platform::EngineConfig baseConfig(const Options& options) {
    platform::EngineConfig config;
    const std::string pack = options.assets.empty() ? LANTAG_DEFAULT_ASSET_PACK : options.assets;
    if (std::filesystem::is_directory(pack)) config.assetDirs.push_back(pack);
    config.storePath = options.store;
    config.accelerated = !options.software;
    return config;
}

bool savePicture(platform::Renderer& renderer, const std::string& file) {
    if (file.empty()) return true;
    if (!renderer.savePng(file)) {
        std::fprintf(stderr, "lantag: cannot write the screenshot %s\n", file.c_str());
        return false;
    }
    std::printf("lantag: screenshot saved to %s\n", file.c_str());
    return true;
}

// The window's input and lifecycle events, turned into the director's input.
class WindowInput {
public:
    WindowInput(SDL_Window* window, platform::Engine& engine) : window_(window), engine_(engine) {}

    /// Handles one event; false when the application should quit.
    bool handle(const SDL_Event& event) {
        platform::Director& director = engine_.director();
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    director.queueTouchBegan(kMouseTouchId, fromWindow(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                    director.queueTouchMoved(kMouseTouchId, fromWindow(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    director.queueTouchEnded(kMouseTouchId, fromWindow(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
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
                if (!event.key.repeat && isBackKey(event.key.keysym.sym)) director.queueBackKey();
                break;
            case SDL_WINDOWEVENT: handleWindowEvent(event.window.event); break;
            case SDL_RENDER_DEVICE_RESET:
                // The drawing surface was lost: pictures come back from their files.
                if (platform::Renderer* renderer = engine_.renderer()) renderer->reloadAllTextures();
                director.postNotification("event_come_to_foreground");
                break;
            default: break;
        }
        return true;
    }

    /// Ends the touches in progress as cancelled (a message box took the pointer).
    void cancelTouches() {
        platform::Director& director = engine_.director();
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
        switch (what) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: setBackground(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: setBackground(false); break;
            default: break;
        }
    }

    void setBackground(bool background) {
        if (background == inBackground_) return;
        inBackground_ = background;
        platform::Director& director = engine_.director();
        if (background) {
            director.pause();
            engine_.audio().pauseBackgroundMusic();
        } else {
            director.resume();
            engine_.audio().resumeBackgroundMusic();
        }
    }

    SDL_Window* window_;
    platform::Engine& engine_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = kMouseTouchId + 1;
    platform::Vec2 lastPoint_;
};

double secondsSince(uint64_t counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) / static_cast<double>(SDL_GetPerformanceFrequency());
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
        platform::EngineConfig config = baseConfig(options);
        config.video = platform::EngineConfig::Video::Window;
        config.window = window;
        config.audio = platform::EngineConfig::AudioBackend::Sdl;
        config.host = platform::EngineConfig::HostBackend::Desktop;
        platform::Engine engine(config);
        platform::Director& director = engine.director();
        platform::Renderer& renderer = *engine.renderer();
        platform::SdlHostServices& host = *engine.desktopHost();
        WindowInput input(window, engine);
        runFirstScene(engine);
        platform::log::info("lantag: drawing with the " + renderer.backendName() + " renderer");

        const uint64_t started = SDL_GetPerformanceCounter();
        uint64_t last = started;
        double owed = 0;  // real time not yet stepped
        bool running = true;
        while (running && !director.hasEnded() && !host.hasEndedApplication()) {
            SDL_Event event;
            while (running && SDL_PollEvent(&event)) running = input.handle(event);
            const uint64_t now = SDL_GetPerformanceCounter();
            owed = std::min(owed + static_cast<double>(now - last) / SDL_GetPerformanceFrequency(), kMaxCatchUpSeconds);
            last = now;
            while (owed >= platform::Director::kFrameInterval && !director.hasEnded()) {
                director.stepFrame();
                owed -= platform::Director::kFrameInterval;
            }
            renderer.drawFrame();
            const bool timeIsUp = options.seconds > 0 && secondsSince(started) >= options.seconds;
            if (timeIsUp) {
                if (!savePicture(renderer, options.screenshot)) status = 1;
                running = false;
            }
            renderer.present();
            if (host.showPendingBoxes()) {
                // The box blocked the loop: that time is not the game's, and the pointer
                // belonged to the box.
                input.cancelTouches();
                last = SDL_GetPerformanceCounter();
                owed = 0;
            }
            if (!config.vsync) SDL_Delay(1);
        }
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
        platform::EngineConfig config = baseConfig(options);
        config.video = platform::EngineConfig::Video::Offscreen;
        config.audio = platform::EngineConfig::AudioBackend::Record;
        config.host = platform::EngineConfig::HostBackend::Record;
        if (options.store.empty()) config.store = platform::EngineConfig::StoreBackend::Memory;
        platform::Engine engine(config);
        runFirstScene(engine);
        const double seconds = options.seconds > 0 ? options.seconds : kOffscreenSeconds;
        const long frames = std::lround(seconds / platform::Director::kFrameInterval);
        for (long i = 0; i < frames && !engine.director().hasEnded(); ++i) engine.director().stepFrame();
        engine.renderer()->drawFrame();
        const bool saved = savePicture(*engine.renderer(), options.screenshot);
        engine.renderer()->present();
        std::printf("lantag: ran the demonstration on the hidden target for %ld frames (%s renderer)\n", frames,
                    engine.renderer()->backendName().c_str());
        return saved ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "lantag: %s\n", failure.what());
        return 1;
    }
}

}  // namespace lantag::desktop
