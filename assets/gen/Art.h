// The drawings of the pack, by the names the game uses.
#pragma once

#include "assets/gen/Canvas.h"

#include <string>

namespace lantag::assetgen {

// Draws a sprite frame by its name; an empty image when the name is unknown here.
Image drawFrame(const std::string& name);
// Draws a picture file by its name; an empty image when the name is unknown here.
Image drawPicture(const std::string& name);

// Reads the number of a numbered name such as "tap3.png" by a pattern such as "tap%d.%3s";
// false when the name is not of that form or does not end in ".png".
bool parseNumberedName(const std::string& name, const char* pattern, int& n);
// The same for names with two numbers, such as "p3_5.png" by "p%d_%d.%3s".
bool parseNumberedName(const std::string& name, const char* pattern, int& a, int& b);

// The modules behind the two calls; each answers an empty image for names it does not draw.
Image drawTeamFrame(const std::string& name);    // team figures and selection cards
Image drawTeamPicture(const std::string& name);  // versus portraits, champion pictures
Image drawMatchFrame(const std::string& name);   // match interface, markers, power-ups
Image drawMatchPicture(const std::string& name); // the selection arrow and the pop-up
Image drawMenuFrame(const std::string& name);    // menus, titles, buttons, panels
Image drawMenuPicture(const std::string& name);  // the credits panel, the game logo
Image drawShowFrame(const std::string& name);    // versus, results, trophy screen
Image drawSplashFrame(const std::string& name);  // the maker's mascot
Image drawSplashPicture(const std::string& name); // the splash pictures
Image drawBackground(const std::string& name);   // full-screen pictures and courts

}  // namespace lantag::assetgen
