/*
 * Runs the game or the demonstration scene, in an SDL window or on a hidden target, and turns the
 * outcome into an exit status. The window route starts SDL's video, settles between GL and
 * software drawing, opens the window and only then builds the engine on it; a loop steps the
 * frames, with callbacks for recording, the screenshot and the bot. The hidden routes step their
 * frames without waiting for a clock and then save a picture. Exceptions from either route stop at
 * the two public functions, which print them and return 1.
 */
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
#include "hosts/desktop/WindowLoop.h"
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

// The headless demo's walk through the game, in game time.
constexpr const char* kDemoScreenshot = "lantag-demo.png";
constexpr const char* kMenuScene = lantag::scenes::kMainMenu;
constexpr const char* kSelectionScene = lantag::scenes::kSelectionScene;
// A limit for the walk, not a fixed wait: 30 s is 1800 frames at 60 a second, so a game that never
// gets to the menu still ends the demo.
constexpr double kMaxSecondsToMenu = 30;       // the splash and the logo take about 16 s
constexpr double kMenuIntroSeconds = 2.5;      // the buttons are in place
// In design units: the design is 320 wide, so 160 is its middle.
constexpr platform::Vec2 kPlayButton{160, 182};
constexpr double kMaxSecondsToSelection = 5;
constexpr double kSelectionIntroSeconds = 2;
// The demonstration scene offscreen runs this long unless told otherwise.
constexpr double kDemoSceneSeconds = 3;

// Gives "" when the folder does not exist, and baseConfig then adds no asset folder. A missing
// folder named with --assets does not fall back on the default pack.
std::string assetPack(const Options& options) {
    const std::string pack = options.assets.empty() ? headless::defaultAssetPack(LANTAG_DEFAULT_ASSET_PACK) : options.assets;
    return std::filesystem::is_directory(pack) ? pack : std::string();
}

platform::EngineConfig baseConfig(const Options& options) {
    platform::EngineConfig config;
    if (const std::string pack = assetPack(options); !pack.empty()) config.assetDirs.push_back(pack);
    config.storePath = options.store;  // "" = the user's data folder
    // Only a starting value for the window: playInWindow replaces it with the path decided before
    // the window opened, which can be software even without --software.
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
    // Output to a pipe or file is buffered, so without the flush a program waiting for this line
    // would not see it while the game runs.
    std::fflush(stdout);
}

// Rounds to the nearest frame, because 1/60 has no exact binary form and a quotient just under a
// whole number would lose a frame if cut off: 3 s gives 180.
long framesFor(double seconds) { return std::lround(seconds / platform::Director::kFrameInterval); }

bool savePicture(platform::Renderer& renderer, const std::string& file) {
    // No file asked for counts as success, so callers can turn false straight into a failing exit
    // status.
    if (file.empty()) return true;
    if (!renderer.savePng(file)) {
        std::fprintf(stderr, "lantag: cannot write the screenshot %s\n", file.c_str());
        return false;
    }
    std::printf("lantag: screenshot of the last frame saved to %s\n",
                std::filesystem::absolute(file).string().c_str());
    return true;
}

// The game and its engine live inside this call, so they are gone before runInWindow destroys the
// window they draw on, also when an exception leaves early.
int playInWindow(SDL_Window* window, const Options& options, WindowPath path) {
    platform::EngineConfig config = baseConfig(options);
    config.accelerated = path == WindowPath::Gl;
    config.video = platform::EngineConfig::Video::Window;
    config.window = window;
    // SDL_mixer; with no sound device it says so once and the game plays silently.
    config.audio = platform::EngineConfig::AudioBackend::Sdl;
    config.host = platform::EngineConfig::HostBackend::Desktop;
    DesktopGame game(config, contentOf(options));
    // Asked before the trace and script files are opened and before start, so a refused session
    // leaves neither file behind.
    if (game.tellIfAlreadyOpen()) {
        std::fprintf(stderr, "lantag: the game is already open with this store; quitting\n");
        return 1;
    }
    platform::Renderer& renderer = *game.engine().renderer();
    FrameClock clock(options.seconds);
    // Still empty when the loop's callback captures them by reference; they are filled in before
    // the first turn. Declared ahead of the loop, they also outlive it.
    std::unique_ptr<SessionTrace> trace;
    std::unique_ptr<InputRecorder> recorder;
    WindowLoop loop(window, game, clock, [&] {
        // The trace opens its frame first and closes it last, so the one input the recorder hands
        // over falls inside the frame that reacts to it.
        if (trace) trace->beforeFrame();
        if (recorder) recorder->beforeFrame(game.engine().director());
        game.step();
        if (trace) trace->afterFrame();
    });
    // A recorded session: its trace and its inputs, from start-up on.
    if (!options.trace.empty()) trace = std::make_unique<SessionTrace>(game.engine(), options.trace);
    if (!options.record.empty()) {
        // Made before start because it notes the store's values as they are now; after start-up
        // they might no longer be the ones the session began with.
        recorder = std::make_unique<InputRecorder>(options.record, game.engine().store());
        loop.input().recordTo(recorder.get());
        // Box answers do not come through the loop's input, so they need their own way into the
        // script.
        game.engine().desktopHost()->setAnswerListener(
            [&recorder](const std::string&, bool confirmed) { recorder->boxAnswered(confirmed); });
    }
    // Seeded before start, so draws made during start-up already follow --seed. The bot gets the
    // same seed below.
    game.engine().director().random().seed(options.seed);
    // Pictures read ahead for later scenes wait until the first frame is on screen.
    platform::Preloader& readAhead = game.engine().textures().preloader();
    readAhead.hold();
    game.start();
    platform::log::info("lantag: drawing with the " + renderer.backendName() + " renderer");

    // --autoplay: the bot gives the inputs, one a frame, and answers the boxes as they show.
    std::unique_ptr<WindowSeat> seat;
    std::unique_ptr<headless::Autoplay> bot;
    if (options.autoplay) {
        // The seat is declared before the bot that plays through it, so it is destroyed after it.
        // The recorder pointer is null when nothing is recorded.
        seat = std::make_unique<WindowSeat>(game, recorder.get(), [&loop] { loop.stepFrame(); }, options.shots);
        bot = std::make_unique<headless::Autoplay>(*seat, options.seed, options.hand);
        // The bot stands in for the player here: boxes get their answer from it, and the loop ends
        // once it says it is finished.
        game.engine().desktopHost()->setAnswerer(
            [&bot](const std::string& title, const std::string& text) { return bot->answerFor(title, text); });
        loop.setTurnOfFrame([&bot] { bot->act(); });
        loop.setFinishedCheck([&bot] { return bot->isFinished(); });
    }
    int status = 0;
    loop.setLastFrameHook([&] {
        // The hook runs inside the loop, so a failed save is remembered in status and the session
        // still ends in the usual way.
        if (!savePicture(renderer, options.screenshot)) status = 1;
    });
    loop.setFirstFrameHook([&] {
        readAhead.release();
        if (options.reportFirstFrame) reportFirstFrame();
    });
    while (loop.turn()) loop.waitForNextTurn();
    if (options.reportFrameCounts) {
        std::printf("frames_stepped=%llu frames_shown=%llu\n",
                    static_cast<unsigned long long>(game.engine().director().frameCount()),
                    static_cast<unsigned long long>(renderer.framesShown()));
    }
    // Ended before the check for unsaved progress, so the box that check may show comes after the
    // trace's last event.
    if (trace) trace->end();
    if (game.tellIfNotSaved()) status = 1;
    return status;
}

// Walks from launch to the team selection. Store trouble ends it with 1 before a picture is taken;
// a walk that falls short still saves its last frame, which shows where it stopped.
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
    // Without --seconds no limit is set and the demo ends with its walk.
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
    // Unlike the other ways of running, this one saves a picture even when none was asked for.
    const std::string file = options.screenshot.empty() ? kDemoScreenshot : options.screenshot;
    std::string why;
    if (!runner.saveScreenshot(file, why)) {
        std::fprintf(stderr, "lantag: no screenshot: %s\n", why.c_str());
        return 1;
    }
    std::printf("lantag: screenshot of the last frame saved to %s\n", std::filesystem::absolute(file).string().c_str());
    // Stopping at the frame limit is no failure: --seconds 5 allows 300 frames, which end during
    // the splash and logo, and the status is still 0.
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
    // The store is kept in memory, so this run needs no check for another game holding the file.
    config.store = platform::EngineConfig::StoreBackend::Memory;
    DesktopGame game(config, DesktopGame::Content::Demo);
    game.start();
    const long frames = framesFor(options.seconds > 0 ? options.seconds : kDemoSceneSeconds);
    for (long i = 0; i < frames && !game.isOver(); ++i) game.step();
    platform::Renderer& renderer = *game.engine().renderer();
    // Only the state after the last step is drawn. The picture is taken between drawing and
    // presenting; keep that order.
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
    // The probe runs only when needsGlProbe asks for it, and must come before the choice, which
    // reads the name it fills in.
    if (needsGlProbe(options, facts)) facts.rendererName = probeGlRendererName();
    const WindowPath path = chooseWindowPath(options, facts);
    if (path == WindowPath::Software) {
        // No GL behind the window's pixels either (SDL's default on X11).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Logged only when software was chosen for the player; someone who passed --software knows
        // already.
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
    // These drivers start without an error, so the check above does not catch them. Setting
    // SDL_VIDEODRIVER to either one ends here too.
    if (driver == "offscreen" || driver == "dummy") {
        std::fprintf(stderr, "lantag: no display (only SDL's '%s' video driver is available)\n", driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return kNoDisplay;
    }
    // Must stay ahead of SDL_CreateWindow, since the hint it may set has to be in place when the
    // window is made.
    const WindowPath path = decideWindowPath(options);
    // At the default scale of 2 the window is 640 x 960. On a high-density display the drawable
    // can have more pixels than that.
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
        // Status 1 rather than kNoDisplay: the window did open, so the caller must not go on to
        // the headless demo.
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
