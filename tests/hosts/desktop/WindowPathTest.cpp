// Which way the desktop window draws: GL only where GL is not a software renderer, unless
// the command line says otherwise.

#include <gtest/gtest.h>

#include <vector>

#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/WindowPath.h"

namespace lantag::desktop {
namespace {

// A command line flag wins over the facts: --gl gives GL on llvmpipe and even without a device,
// --software gives software on a GPU. With neither flag, GL needs a device, no request for
// software and a renderer name that is not a software one. No row sets both flags, so the table
// says nothing about which of them would win.
TEST(WindowPath, SoftwareGlChoosesTheSoftwareRendererUnlessTheCommandLineSays) {
    struct Case {
        const char* name;
        bool softwareFlag, glFlag;
        GlFacts facts;
        WindowPath expected;
    };
    // The braces fill GlFacts in order: software was asked for, a GPU device exists, the
    // renderer's name.
    const GlFacts gpu{false, true, "AMD Radeon RX 6600 (radeonsi, navi23)"};
    const GlFacts llvmpipe{false, true, "llvmpipe (LLVM 15.0.6, 256 bits)"};
    const GlFacts noDevice{false, false, ""};
    // The device is there on purpose, so that its absence cannot be what leads to the software
    // renderer.
    const GlFacts toldSoftware{true, true, ""};
    const Case cases[] = {
        {"a GPU", false, false, gpu, WindowPath::Gl},
        {"llvmpipe on a device", false, false, llvmpipe, WindowPath::Software},
        {"softpipe", false, false, {false, true, "softpipe"}, WindowPath::Software},
        {"no GPU device (Xvfb, containers)", false, false, noDevice, WindowPath::Software},
        {"LIBGL_ALWAYS_SOFTWARE", false, false, toldSoftware, WindowPath::Software},
        {"--gl on llvmpipe", false, true, llvmpipe, WindowPath::Gl},
        {"--gl without a device", false, true, noDevice, WindowPath::Gl},
        {"--software on a GPU", true, false, gpu, WindowPath::Software},
    };
    for (const Case& c : cases) {
        Options options;
        options.software = c.softwareFlag;
        options.gl = c.glFlag;
        EXPECT_EQ(chooseWindowPath(options, c.facts), c.expected) << c.name;
    }
}

// Each refusal below differs from the first, accepted call in one thing only: no device, software
// asked for, --gl or --software. Any one of them settles the path without GL's name.
TEST(WindowPath, GlIsAskedForItsNameOnlyWhereNothingElseDecides) {
    Options plain, forcedGl, software;
    forcedGl.gl = true;
    software.software = true;
    const GlFacts device{false, true, ""};
    EXPECT_TRUE(needsGlProbe(plain, device));
    EXPECT_FALSE(needsGlProbe(plain, {false, false, ""}));  // no device: software for sure
    EXPECT_FALSE(needsGlProbe(plain, {true, true, ""}));
    EXPECT_FALSE(needsGlProbe(forcedGl, device));
    EXPECT_FALSE(needsGlProbe(software, device));
}

TEST(WindowPath, TheCommandLineTakesGl) {
    const char* argv[] = {"lantag", "--gl"};
    Options options;
    int status = 0;
    // The count includes the program's name at index 0. A failed parse ends the test here, since
    // the options would then mean nothing.
    ASSERT_TRUE(parseOptions(2, const_cast<char**>(argv), options, status));
    EXPECT_TRUE(options.gl);
    EXPECT_FALSE(options.software);
}

TEST(WindowPath, TheCommandLineTakesTheBotsHand) {
    // Where takes is false the three numbers are not compared. The rows show values on either side
    // of the limits, such as a reaction of 0.3 taken and 6 refused, but do not pin the limits
    // themselves.
    const struct {
        std::vector<const char*> args;
        bool takes;
        double reaction, aimError, timingSpread;
    } cases[] = {
        {{"--autoplay"}, true, 0, 0, 0},
        {{"--autoplay", "--reaction", "0.3", "--aim-error", "12"}, true, 0.3, 12, 0},
        {{"--autoplay", "--reaction", "0.3", "--timing-spread", "0.06"}, true, 0.3, 0, 0.06},
        {{"--reaction", "-0.1"}, false, 0, 0, 0},
        {{"--reaction", "6"}, false, 0, 0, 0},
        {{"--aim-error", "wide"}, false, 0, 0, 0},
        {{"--aim-error"}, false, 0, 0, 0},
        {{"--timing-spread", "-0.01"}, false, 0, 0, 0},
        {{"--timing-spread", "1.5"}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No null pointer closes this list, so the parser has to go by the count: with
        // "--aim-error" last, that is how it learns that the value is missing.
        std::vector<const char*> argv{"lantag"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        Options options;
        int status = 0;
        EXPECT_EQ(parseOptions(static_cast<int>(argv.size()), const_cast<char**>(argv.data()), options, status), c.takes);
        if (!c.takes) continue;
        // Exact comparison of doubles works here because the text "0.3" and the literal 0.3 are to
        // round to the same double.
        EXPECT_EQ(options.hand.reaction, c.reaction);
        EXPECT_EQ(options.hand.aimError, c.aimError);
        EXPECT_EQ(options.hand.timingSpread, c.timingSpread);
    }
}

}  // namespace
}  // namespace lantag::desktop
