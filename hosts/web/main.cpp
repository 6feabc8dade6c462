// The game in a browser: the page's canvas, the web backends and the game, stepped on the
// page's animation frames.
#include <emscripten.h>

#include <memory>

#include "hosts/web/WebGame.h"
#include "hosts/web/WebPage.h"

namespace {

void pageFrame(void* arg) {
    auto* game = static_cast<lantag::web::WebGame*>(arg);
    if (!game->pageFrame(lantag::web::page::now())) {
        emscripten_cancel_main_loop();
        if (game->hasStarted()) lantag::web::page::showEnded();
    }
}

}  // namespace

int main() {
    lantag::web::page::mark("main");
    lantag::web::page::routeLogToConsole();
    // The page lives as long as its tab: main returns, the game stays.
    static std::unique_ptr<lantag::web::WebGame> game =
        std::make_unique<lantag::web::WebGame>(lantag::web::page::makeCanvasContextCurrent());
    lantag::web::page::connect(*game);
    emscripten_set_main_loop_arg(pageFrame, game.get(), 0, false);
    return 0;
}
