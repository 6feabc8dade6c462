// The match interface: markers under and over the members, the clock panel, the start prompt,
// the instruction panels, the pause pop-up and its buttons, power-ups and their effects.
#include "assets/gen/Art.h"
#include "assets/gen/Look.h"

#include <cmath>

namespace lantag::assetgen {
namespace {

using namespace palette;

void radialGlow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// "i.png": the base under each member of the player's team (the computer's are invisible).
Image body() {
    Image img(34, 14);
    cairo_t* cr = img.cr();
    ellipse(cr, 17, 7, 16, 6);
    setColor(cr, kCyan, 0.35);
    cairo_fill_preserve(cr);
    setColor(cr, kCyan, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return img;
}

// "tile.png": a court spot; never seen, it gives the roster buttons their size.
Image tile() {
    Image img(40, 44);
    fillRoundedRect(img.cr(), 1, 1, 38, 42, 6, kWhite, 0.25);
    return img;
}

// "di.png": the pulsing ring of the selected member.
Image selectRing() {
    Image img(46, 20);
    cairo_t* cr = img.cr();
    ellipse(cr, 23, 10, 21, 8);
    setColor(cr, kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, 23, 10, 21, 8);
    setColor(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return img;
}

// "gi.png": a soft light over the selected member.
Image selectGlow() {
    Image img(44, 52);
    cairo_t* cr = img.cr();
    cairo_save(cr);
    cairo_translate(cr, 22, 26);
    cairo_scale(cr, 1, 1.2);
    radialGlow(cr, 0, 0, 21, hex(0xfff3a0), 0.45);
    cairo_restore(cr);
    return img;
}

// "stat.png": the clock and score bar along the top edge; it runs off the right of the screen
// (its left edge at x = 13) and 6.5 points off the top. The labels sit 19.5 above its foot, at
// x = 50.5 (minutes, right-aligned to 100.5), 150.5 (seconds from 100.5), 180 (player's score,
// right-aligned to 230) and 300.5 (computer's score from 250.5). Each score has its side's
// colour behind it and its caption above it: cyan, the colour of the player's own markers, for
// "YOU"; red for the computer's "CPU". Three digits of the clock font take 42 points (their
// ink 38): each window leaves them clear on either side, and the computer's ends inside the
// screen (at x = 312).
Image clockPanel() {
    const int w = 340, h = 49;
    const double digits = h - 19.5;  // the labels' middle, from the top
    Image img(w, h);
    cairo_t* cr = img.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 28, h);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, hex(0x1d3b7a), kNavy, 0.92);
    cairo_move_to(cr, 28, h - 1);
    cairo_line_to(cr, 14, 1);
    cairo_line_to(cr, w, 1);
    setColor(cr, kCyan);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // the clock window
    fillRoundedRect(cr, 44, digits - 14.5, 104, 29, 6, hex(0x061022));
    // the two score windows, each in its side's colour, reaching up to their captions
    struct Side {
        double x, w;       // the window
        double captionX;   // the middle of the three digits
        const char* caption;
        Rgb fill, edge, text;
    };
    const Side sides[] = {
        {183, 54, 208.5, "YOU", hex(0x0b4f5c), kCyan, kCyan},
        {245, 54, 270.5, "CPU", hex(0x5c1020), hex(0xff6b6b), hex(0xff8787)},
    };
    const double top = 7, bottom = digits + 15;
    for (const Side& side : sides) {
        fillRoundedRect(cr, side.x, top, side.w, bottom - top, 6, side.fill);
        outlineRoundedRect(cr, side.x, top, side.w, bottom - top, 6, side.edge, 1.5);
        TextStyle caption;
        caption.size = 8;
        caption.fill = side.text;
        drawText(cr, side.caption, side.captionX, top + 4.5, caption);
    }
    return img;
}

// "go.png": the start prompt.
Image goButton() {
    Image img(86, 86);
    cairo_t* cr = img.cr();
    circle(cr, 43, 45, 40);
    setColor(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    circle(cr, 43, 42, 39);
    fillVertical(cr, 3, 81, hex(0x69db7c), hex(0x2b8a3e));
    circle(cr, 43, 42, 39);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle t;
    // Both words inside the disc (radius 39 around (43, 42)): "GO!" a little above the
    // middle, the prompt where the disc is still 70 wide.
    t.size = 31;
    t.outline = 2;
    t.outlineColor = hex(0x1b5e20);
    drawText(cr, "GO!", 44, 35, t);
    t.size = 9;
    t.outline = 0;
    drawText(cr, "tap the court", 43, 58, t);
    return img;
}

// "goc.png": the ring pulsing behind the prompt.
Image goRing() {
    Image img(132, 132);
    cairo_t* cr = img.cr();
    radialGlow(cr, 66, 66, 64, hex(0xb2f2bb), 0.9);
    circle(cr, 66, 66, 60);
    setColor(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return img;
}

// "runner_panel.png" / "tagger_panel.png": what to do in this half.
Image instructionPanel(bool runner) {
    const int w = 270, h = 86;
    Image img(w, h);
    cairo_t* cr = img.cr();
    fillRoundedRect(cr, 2, 4, w - 4, h - 6, 14, {0, 0, 0}, 0.35);  // drop shadow
    drawPlate(cr, 2, 2, w - 6, h - 6, 14, {kPaper, hex(0xc9d3ff), kViolet, 3});
    TextStyle t;
    t.size = 22;
    t.fill = kViolet;
    t.outline = 1;
    t.outlineColor = kCyan;
    drawText(cr, runner ? "YOU RUN!" : "YOU TAG!", w / 2.0 - 2, 20, t);
    TextStyle small;
    small.size = 12;
    small.fill = kNavy;
    if (runner) {
        drawText(cr, "Tap a spot to send your runner there.", w / 2.0 - 2, 44, small);
        drawText(cr, "Cross all four lines and come home!", w / 2.0 - 2, 62, small);
    } else {
        drawText(cr, "Tap a tagger, then a spot on its line.", w / 2.0 - 2, 44, small);
        drawText(cr, "Touch the runner in motion to tag it!", w / 2.0 - 2, 62, small);
    }
    return img;
}

// "ps.png": the glowing pad a power-up stands on.
Image powerPad() {
    Image img(40, 18);
    cairo_t* cr = img.cr();
    ellipse(cr, 20, 9, 18, 7);
    cairo_pattern_t* p = cairo_pattern_create_radial(20, 9, 0, 20, 9, 18);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.7, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.1, 0.5);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, kOrange);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return img;
}

// "powerstat.png": the tab that slides in from the left while a timed power-up lasts, as tall
// as the clock bar. Centred at x = 13, only its right 70 points are on the screen, and they end
// where the clock's first digit begins (x = 71). The game puts the icon 40 from the right end
// and 19.5 above the foot, level with the clock's digits; the word stands in the 24 points
// right of it.
Image powerBanner() {
    const int w = 114, h = 49;
    const double middle = h - 19.5;
    Image img(w, h);
    cairo_t* cr = img.cr();
    drawPlate(cr, -20, middle - 17.5, w + 18, 35, 14, {hex(0xff9f1c), hex(0xd9480f), kWhite, 2});
    circle(cr, w - 40, middle, 15);
    setColor(cr, kNavy, 0.85);
    cairo_fill(cr);
    TextStyle t;
    t.fill = kWhite;
    t.outline = 1;
    t.outlineColor = hex(0x7c2d12);
    const double wordX = w - 13.5;
    t.size = 7;
    drawText(cr, "POWER", wordX, middle - 6.5, t);
    t.size = 12;
    drawText(cr, "ON!", wordX, middle + 6.5, t);
    return img;
}

void coinShape(cairo_t* cr, double cx, double cy, double r, double squash) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(0.12, squash), 1);
    circle(cr, 0, 0, r);
    setColor(cr, hex(0xb7791f));
    cairo_fill(cr);
    circle(cr, -0.8, -0.8, r - 1.5);
    setColor(cr, kGold);
    cairo_fill(cr);
    circle(cr, -0.8, -0.8, r * 0.55);
    setColor(cr, hex(0xffe066));
    cairo_fill(cr);
    cairo_restore(cr);
}

// "p%d_%d.png": the seven power-up icons, eight frames each.
Image powerIcon(int kind, int frame) {
    const int s = 32;
    Image img(s, s);
    cairo_t* cr = img.cr();
    const double ph = 2 * M_PI * (frame - 1) / 8;
    const double bob = 1.5 * std::sin(ph);
    const double cx = s / 2.0, cy = s / 2.0 + bob;
    radialGlow(cr, cx, cy, 15, kWhite, 0.5 + 0.2 * std::sin(ph));
    TextStyle t;
    t.outline = 1.5;
    t.outlineColor = kNavy;
    switch (kind) {
        case 1: {  // faster walking: a lightning bolt
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.15 * std::sin(ph));
            cairo_move_to(cr, 3, -13);
            cairo_line_to(cr, -7, 2);
            cairo_line_to(cr, -1, 2);
            cairo_line_to(cr, -4, 13);
            cairo_line_to(cr, 8, -3);
            cairo_line_to(cr, 2, -3);
            cairo_close_path(cr);
            fillAndOutline(cr, hex(0xffe066), hex(0xe67700), 1.5);
            cairo_restore(cr);
            break;
        }
        case 2: {  // stopped clock: a stopwatch with a sweeping hand
            circle(cr, cx, cy + 1, 11);
            fillAndOutline(cr, kWhite, hex(0x1971c2), 2.5);
            cairo_rectangle(cr, cx - 2.5, cy - 14, 5, 4);  // the crown, in the rim's blue
            cairo_fill(cr);
            double a = ph - M_PI / 2;
            cairo_move_to(cr, cx, cy + 1);
            cairo_line_to(cr, cx + 8 * std::cos(a), cy + 1 + 8 * std::sin(a));
            setColor(cr, kRed);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        }
        case 3:
        case 4: {  // bonus points
            star(cr, cx, cy, 14, 7, 5, 0.1 * std::sin(ph));
            fillAndOutline(cr, kind == 3 ? hex(0x74c0fc) : hex(0xda77f2), kWhite, 1.5);
            t.size = 11;
            drawText(cr, kind == 3 ? "+10" : "+20", cx, cy + 1, t);
            break;
        }
        default: {  // coins: 10, 5 and 2 as stacks of three, two and one turning coins
            const int count = kind == 5 ? 3 : (kind == 6 ? 2 : 1);
            const double squash = std::fabs(std::cos(ph / 2));
            for (int i = 0; i < count; ++i)
                coinShape(cr, cx + (i - (count - 1) / 2.0) * 8, cy + 3 - i * 3, 9, squash);
            t.size = 9;
            drawText(cr, kind == 5 ? "10" : (kind == 6 ? "5" : "2"), cx + 9, cy + 10, t);
            break;
        }
    }
    return img;
}

// "star%d.png": the burst when a power-up is picked up, growing over five frames.
Image starBurst(int frame) {
    const int s = 64;
    Image img(s, s);
    cairo_t* cr = img.cr();
    const double t = frame / 5.0;
    radialGlow(cr, 32, 32, 10 + 20 * t, hex(0xfff3bf), 0.9 - 0.4 * t);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 + t;
        double d = 6 + 20 * t;
        star(cr, 32 + d * std::cos(a), 32 + d * std::sin(a), 6 - 2 * t, 2.5, 4, a);
        setColor(cr, i % 2 ? kGold : kWhite);
        cairo_fill(cr);
    }
    star(cr, 32, 32, 14 * (1.1 - t * 0.6), 5, 4, t);
    setColor(cr, kWhite);
    cairo_fill(cr);
    return img;
}

// "tap%d.png": the ripple on a tapped spot, widening and fading over ten frames.
Image tapRipple(int frame) {
    const int w = 64, h = 30;
    Image img(w, h);
    cairo_t* cr = img.cr();
    const double t = (frame - 1) / 9.0;
    const double alpha = 1.0 - 0.85 * t;
    ellipse(cr, w / 2.0, h / 2.0, 8 + 22 * t, 4 + 9.5 * t);
    setColor(cr, kCyan, alpha);
    cairo_set_line_width(cr, 3 - t);
    cairo_stroke(cr);
    if (frame <= 6) {
        ellipse(cr, w / 2.0, h / 2.0, 4 + 12 * t, 2 + 5 * t);
        setColor(cr, kWhite, alpha);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    ellipse(cr, w / 2.0, h / 2.0, 3, 1.5);
    setColor(cr, kWhite, alpha);
    cairo_fill(cr);
    return img;
}

// "indiarrow.png": the bobbing arrow over the selected member.
Image arrow() {
    Image img(20, 22);
    cairo_t* cr = img.cr();
    cairo_move_to(cr, 6, 2);
    cairo_line_to(cr, 14, 2);
    cairo_line_to(cr, 14, 10);
    cairo_line_to(cr, 19, 10);
    cairo_line_to(cr, 10, 20);
    cairo_line_to(cr, 1, 10);
    cairo_line_to(cr, 6, 10);
    cairo_close_path(cr);
    fillAndOutline(cr, kGold, hex(0x7c2d12), 1.5);
    return img;
}

// "popup.png": the pause and end-of-run panel. The title band is at y = 240 from the bottom
// (violet title), the score lines at 170 and 130 (cyan), the buttons around (118, 120) and
// "Tap to Continue..." at 60.
Image popup() {
    const int w = 264, h = 290;
    Image img(w, h);
    cairo_t* cr = img.cr();
    fillRoundedRect(cr, 4, 6, w - 6, h - 8, 20, {0, 0, 0}, 0.4);  // drop shadow
    drawPlate(cr, 2, 2, w - 8, h - 8, 20, {hex(0x1d3b7a), kNavy, kCyan, 3});
    // the light title band (its middle at 50 from the top = 240 from the bottom)
    drawPlate(cr, 14, 26, w - 32, 48, 12, {kWhite, hex(0xd0d8ff), kViolet, 2});
    // rivets
    for (double x : {16.0, w - 24.0})
        for (double y : {12.0, h - 18.0}) {
            circle(cr, x, y, 3);
            setColor(cr, kCyan, 0.8);
            cairo_fill(cr);
        }
    return img;
}

Image button(const std::string& label, bool selected) {
    Image img(150, 42);
    drawButton(img.cr(), 150, 42, kButton, label, selected, 19);
    return img;
}

}  // namespace

const std::vector<Drawing>& matchDrawings() {
    using namespace assets;
    static const std::vector<Drawing> table = {
        {court::picture::kBody, [](const NameParts&) { return body(); }},
        {court::picture::kTile, [](const NameParts&) { return tile(); }},
        {court::picture::kRing, [](const NameParts&) { return selectRing(); }},
        {kGlowFrame, [](const NameParts&) { return selectGlow(); }},
        {court::picture::kClockPanel, [](const NameParts&) { return clockPanel(); }},
        {court::picture::kGo, [](const NameParts&) { return goButton(); }},
        {kGoGlowFrame, [](const NameParts&) { return goRing(); }},
        {kRunnerPanel, [](const NameParts&) { return instructionPanel(true); }},
        {kTaggerPanel, [](const NameParts&) { return instructionPanel(false); }},
        {kPowerUpBase, [](const NameParts&) { return powerPad(); }},
        {kPowerUpBanner, [](const NameParts&) { return powerBanner(); }},
        {court::picture::kResume, [](const NameParts&) { return button("Resume", false); }},
        {kResumeButtonLit, [](const NameParts&) { return button("Resume", true); }},
        {kRestartButton, [](const NameParts&) { return button("Restart", false); }},
        {kRestartButtonLit, [](const NameParts&) { return button("Restart", true); }},
        {kMainMenuButton, [](const NameParts&) { return button("Main Menu", false); }},
        {kMainMenuButtonLit, [](const NameParts&) { return button("Main Menu", true); }},
        {kPowerUpIcon, [](const NameParts& n) { return powerIcon(n.numbers[0], n.numbers[1]); }},
        {kStarFrame, [](const NameParts& n) { return starBurst(n.numbers[0]); }},
        {kTapFrame, [](const NameParts& n) { return tapRipple(n.numbers[0]); }},
        {kArrowPicture, [](const NameParts&) { return arrow(); }},
        {court::picture::kPopup, [](const NameParts&) { return popup(); }},
    };
    return table;
}

}  // namespace lantag::assetgen
