/*
 * Runs either the game or the demonstration on one engine. Whether app_ exists steers start-up,
 * pausing and surface recovery: with it they go through the application, without it straight to
 * the engine. The host asks tellIfAlreadyOpen before start, then steps frames and shows pending
 * boxes until isOver, and asks tellIfNotSaved at the end.
 */
#include "hosts/desktop/DesktopGame.h"

#include <cstdio>
#include <utility>

#include "hosts/common/GameScenes.h"
#include "hosts/desktop/FirstScene.h"
#include "platform/director/Director.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/render/Renderer.h"
#include "platform/store/BufferedStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "shell/Application.h"

namespace lantag::desktop {

DesktopGame::DesktopGame(platform::EngineConfig config, Content content)
    : engine_(std::move(config)), content_(content) {
    // The demonstration leaves app_ null, and the later methods branch on that.
    if (content_ != Content::Game) return;
    lantag::registerGameScenes();
    app_ = std::make_unique<lantag::Application>(lantag::splashScene);
}

// Defined here because destroying app_ needs the complete Application type, which the header only
// declares.
DesktopGame::~DesktopGame() = default;

void DesktopGame::start() {
    if (app_) {
        app_->startUp();
    } else {
        runFirstScene(engine_);
    }
}

bool DesktopGame::tellIfAlreadyOpen() {
    // Only the SQLite store can report another holder; with any other store the cast gives null
    // and the answer is false.
    const auto* store = dynamic_cast<const platform::SqliteStore*>(&engine_.store());
    if (!store || !store->isHeldElsewhere()) return false;
    if (platform::SdlHostServices* host = engine_.desktopHost()) host->tell(kAlreadyOpenTitle, kAlreadyOpenText);
    return true;
}

bool DesktopGame::tellIfNotSaved() {
    platform::BufferedStore& store = engine_.store();
    // The save is tried first, so the reason read below belongs to this last attempt.
    if (store.saveFlushed()) return false;
    const std::string text = kNotSavedText + store.unsavedReason() + ".";
    std::fprintf(stderr, "lantag: %s\n", text.c_str());
    if (platform::SdlHostServices* host = engine_.desktopHost()) host->tell(kAlreadyOpenTitle, text);
    return true;
}

void DesktopGame::step() { engine_.director().stepFrame(); }

bool DesktopGame::isOver() {
    const platform::SdlHostServices* host = engine_.desktopHost();
    return engine_.director().hasEnded() || (host && host->hasEndedApplication());
}

bool DesktopGame::showPendingBoxes() {
    platform::SdlHostServices* host = engine_.desktopHost();
    return host && host->showPendingBoxes();
}

void DesktopGame::setInBackground(bool background) {
    // One minimise can arrive as several window events, and this lets only the first through.
    if (background == inBackground_) return;
    inBackground_ = background;
    if (app_) {
        if (background) {
            app_->enterBackground();
        } else {
            app_->enterForeground();
        }
        return;
    }
    // The demonstration has no application: the same pause, done here.
    if (background) {
        engine_.director().pause();
    } else {
        engine_.director().resume();
    }
}

void DesktopGame::surfaceRecreated() {
    if (app_) {
        app_->surfaceRecreated();
    } else if (platform::Renderer* renderer = engine_.renderer()) {
        renderer->reloadAllTextures();
    }
}

}  // namespace lantag::desktop
