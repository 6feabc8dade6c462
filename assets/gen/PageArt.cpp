/*
 * Draws the game's background and logo once each, then composes every page and desktop icon from
 * those two images and saves the background by itself. Each icon is the background scaled to cover
 * the square with the logo centred on top. The first picture that cannot be written ends the run,
 * and those written before it stay.
 */
#include "assets/gen/PageArt.h"

#include "assets/gen/Art.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace lantag::assetgen {
namespace {

// The logo's scale in an icon: its longer side over the middle four fifths; for a mask, its
// corners on a circle a little inside the one every mask keeps.
double logoScale(const Image& logo, const PageIcon& icon) {
    // A 400x200 logo in a 512 icon gets 0.8 * 512 / 400 = 1.024, so its longer side is about 410
    // pixels.
    if (!icon.maskable) return 0.8 * icon.size / std::max(logo.width(), logo.height());
    constexpr double kMargin = 0.97;
    // The corners of a centred logo lie farthest from the middle, so half the diagonal decides
    // whether it fits the circle. At size 192 they land 0.97 * 0.4 * 192 = 74.5 pixels out.
    const double halfDiagonal = std::hypot(logo.width(), logo.height()) / 2;
    return kMargin * kMaskSafeRadius * icon.size / halfDiagonal;
}

}  // namespace

Image drawPageIcon(const Image& background, const Image& logo, const PageIcon& spec) {
    const int size = spec.size;
    Image icon(size, size);
    cairo_t* cr = icon.cr();
    cairo_save(cr);
    // The larger ratio fills both sides: 960x640 at size 192 takes 0.3, not 0.2, and what lies
    // beyond the square is cut off.
    const double cover = std::max(double(size) / background.width(), double(size) / background.height());
    cairo_scale(cr, cover, cover);
    cairo_set_source_surface(cr, background.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    const double fit = logoScale(logo, spec);
    // Moved before scaling, so the margins count in icon pixels.
    cairo_translate(cr, (size - logo.width() * fit) / 2, (size - logo.height() * fit) / 2);
    cairo_scale(cr, fit, fit);
    cairo_set_source_surface(cr, logo.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    return icon;
}

bool writePageArt(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Image background = drawAsset(assets::kBackgroundPicture);
    const Image logo = drawAsset(assets::kGameLogo);
    if (background.empty() || logo.empty()) {
        error = "the menus' background or the game logo cannot be drawn";
        return false;
    }
    for (const auto* icons : {&pageIcons(), &desktopIcons()}) {
        for (const PageIcon& icon : *icons) {
            const std::filesystem::path file = std::filesystem::path(dir) / icon.file;
            // The desktop names carry folders of their own, such as hicolor/16x16/apps, which must
            // exist before the PNG is written.
            std::filesystem::create_directories(file.parent_path(), ec);
            if (!drawPageIcon(background, logo, icon).writePng(file.string())) {
                error = std::string("cannot write ") + icon.file;
                return false;
            }
        }
    }
    if (!background.writePng(dir + "/" + kPageBackground)) {
        error = std::string("cannot write ") + kPageBackground;
        return false;
    }
    return true;
}

}  // namespace lantag::assetgen
