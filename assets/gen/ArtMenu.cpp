// The menus: the game logo, the main menu's buttons, the drifting decoration, the page titles
// and panels of the info, credits and team selection pages, the card frame and the coin icon.
#include "assets/gen/Art.h"
#include "assets/gen/Look.h"

#include <cmath>
#include <vector>

namespace lantag::assetgen {
namespace {

using namespace palette;

// "game_logo.png": the game's name over four lane stripes (a frame in the menu atlas and a
// picture file for the splash).
Image gameLogo() {
    const int w = 290, h = 160;
    Image img(w, h);
    cairo_t* cr = img.cr();
    // the court: four lanes in perspective behind the name
    cairo_save(cr);
    roundedRect(cr, 10, 20, w - 20, h - 40, 24);
    fillVertical(cr, 20, h - 20, hex(0x2f9e44), hex(0x1b5e20));
    roundedRect(cr, 10, 20, w - 20, h - 40, 24);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        double y = 36 + i * 28;
        cairo_rectangle(cr, 10, y, w - 20, 3);
        setColor(cr, kWhite, 0.7);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, w / 2.0 - 1.5, 20, 3, h - 40);
    setColor(cr, kWhite, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
    outlineRoundedRect(cr, 10, 20, w - 20, h - 40, 24, kWhite, 4);
    TextStyle t;
    t.size = 66;
    t.fill = kGold;
    t.outline = 5;
    t.outlineColor = kViolet;
    drawText(cr, "LANTAG", w / 2.0, h / 2.0 - 6, t);
    TextStyle sub;
    sub.size = 17;
    sub.fill = kWhite;
    sub.outline = 2;
    sub.outlineColor = kNavy;
    fillRoundedRect(cr, 30, h / 2.0 + 26, w - 60, 21, 8, kNavy, 0.85);  // so the lanes do not cross it
    drawText(cr, "cross the lines, dodge the tag", w / 2.0, h / 2.0 + 36, sub);
    return img;
}

Image menuButton(int w, int h, Rgb body, const std::string& label, bool selected, double size) {
    Image img(w, h);
    drawButton(img.cr(), w, h, body, label, selected, size);
    return img;
}

// "object.png": a ball with a motion streak, drifting across the menus.
Image decoration() {
    const int s = 72;
    Image img(s, s);
    cairo_t* cr = img.cr();
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 8 + i * 6, 56 - i * 12);
        cairo_line_to(cr, 30 + i * 6, 40 - i * 12);
        setColor(cr, kWhite, 0.25);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    circle(cr, 46, 28, 20);
    cairo_pattern_t* p = cairo_pattern_create_radial(40, 20, 2, 46, 28, 20);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.85, 1, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circle(cr, 46, 28, 20);
    setColor(cr, kWhite, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 46, 28, 13, 0.2, 2.4);
    cairo_stroke(cr);
    return img;
}

// A page title: white plate with the violet title and a cyan edge.
Image title(const std::string& text, int w) {
    const int h = 42;
    Image img(w, h);
    cairo_t* cr = img.cr();
    fillRoundedRect(cr, 2, 4, w - 4, h - 6, 12, {0, 0, 0}, 0.3);  // drop shadow
    drawPlate(cr, 2, 2, w - 6, h - 6, 12, {kWhite, hex(0xcdd7ff), kCyan, 2.5});
    TextStyle t;
    t.size = 24;
    t.fill = kViolet;
    t.outline = 1;
    t.outlineColor = kCyan;
    drawText(cr, text, (w - 4) / 2.0, (h - 4) / 2.0, t);
    return img;
}

// The body of a tall panel filling a w x h frame, over its drop shadow.
void panelBody(cairo_t* cr, int w, int h, const PlateLook& look) {
    fillRoundedRect(cr, 3, 5, w - 5, h - 7, 18, {0, 0, 0}, 0.35);
    drawPlate(cr, 2, 2, w - 7, h - 7, 18, look);
}

// The game's coin, its letter in the middle: a darker rim below and right of the gold face.
void gameCoin(cairo_t* cr, double cx, double cy, double r, double letterSize) {
    const double faceX = cx - 1, faceY = cy - 1, faceR = r - 1.5;
    circle(cr, cx, cy, r);
    setColor(cr, hex(0xb7791f));
    cairo_fill(cr);
    circle(cr, faceX, faceY, faceR);
    fillVertical(cr, faceY - faceR, faceY + faceR, hex(0xffe066), hex(0xf59f00));
    TextStyle t;
    t.size = letterSize;
    t.fill = hex(0x8a5a00);
    drawText(cr, "T", faceX, faceY, t);
}

// A content panel with a heading and lines of text, `lineStep` apart.
Image textPanel(int w, int h, const std::string& heading, const std::vector<std::string>& lines,
                double lineStep = 21) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    panelBody(cr, w, h, {kPaper, hex(0xd7def9), kViolet, 3});
    TextStyle head;
    head.size = 20;
    head.fill = kViolet;
    drawText(cr, heading, w / 2.0, 34, head);
    cairo_rectangle(cr, 30, 52, w - 64, 2);
    setColor(cr, kCyan);
    cairo_fill(cr);
    TextStyle body;
    body.size = 13;
    body.fill = kNavy;
    double y = 76;
    for (const std::string& l : lines) {
        if (!l.empty()) drawText(cr, l, w / 2.0 - 2, y, body);
        y += lineStep;
    }
    return img;
}

// The info and credits pages: each panel's heading says what the title over it says.
constexpr const char* kInfoHeading = "How to Play";
constexpr const char* kCreditsHeading = "Credits";

// The info panel's lines stand a little closer than the credits', so that the relaxed switch
// fits on the panel under the last of them.
constexpr double kInfoLineStep = 18;

Image aboutPanel() {
    return textPanel(290, 360, kInfoHeading,
                     {"Two teams of five meet on a court", "crossed by four lines. Your score is",
                      "the left one on the clock bar.", "",
                      "RUNNING: tap a spot and your runner", "walks there. Cross every line to the",
                      "far side and come home: 20 points!", "",
                      "TAGGING: tap one of your taggers to", "take it, then tap a spot on its line.",
                      "Touch the runner in motion to tag it.", "",
                      "Tap another member to play with it.", "Swipe to pause. Grab power-ups!"},
                     kInfoLineStep);
}

Image creditsPanel() {
    return textPanel(290, 360, kCreditsHeading,
                     {"A Tovik game", "", "Game design and code", "The Lantag team", "",
                      "Pictures and sounds", "made by the game's own generator", "",
                      "Fonts", "Play (SIL Open Font License)", "3270 (BSD License)", "",
                      "Thanks for playing!"});
}

// "selection_bg.png": the team selection panel; the balance sits on its upper band at 385 from
// the bottom, the cards show through the window below it. The panel comes to rest at
// (158, 200) with its top at y = 420, over the foot of the "Select Team" title (which ends at
// 406), so its body starts 18 lower and leaves the title whole; it ends 24 above the picture's
// foot, so that its bottom edge shows above the screen's. The picture stands 2 left of the
// cards' middle (x = 160), so the body is drawn 2 right of the picture's middle, around them.
Image selectionPanel() {
    const int w = 300, h = 440;
    const int clearTop = 18, clearFoot = 24;  // transparent rows above and below the body
    const double bodyX = 6, bodyW = 292;      // x 14 to 306 on the screen, around the cards
    const double bodyH = h - clearTop - clearFoot - 3;
    Image img(w, h);
    cairo_t* cr = img.cr();
    fillRoundedRect(cr, bodyX + 1, clearTop + 3, bodyW, bodyH, 18, {0, 0, 0}, 0.35);  // drop shadow
    drawPlate(cr, bodyX, clearTop, bodyW, bodyH, 18, {hex(0x1d3b7a), kNavy, kCyan, 3, 0.95});
    // the balance band: coin symbol at the left of the label, which starts at x = 70
    const double bandY = h - 385;  // middle of the band from the top
    fillRoundedRect(cr, 20, bandY - 17, 264, 34, 12, {0, 0, 0}, 0.4);
    gameCoin(cr, 44, bandY, 11, 11);
    TextStyle label;
    label.size = 11;
    label.fill = kWhite;
    label.align = Align::Right;
    drawText(cr, "coins", w - 26, bandY, label);
    // the card window, where the list shows through: the band from y = 41 to 331 of the screen,
    // 420 - 331 rows below the picture's top
    fillRoundedRect(cr, 12, 89, 280, 290, 10, {0, 0, 0}, 0.3);
    return img;
}

// "team_bg.png": the frame around each selection card. Three cards stand 100 apart in a
// window 290 high whose top is 43 above the top card's middle and whose foot 47 below the
// bottom card's, so a frame is at most 86 high; 280 wide, it keeps inside the panel's border.
Image cardFrame() {
    const int w = 280, h = 86;
    Image img(w, h);
    cairo_t* cr = img.cr();
    outlineRoundedRect(cr, 2, 2, w - 4, h - 4, 15, kCyan, 3, 0.85);
    fillRoundedRect(cr, 5, 5, w - 10, h - 10, 13, {0, 0, 0}, 0.35);
    return img;
}

// "tovikcoin.png": the game's coin, which only locked cards show after their price, with a
// padlock to its right. The card centres the picture 17 points after the price's last digit;
// the coin stands 5 right of the middle so that it clears the digits, and the left part,
// the lock's empty twin, stays transparent.
Image coinIcon() {
    const int w = 76, h = 26;
    const double cx = w / 2.0 + 5;
    Image img(w, h);
    cairo_t* cr = img.cr();
    gameCoin(cr, cx, 13, 12, 13);
    // the padlock: a shackle over a body with a keyhole
    const double lx = cx + 22;
    cairo_new_path(cr);
    cairo_arc(cr, lx, 10, 5.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, lx + 5.5, 13);
    cairo_move_to(cr, lx - 5.5, 13);
    cairo_line_to(cr, lx - 5.5, 10);
    setColor(cr, hex(0x0b1e3f));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xced4da));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundedRect(cr, lx - 8.5, 11, 17, 13, 3);
    fillAndOutline(cr, kGold, hex(0x0b1e3f), 1.5);
    circle(cr, lx, 16, 2);
    setColor(cr, hex(0x0b1e3f));
    cairo_fill(cr);
    cairo_rectangle(cr, lx - 0.9, 16, 1.8, 4.5);
    cairo_fill(cr);
    return img;
}

}  // namespace

const std::vector<Drawing>& menuDrawings() {
    using namespace assets;
    static const std::vector<Drawing> table = {
        {kGameLogo, [](const NameParts&) { return gameLogo(); }},
        {kPlayButton, [](const NameParts&) { return menuButton(160, 62, hex(0x2fb344), "PLAY", false, 30); }},
        {kPlayButtonLit, [](const NameParts&) { return menuButton(160, 62, hex(0x2fb344), "PLAY", true, 30); }},
        {kInfoButton, [](const NameParts&) { return menuButton(74, 56, kButton, "Info", false, 17); }},
        {kInfoButtonLit, [](const NameParts&) { return menuButton(74, 56, kButton, "Info", true, 17); }},
        {kCreditsButton, [](const NameParts&) { return menuButton(74, 56, kButton, "Credits", false, 14); }},
        {kCreditsButtonLit, [](const NameParts&) { return menuButton(74, 56, kButton, "Credits", true, 14); }},
        {kBackButton, [](const NameParts&) { return menuButton(92, 40, hex(0xe8590c), "< Back", false, 17); }},
        {kBackButtonLit, [](const NameParts&) { return menuButton(92, 40, hex(0xe8590c), "< Back", true, 17); }},
        {kObjectFrame, [](const NameParts&) { return decoration(); }},
        {kInfoPanel, [](const NameParts&) { return aboutPanel(); }},
        {kInfoTitle, [](const NameParts&) { return title(kInfoHeading, 180); }},
        {kCreditsTitle, [](const NameParts&) { return title(kCreditsHeading, 180); }},
        {kSelectionTitle, [](const NameParts&) { return title("Select Team", 180); }},
        {kSelectionPanel, [](const NameParts&) { return selectionPanel(); }},
        {kCardFrame, [](const NameParts&) { return cardFrame(); }},
        {kCoinIcon, [](const NameParts&) { return coinIcon(); }},
        // The relaxed setting's switch on the How to Play page, as it shows the setting now.
        {kRelaxedOffButton, [](const NameParts&) { return menuButton(170, 24, hex(0x495057), "Relaxed reach: OFF", false, 12); }},
        {kRelaxedOffButtonLit, [](const NameParts&) { return menuButton(170, 24, hex(0x495057), "Relaxed reach: OFF", true, 12); }},
        {kRelaxedOnButton, [](const NameParts&) { return menuButton(170, 24, hex(0x2fb344), "Relaxed reach: ON", false, 12); }},
        {kRelaxedOnButtonLit, [](const NameParts&) { return menuButton(170, 24, hex(0x2fb344), "Relaxed reach: ON", true, 12); }},
        {kCreditsPanel, [](const NameParts&) { return creditsPanel(); }},
    };
    return table;
}

}  // namespace lantag::assetgen
