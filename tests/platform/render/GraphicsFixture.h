#pragma once
// A director with a texture cache, a frame cache and a software offscreen renderer, a temporary
// folder on the file search path, a small atlas written into it, and the warnings collected.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"

namespace platform::testing {

// Colours of the atlas fixture (opaque).
namespace colors {
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kOrange{255, 128, 0, 255};
inline constexpr Color4B kPurple{128, 0, 255, 255};
inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kMagenta{255, 0, 255, 255};
}  // namespace colors

/// The atlas fixture "fixture.plist" / "fixture.png" (64 x 16):
///   "white.png"    8 x 8 white at (0, 0), untrimmed
///   "rotated.png"  an 8 x 4 picture, quadrants red (top-left), green (top-right), blue
///                  (bottom-left), white (bottom-right), stored turned clockwise at (16, 0)
///   "trimmed.png"  a 20 x 20 picture whose only visible part is 6 x 4 at 2, 3 from its
///                  top-left: orange left half, purple right half; stored at (32, 0)
struct AtlasFixture {
    static constexpr int kWidth = 64, kHeight = 16;

    static Color4B rotatedOriginal(int x, int y) {  // x 0..7, y 0..3 from the top
        if (y < 2) return x < 4 ? colors::kRed : colors::kGreen;
        return x < 4 ? colors::kBlue : colors::kWhite;
    }

    static void writePng(const std::string& path) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        auto put = [s](int x, int y, Color4B c) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            row[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        };
        SDL_FillRect(s, nullptr, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) put(x, y, colors::kWhite);
        // Turned clockwise: the original's (x, y) lands at column (h - 1 - y), row x.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) put(16 + (3 - y), x, rotatedOriginal(x, y));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) put(32 + x, y, x < 3 ? colors::kOrange : colors::kPurple);
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }

    static std::string plist(const std::string& textureFile) {
        auto frame = [](const char* name, const char* rect, bool rotated, const char* offset, const char* size,
                        const char* colorRect) {
            return std::string("<key>") + name + "</key><dict>" + "<key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
                   (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>" + colorRect +
                   "</string><key>sourceSize</key><string>" + size + "</string></dict>";
        };
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
               frame("white.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}", "{{0,0},{8,8}}") +
               frame("rotated.png", "{{16,0},{8,4}}", true, "{0,0}", "{8,4}", "{{0,0},{8,4}}") +
               frame("trimmed.png", "{{32,0},{6,4}}", false, "{-5,5}", "{20,20}", "{{2,3},{6,4}}") +
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>" + textureFile + "</string></dict></dict></plist>\n";
    }
};

class GraphicsTest : public ::testing::Test {
protected:
    static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        log::resetWarnings();
        log::setSink([this](log::Level level, const std::string& message) {
            if (level == log::Level::Warning) warnings.push_back(message);
        });
        folder = std::filesystem::temp_directory_path() /
                 ("lantag_graphics_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        FileUtils::get().setSearchPaths({folder.string()});
        AtlasFixture::writePng((folder / "fixture.png").string());
        writeFile("fixture.plist", AtlasFixture::plist("fixture.png"));

        textures = std::make_unique<TextureCache>();
        frames = std::make_unique<FrameCache>(*textures);
        director = std::make_unique<Director>();
        director->attach(textures.get());
        director->attach(frames.get());
        renderer = createOffscreenRenderer(false);
        ASSERT_TRUE(renderer);
        director->attach(renderer.get());
        scene = Scene::create();
        director->runWithScene(scene);
    }

    void TearDown() override {
        director.reset();
        ReleasePool::instance().drain();
        frames.reset();
        textures.reset();
        renderer.reset();
        ReleasePool::instance().drain();
        log::setSink({});
        FileUtils::get().setSearchPaths({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream((folder / name).string(), std::ios::binary) << content;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) director->stepFrame();
    }
    /// Draws the running scene and reads the output back.
    void draw() {
        renderer->drawFrame(director->drawList());
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->readPixels(pixels, w, h));
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 480);
    }
    /// The output pixel that covers design point (x, y) (y up).
    Color4B at(double x, double y) const {
        const int col = static_cast<int>(x), row = static_cast<int>(480 - y);
        return pixels.at(static_cast<std::size_t>(row * 320 + col));
    }
    int warningsMentioning(const std::string& word) const {
        int n = 0;
        for (const std::string& w : warnings) n += w.find(word) != std::string::npos;
        return n;
    }

    std::filesystem::path folder;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<FrameCache> frames;
    std::unique_ptr<Director> director;
    std::unique_ptr<Renderer> renderer;
    Scene* scene = nullptr;
    std::vector<Color4B> pixels;
    std::vector<std::string> warnings;
};

}  // namespace platform::testing

namespace platform {
inline std::ostream& operator<<(std::ostream& os, Color4B c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace platform
