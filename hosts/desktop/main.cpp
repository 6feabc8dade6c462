// lantag: the game in a desktop window (320 x 480 design points, scaled, resizable).
// With no display it says so and plays the headless demo on the hidden drawing target.

#include <cstdio>

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    lantag::desktop::Options options;
    int status = 0;
    if (!lantag::desktop::parseOptions(argc, argv, options, status)) return status;
    if (!options.offscreen) {
        status = lantag::desktop::runInWindow(options);
        if (status != lantag::desktop::kNoDisplay) return status;
        std::printf("lantag: there is no display, so no window: playing the headless demo instead "
                    "(the game on the hidden drawing target)\n");
        std::fflush(stdout);
    }
    return lantag::desktop::runOffscreen(options);
}
