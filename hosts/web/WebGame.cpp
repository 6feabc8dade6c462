#include "hosts/web/WebGame.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "hosts/common/GameScenes.h"
#include "hosts/web/PackStream.h"
#include "hosts/web/WebPage.h"
#include "platform/audio/web/WebAudio.h"
#include "platform/core/Scene.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/web/WebHostServices.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"
#include "platform/resources/web/WebFontFace.h"
#include "platform/resources/web/WebPictureFile.h"
#include "platform/store/web/WebStorageStore.h"
#include "shell/Application.h"
#include "shell/SceneRegistry.h"

namespace lantag::web {
namespace {

constexpr double kFrameMs = platform::Director::kFrameInterval * 1000.0;
// A frame of the page a little early still counts as one frame of game time, so a 60 Hz
// display steps exactly one frame each time despite the clock's jitter.
constexpr double kEarlyMs = 1.0;
// A longer gap (the tab throttled, a breakpoint) is not game time.
constexpr double kLongestGapMs = 250.0;

// A game scene is a plain scene holding one layer of the game's own class.
std::string sceneClassName(const platform::Scene* scene) {
    if (!scene) return "";
    const std::string own = scene->kindName();
    if (own != "Scene" || scene->children().empty()) return own;
    return scene->children().front()->kindName();
}

// The pack's stream brings the files of the scenes after the splash: the scene that leads to
// them waits (its frames are not stepped) until they are all in.
struct FilesAwaited {
    const char* scene;
    pack::Part part;
};
constexpr FilesAwaited kFilesAwaited[] = {
    {scenes::kOFLoader, pack::Part::Menu},       // the splash's last scene leads to the main menu
    {scenes::kSelectionScene, pack::Part::All},  // team selection leads to the match
};

// True when a sprite shown now has a picture the browser is still decoding.
bool showsOwedPicture(const platform::Node* node) {
    if (!node->isVisible()) return false;
    if (const auto* sprite = dynamic_cast<const platform::Sprite*>(node)) {
        const platform::SpriteFrame* frame = sprite->spriteFrame();
        if (sprite->opacity() > 0 && frame && frame->texture() &&
            platform::web::isPictureOwed(frame->texture()->fullPath())) {
            return true;
        }
    }
    for (const platform::Node* child : node->children()) {
        if (showsOwedPicture(child)) return true;
    }
    return false;
}

void collectVisibleTexts(const platform::Node* node, std::string& out) {
    if (!node->isVisible()) return;
    if (const auto* label = dynamic_cast<const platform::Label*>(node)) {
        if (!label->getString().empty()) out += label->getString() + "\n";
    }
    for (const platform::Node* child : node->children()) collectVisibleTexts(child, out);
}

}  // namespace

WebGame::WebGame(std::optional<platform::Size> canvasPixels) {
    platform::EngineConfig config;
    config.assetDirs = {kPackFolder};
    config.audio = platform::EngineConfig::AudioBackend::Web;
    config.store = platform::EngineConfig::StoreBackend::Web;
    config.host = platform::EngineConfig::HostBackend::Web;
    config.video = canvasPixels ? platform::EngineConfig::Video::Gles2 : platform::EngineConfig::Video::None;
    if (canvasPixels) config.surfaceSize = *canvasPixels;
    try {
        engine_ = std::make_unique<platform::Engine>(config);
    } catch (const std::exception& e) {
        // WebGL is there but cannot draw the game: it runs without drawing.
        page::reportNoWebGl(std::string("WebGL cannot draw the game: ") + e.what());
        config.video = platform::EngineConfig::Video::None;
        engine_ = std::make_unique<platform::Engine>(config);
    }
    director_ = &engine_->director();
    renderer_ = dynamic_cast<platform::gles2::Gles2Renderer*>(engine_->renderer());
    store_ = &dynamic_cast<platform::WebStorageStore&>(engine_->store());
    host_ = &dynamic_cast<platform::WebHostServices&>(engine_->host());
    director_->setSceneListener([](platform::Scene* scene, platform::Director::ScenePhase phase) {
        if (phase == platform::Director::ScenePhase::Enter) page::sceneEntered(sceneClassName(scene));
    });
    platform::fonts::preloadWebFonts(page::packFonts(kPackFolder));
    platform::web::decodePicturesAhead(kPackFolder);
    audio_ = dynamic_cast<platform::WebAudio*>(&engine_->audio());
    if (audio_) audio_->filesArrived(true);  // the rest of the pack is on its way
    pack::streamRest(kPackStream, kPackFolder);
}

WebGame::~WebGame() {
    app_.reset();
    engine_.reset();  // the director first: scenes leave while every service still works
}

bool WebGame::pageFrame(double nowMs) {
    if (!app_) {
        // Labels need the pack's fonts; the browser loads them while the first frames pass,
        // and answers whether this tab may hold the saved game.
        const auto lock = store_->lockState();
        if (lock == platform::WebStorageStore::LockState::Refused) {
            page::showAlreadyOpen();
            return false;
        }
        if (!platform::fonts::webFontsReady() || lock == platform::WebStorageStore::LockState::Pending) return true;
        start();
    }
    if (director_->hasEnded() || host_->hasEndedApplication()) return false;
    if (!firstFrameShown_) {
        // The first frame waits for the pictures it shows; the rest come in while it plays.
        takeArrivedPictures(-1);
        const platform::Scene* scene = director_->runningScene();
        if (scene && showsOwedPicture(scene)) return true;
        lastMs_ = -1;
    } else {
        takeArrivedPictures(kArrivalsMs);
    }
    takeArrivedFiles();
    const bool waiting = waitsForFiles();
    if (waiting != shownWaiting_ || waiting) pack::showWaiting(waiting);
    shownWaiting_ = waiting;
    if (waiting) {
        lastMs_ = -1;  // the wait is not game time
    } else if (!hidden_) {
        stepDueFrames(nowMs);
    }
    showSaveState();
    draw();
    if (firstFrameShown_ && allFilesIn_ && !offlineAsked_) {
        offlineAsked_ = true;
        page::everyFileHere();
    }
    workAhead(nowMs);
    return !(director_->hasEnded() || host_->hasEndedApplication());
}

void WebGame::takeArrivedFiles() {
    const bool menu = pack::arrived(pack::Part::Menu);
    const bool all = pack::arrived(pack::Part::All);
    if (menu == menuFilesIn_ && all == allFilesIn_) return;
    menuFilesIn_ = menu;
    allFilesIn_ = all;
    // The new files to the browser (those handed over already are not asked again).
    platform::fonts::preloadWebFonts(page::packFonts(kPackFolder));
    platform::web::decodePicturesAhead(kPackFolder);
    director_->frameCache().prefetchMissed();  // what the scenes asked for ahead of the files
    if (audio_) audio_->filesArrived(!all);
}

bool WebGame::waitsForFiles() const {
    if (!app_) return false;
    const std::string scene = sceneClassName(director_->runningScene());
    for (const FilesAwaited& awaited : kFilesAwaited) {
        if (scene != awaited.scene) continue;
        // A font among them is drawn only once the browser has loaded it.
        return !(awaited.part == pack::Part::All ? allFilesIn_ : menuFilesIn_) || !platform::fonts::webFontsReady();
    }
    return false;
}

void WebGame::showSaveState() {
    const std::string& why = store_->unsavedReason();
    if (why == shownUnsaved_) return;
    shownUnsaved_ = why;
    if (why.empty()) {
        page::showSaved();
    } else {
        page::showNotSaved(why);
    }
}

bool WebGame::saveAgain() {
    const bool saved = store_->saveFlushed();
    showSaveState();
    return saved;
}

void WebGame::workAhead(double frameStartMs) {
    if (page::now() - frameStartMs < kAheadMs) director_->textureCache().preloader().runQueuedJob();
}

void WebGame::takeArrivedPictures(double budgetMs) {
    for (std::string& path : platform::web::takeArrivedPictures()) arrived_.push_back(std::move(path));
    const double since = page::now();
    std::vector<std::string> waiting;
    for (std::string& path : arrived_) {
        platform::Texture* texture = director_->textureCache().textureForFile(path);
        // Read ahead and not taken by its scene yet: its texture is read again once it is made.
        if (!texture || (budgetMs >= 0 && page::now() - since >= budgetMs)) {
            waiting.push_back(std::move(path));
            continue;
        }
        if (!texture->reloadFromFile()) platform::log::warnOnce(path, "picture file cannot be read: " + path);
    }
    arrived_ = std::move(waiting);
}

void WebGame::start() {
    page::mark("start");
    lantag::registerGameScenes();
    app_ = std::make_unique<lantag::Application>(lantag::splashScene);
    app_->startUp();
    if (hidden_) app_->enterBackground();  // the page was already away when the game could start
    lastMs_ = -1;
}

void WebGame::stepDueFrames(double nowMs) {
    if (lastMs_ < 0) {
        // The first frame after start-up or after coming back steps one frame at once.
        lastMs_ = nowMs - kFrameMs;
    }
    owedMs_ += std::clamp(nowMs - lastMs_, 0.0, kLongestGapMs) * speed_;
    lastMs_ = nowMs;
    int steps = 0;
    const int maxSteps = kMaxStepsPerPageFrame * speed_;
    while (owedMs_ + kEarlyMs >= kFrameMs && steps < maxSteps) {
        director_->stepFrame();
        owedMs_ -= kFrameMs;
        ++steps;
    }
    if (steps == maxSteps) owedMs_ = std::min(owedMs_, kFrameMs);
}

void WebGame::draw() {
    if (!renderer_) return;
    renderer_->drawFrame(director_->drawList());
    renderer_->present();
    if (!firstFrameShown_ && director_->runningScene()) {
        firstFrameShown_ = true;
        page::firstFrameShown();
    }
}

std::string WebGame::visibleTexts() const {
    std::string texts;
    if (const platform::Scene* scene = director_->runningScene()) collectVisibleTexts(scene, texts);
    return texts;
}

int WebGame::distinctColoursDrawn() {
    if (!renderer_) return 0;
    renderer_->drawFrame(director_->drawList());
    std::vector<platform::Color4B> pixels;
    int width = 0, height = 0;
    if (!renderer_->readPixels(pixels, width, height) || pixels.empty()) return 0;
    constexpr int kSampleStep = 7;  // every 7th pixel is plenty to tell a picture from a blank
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i < pixels.size(); i += kSampleStep) {
        const platform::Color4B c = pixels[i];
        colours.insert((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
    }
    renderer_->present();
    return static_cast<int>(colours.size());
}

void WebGame::touch(TouchPhase phase, int id, platform::Vec2 at, platform::Size canvasSize) {
    if (!app_) return;
    if (phase == TouchPhase::Began) {
        if (host_->isBoxOpen()) return;  // the box takes every new touch
        touchesInGame_.insert(id);
    } else if (touchesInGame_.count(id) == 0) {
        return;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touchesInGame_.erase(id);
    // A touch the game had before a box opened ends for it, cancelled: it never lands on the game.
    if (host_->isBoxOpen()) {
        if (phase == TouchPhase::Moved) return;
        phase = TouchPhase::Cancelled;
    }
    const platform::Vec2 design = platform::Director::windowToDesign(at, canvasSize);
    switch (phase) {
        case TouchPhase::Began: director_->queueTouchBegan(id, design); break;
        case TouchPhase::Moved: director_->queueTouchMoved(id, design); break;
        case TouchPhase::Ended: director_->queueTouchEnded(id, design); break;
        case TouchPhase::Cancelled: director_->queueTouchCancelled(id, design); break;
    }
}

void WebGame::backKey() {
    if (!app_) return;
    if (host_->isBoxOpen()) {
        host_->answerOpenBox(false);
        return;
    }
    director_->queueBackKey();
}

void WebGame::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (!app_) return;
    if (hidden) {
        app_->enterBackground();
    } else {
        app_->enterForeground();
        lastMs_ = -1;  // the hidden time is not game time
    }
}

void WebGame::resized(platform::Size pixels) {
    if (renderer_) renderer_->setOutputSize(pixels);
}

void WebGame::setSpeed(int speed) { speed_ = std::clamp(speed, 1, kMaxSpeed); }

void WebGame::contextRestored() {
    if (!renderer_) return;
    renderer_->contextRecreated();
    if (app_) {
        app_->surfaceRecreated();
    } else {
        renderer_->reloadAllTextures();
    }
}

}  // namespace lantag::web
