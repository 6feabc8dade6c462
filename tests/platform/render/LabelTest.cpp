// Labels: the box, the alignment, spaces, and re-rendering only when something changed.

#include "GraphicsFixture.h"
#include "platform/nodes/Label.h"

namespace platform::testing {
namespace {

class LabelTest : public GraphicsTest {
protected:
    // Puts the label's centre at (160, 240), which the rectangles scanned below are worked out
    // from. An empty box leaves the label as large as its text. Each call adds another child at
    // the same point, so a test that scans pixels per case must remove the label first.
    Label* label(const std::string& text, Size box = {}, TextAlignment alignment = TextAlignment::Left) {
        Label* l = Label::create(text, kFont, 20, box, alignment);
        l->setPosition(160, 240);
        scene->addChild(l);
        return l;
    }
    /// The columns and rows of the output where the text left any light, within a rectangle.
    struct Ink {
        // The limits start inside out, so the first lit pixel sets all four. If none is lit, maxX
        // stays below minX, which is what any() checks.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        bool any() const { return maxX >= minX; }
    };
    Ink inkIn(Rect r) const {
        Ink ink;
        // Half a unit in, each sample falls on a pixel's centre: a rectangle from x 60 and 200
        // wide is read at 60.5, 61.5 and so on up to 259.5.
        for (double x = r.minX() + 0.5; x < r.maxX(); x += 1)
            for (double y = r.minY() + 0.5; y < r.maxY(); y += 1) {
                // Red alone stands for light, which suits untinted white text on the black
                // background. Faint edge pixels at 100 or below do not count.
                if (at(x, y).r > 100) {
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
            }
        return ink;
    }
};

TEST_F(LabelTest, RendersOnlyWhenTextOrStyleChange) {
    Label* l = label("Score 010");
    EXPECT_EQ(l->renderCount(), 1);
    EXPECT_EQ(l->getString(), "Score 010");
    // Setting the same string again must not render, and colour, opacity and position must be
    // applied without making a new picture, so the count stays at 1 through both draws.
    l->setString("Score 010");
    l->setColor({255, 0, 0});
    l->setOpacity(100);
    l->setPosition(10, 10);
    draw();
    draw();
    EXPECT_EQ(l->renderCount(), 1);
    l->setString("Score 020");
    EXPECT_EQ(l->renderCount(), 2);
    EXPECT_EQ(l->getString(), "Score 020");
    l->setAlignment(TextAlignment::Right);
    // The repeated alignment is no change. From 2, the count goes up once each for alignment, font
    // size and dimensions, giving 5.
    l->setAlignment(TextAlignment::Right);
    l->setFontSize(24);
    l->setDimensions({200, 40});
    EXPECT_EQ(l->renderCount(), 5);
    // After the drawing surface was lost, the label renders again at its next draw, once.
    renderer->reloadAllTextures();
    EXPECT_EQ(l->renderCount(), 5);
    draw();
    draw();
    EXPECT_EQ(l->renderCount(), 6);
}

TEST_F(LabelTest, BoxIsTheContentSizeAndTextSitsAtItsTop) {
    Label* l = label("Hi", {200, 100});
    EXPECT_EQ(l->contentSize(), (Size{200, 100}));
    draw();
    // The box spans x 60..260, y 190..290 (anchored at its centre).
    const Ink ink = inkIn({60, 190, 200, 100});
    ASSERT_TRUE(ink.any());
    // The box's top is at 290, so ink above 270 lies within its uppermost 20 rows.
    EXPECT_GT(ink.maxY, 270);
    EXPECT_LT(ink.maxX, 100);  // left aligned
    // Rows 190 to 250 must stay dark. They take in the box's middle at 240, so text centred
    // vertically would fail here.
    EXPECT_TRUE(inkIn({60, 190, 200, 60}).any() == false);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInTheBox) {
    struct Case {
        TextAlignment alignment;
        double minX, maxX;  // where the ink must lie
    };
    // The box spans x 60 to 260 and each range is 50 wide: against the left edge, around the
    // middle at 160, and against the right edge. The ranges do not overlap, so no placement can
    // pass for another.
    const Case cases[] = {{TextAlignment::Left, 60, 110}, {TextAlignment::Center, 135, 185}, {TextAlignment::Right, 210, 260}};
    for (const Case& c : cases) {
        Label* l = label("Hi", {200, 30}, c.alignment);
        draw();
        const Ink ink = inkIn({60, 225, 200, 30});
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.minX, c.minX);
        EXPECT_LE(ink.maxX, c.maxX);
        // Every case draws in the same place, so a label left behind would add its ink to the next
        // scan.
        l->removeFromParent();
    }
}

TEST_F(LabelTest, SpacesKeepTheirWidthTrailingOnesToo) {
    const double plain = label("ab")->contentSize().width;
    const double trailing = label("ab  ")->contentSize().width;
    const double leading = label("  ab")->contentSize().width;
    EXPECT_GT(plain, 0);
    // The two trailing spaces must add more than 6 together, over 3 each, so a width measured from
    // the visible ink alone would fail.
    EXPECT_GT(trailing, plain + 6);
    EXPECT_DOUBLE_EQ(leading, trailing);
    // Lines: "\n" adds one, and so does wrapping at the box width.
    const double oneLine = label("ab")->contentSize().height;
    EXPECT_DOUBLE_EQ(label("ab\ncd")->contentSize().height, 2 * oneLine);
}

TEST_F(LabelTest, LongTextWrapsAtSpacesInsideTheBoxWidth) {
    label("one two three four five six", {80, 200});
    draw();
    // The 80 x 200 box centred on (160, 240) covers x 120 to 200 and y 140 to 340.
    const Ink ink = inkIn({120, 140, 80, 200});
    ASSERT_TRUE(ink.any());
    EXPECT_LT(ink.minY, 300);  // several lines down from the top at 340
}

TEST_F(LabelTest, LabelsOfTheSameTextAndStyleShareOnePicture) {
    Label* a = label("Score 010");
    // Despite its name this label has the same text and style as the first, so the two must share
    // a picture. The next one differs in size alone and must not.
    Label* outline = label("Score 010");
    Label* bigger = Label::create("Score 010", kFont, 24);
    ASSERT_NE(a->texture(), nullptr);
    EXPECT_EQ(a->texture(), outline->texture());
    EXPECT_NE(a->texture(), bigger->texture());
    // Changing one label must give it another picture and leave the sharer's as it was. Going back
    // to the old text must lead to the shared picture again.
    a->setString("Score 020");
    EXPECT_NE(a->texture(), outline->texture());
    a->setString("Score 010");
    EXPECT_EQ(a->texture(), outline->texture());
    EXPECT_EQ(a->contentSize(), outline->contentSize());
    draw();  // one picture drawn twice
    EXPECT_TRUE(inkIn({100, 220, 120, 40}).any());
}

TEST_F(LabelTest, MissingFontWarnsOnceAndShowsNothing) {
    Label* a = Label::create("text", "NoSuchFont.ttf", 20, {100, 20});
    Label* b = Label::create("more", "NoSuchFont.ttf", 20);
    scene->addChild(a);
    scene->addChild(b);
    // A given box is the content size even when no font could be loaded to measure the text.
    EXPECT_EQ(a->contentSize(), (Size{100, 20}));
    EXPECT_EQ(b->getString(), "more");
    draw();
    // Two labels with different texts name the same missing file, and drawing follows, yet the
    // warning comes once per file and not per label.
    EXPECT_EQ(warningsMentioning("NoSuchFont.ttf"), 1);
}

TEST_F(LabelTest, ADamagedFontWarnsOnceAndItsTextsStillReadInTheFallbackFace) {
    std::string head, lightsider, digital;
    ASSERT_TRUE(FileUtils::readFile(kFont, head));
    ASSERT_TRUE(FileUtils::readFile(LANTAG_ASSET_DIR "/Lightsider.ttf", lightsider));
    ASSERT_TRUE(FileUtils::readFile(LANTAG_ASSET_DIR "/Digital.ttf", digital));
    // Each case has its own file name, so its warnings can be counted apart from those of the
    // cases before it.
    struct Case {
        const char* file;
        std::string content;
    };
    const Case cases[] = {
        {"Garbage.ttf", "this is not a font at all"},
        {"Truncated.ttf", head.substr(0, 2000)},
        {"Empty.ttf", ""},
        // Cut in half, the pack's fonts still open and measure text, and draw none.
        {"HalfLightsider.ttf", lightsider.substr(0, lightsider.size() / 2)},
        {"HalfDigital.ttf", digital.substr(0, digital.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file has to be in place before the labels that name it are created.
        writeFile(c.file, c.content);
        Label* a = Label::create("text", c.file, 20);
        // A second size, text and box from the same damaged file must still work, and must not
        // bring a second warning.
        Label* b = Label::create("more text", c.file, 24, {200, 40}, TextAlignment::Center);
        // Heights of 100 and 300 keep the two scanned areas apart, rows 80 to 120 and 270 to 330,
        // so neither label's ink can stand in for the other's.
        a->setPosition(160, 100);
        b->setPosition(160, 300);
        scene->addChild(a);
        scene->addChild(b);
        EXPECT_GT(a->contentSize().width, 0);
        draw();
        EXPECT_TRUE(inkIn({100, 80, 120, 40}).any());
        EXPECT_TRUE(inkIn({60, 270, 200, 60}).any());
        EXPECT_EQ(warningsMentioning(c.file), 1);
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(LabelTest, FontsAreFoundInAFontsFolderOfTheSearchPath) {
    std::filesystem::create_directories(folder / "fonts");
    // The folder is made first because copy_file does not create missing directories.
    std::filesystem::copy_file(kFont, folder / "fonts" / "Lightsider.ttf");
    Label* l = label("found", {}, TextAlignment::Left);
    l->setFontFile("Lightsider.ttf");
    EXPECT_GT(l->contentSize().width, 0);
    // A width above zero could also come from a fallback face. With no warning as well, the bare
    // name must have been found.
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace platform::testing
