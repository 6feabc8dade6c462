#pragma once
// The application's lifecycle entries, called by the host: start-up once the drawing surface
// exists, going to the background and coming back, and the surface made again after the
// graphics context was lost.
//
// The host has attached the engine's backends (audio, store, host services, frame cache,
// renderer if it draws) to the director before start-up:
//     lantag::Application app(lantag::splashScene);
//     app.startUp();
//     ... every frame: director.stepFrame(), draw ...
//     app.enterBackground();  app.enterForeground();
//     app.surfaceRecreated();  // after a lost graphics context: no start-up, no key written

#include <array>
#include <functional>

#include "shell/Assets.h"

namespace platform {
class Scene;
}

namespace lantag {

/// The splash (`TovikLoader`), the scene the game starts with.
platform::Scene* splashScene();

class Application {
public:
    /// Makes the scene start-up runs last.
    using FirstScene = std::function<platform::Scene*()>;

    /// The music preloaded at start-up (the splash plays it).
    static constexpr const char* kLoaderMusic = assets::kLoaderMusic;
    /// The effects preloaded at start-up, in the order they are preloaded. The menu and match
    /// music are not preloaded.
    static constexpr auto kPreloadedEffects = manifest::kSounds;
    /// The atlas of the menus, loaded at start-up.
    static constexpr const char* kMenuAtlas = assets::kMenuAtlas;
    /// Posted when the drawing surface was made again and every texture is to go up again.
    static constexpr const char* kForegroundNotification = "event_come_to_foreground";

    explicit Application(FirstScene firstScene);

    /// Start-up, in this order: the display settings, the loader music and the effects
    /// preloaded, the launch values written and flushed once, the menu atlas loaded, then the
    /// first scene run. `beforeFirstScene`, when given, runs just before the first scene
    /// (the headless driver writes its --set keys there). Always returns true.
    bool startUp(const std::function<void()>& beforeFirstScene = {});
    /// Going to the background: the director pauses (actions, timers and transitions stop
    /// where they stand), then the music. No key is written.
    void enterBackground();
    /// Coming back: the director resumes, then the music, from where they stood.
    void enterForeground();
    /// After the graphics context was lost and the surface made again: every texture goes
    /// up again from its pixels in memory (when something draws) and `kForegroundNotification`
    /// is posted. Start-up does not run again and no key is written.
    void surfaceRecreated();

private:
    void applyDisplaySettings();
    void preloadSounds();
    void writeLaunchValues();

    FirstScene firstScene_;
};

}  // namespace lantag
