// The page's icons for a phone's mask: whatever a mask cuts away is background, so the logo
// lies wholly inside the circle every mask keeps.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "assets/gen/Art.h"
#include "assets/gen/Canvas.h"
#include "assets/gen/PageArt.h"

namespace lantag::assetgen {
namespace {

std::uint32_t pixel(const Image& image, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(image.surface()) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image.surface());
    std::uint32_t value = 0;
    std::memcpy(&value, row + 4 * x, sizeof value);
    return value;
}

TEST(PageIcons, AMaskableIconsLogoLiesInsideTheCircleEveryMaskKeeps) {
    Fonts fonts(LANTAG_ASSET_DIR "/Lightsider.ttf", LANTAG_ASSET_DIR "/Digital.ttf");
    setThreadFonts(&fonts);
    const Image background = drawAsset(assets::kBackgroundPicture);
    const Image logo = drawAsset(assets::kGameLogo);
    ASSERT_FALSE(background.empty() || logo.empty());
    // The same icon with nothing where the logo goes: what a mask may cut away.
    const Image noLogo(logo.width(), logo.height());
    int maskable = 0;
    for (const PageIcon& spec : pageIcons()) {
        if (!spec.maskable) continue;
        ++maskable;
        const Image icon = drawPageIcon(background, logo, spec);
        const Image plain = drawPageIcon(background, noLogo, spec);
        cairo_surface_flush(icon.surface());
        cairo_surface_flush(plain.surface());
        const double middle = spec.size / 2.0;
        const double safe = kMaskSafeRadius * spec.size;
        int outside = 0;
        double farthest = 0;
        for (int y = 0; y < spec.size; ++y) {
            for (int x = 0; x < spec.size; ++x) {
                if (pixel(icon, x, y) == pixel(plain, x, y)) continue;
                // The pixel's farthest corner from the middle.
                const double dx = std::max(std::abs(x - middle), std::abs(x + 1 - middle));
                const double dy = std::max(std::abs(y - middle), std::abs(y + 1 - middle));
                const double reach = std::hypot(dx, dy);
                farthest = std::max(farthest, reach);
                if (reach > safe) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << spec.file << ": logo pixels outside the circle of radius " << safe
                              << ", the farthest " << farthest << " px from the middle";
        // And the logo is there, filling most of the circle.
        EXPECT_GT(farthest, 0.75 * safe) << spec.file;
    }
    EXPECT_GT(maskable, 0);
    setThreadFonts(nullptr);
}

}  // namespace
}  // namespace lantag::assetgen
