// The look of the pack: the colour scheme shared by every picture and the teams' kits.
#pragma once

#include "assets/gen/Canvas.h"

#include <string>

namespace lantag::assetgen {

// Interface colours; the label colours are the game's own (violet text, cyan text and outlines).
namespace palette {
inline const Rgb kNavy = hex(0x0b1e3f);
inline const Rgb kDeepBlue = hex(0x13306b);
inline const Rgb kViolet = {61 / 255.0, 1 / 255.0, 238 / 255.0};
inline const Rgb kCyan = {0, 254 / 255.0, 254 / 255.0};
inline const Rgb kWhite = {1, 1, 1};
inline const Rgb kPaper = hex(0xf1f3ff);
inline const Rgb kGold = hex(0xffc53d);
inline const Rgb kOrange = hex(0xff8a1f);
inline const Rgb kGreen = hex(0x2fb344);
inline const Rgb kRed = hex(0xe03131);
inline const Rgb kButton = hex(0x4c2fe0);  // violet-blue button body
}  // namespace palette

struct TeamLook {
    const char* name;  // as the game shows it
    Rgb jersey;
    Rgb trim;
    Rgb shorts;
};

// Team 1 to 6.
const TeamLook& teamLook(int team);

// One figure of a team in one pose; drawn into a cairo context with the feet at (0, 0)
// and the head pointing to negative y. Scale with cairo_scale before calling.
enum class View { Front, Back, Side };
struct Pose {
    View view = View::Front;
    double bob = 0;        // the whole body up by this much
    double legPhase = 0;   // running or walking cycle, radians
    double stride = 0;     // 0 standing, 1 full running stride
    double sideStep = 0;   // legs apart for a sideways shuffle, 0..1
    double armsOut = 0;    // 0 arms down, 1 arms spread wide (guarding)
    double armWave = 0;    // raises one hand and lowers the other, -1..1
    double armsUp = 0;     // both arms raised (cheering), 0..1
    double reach = 0;      // side view: the front arm reaching out, 0..1
    double crouch = 0;     // knees bent, in pixels
    double lean = 0;       // upper body shifted sideways, in pixels
    bool numbered = true;  // the jersey number on the torso (match figures wear it as a frame of its own)
};
void drawFigure(cairo_t* cr, int team, int player, const Pose& pose);

}  // namespace lantag::assetgen
