/*
 * Turns the command line into an Options value in one pass from left to right, and refuses the
 * whole line at the first argument it cannot use. Numbers go through one strict parser and are
 * then checked against each option's range. The folder for the bot's pictures is prepared only
 * after every argument has been accepted, so a mistyped option does not leave a new folder behind.
 */
#include "hosts/desktop/DesktopOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/gamerunner/ShotsFolder.h"

namespace lantag::desktop {
namespace {

// Goes to stdout for --help and to stderr after a bad option. The defaults quoted here, such as
// scale 2 and seed 1, are set in Options, so change both together.
constexpr const char* kUsage =
    "usage: lantag [options]\n"
    "  --assets DIR        the asset pack (default: the pack the build made)\n"
    "  --store FILE        the stored game state (default: lantag.db in the user's data folder)\n"
    "  --scale N           window size as N x (320 x 480) (default 2; the window can be resized)\n"
    "  --software          draw with the software renderer\n"
    "  --gl                draw with the GL renderer even where GL is a software one (by\n"
    "                      default such machines draw with the lighter software renderer)\n"
    "  --offscreen         no window: play the headless demo (as when there is no display)\n"
    "  --demo              show the engine's demonstration scene instead of the game\n"
    "  --seconds S         stop after S seconds of game time, stepped frame by frame as fast\n"
    "                      as the machine draws them\n"
    "  --screenshot FILE   save the last frame drawn as a PNG (the headless demo saves one\n"
    "                      anyway, to lantag-demo.png in the current folder)\n"
    "  --record FILE       write the session's inputs to FILE as a script of the headless\n"
    "                      driver (lantag-headless --script FILE plays the session again)\n"
    "  --trace FILE        write what the game did to FILE, as the headless driver's trace\n"
    "  --autoplay          the autoplay bot plays a tournament in the window\n"
    "  --shots DIR         with --autoplay: a picture of each kind of screen it passes (the\n"
    "                      folder is made when missing)\n"
    "  --reaction S        with --autoplay: its taps on the court land S seconds late (default 0)\n"
    "  --aim-error PX      with --autoplay: they land up to PX design units off (default 0)\n"
    "  --timing-spread S   with --autoplay: and each up to S seconds earlier or later (default 0)\n"
    "  --seed N            seed of the game's random source and the bot's (default 1)\n"
    "  --first-frame       print first_frame_ms=N when the first frame is on screen (N: the\n"
    "                      milliseconds since the program started)\n"
    "  --frame-counts      print frames_stepped=N frames_shown=M at the end (the game's frames\n"
    "                      and the pictures put on screen)\n"
    "With no display, lantag says so and plays the headless demo: start-up, the splash, the\n"
    "main menu and a tap on Play to the team selection, on the hidden target.\n"
    "Keys: Escape or Backspace is the back key; the mouse is a finger.\n";

// Accepts the text only when strtod uses all of it: "2.5" and "1e2" pass, "2x" stops at the x, and
// an empty string leaves end at the start. On failure value is still overwritten, so test the
// result first.
bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, int& exitCode) {
    // Every refusal below returns with 2, and only --help changes it to 0. It is still 2 after a
    // successful parse, so it means something only when the result is false.
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // False for the last argument, so an option that needs a value but ends the line matches
        // no branch and is reported as bad.
        const bool hasValue = i + 1 < argc;
        double number = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return false;
        } else if (arg == "--first-frame") {
            options.reportFirstFrame = true;
        } else if (arg == "--frame-counts") {
            options.reportFrameCounts = true;
        } else if (arg == "--software") {
            options.software = true;
        } else if (arg == "--gl") {
            options.gl = true;
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--store" && hasValue) {
            options.store = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--record" && hasValue) {
            options.record = argv[++i];
        } else if (arg == "--trace" && hasValue) {
            options.trace = argv[++i];
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--shots" && hasValue) {
            options.shots = argv[++i];
        } else if (arg == "--seed" && hasValue && parseNumber(argv[++i], number) && number >= 0 && number == std::floor(number)) {
            // The condition has already moved i onto the value. If a check fails, arg still holds
            // the option's name, so no later branch matches and the error names the option. Only
            // whole numbers pass: 1.5 differs from its floor of 1 and is refused.
            options.seed = static_cast<unsigned long long>(number);
        } else if (arg == "--scale" && hasValue && parseNumber(argv[++i], number) && number >= 1 && number <= 8) {
            // The range is tested before the fraction is dropped: 2.5 becomes 2, while 8.5 is
            // refused instead of becoming 8.
            options.scale = static_cast<int>(number);
        } else if (arg == "--reaction" && hasValue && parseNumber(argv[++i], number) && number >= 0 &&
                   number <= headless::AutoplayHand::kMaxReaction) {
            // The upper bounds of the three hand settings come from AutoplayHand, so a changed
            // limit there applies here as well. The values are stored with or without --autoplay,
            // but only the bot is given them.
            options.hand.reaction = number;
        } else if (arg == "--aim-error" && hasValue && parseNumber(argv[++i], number) && number >= 0 &&
                   number <= headless::AutoplayHand::kMaxAimError) {
            options.hand.aimError = number;
        } else if (arg == "--timing-spread" && hasValue && parseNumber(argv[++i], number) && number >= 0 &&
                   number <= headless::AutoplayHand::kMaxTimingSpread) {
            options.hand.timingSpread = number;
        } else if (arg == "--seconds" && hasValue && parseNumber(argv[++i], number) && number > 0) {
            // Zero is refused because 0 in Options already means that no limit was given.
            options.seconds = number;
        } else {
            // Unknown options, missing values and values out of range all end here, and the
            // message names the option, not the value.
            std::fprintf(stderr, "lantag: bad option '%s'\n%s", arg.c_str(), kUsage);
            return false;
        }
    }
    // The pictures' folder is made now, so that a run whose pictures could go nowhere does
    // not start.
    if (!options.shots.empty()) {
        // The reason comes back as text, and empty means the folder is ready. A failure here also
        // exits with 2.
        if (const std::string why = headless::prepareShotsFolder(options.shots); !why.empty()) {
            std::fprintf(stderr, "lantag: --shots: %s\n", why.c_str());
            return false;
        }
    }
    // Combinations are not checked here: --software and --gl can both be set, and the choice of
    // window path has to settle it.
    return true;
}

}  // namespace lantag::desktop
