// The browser page's own pictures, drawn from the game's art: the app icons at the sizes
// browsers and phones ask for, and the background shown around the game.
#pragma once

#include <string>
#include <vector>

namespace lantag::assetgen {

struct PageIcon {
    const char* file;
    int size;  // square, in pixels
    // Drawn for a phone's mask (a circle, a squircle...): the logo wholly inside the circle
    // a mask always keeps, the background to the edges.
    bool maskable = false;
};

// The icons: the favicon's sizes, the home-screen icon of phones that read the page's
// apple-touch-icon, and the web app manifest's two, as they are and for a mask.
inline const std::vector<PageIcon>& pageIcons() {
    static const std::vector<PageIcon> icons = {
        {"icon-16.png", 16}, {"icon-32.png", 32}, {"icon-180.png", 180}, {"icon-192.png", 192}, {"icon-512.png", 512},
        {"icon-maskable-192.png", 192, true}, {"icon-maskable-512.png", 512, true}};
    return icons;
}
// The part of a maskable icon every mask keeps: a circle of this radius, as a share of the
// icon's side, around its middle.
inline constexpr double kMaskSafeRadius = 0.4;
inline constexpr const char* kPageBackground = "page-bg.png";

// The desktop's application icon at the sizes of the icon theme, laid out as the theme's own
// folders (the install copies `hicolor/` as it is).
inline const std::vector<PageIcon>& desktopIcons() {
    static const std::vector<PageIcon> icons = {
        {"hicolor/16x16/apps/lantag.png", 16},   {"hicolor/24x24/apps/lantag.png", 24},
        {"hicolor/32x32/apps/lantag.png", 32},   {"hicolor/48x48/apps/lantag.png", 48},
        {"hicolor/64x64/apps/lantag.png", 64},   {"hicolor/128x128/apps/lantag.png", 128},
        {"hicolor/256x256/apps/lantag.png", 256}, {"hicolor/512x512/apps/lantag.png", 512}};
    return icons;
}

class Image;

// One icon: the game's logo on the menus' background, which fills the square.
Image drawPageIcon(const Image& background, const Image& logo, const PageIcon& icon);

// Writes the page's icons, the desktop's icons and the background into `dir` (the fonts of the calling thread must be
// set); false with `error` naming what failed.
bool writePageArt(const std::string& dir, std::string& error);

}  // namespace lantag::assetgen
