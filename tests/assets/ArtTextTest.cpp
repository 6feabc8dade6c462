// What the generator's pictures say, read back as it draws them: a page's panel names the
// page in the very words of the title over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/gen/Art.h"
#include "assets/gen/Canvas.h"

namespace lantag::assetgen {
namespace {

class ArtText : public ::testing::Test {
protected:
    ArtText() : fonts_(LANTAG_ASSET_DIR "/Lightsider.ttf", LANTAG_ASSET_DIR "/Digital.ttf") {
        setThreadFonts(&fonts_);
    }
    ~ArtText() override {
        setThreadTextLog(nullptr);
        setThreadFonts(nullptr);
    }
    /// The texts a picture draws, in order.
    static std::vector<std::string> textsOf(const std::string& name) {
        std::vector<std::string> log;
        setThreadTextLog(&log);
        const Image picture = drawAsset(name);
        setThreadTextLog(nullptr);
        EXPECT_GT(picture.width(), 0) << name;
        return log;
    }

    Fonts fonts_;
};

TEST_F(ArtText, EachPagesPanelHeadingIsItsTitleWordForWord) {
    const struct {
        const char* title;
        const char* panel;
    } pages[] = {{assets::kInfoTitle, assets::kInfoPanel}, {assets::kCreditsTitle, assets::kCreditsPanel}};
    for (const auto& page : pages) {
        const std::vector<std::string> title = textsOf(page.title);
        const std::vector<std::string> panel = textsOf(page.panel);
        ASSERT_EQ(title.size(), 1u) << page.title;
        ASSERT_FALSE(panel.empty()) << page.panel;
        EXPECT_EQ(panel.front(), title.front()) << page.panel;
    }
}

}  // namespace
}  // namespace lantag::assetgen
