// The game in a browser: the page's canvas, the web backends and the game, stepped on the
// page's animation frames.
#include <emscripten.h>

#include <memory>

#include "hosts/web/WebGame.h"
#include "hosts/web/WebPage.h"

namespace {

void pageFrame(void* arg) {
    auto* game = static_cast<lantag::web::WebGame*>(arg);
    const double now = lantag::web::page::now();
    const bool goesOn = game->pageFrame(now);
    if (game->hasShownFirstFrame()) lantag::web::page::frameTimed(now, lantag::web::page::now() - now);
    if (!goesOn) {
        emscripten_cancel_main_loop();
        if (game->hasStarted()) lantag::web::page::showEnded();
    }
}

}  // namespace

int main() {
    lantag::web::page::mark("main");
    lantag::web::page::routeLogToConsole();
    // The page lives as long as its tab: main returns, the game stays.
    const auto canvasPixels = lantag::web::page::makeCanvasContextCurrent();
    lantag::web::page::mark("context");
    static std::unique_ptr<lantag::web::WebGame> game = std::make_unique<lantag::web::WebGame>(canvasPixels);
    lantag::web::page::mark("game");
    lantag::web::page::connect(*game);
    emscripten_set_main_loop_arg(pageFrame, game.get(), 0, false);
    return 0;
}
