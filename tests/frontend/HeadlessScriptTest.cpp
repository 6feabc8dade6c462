// The front end as the headless driver plays it from start-up: scripts/splash_to_selection.script
// goes through the splash and the logo to the main menu, presses play and then info during the
// outro, reaches team selection and goes back. The trace must tell that story.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "hosts/headless/Driver.h"
#include "tests/support/TraceLines.h"
#include "tests/support/SceneSteps.h"

namespace lantag {
namespace {

struct Trace : test::TraceLines {
    static double timeOf(const std::string& line) {
        std::smatch m;
        const std::regex t("\"t\":([0-9.]+)");
        return std::regex_search(line, m, t) ? std::atof(m[1].str().c_str()) : -1;
    }
    double firstTime(const std::string& event, const std::string& contains) const {
        for (const auto& line : named(event)) {
            if (line.find(contains) != std::string::npos) return timeOf(line);
        }
        return -1;
    }
    int count(const std::string& event, const std::string& contains) const {
        int n = 0;
        for (const auto& line : named(event)) n += line.find(contains) != std::string::npos;
        return n;
    }
};

TEST(HeadlessScriptTest, SplashMenuPlayThenInfoLeadsToTeamSelectionOnly) {
    const std::string shots = LANTAG_SHOTS_DIR;
    std::istringstream in;
    std::ostringstream out, err;
    const int status = headless::runDriver(
        {"--script", std::string(LANTAG_FRONTEND_SCRIPTS) + "/splash_to_selection.script", "--shots", shots},
        in, out, err);
    ASSERT_EQ(status, headless::kExitDone) << err.str() << out.str();

    const Trace trace{test::TraceLines::of(out.str())};

    EXPECT_EQ(trace.scenes(),
              (std::vector<std::string>{test::entered(scenes::kTovikLoader), test::left(scenes::kTovikLoader),
                                        test::entered(scenes::kOFLoader), test::left(scenes::kOFLoader),
                                        test::entered(scenes::kMainMenu), test::left(scenes::kMainMenu),
                                        test::entered(scenes::kSelectionScene), test::left(scenes::kSelectionScene),
                                        test::entered(scenes::kMainMenu)}));
    const double frame = 1.0 / 60;
    EXPECT_NEAR(trace.firstTime("music", assets::kLoaderMusic), 7.4, 3 * frame);
    EXPECT_NEAR(trace.firstTime("scene", std::string("\"") + scenes::kMainMenu + "\",\"phase\":\"enter\""), 16.2, 4 * frame);
    EXPECT_EQ(trace.count("music", assets::kMenuMusic), 1);  // not restarted on the way back
    EXPECT_EQ(trace.count("sound", assets::sounds::kButton), 2);           // play and back; info was ignored
    EXPECT_EQ(trace.count("host", "hideAds"), 1);
    EXPECT_TRUE(trace.named("error").empty());
    EXPECT_TRUE(trace.named("warning").empty()) << trace.named("warning").front();
    EXPECT_EQ(trace.count("shot", "main_menu_headless.png"), 1);
    EXPECT_TRUE(std::ifstream(shots + "/team_selection_headless.png").good());
    // The tournament starts again at its first match on every visit to the menu.
    ASSERT_EQ(trace.named("store").size(), 1u);
    EXPECT_NE(trace.named("store")[0].find("\"LantagGamePlayed\":1"), std::string::npos);
}

}  // namespace
}  // namespace lantag
