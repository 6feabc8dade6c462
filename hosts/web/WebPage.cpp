#include "hosts/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <system_error>

#include "hosts/web/WebGame.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"

namespace lantag::web::page {
namespace {

WebGame* connectedGame = nullptr;
constexpr const char* kCanvasSelector = "#canvas";

EM_JS(void, lantag_console, (int level, const char* message), {
    var text = UTF8ToString(message);
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.log(text);
});

// Fits the canvas to the window (the page's own fit, Module.lantagFit) and tells the game the
// new size.
EM_JS(void, lantag_page_fit, (), {
    var canvas = document.getElementById('canvas');
    if (Module.lantagFit) Module.lantagFit();
    Module._lantag_web_resized(canvas.width, canvas.height);
});

// The page's events, each forwarded to the game's entry points below.
EM_JS(void, lantag_page_listen, (), {
    var canvas = document.getElementById('canvas');
    var down = {};
    function send(phase, e) {
        var r = canvas.getBoundingClientRect();
        Module._lantag_web_touch(phase, e.pointerId, e.clientX - r.left, e.clientY - r.top, r.width, r.height);
    }
    canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        if (down[e.pointerId]) return;
        down[e.pointerId] = true;
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
        send(0, e);
    });
    canvas.addEventListener('pointermove', function(e) {
        if (!down[e.pointerId]) return;
        e.preventDefault();
        send(1, e);
    });
    canvas.addEventListener('pointerup', function(e) {
        if (!down[e.pointerId]) return;
        delete down[e.pointerId];
        e.preventDefault();
        send(2, e);
    });
    canvas.addEventListener('pointercancel', function(e) {
        if (!down[e.pointerId]) return;
        delete down[e.pointerId];
        send(3, e);
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // Escape is the back key; while the page's dialog is open the dialog itself takes it.
    window.addEventListener('keydown', function(e) {
        if (e.key !== 'Escape' || document.querySelector('dialog[open]')) return;
        e.preventDefault();
        Module._lantag_web_back();
    });
    // The browser's back gesture: one history entry of the game's own is kept on top, and
    // going back from it is the back key. A reload finds its entry already there and adds
    // none; once the game has ended, the entry goes, so that one back leaves the page.
    var ended = false;
    if (!(history.state && history.state.lantag === 'game')) {
        history.replaceState({ lantag: 'page' }, "");
        history.pushState({ lantag: 'game' }, "");
    }
    window.addEventListener('popstate', function() {
        if (ended) return;
        history.pushState({ lantag: 'game' }, "");
        Module._lantag_web_back();
    });
    Module.lantagHistoryEnded = function() {
        ended = true;
        if (history.state && history.state.lantag === 'game') history.back();
    };
    // A hidden page (another tab, a locked phone) and a phone held sideways, while the page
    // asks to turn it upright, are the game in the background.
    var sideways = window.matchMedia('(orientation: landscape) and (hover: none) and (pointer: coarse)');
    function tellAway() { Module._lantag_web_hidden(document.hidden || sideways.matches ? 1 : 0); }
    document.addEventListener('visibilitychange', tellAway);
    if (sideways.addEventListener) sideways.addEventListener('change', tellAway);
    tellAway();
    window.addEventListener('resize', function() { _lantag_page_fit_again(); });
    // For the page's scripts: what the game shows.
    var state = window.lantag || (window.lantag = {});
    state.visibleTexts = function() {
        var lines = UTF8ToString(_lantag_web_visible_texts()).split(String.fromCharCode(10));
        return lines.filter(function(line) { return line.length > 0; });
    };
    state.distinctColoursDrawn = function() { return _lantag_web_distinct_colours(); };
    state.gameTime = function() { return _lantag_web_game_time(); };
});

EM_JS(double, lantag_page_now, (), { return performance.now(); });

// The page's ?speed=N (1 when it has none).
EM_JS(int, lantag_page_speed, (), {
    var speed = parseInt(new URLSearchParams(window.location.search).get('speed'), 10);
    return speed > 0 ? speed : 1;
});

EM_JS(void, lantag_page_scene, (const char* name), {
    var state = window.lantag || (window.lantag = {});
    state.scene = UTF8ToString(name);
    state.scenes = (state.scenes || []).concat([state.scene]);
});

// Moments of the start, in milliseconds since navigation, for the page's scripts.
EM_JS(void, lantag_page_mark, (const char* moment), {
    var state = window.lantag || (window.lantag = {});
    state[UTF8ToString(moment) + 'Ms'] = performance.now();
});

EM_JS(void, lantag_page_first_frame, (), {
    var state = window.lantag || (window.lantag = {});
    state.firstFrameMs = performance.now();
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
});

EM_JS(void, lantag_page_every_file_here, (), {
    if (Module.lantagStarted) Module.lantagStarted();
});

// The page's frames once the game runs: when each began and how long its work took, the
// last ten minutes' worth of them.
EM_JS(void, lantag_page_frame_timed, (double at, double work), {
    var state = window.lantag || (window.lantag = {});
    var frames = state.frames || (state.frames = []);
    frames.push([at, work]);
    if (frames.length > 36000) frames.splice(0, frames.length - 36000);
});

EM_JS(void, lantag_page_ended, (), {
    var state = window.lantag || (window.lantag = {});
    state.ended = true;
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
    if (Module.lantagHistoryEnded) Module.lantagHistoryEnded();
});

EM_JS(void, lantag_page_already_open, (), {
    var state = window.lantag || (window.lantag = {});
    state.alreadyOpen = true;
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
    var busy = document.getElementById('busy');
    if (busy) busy.hidden = false;
});

// A notice over the page that stays while the game is not kept (the player must learn it),
// with "Try again", which flushes the game once more.
EM_JS(void, lantag_page_not_saved, (const char* text), {
    var state = window.lantag || (window.lantag = {});
    state.notSaved = UTF8ToString(text);
    if (Module.lantagNotice) Module.lantagNotice(state.notSaved, function() { return _lantag_web_save_again() !== 0; });
});

EM_JS(void, lantag_page_saved, (), {
    var state = window.lantag || (window.lantag = {});
    state.notSaved = '';
    if (Module.lantagNotice) Module.lantagNotice.hide();
});

EM_JS(void, lantag_page_no_webgl, (), {
    var status = document.getElementById('status');
    if (status) status.textContent = 'This browser cannot draw the game: it has no WebGL.';
});

EM_BOOL contextLost(int, const void*, void*) {
    platform::log::warning("page: the WebGL context was lost; waiting for it to come back");
    return EM_TRUE;  // the browser may give it back
}

EM_BOOL contextRestored(int, const void*, void*) {
    if (connectedGame) connectedGame->contextRestored();
    return EM_TRUE;
}

}  // namespace

void routeLogToConsole() {
    platform::log::setSink([](platform::log::Level level, const std::string& message) {
        const int code = level == platform::log::Level::Error ? 2 : level == platform::log::Level::Warning ? 1 : 0;
        lantag_console(code, message.c_str());
    });
}

std::optional<platform::Size> makeCanvasContextCurrent() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The renderer keeps to WebGL 1 itself; asking for every extension costs a wait on the
    // GPU process for each.
    attributes.enableExtensionsByDefault = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvasSelector, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        reportNoWebGl("this browser gives no WebGL");
        return std::nullopt;
    }
    emscripten_set_webglcontextlost_callback(kCanvasSelector, nullptr, EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback(kCanvasSelector, nullptr, EM_FALSE, contextRestored);
    int width = 0, height = 0;
    emscripten_webgl_get_drawing_buffer_size(context, &width, &height);
    return platform::Size{static_cast<double>(width), static_cast<double>(height)};
}

void reportNoWebGl(const std::string& why) {
    platform::log::error("page: " + why + "; the game cannot be drawn");
    lantag_page_no_webgl();
}

std::vector<std::string> packFonts(const std::string& folder) {
    std::vector<std::string> fonts;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".ttf") fonts.push_back(it->path().string());
    }
    return fonts;
}

void connect(WebGame& game) {
    connectedGame = &game;
    game.setSpeed(lantag_page_speed());
    lantag_page_listen();
    lantag_page_fit();
}

double now() { return lantag_page_now(); }
void sceneEntered(const std::string& name) { lantag_page_scene(name.c_str()); }
void mark(const char* moment) { lantag_page_mark(moment); }
void firstFrameShown() { lantag_page_first_frame(); }
void everyFileHere() { lantag_page_every_file_here(); }
void frameTimed(double atMs, double workMs) { lantag_page_frame_timed(atMs, workMs); }
void showEnded() { lantag_page_ended(); }
void showAlreadyOpen() { lantag_page_already_open(); }

void showNotSaved(const std::string& why) {
    lantag_page_not_saved(("The game could not be saved, so its latest coins and teams will be lost: " + why + ".").c_str());
}

void showSaved() { lantag_page_saved(); }

}  // namespace lantag::web::page

// --- The page's entry points (called from its event listeners) ---------------------------------

extern "C" EMSCRIPTEN_KEEPALIVE void lantag_page_fit_again() { lantag::web::page::lantag_page_fit(); }

extern "C" EMSCRIPTEN_KEEPALIVE int lantag_web_save_again() {
    using lantag::web::page::connectedGame;
    return connectedGame && connectedGame->saveAgain() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void lantag_web_resized(int width, int height) {
    using lantag::web::page::connectedGame;
    if (connectedGame) connectedGame->resized({static_cast<double>(width), static_cast<double>(height)});
}

extern "C" EMSCRIPTEN_KEEPALIVE void lantag_web_touch(int phase, int id, double x, double y, double width, double height) {
    using lantag::web::page::connectedGame;
    if (!connectedGame || phase < 0 || phase > 3 || width <= 0 || height <= 0) return;
    connectedGame->touch(static_cast<lantag::web::WebGame::TouchPhase>(phase), id, {x, y}, {width, height});
}

extern "C" EMSCRIPTEN_KEEPALIVE void lantag_web_back() {
    using lantag::web::page::connectedGame;
    if (connectedGame) connectedGame->backKey();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lantag_web_visible_texts() {
    using lantag::web::page::connectedGame;
    static std::string texts;
    texts = connectedGame ? connectedGame->visibleTexts() : std::string();
    return texts.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int lantag_web_distinct_colours() {
    using lantag::web::page::connectedGame;
    return connectedGame ? connectedGame->distinctColoursDrawn() : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double lantag_web_game_time() {
    using lantag::web::page::connectedGame;
    return connectedGame && connectedGame->hasStarted() ? connectedGame->director().time() : 0.0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void lantag_web_hidden(int hidden) {
    using lantag::web::page::connectedGame;
    if (connectedGame) connectedGame->setHidden(hidden != 0);
}
