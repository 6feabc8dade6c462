// What the generator's pictures say, read back as it draws them: a page's panel names the
// page in the very words of the title over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/gen/Art.h"
#include "assets/gen/Canvas.h"
#include "platform/core/Format.h"
#include "shell/Teams.h"

namespace lantag::assetgen {
namespace {

using platform::format;

// Draws the generator's pictures with a text log switched on, then checks the strings the drawing
// reported, both their wording and where they lie. The fixture gives the thread a set of fonts for
// as long as a test runs, and textsOf() sets a log, draws one picture by name and takes the log
// away again. Fonts and log are both handed over through per-thread setters, so they must be set
// before drawAsset() is called.
class ArtText : public ::testing::Test {
protected:
    ArtText() : fonts_(LANTAG_ASSET_DIR "/Lightsider.ttf", LANTAG_ASSET_DIR "/Digital.ttf") {
        setThreadFonts(&fonts_);
    }
    ~ArtText() override {
        // This body runs before fonts_ is destroyed, so the thread is not left pointing at dead
        // fonts.
        setThreadTextLog(nullptr);
        setThreadFonts(nullptr);
    }
    /// The texts a picture draws, in order.
    static std::vector<DrawnText> textsOf(const std::string& name) {
        std::vector<DrawnText> log;
        setThreadTextLog(&log);
        const Image picture = drawAsset(name);
        // The log is a local, so the pointer to it is cleared before the function returns.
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
        const std::vector<DrawnText> title = textsOf(page.title);
        const std::vector<DrawnText> panel = textsOf(page.panel);
        // The two size checks are ASSERTs because front() on an empty vector is undefined.
        ASSERT_EQ(title.size(), 1u) << page.title;
        ASSERT_FALSE(panel.empty()) << page.panel;
        EXPECT_EQ(panel.front().text, title.front().text) << page.panel;
    }
}

TEST_F(ArtText, RunnersOnTheirHomeSpotsHideNoLetterOfHome) {
    // A runner's figure covers about 12 points either side of its spot on the home row.
    constexpr double kFigureHalfWidth = 12;
    const double spots[] = {32, 96, 160, 224, 288};
    for (int court = 2; court <= 6; ++court) {
        const std::string name = format(assets::kCourtPicture, court);
        int homes = 0;
        for (const DrawnText& t : textsOf(name)) {
            if (t.text != "HOME") continue;
            ++homes;
            for (double x : spots) {
                // A spot at 96 covers 84 to 108, so the text must end by 84 or start at 108 or
                // later; touching an edge passes.
                EXPECT_TRUE(t.left + t.width <= x - kFigureHalfWidth || t.left >= x + kFigureHalfWidth)
                    << name << ": HOME from " << t.left << " to " << t.left + t.width << " under the runner at " << x;
            }
        }
        // Without this a court that draws no HOME would pass, as the checks above would not run.
        EXPECT_GT(homes, 0) << name;
    }
}

TEST_F(ArtText, EachVersusBannerNamesWhoseSideItIs) {
    for (int team = 1; team <= teams::kCount; ++team) {
        const struct {
            std::string banner;
            const char* side;
        } banners[] = {{teams::versusPlayerPicture(team), "YOU"}, {teams::versusOpponentPicture(team), "CPU"}};
        for (const auto& b : banners) {
            const std::vector<DrawnText> texts = textsOf(b.banner);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == b.side; }))
                << b.banner << " does not say " << b.side;
        }
    }
}

}  // namespace
}  // namespace lantag::assetgen
