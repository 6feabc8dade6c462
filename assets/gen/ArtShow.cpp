// The versus intro (flash, badge, coin and its ring), the result scene (banners, buttons, ring)
// and the trophy screen (title, trophy, footer, sparkles).
#include "assets/gen/Art.h"
#include "assets/gen/Look.h"

#include <cmath>

namespace lantag::assetgen {
namespace {

using namespace palette;

// The coin of the versus toss: its radius, which the rays around it leave clear.
constexpr double kCoinRadius = 44;

// "effects_bg.png": the white flash behind the badge.
Image flash() {
    Image img(320, 480);
    cairo_t* cr = img.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(160, 240, 10, 160, 240, 300);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.85, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.9, 1, 0.6);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    rays(cr, 160, 240, 400, 24, kWhite, 0.5);
    return img;
}

// "vs.png": the badge between the two portraits.
Image versusBadge() {
    Image img(124, 104);
    cairo_t* cr = img.cr();
    star(cr, 62, 52, 52, 36, 10);
    fillAndOutline(cr, kRed, kGold, 4);
    TextStyle t;
    t.size = 46;
    t.fill = kWhite;
    t.outline = 3;
    t.outlineColor = kNavy;
    drawText(cr, "VS", 62, 50, t);
    return img;
}

// "coin1.png" is the tagger's face (a hand), "coin2.png" the runner's (a running shoe).
Image coinFace(int face) {
    Image img(92, 92);
    cairo_t* cr = img.cr();
    circle(cr, 46, 46, kCoinRadius);
    setColor(cr, hex(0xa86510));
    cairo_fill(cr);
    circle(cr, 45, 44, 40);
    fillVertical(cr, 4, 84, hex(0xffe066), hex(0xf08c00));
    circle(cr, 45, 44, 33);
    setColor(cr, hex(0xa86510), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 15;
    t.fill = hex(0x7c3a00);
    if (face == 1) {
        // an open hand
        roundedRect(cr, 33, 36, 24, 20, 8);
        for (int i = 0; i < 4; ++i) roundedRect(cr, 33 + i * 6, 20 + (i == 0 || i == 3 ? 6 : 0), 5, 20, 2.5);
        roundedRect(cr, 52, 40, 14, 5, 2.5);
        setColor(cr, hex(0x7c3a00));
        cairo_fill(cr);
        drawText(cr, "TAG", 45, 66, t);
    } else {
        // a running shoe with speed lines
        cairo_move_to(cr, 28, 30);
        cairo_line_to(cr, 42, 30);
        cairo_line_to(cr, 46, 40);
        cairo_line_to(cr, 64, 46);
        cairo_line_to(cr, 64, 54);
        cairo_line_to(cr, 28, 54);
        cairo_close_path(cr);
        setColor(cr, hex(0x7c3a00));
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, 16, 34 + i * 7, 9, 2.5);
            cairo_fill(cr);
        }
        drawText(cr, "RUN", 45, 66, t);
    }
    return img;
}

// "a1.png" ring around the coin; "a2.png" the rays behind it; "a3.png", "a4.png" sparkles.
Image coinRing() {
    Image img(132, 132);
    cairo_t* cr = img.cr();
    circle(cr, 66, 66, 60);
    setColor(cr, kCyan);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        circle(cr, 66 + 60 * std::cos(a), 66 + 60 * std::sin(a), 4);
        setColor(cr, i % 2 ? kWhite : kGold);
        cairo_fill(cr);
    }
    return img;
}

// The rays turn over the coin (the ring is drawn after it), so their middle stays clear
// for the coin's face to show through.
Image coinRays() {
    Image img(170, 170);
    cairo_t* cr = img.cr();
    rays(cr, 85, 85, 84, 16, hex(0xfff3bf), 0.75);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, 85, 85, kCoinRadius + 2);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return img;
}

Image sparkle(int size, Rgb c) {
    Image img(size, size);
    star(img.cr(), size / 2.0, size / 2.0, size / 2.0 - 1, size / 7.0, 4);
    setColor(img.cr(), c);
    cairo_fill(img.cr());
    return img;
}

// "won_bg.png", "lose_bg.png", "draw_bg.png": the outcome banner; its light middle holds the
// score lines at 255 and 215 on the screen (35 and -5 from the banner's centre).
Image outcomeBanner(const std::string& text, Rgb colour) {
    const int w = 284, h = 150;
    Image img(w, h);
    cairo_t* cr = img.cr();
    fillRoundedRect(cr, 4, 6, w - 6, h - 8, 20, {0, 0, 0}, 0.4);  // drop shadow
    drawPlate(cr, 2, 2, w - 8, h - 8, 20, {lighter(colour, 0.2), darker(colour, 0.3), kWhite, 3});
    // the score box: screen 200..270 is banner 170..240 from the top... centred at 75 - 15
    fillRoundedRect(cr, 16, 44, w - 40, 90, 12, kPaper, 0.92);
    TextStyle t;
    t.size = 30;
    t.fill = kGold;
    t.outline = 3;
    t.outlineColor = darker(colour, 0.5);
    drawText(cr, text, (w - 6) / 2.0, 22, t);
    return img;
}

Image resultButton(const std::string& label, Rgb body, bool selected) {
    Image img(172, 46);
    drawButton(img.cr(), 172, 46, body, label, selected, 20);
    return img;
}

// "rcircle.png": the slowly turning sunburst behind the result.
Image resultRing() {
    Image img(270, 270);
    cairo_t* cr = img.cr();
    rays(cr, 135, 135, 134, 20, kCyan, 0.22);
    circle(cr, 135, 135, 128);
    setColor(cr, kCyan, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double dash[2] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    circle(cr, 135, 135, 118);
    setColor(cr, kWhite, 0.6);
    cairo_stroke(cr);
    return img;
}

// "con_title.png": the trophy screen's title.
Image congratulations() {
    Image img(300, 48);
    cairo_t* cr = img.cr();
    drawPlate(cr, 2, 2, 296, 44, 14, {kGold, kOrange, kWhite, 3});
    TextStyle t;
    t.size = 28;
    t.fill = kWhite;
    t.outline = 2.5;
    t.outlineColor = kViolet;
    drawText(cr, "CHAMPIONS!", 150, 24, t);
    return img;
}

// "trophy.png": a gold cup on a plinth.
Image trophy() {
    const int w = 124, h = 150;
    Image img(w, h);
    cairo_t* cr = img.cr();
    // handles
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, 62 + side * 40, 40, 16, 0, 2 * M_PI);
        setColor(cr, hex(0xc98a0a));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    // cup
    cairo_move_to(cr, 24, 14);
    cairo_line_to(cr, 100, 14);
    cairo_curve_to(cr, 100, 64, 84, 84, 62, 88);
    cairo_curve_to(cr, 40, 84, 24, 64, 24, 14);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(24, 0, 100, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.6, 0.05);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 1, 0.93, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.5, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // stem and base
    cairo_rectangle(cr, 54, 86, 16, 24);
    setColor(cr, hex(0xd4a017));
    cairo_fill(cr);
    fillRoundedRect(cr, 30, 108, 64, 14, 4, hex(0xe0a800));
    fillRoundedRect(cr, 22, 122, 80, 24, 5, hex(0x5c3d1e));
    TextStyle t;
    t.size = 11;
    t.fill = kGold;
    drawText(cr, "No. 1", 62, 134, t);
    star(cr, 62, 44, 16, 7, 5);
    setColor(cr, kWhite, 0.85);
    cairo_fill(cr);
    return img;
}

// "con_bg2.png": the footer holding the team name (87), the score and coins (45) and
// "tap to exit" (15), whose cyan reads on the navy strip along the footer's foot.
Image footer() {
    const int w = 320, h = 130;
    const double strip = 30;  // the bottom 30 points of the screen
    Image img(w, h);
    cairo_t* cr = img.cr();
    drawPlate(cr, 4, 4, w - 8, h - 4, 18, {kPaper, hex(0xbac8ff), kGold, 3, 0.95});
    cairo_save(cr);
    roundedRect(cr, 7, 7, w - 14, h - 7, 15);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h - strip, w, strip);
    setColor(cr, kNavy, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 24, 66, w - 48, 2);
    setColor(cr, kViolet, 0.6);
    cairo_fill(cr);
    return img;
}

// "c1.png" ... "c3.png": sparkles over the trophy, three frames of a twinkle.
Image trophySparkle(int frame) {
    Image img(140, 140);
    cairo_t* cr = img.cr();
    const double pts[6][2] = {{30, 30}, {110, 24}, {20, 92}, {118, 96}, {70, 12}, {64, 120}};
    for (int i = 0; i < 6; ++i) {
        double phase = (i + frame) % 3;
        double r = 4 + 5 * phase;
        star(cr, pts[i][0], pts[i][1], r, r / 4, 4, 0.3 * frame);
        setColor(cr, i % 2 ? kWhite : hex(0xfff3bf), 0.6 + 0.2 * phase);
        cairo_fill(cr);
    }
    return img;
}

}  // namespace

const std::vector<Drawing>& showDrawings() {
    using namespace assets;
    static const std::vector<Drawing> table = {
        {kVersusFlash, [](const NameParts&) { return flash(); }},
        {kVersusBadge, [](const NameParts&) { return versusBadge(); }},
        {kCoinFace, [](const NameParts& n) { return coinFace(n.numbers[0]); }},
        {kCoinRing, [](const NameParts&) { return coinRing(); }},
        {kCoinRays, [](const NameParts&) { return coinRays(); }},
        {kCoinSparkleWhite, [](const NameParts&) { return sparkle(26, kWhite); }},
        {kCoinSparkleCyan, [](const NameParts&) { return sparkle(22, kCyan); }},
        {kWonBanner, [](const NameParts&) { return outcomeBanner("YOU WON!", hex(0x2b8a3e)); }},
        {kLostBanner, [](const NameParts&) { return outcomeBanner("YOU LOST", hex(0xc92a2a)); }},
        {kDrawBanner, [](const NameParts&) { return outcomeBanner("DRAW", hex(0x1971c2)); }},
        {kRematchButton, [](const NameParts&) { return resultButton("Rematch", kButton, false); }},
        {kRematchButtonLit, [](const NameParts&) { return resultButton("Rematch", kButton, true); }},
        {kNextTeamButton, [](const NameParts&) { return resultButton("Next Team", hex(0x2fb344), false); }},
        {kNextTeamButtonLit, [](const NameParts&) { return resultButton("Next Team", hex(0x2fb344), true); }},
        {kContinueButton, [](const NameParts&) { return resultButton("Continue", kOrange, false); }},
        {kContinueButtonLit, [](const NameParts&) { return resultButton("Continue", kOrange, true); }},
        {kQuitButton, [](const NameParts&) { return resultButton("Quit", hex(0x868e96), false); }},
        {kQuitButtonLit, [](const NameParts&) { return resultButton("Quit", hex(0x868e96), true); }},
        {kResultRing, [](const NameParts&) { return resultRing(); }},
        {kTrophyTitle, [](const NameParts&) { return congratulations(); }},
        {kTrophy, [](const NameParts&) { return trophy(); }},
        {kTrophyFooter, [](const NameParts&) { return footer(); }},
        {kTrophySparkle, [](const NameParts& n) { return trophySparkle(n.numbers[0]); }},
    };
    return table;
}

}  // namespace lantag::assetgen
