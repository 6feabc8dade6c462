// Full-screen pictures: the menus' background, the five courts, the result backgrounds, and
// the turning circle of the loading and versus scenes.
#include "assets/gen/Art.h"
#include "assets/gen/Look.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace lantag::assetgen {
namespace {

using namespace palette;

constexpr int kW = 320, kH = 480;

// Image row of a design y (design y grows upwards from the bottom of the screen).
double row(double designY) { return kH - designY; }

// A fixed sequence of pseudo-random numbers for texture, the same on every build.
struct Speckle {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    }
};

struct CourtStyle {
    Rgb fieldA, fieldB;   // alternating bands
    Rgb line;
    Rgb home;             // the home row band
    Rgb farSide;          // beyond line 4
    bool glow;            // neon lines
    bool planks;          // wooden floor
    bool speckles;        // clay grit
    const char* name;
};

CourtStyle courtStyle(int n) {
    switch (n) {
        case 3: return {hex(0xc8552b), hex(0xbb4b24), hex(0xfff4e6), hex(0x8f3a1c), hex(0xa8431f), false, false, true, "CLAY"};
        case 4: return {hex(0x1f6fb2), hex(0x1b64a2), kWhite, hex(0x2b8a3e), hex(0x2b8a3e), false, false, false, "HARD"};
        case 5: return {hex(0xc08a4f), hex(0xb37d45), hex(0xfefefe), hex(0x7d4f26), hex(0x8f5b2e), false, true, false, "HALL"};
        case 6: return {hex(0x0e2a33), hex(0x10303a), kCyan, hex(0x061a20), hex(0x08222a), true, false, false, "NIGHT"};
        default: return {hex(0x3a9d3f), hex(0x348f39), kWhite, hex(0x2b6e2f), hex(0x2f7a33), false, false, false, "GRASS"};
    }
}

void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, const CourtStyle& s) {
    if (s.glow) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        setColor(cr, s.line, 0.25);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, s.line, 0.95);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// "game_bg%d.png": lines 1 to 4 at y = 35, 153, 275, 395, the centre line at x = 160 between
// lines 1 and 4, the home row at y = 8 with its five spots; a look of its own per opponent.
Image court(int n) {
    const CourtStyle s = courtStyle(n);
    Image img(kW, kH);
    cairo_t* cr = img.cr();
    // alternating bands, one per 40 pixels, like mown or painted stripes
    for (int i = 0; i < kH / 40; ++i) {
        cairo_rectangle(cr, 0, i * 40, kW, 40);
        setColor(cr, i % 2 ? s.fieldA : s.fieldB);
        cairo_fill(cr);
    }
    if (s.planks) {
        for (int x = 0; x < kW; x += 20) {
            cairo_rectangle(cr, x, 0, 1, kH);
            setColor(cr, {0, 0, 0}, 0.12);
            cairo_fill(cr);
            for (int y = (x / 20 % 3) * 47; y < kH; y += 141) {
                cairo_rectangle(cr, x, y, 20, 1);
                cairo_fill(cr);
            }
        }
    }
    if (s.speckles) {
        Speckle rnd{uint32_t(n * 7919)};
        for (int i = 0; i < 500; ++i) {
            // Each draw is named before the call, since C++ leaves the order of the
            // arguments open; this order (radius, then height, then across) is the pack's own.
            const double radius = 0.6 + rnd.next();
            const double y = rnd.next() * kH;
            const double x = rnd.next() * kW;
            circle(cr, x, y, radius);
            setColor(cr, kWhite, 0.08);
            cairo_fill(cr);
        }
    }
    // the far side beyond line 4 and the home band below line 1
    cairo_rectangle(cr, 0, 0, kW, row(395));
    setColor(cr, s.farSide, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, row(35), kW, kH - row(35));
    setColor(cr, s.home, 0.6);
    cairo_fill(cr);
    // side lines
    strokeLine(cr, 6, row(35), 6, row(395), s);
    strokeLine(cr, kW - 6, row(35), kW - 6, row(395), s);
    for (double y : {35.0, 153.0, 275.0, 395.0}) strokeLine(cr, 0, row(y), kW, row(y), s);
    strokeLine(cr, 160, row(35), 160, row(395), s);
    // centre tagger's stations: small dots on the centre line
    for (double y : {94.0, 214.0, 335.0}) {
        circle(cr, 160, row(y), 5);
        setColor(cr, s.line, 0.9);
        cairo_fill(cr);
    }
    // home spots on the home row (y = 8)
    for (double x : {32.0, 96.0, 160.0, 224.0, 288.0}) {
        ellipse(cr, x, row(8), 20, 7);
        setColor(cr, s.line, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // line numbers at the left edge, a hint of which line is which: just below each line, where
    // none of its taggers stands (the court's lineBadge, which the screen check looks at)
    TextStyle t;
    t.size = 11;
    t.fill = s.line;
    t.align = Align::Left;
    constexpr double kBadgeX = 16, kBadgeBelow = 11, kBadgeRadius = 6;
    int k = 1;
    for (double y : {35.0, 153.0, 275.0, 395.0}) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d", k++);
        circle(cr, kBadgeX, row(y - kBadgeBelow), kBadgeRadius);
        setColor(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
        drawText(cr, buf, kBadgeX - 3, row(y - kBadgeBelow), t);
    }
    TextStyle far;
    far.size = 14;
    far.fill = s.line;
    cairo_save(cr);
    cairo_push_group(cr);
    drawText(cr, "FAR SIDE", 160, row(418), far);
    // "HOME" twice, in the gaps between the first two spots and the last two: the runners
    // standing on their spots hide no letter of it.
    far.size = 12;
    for (double x : {64.0, 256.0}) drawText(cr, "HOME", x, row(25), far);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    cairo_restore(cr);
    return img;
}

void diagonalStripes(cairo_t* cr, Rgb c, double alpha, double step) {
    for (double x = -kH; x < kW; x += step) {
        cairo_move_to(cr, x, kH);
        cairo_line_to(cr, x + step / 2, kH);
        cairo_line_to(cr, x + step / 2 + kH * 0.6, 0);
        cairo_line_to(cr, x + kH * 0.6, 0);
        cairo_close_path(cr);
    }
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

// "ui_bg.png": the menus' background, also the cover faded in when leaving a match.
Image menuBackground() {
    Image img(kW, kH);
    cairo_t* cr = img.cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kH, hex(0x3b5bdb), hex(0x1b1464));
    diagonalStripes(cr, kWhite, 0.05, 48);
    // faint court lines at the bottom, a nod to the game
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 0, kH - 40 - i * 30, kW, 2);
        setColor(cr, kWhite, 0.06 + 0.02 * i);
        cairo_fill(cr);
    }
    return img;
}

Image spotlightBackground(Rgb top, Rgb bottom, Rgb rayColour) {
    Image img(kW, kH);
    cairo_t* cr = img.cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kH, top, bottom);
    assetgen::rays(cr, kW / 2.0, kH / 2.0, 400, 18, rayColour, 0.08);
    Speckle rnd{42};
    for (int i = 0; i < 60; ++i) {
        const double y = rnd.next() * kH;  // drawn before x: the pack's own order
        const double x = rnd.next() * kW;
        cairo_rectangle(cr, x, y, 3, 5);
        setColor(cr, i % 2 ? kGold : kCyan, 0.35);
        cairo_fill(cr);
    }
    return img;
}

// "circle.png": the ring that turns under "Loading" and behind the coin toss. At the loading
// scene's scale of 0.6 its inside (65 points across the middle) holds the word, whose box is
// centred 3 points left of and 5 below the ring's centre; the inside is light, so that the
// word's violet reads on it rather than on the dark blue behind.
Image turningCircle() {
    const int s = 260;
    const double c = s / 2.0;
    Image img(s, s);
    cairo_t* cr = img.cr();
    for (int i = 0; i < 12; ++i) {
        double a0 = i * M_PI / 6, a1 = a0 + M_PI / 8;
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 127, a0, a1);
        cairo_arc_negative(cr, c, c, 112, a1, a0);
        cairo_close_path(cr);
        setColor(cr, i % 3 == 0 ? kGold : kCyan, 0.35 + 0.05 * i);
        cairo_fill(cr);
    }
    circle(cr, c, c, 108);
    setColor(cr, kPaper, 0.92);
    cairo_fill_preserve(cr);
    setColor(cr, kWhite, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return img;
}

}  // namespace

const std::vector<Drawing>& backgroundDrawings() {
    using namespace assets;
    static const std::vector<Drawing> table = {
        {kCourtPicture, [](const NameParts& n) { return court(n.numbers[0]); }},
        {kBackgroundPicture, [](const NameParts&) { return menuBackground(); }},
        {kResultBackground,
         [](const NameParts&) { return spotlightBackground(hex(0x5f3dc4), hex(0x1b1464), kWhite); }},
        {kFinalResultBackground,
         [](const NameParts&) { return spotlightBackground(hex(0xf59f00), hex(0x862e9c), hex(0xfff3bf)); }},
        {kCirclePicture, [](const NameParts&) { return turningCircle(); }},
    };
    return table;
}

}  // namespace lantag::assetgen
