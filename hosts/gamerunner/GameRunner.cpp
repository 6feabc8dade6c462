/*
 * Plays the game under a script's control, on an engine whose audio and host services only record.
 * Scene changes, store writes, warnings and message boxes reach the runner through listeners set
 * up in the constructor, and the events go into one log stamped with frame and time. Input methods
 * queue their input and then step one frame, so its effect can be looked at when they return. An
 * open message box takes input away from the game: it is logged as dropped, yet the frame still
 * passes. Stepping stops quietly once the game has ended or the frame limit is reached.
 */
#include "hosts/gamerunner/GameRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "hosts/common/GameScenes.h"
#include "hosts/gamerunner/NodeDump.h"
#include "hosts/gamerunner/Recorders.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/resources/TextureCache.h"
#include "platform/render/Renderer.h"
#include "platform/resources/FrameCache.h"
#include "platform/store/BufferedStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "shell/Application.h"
#include "shell/HostBridge.h"
#include "shell/SceneRegistry.h"
#include "hosts/gamerunner/PackLocation.h"

#ifndef LANTAG_DEFAULT_ASSET_DIR
#define LANTAG_DEFAULT_ASSET_DIR ""
#endif

namespace lantag::headless {

namespace {

constexpr int kScriptTouch = 1;  // the script's one finger
constexpr int kTapTouch = 2;     // a tap while that finger is down
// Between frames that never sleep, how long a starved worker may have the core: long enough
// for a few bands of a picture's decoding, short beside a frame a device leaves idle.
constexpr std::chrono::microseconds kLendToWorkers{300};

// A Bool is kept in the same number field as an Int, with anything but 0 meaning true.
json::Value storedValueJson(const platform::StoredValue& value) {
    switch (value.type) {
        case platform::StoredValue::Type::Int: return json::Value(value.number);
        case platform::StoredValue::Type::Bool: return json::Value(value.number != 0);
        case platform::StoredValue::Type::String: return json::Value(value.text);
    }
    return {};
}

}  // namespace

// mkdtemp replaces the X's in place and creates the folder, so runners side by side never share a
// store. An empty TMPDIR counts as unset.
TemporaryStoreFile::TemporaryStoreFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/lantag-store-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
    folder_ = pattern;
    path_ = folder_ + "/store.sqlite";
}

TemporaryStoreFile::~TemporaryStoreFile() {
    // SQLite may leave its journal and shared-memory files beside the store, and rmdir removes
    // only an empty folder. Names that do not exist are simply passed over.
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-lock"}) ::unlink((path_ + suffix).c_str());
    ::rmdir(folder_.c_str());
}

/// Everything the game runs on: the engine with its recording backends, and in front of its
/// audio and host services the tracing ones the game sees.
struct GameRunner::Services {
    std::unique_ptr<TemporaryStoreFile> temporaryStore;  // when the caller named no file
    std::string storePath;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<TracingAudio> audio;
    std::unique_ptr<TracingHost> host;
    std::string noVideoWhy;  // why there is no drawing target, when one was asked for

    // Left to themselves, the members would go in reverse order, the host and audio before the
    // engine that still uses them. The temporary folder goes last, when the engine no longer has
    // the store open.
    ~Services() {
        engine.reset();  // the director first: its scenes exit while the services still work
        host.reset();
        audio.reset();
        temporaryStore.reset();
    }
};

namespace {

// When the offscreen target cannot be made, the reason is kept for saveScreenshot() and the engine
// is made again without video. A failure of that second attempt, or of a run that asked for no
// video, goes to the caller.
std::unique_ptr<platform::Engine> makeEngine(const RunnerOptions& options, const std::string& storePath,
                                             std::string& noVideoWhy) {
    platform::EngineConfig config;
    config.assetDirs = {options.assetDir.empty() ? defaultAssetPack(LANTAG_DEFAULT_ASSET_DIR) : options.assetDir};
    config.audio = platform::EngineConfig::AudioBackend::Record;
    config.host = platform::EngineConfig::HostBackend::Record;
    config.store = platform::EngineConfig::StoreBackend::Sqlite;
    config.storePath = storePath;
    // The software renderer: every run draws the same pixels.
    config.accelerated = false;
    config.video = options.video ? platform::EngineConfig::Video::Offscreen : platform::EngineConfig::Video::None;
    if (options.video) {
        try {
            return std::make_unique<platform::Engine>(config);
        } catch (const std::runtime_error& e) {
            noVideoWhy = e.what();
            config.video = platform::EngineConfig::Video::None;
        }
    }
    return std::make_unique<platform::Engine>(config);
}

}  // namespace

GameRunner::GameRunner(RunnerOptions options) : options_(std::move(options)), services_(new Services) {
    // Every scene the game can lead to, before anything asks for one by name.
    lantag::registerGameScenes();
    // Set before the engine exists, because making it can already log events; time() answers 0
    // until then.
    log_.setClock([this](uint64_t& frame, double& t) {
        frame = frame_;
        t = time();
    });
    Services& s = *services_;
    if (options_.storeFile.empty()) {
        s.temporaryStore = std::make_unique<TemporaryStoreFile>();
        s.storePath = s.temporaryStore->path();
    } else {
        s.storePath = options_.storeFile;
    }
    // The last argument of 0 keeps a driver that the environment already names.
    if (options_.video) {
        // No display and no sound card here.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    platform::log::resetWarnings();
    // Must come before makeEngine(), or warnings given while the engine opens its store would miss
    // the log.
    watchLog();
    s.engine = makeEngine(options_, s.storePath, s.noVideoWhy);
    // Applies only when no video was asked for, since a run with a drawing target needs its
    // textures.
    s.engine->textures().setNeverDraws(options_.neverDraws && !options_.video);
    s.engine->store().setListener([this](const platform::StoreEvent& e) {
        if (e.kind == platform::StoreEvent::Kind::Flush) {
            log_.add("flush");
            return;
        }
        json::Value fields = json::Value::object();
        fields.set("key", e.key);
        fields.set("value", storedValueJson(e.value));
        log_.add("set", std::move(fields));
    });
    // The tracing audio stands in front of the engine's own. The host gets no service behind it,
    // and its message boxes come back to this runner, where they wait for confirm() or decline().
    s.audio = std::make_unique<TracingAudio>(log_, &s.engine->audio());
    s.host = std::make_unique<TracingHost>(
        log_, nullptr, [this](const std::string& text, const std::string& title) { showMessageBox(text, title); });
    platform::Director& d = s.engine->director();
    // Seeded before any scene runs, so the same seed gives a run the same random numbers from its
    // start.
    d.random().seed(options_.seed);
    d.attach(static_cast<platform::Audio*>(s.audio.get()));
    d.attach(static_cast<platform::HostServices*>(s.host.get()));
    watchScenes();
}

// The listeners go first, so scenes that exit while the engine is taken down are not logged. The
// log sink stays until the services are gone, so their last warnings are still caught, and is then
// cleared because it holds a pointer to this runner.
GameRunner::~GameRunner() {
    if (services_ && services_->engine) {
        services_->engine->director().setSceneListener({});
        services_->engine->store().setListener({});
    }
    services_.reset();
    platform::log::setSink({});
}

void GameRunner::watchScenes() {
    director().setSceneListener([this](platform::Scene* scene, platform::Director::ScenePhase phase) {
        json::Value fields = json::Value::object();
        const std::string name = classNameOf(scene);
        // stepUntilScene() compares these counts to notice a new entry, even of a scene that was
        // entered before.
        if (phase == platform::Director::ScenePhase::Enter) ++entries_[name];
        fields.set("name", name);
        fields.set("phase", phase == platform::Director::ScenePhase::Enter ? "enter" : "exit");
        log_.add("scene", std::move(fields));
    });
}

void GameRunner::watchLog() {
    platform::log::setSink([this](platform::log::Level level, const std::string& message) {
        // Everything above Info is logged under the one name "warning", whatever its level.
        if (level == platform::log::Level::Info) return;
        json::Value fields = json::Value::object();
        fields.set("message", message);
        log_.add("warning", std::move(fields));
    });
}

// --- Starting ------------------------------------------------------------------------------

void GameRunner::launch(platform::Scene* first, const std::function<void()>& beforeFirstScene) {
    // With no first scene given, the splash scene is made only when the application asks for its
    // first scene.
    app_ = std::make_unique<lantag::Application>([first] { return first ? first : lantag::splashScene(); });
    app_->startUp(beforeFirstScene);
}

// An unknown name returns false before anything is started. The callback given to launch()
// captures by reference, so it must run before launch() returns.
bool GameRunner::launchScene(const std::string& name, const std::function<void()>& beforeFirstScene) {
    const lantag::scenes::SceneEntry* entry = lantag::scenes::find(name);
    if (!entry) return false;
    launch(entry->make(), [&] {
        // The caller goes first: it may write store values, and the list of atlases below is
        // worked out from the store.
        if (beforeFirstScene) beforeFirstScene();
        // Start-up loaded the menu atlas; a scene further on finds what its predecessors left.
        const auto atlases = entry->atlases(store());
        platform::FrameCache& cache = director().frameCache();
        const std::string menuAtlas = lantag::Application::kMenuAtlas;
        // The menu atlas is taken out again unless this scene lists it, so a scene that wrongly
        // relies on it shows the same gap as in real play.
        if (std::find(atlases.begin(), atlases.end(), menuAtlas) == atlases.end()) {
            cache.removeSpriteFramesFromFile(menuAtlas);
        }
        for (const auto& atlas : atlases) cache.addSpriteFramesWithFile(atlas);
    });
    return true;
}

lantag::Application& GameRunner::application() {
    // A scene run without start-up still goes to the background the shell's way.
    if (!app_) app_ = std::make_unique<lantag::Application>(lantag::splashScene);
    return *app_;
}

void GameRunner::runScene(platform::Scene* scene) { director().runWithScene(scene); }

void GameRunner::loadAtlases(const std::vector<std::string>& atlases) {
    for (const auto& atlas : atlases) director().frameCache().addSpriteFramesWithFile(atlas);
}

// --- Time ----------------------------------------------------------------------------------

double GameRunner::time() const {
    // Every event of a frame gets the time the frame started at, even after the director has moved
    // its own clock on.
    if (inFrame_) return frameStartTime_;
    // What the engine says while it is being made (a store that cannot be opened) is at 0.
    if (!services_->engine) return 0;
    return director().time();
}

bool GameRunner::hasEnded() const { return director().hasEnded(); }

// Rounds to the nearest frame: with a frame of 1/60 s, 0.5 s is 30 frames and 0.005 s is none.
// Zero, negative, infinite and NaN durations all give 0.
int GameRunner::framesFor(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    // Longer than the frame counter holds: as long as it holds, never wrapped round.
    const double frames = std::round(seconds / platform::Director::kFrameInterval);
    return frames >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(frames);
}

// Steps one frame, with its drawing inside the measured time when every frame is drawn. The frame
// number goes up only at the end, so events logged on the way carry this frame's index, counted
// from 0.
void GameRunner::stepOne() {
    platform::Director& d = director();
    frameStartTime_ = d.time();
    inFrame_ = true;
    // Marks where this frame's events begin, so that a slowest frame can be listed with just its
    // own.
    const uint64_t eventsBefore = log_.added();
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = timesProcessor() ? processCpuMillis() : 0;
    d.stepFrame();
    if (options_.drawEveryFrame) drawFrame();
    if (options_.timeFrames) {
        const auto took = std::chrono::steady_clock::now() - started;
        noteFrameTime(std::chrono::duration<double, std::milli>(took).count(), eventsBefore);
        if (timesProcessor()) frameCpuTimes_.add(processCpuMillis() - cpuStarted);
    }
    inFrame_ = false;
    ++frame_;
    // Comes after the measuring, so the time lent to the workers is not counted as part of a
    // frame.
    if (options_.lendTimeToWorkers) services_->engine->textures().preloader().lendTime(kLendToWorkers);
}

double GameRunner::processCpuMillis() {
    // Every thread of the process: the workers reading ahead count too. Unlike the wall
    // clock, it leaves out the time other programs on a shared machine had the core.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds are joined as milliseconds: 2 s and 500,000,000 ns give 2500.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void GameRunner::noteFrameTime(double millis, uint64_t eventsBefore) {
    // Has to be decided before add(), which updates the maximum. The first frame always counts,
    // even at 0 ms, and a later frame that only equals the maximum does not replace it.
    const bool slowest = frameTimes_.count() == 0 || millis > frameTimes_.max();
    frameTimes_.add(millis);
    if (!slowest) return;
    slowestFrame_ = {frame_, sceneName(), {}};
    // Each event becomes one line of its name and whichever of these fields it has: a "set" event
    // with the key "coins" reads "set coins". A busy frame shows only as many of its latest events
    // as the log's ring holds.
    for (const Event& e : log_.since(eventsBefore)) {
        std::string what = e.name;
        for (const char* field : {"name", "phase", "file", "key"}) {
            const std::string text = e.text(field);
            if (!text.empty()) what += " " + text;
        }
        slowestFrame_.events.push_back(what);
    }
}

void GameRunner::step(int frames) {
    for (int i = 0; i < frames && !hasEnded() && !reachedFrameLimit(); ++i) stepOne();
}

void GameRunner::wait(double seconds) { step(framesFor(seconds)); }

// The condition is tested before the first step and again after the last, so a limit of 3 frames
// means up to 4 tests and 3 steps. A limit of 0 still tests once.
bool GameRunner::stepUntil(const std::function<bool()>& done, double maxSeconds) {
    const int limit = framesFor(maxSeconds);
    for (int i = 0; i <= limit; ++i) {
        if (done()) return true;
        if (i == limit || hasEnded() || reachedFrameLimit()) break;
        stepOne();
    }
    return false;
}

// A scene already running counts at once. Otherwise a new entry is waited for by count, so a scene
// that enters and leaves again within a single frame is not missed.
bool GameRunner::stepUntilScene(const std::string& name, double maxSeconds) {
    platform::Scene* now = scene();
    if (now && now->isRunning() && classNameOf(now) == name) return true;
    const uint64_t before = entries_[name];
    return stepUntil([&] { return entries_[name] > before; }, maxSeconds);
}

// --- Input ---------------------------------------------------------------------------------

void GameRunner::dropInput(const std::string& input) {
    json::Value fields = json::Value::object();
    fields.set("input", input);
    log_.add("dropped", std::move(fields));
    // The box took the finger the game was following: the game sees the touch cancelled.
    if (touch_ && touchReachedGame_) {
        director().queueTouchCancelled(kScriptTouch, *touch_);
        touchReachedGame_ = false;
    }
}

void GameRunner::tap(platform::Vec2 p) {
    if (isMessageBoxOpen()) {
        dropInput("tap");
    } else {
        // While the script holds its finger down, a tap uses a second id, so it does not begin and
        // end the held touch.
        const int id = touch_ ? kTapTouch : kScriptTouch;
        director().queueTouchBegan(id, p);
        director().queueTouchEnded(id, p);
    }
    step(1);
}

void GameRunner::press(platform::Vec2 p) {
    // Kept even when a box takes the press: the script's finger is still down, only the game has
    // not seen it.
    touch_ = p;
    if (isMessageBoxOpen()) {
        touchReachedGame_ = false;
        dropInput("press");
    } else {
        touchReachedGame_ = true;
        director().queueTouchBegan(kScriptTouch, p);
    }
    step(1);
}

void GameRunner::move(platform::Vec2 p) {
    if (isMessageBoxOpen() || !touchReachedGame_) {
        // Called before the point is updated, so a cancel is sent at the last place the game knew
        // of.
        dropInput("move");
        touch_ = p;
    } else {
        touch_ = p;
        director().queueTouchMoved(kScriptTouch, p);
    }
    step(1);
}

void GameRunner::release(platform::Vec2 p) {
    if (isMessageBoxOpen() || !touchReachedGame_) {
        // Needs the held point for its cancel, so the touch is reset only afterwards.
        dropInput("release");
    } else {
        director().queueTouchEnded(kScriptTouch, p);
    }
    touch_.reset();
    touchReachedGame_ = false;
    step(1);
}

// Takes one frame for the press, one for each move and one for the release: with a frame of 1/60
// s, half a second is 30 moves and 32 frames. There is at least one move, and the last one lands
// exactly on `to`.
void GameRunner::drag(platform::Vec2 from, platform::Vec2 to, double seconds) {
    press(from);
    const int moves = std::max(1, framesFor(seconds));
    for (int i = 1; i <= moves && !hasEnded() && !reachedFrameLimit(); ++i) {
        const double f = static_cast<double>(i) / moves;
        move(from + (to - from) * f);
    }
    release(to);
}

void GameRunner::back() {
    if (isMessageBoxOpen()) {
        dropInput("back");
    } else {
        director().queueBackKey();
    }
    step(1);
}

// Going to the background or coming back steps no frame by itself; the caller decides whether time
// passes in between.
void GameRunner::background() {
    inBackground_ = true;
    application().enterBackground();
}

void GameRunner::foreground() {
    inBackground_ = false;
    application().enterForeground();
}

// --- Message boxes -------------------------------------------------------------------------

void GameRunner::showMessageBox(const std::string& text, const std::string& title) {
    // Boxes pile up, and the newest is the one answered first.
    boxes_.push_back({title, text});
}

bool GameRunner::hasEntryPoint(const std::string& title) { return lantag::hostbridge::hasEntryPoint(title); }

// The box is taken off before the step, so a box that the answer opens is left waiting. A title
// without an entry point just closes. With no box open this returns false and no frame passes.
bool GameRunner::confirm() {
    if (boxes_.empty()) return false;
    const std::string title = boxes_.back().title;
    boxes_.pop_back();
    // The host answers between frames: the entry point runs at the next input step.
    if (hasEntryPoint(title)) director().post([title] { lantag::hostbridge::confirmByTitle(title); });
    step(1);
    return true;
}

// The game is told nothing of a refusal; the box closes and a frame passes.
bool GameRunner::decline() {
    if (boxes_.empty()) return false;
    boxes_.pop_back();
    step(1);
    return true;
}

// Calls the entry point at once, whether or not a box is open, and steps no frame.
bool GameRunner::hostConfirm(const std::string& title) {
    return lantag::hostbridge::confirmByTitle(title);
}

// --- The scene graph -------------------------------------------------------------------------

platform::Scene* GameRunner::scene() const { return director().runningScene(); }

std::string GameRunner::sceneName() const { return classNameOf(scene()); }

// No scene gives an empty name, and a plain scene without children gives "Scene".
std::string GameRunner::classNameOf(const platform::Scene* scene) {
    if (!scene) return "";
    const std::string own = scene->kindName();
    if (own != "Scene") return own;
    // A game scene is a plain scene holding one layer of the game's own class.
    const auto& children = scene->children();
    return children.empty() ? own : children.front()->kindName();
}

namespace {
// Walks depth first, a parent before its children, so findAll() returns nodes in that order. The
// match must not change the tree during the walk.
void collect(platform::Node* node, const std::function<bool(const platform::Node*)>& match,
             std::vector<platform::Node*>& out) {
    if (match(node)) out.push_back(node);
    for (platform::Node* child : node->children()) collect(child, match, out);
}
}  // namespace

std::vector<platform::Node*> GameRunner::findAll(const std::function<bool(const platform::Node*)>& match) const {
    std::vector<platform::Node*> out;
    if (platform::Scene* s = scene()) collect(s, match, out);
    return out;
}

json::Value GameRunner::dumpTree() const {
    platform::Scene* s = scene();
    return s ? dumpNode(*s) : json::Value();
}

// --- Services ------------------------------------------------------------------------------

platform::Director& GameRunner::director() { return services_->engine->director(); }
const platform::Director& GameRunner::director() const { return services_->engine->director(); }

platform::KeyValueStore& GameRunner::store() { return services_->engine->store(); }

json::Value GameRunner::storeValues() const {
    json::Value values = json::Value::object();
    for (const auto& entry : services_->engine->store().entries()) values.set(entry.key, storedValueJson(entry.value));
    return values;
}

const std::string& GameRunner::storeFile() const { return services_->storePath; }

// Also false when the store is not an SQLite one.
bool GameRunner::storeIsHeldElsewhere() const {
    const auto* sqlite = dynamic_cast<const platform::SqliteStore*>(&services_->engine->store());
    return sqlite && sqlite->isHeldElsewhere();
}

// Not a mere question: it tries to save the flushed values, and an empty answer means that worked.
std::string GameRunner::unsavedStoreReason() {
    platform::BufferedStore& store = services_->engine->store();
    return store.saveFlushed() ? std::string() : store.unsavedReason();
}

std::size_t GameRunner::unflushedStoreWrites() const { return services_->engine->store().pendingCount(); }

// --- Pictures --------------------------------------------------------------------------------

void GameRunner::drawFrame() {
    platform::Renderer* renderer = services_->engine->renderer();
    // A run without a drawing target goes on without pictures.
    if (!renderer) return;
    renderer->drawFrame(services_->engine->director().drawList());
    renderer->present();
}

// Draws the current state afresh, so it works whether or not each frame is drawn. `why` is set
// only on failure, with the engine's own reason when a drawing target was asked for but could not
// be made.
bool GameRunner::saveScreenshot(const std::string& path, std::string& why) {
    platform::Renderer* renderer = services_->engine->renderer();
    if (!renderer) {
        why = services_->noVideoWhy.empty() ? "this run has no drawing target" : services_->noVideoWhy;
        return false;
    }
    drawFrame();
    if (renderer->savePng(path)) return true;
    why = "cannot write " + path;
    return false;
}

}  // namespace lantag::headless
