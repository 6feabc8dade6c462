#pragma once
// The command line of the desktop host `lantag`.

#include <string>

#include "hosts/autoplay/Autoplay.h"

namespace lantag::desktop {

struct Options {
    std::string assets;      // the asset pack ("" = the pack the build made, when there is one)
    std::string store;       // the store file ("" = the user's data folder)
    int scale = 2;           // window size as a multiple of 320 x 480
    bool software = false;   // the software renderer instead of the GPU one
    bool gl = false;         // the GL renderer even where GL is a software one
    bool offscreen = false;  // no window: play the headless demo on the hidden target
    bool demo = false;       // the engine's demonstration scene instead of the game
    double seconds = 0;      // stop after this much game time (0 = when the player quits;
                             // the headless demo: at its end)
    std::string screenshot;  // save the last frame drawn here (PNG)
    std::string record;      // write the session's inputs here as a headless script
    std::string trace;       // write what the game did here, as the headless driver's trace
    bool autoplay = false;   // the autoplay bot plays in the window
    std::string shots;       // with autoplay: pictures of the screens it passes go here
    headless::AutoplayHand hand;  // with autoplay: how quick and sure its taps on the court are
    unsigned long long seed = 1;  // the random source's seed (and the bot's)
    bool reportFirstFrame = false;  // print when the first frame is on screen
    bool reportFrameCounts = false;  // print at the end how many frames were stepped and shown
};

/// Reads the command line; false (after printing why, or the help) when the host should not
/// run. `exitCode` is then the status to exit with.
bool parseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace lantag::desktop
