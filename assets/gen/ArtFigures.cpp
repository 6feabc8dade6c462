// Team figures in every pose, and the team pictures built from them: selection cards,
// versus portraits and the champion picture.
#include "assets/gen/Art.h"
#include "assets/gen/Look.h"
#include "assets/manifest/Manifest.h"

#include <cmath>
#include <cstdio>

namespace lantag::assetgen {

// Teams count from 1 and the index wraps round the six entries: team 1 gives entry 0, team 7 gives
// entry 0 again, and 0 gives entry 5. The table is static, so the reference stays valid after the
// call.
const TeamLook& teamLook(int team) {
    static const TeamLook looks[6] = {
        {"Team Pata", hex(0xe03131), hex(0xffffff), hex(0xffffff)},
        {"Team Sagabal", hex(0x1c7ed6), hex(0xffd43b), hex(0xffd43b)},
        {"Team Dolittle", hex(0x2f9e44), hex(0xffffff), hex(0x1b4d2a)},
        {"Team Balete", hex(0xf76707), hex(0x3b2314), hex(0x3b2314)},
        {"Team Veegees", hex(0x7048e8), hex(0xfcc419), hex(0xfcc419)},
        {"Team Ecto-Ones", hex(0x1f2a30), hex(0x94d82d), hex(0x94d82d)},
    };
    return looks[(team - 1 + 6) % 6];
}

namespace {

const Rgb kSkins[5] = {hex(0xf1c27d), hex(0xc68642), hex(0x8d5524), hex(0xffdbac), hex(0xe0ac69)};
const Rgb kHair[5] = {hex(0x2b1b0e), hex(0x111111), hex(0x6b3e26), hex(0xd4a017), hex(0x3a2a1a)};
const Rgb kShoe = hex(0x222222);

void line(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

// One leg from the hip down to the foot; lift raises the foot (running knee).
void leg(cairo_t* cr, double hipX, double hipY, double footX, double footY, Rgb shorts,
         Rgb skin, Rgb sock) {
    // The knee sits halfway across but only 45% of the way down, so the leg bends when hip and
    // foot are not in line. With the hip at -15 and the foot at 0 it is at -8.25.
    double kneeX = (hipX + footX) / 2, kneeY = hipY + (footY - hipY) * 0.45;
    line(cr, hipX, hipY, kneeX, kneeY, 5.5, shorts);
    line(cr, kneeX, kneeY, footX, footY - 2, 4, skin);
    line(cr, footX, footY - 4, footX, footY - 2, 4, sock);
    ellipse(cr, footX, footY - 1, 3.2, 1.8);
    setColor(cr, kShoe);
    cairo_fill(cr);
}

void arm(cairo_t* cr, double sx, double sy, double hx, double hy, Rgb sleeve, Rgb skin) {
    double ex = sx + (hx - sx) * 0.4, ey = sy + (hy - sy) * 0.4;
    line(cr, sx, sy, ex, ey, 4.5, sleeve);
    line(cr, ex, ey, hx, hy, 3.5, skin);
    circle(cr, hx, hy, 2.1);
    setColor(cr, skin);
    cairo_fill(cr);
}

void jerseyNumber(cairo_t* cr, int player, double cx, double cy, double size, Rgb colour,
                  Rgb outline) {
    TextStyle t;
    t.size = size;
    t.fill = colour;
    t.outline = 0.8;
    t.outlineColor = outline;
    drawText(cr, std::to_string(player), cx, cy, t);
}

}  // namespace

void drawFigure(cairo_t* cr, int team, int player, const Pose& p) {
    const TeamLook& look = teamLook(team);
    const Rgb skin = kSkins[(player + team) % 5];
    const Rgb hair = kHair[(player * 2 + team) % 5];
    const double crouch = p.crouch;
    const double hipY = -15 + crouch - p.bob;
    const double shoulderY = -29 + crouch - p.bob;
    const double headY = -36 + crouch - p.bob;
    const double lean = p.lean;

    cairo_save(cr);
    // ground shadow
    ellipse(cr, 0, -0.9, 11, 3);
    setColor(cr, {0, 0, 0}, 0.28);
    cairo_fill(cr);

    const double s = std::sin(p.legPhase);
    const double c = std::cos(p.legPhase);

    if (p.view == View::Side) {
        // Side view, facing right: legs scissor, the front arm reaches.
        double stepA = 5 * s * p.stride, stepB = -stepA;
        double liftA = std::max(0.0, c) * 3 * p.stride, liftB = std::max(0.0, -c) * 3 * p.stride;
        leg(cr, -1 + lean * 0.3, hipY, stepB - 1, -liftB, darker(look.shorts, 0.15), darker(skin, 0.1),
            look.trim);
        // back arm
        arm(cr, lean - 1, shoulderY + 2, lean - 5 - 3 * s * p.stride, shoulderY + 10,
            darker(look.jersey, 0.2), darker(skin, 0.1));
        leg(cr, 1 + lean * 0.3, hipY, stepA + 1, -liftA, look.shorts, skin, look.trim);
        roundedRect(cr, -5 + lean, shoulderY - 1, 10, hipY - shoulderY + 3, 3);
        setColor(cr, look.jersey);
        cairo_fill(cr);
        line(cr, -5 + lean, hipY, 5 + lean, hipY, 2, look.trim);
        if (p.numbered) jerseyNumber(cr, player, lean, (shoulderY + hipY) / 2, 7, look.trim, darker(look.jersey, 0.5));
        // head, facing right
        circle(cr, lean + 1, headY, 6);
        setColor(cr, skin);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, lean + 1, headY, 6.2, M_PI * 0.85, M_PI * 2.05);
        cairo_close_path(cr);
        setColor(cr, hair);
        cairo_fill(cr);
        circle(cr, lean + 4.2, headY + 0.5, 1);
        setColor(cr, {0.1, 0.1, 0.1});
        cairo_fill(cr);
        line(cr, lean - 4.5, headY - 2.5, lean + 6.5, headY - 2.5, 1.6, look.trim);  // headband
        // front arm: swings, or reaches out towards the right
        double hx = lean + 4 + 3 * s * p.stride * (1 - p.reach) + 14 * p.reach;
        double hy = shoulderY + 10 - 10 * p.reach;
        arm(cr, lean + 1, shoulderY + 2, hx, hy, look.jersey, skin);
        cairo_restore(cr);
        return;
    }

    const bool front = p.view == View::Front;
    // Legs: in a run one foot lifts while the other pushes; a shuffle spreads them.
    double spread = 3.5 + 4 * p.sideStep + 1.5 * std::max(0.0, crouch / 3);
    double liftL = std::max(0.0, s) * 5 * p.stride, liftR = std::max(0.0, -s) * 5 * p.stride;
    double fwdL = s * 1.5 * p.stride, fwdR = -fwdL;
    leg(cr, -3.5 + lean * 0.4, hipY, -spread + fwdL, -liftL, look.shorts, skin, look.trim);
    leg(cr, 3.5 + lean * 0.4, hipY, spread + fwdR, -liftR, look.shorts, skin, look.trim);

    // Arms behind the torso when seen from the back are drawn after it when seen from the front.
    auto drawArms = [&]() {
        double swing = -s * 5 * p.stride;
        for (int side = -1; side <= 1; side += 2) {
            double sx = lean + side * 7.5, sy = shoulderY + 2;
            double wave = p.armWave * side * 4;
            double hx = sx + side * (1.5 + 9 * p.armsOut + 2 * p.armsUp);
            double hy = sy + 12 - 8 * p.armsOut - wave - 22 * p.armsUp + side * swing;
            if (p.armsOut > 0) hy = sy + 12 * (1 - p.armsOut) - 4 * p.armsOut - wave;
            if (p.armsUp > 0) hy = sy - 13 * p.armsUp + (1 - p.armsUp) * 12;
            arm(cr, sx, sy, hx, hy, look.jersey, skin);
        }
    };

    // torso
    roundedRect(cr, -8 + lean, shoulderY - 1, 16, hipY - shoulderY + 3, 4);
    setColor(cr, look.jersey);
    cairo_fill(cr);
    // trim: collar in front, a band at the waist
    line(cr, -8 + lean, hipY, 8 + lean, hipY, 2.2, look.trim);
    if (front) {
        cairo_move_to(cr, lean - 3, shoulderY - 1);
        cairo_line_to(cr, lean, shoulderY + 2.5);
        cairo_line_to(cr, lean + 3, shoulderY - 1);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, look.trim);
        cairo_stroke(cr);
        if (p.numbered) jerseyNumber(cr, player, lean, (shoulderY + hipY) / 2 + 1.5, 7.5, look.trim, darker(look.jersey, 0.5));
    } else if (p.numbered) {
        jerseyNumber(cr, player, lean, (shoulderY + hipY) / 2 + 0.5, 11, look.trim, darker(look.jersey, 0.5));
    }
    drawArms();

    // head
    circle(cr, lean, headY, 6.3);
    setColor(cr, skin);
    cairo_fill(cr);
    if (front) {
        cairo_new_path(cr);
        cairo_arc(cr, lean, headY, 6.5, M_PI * 1.0, M_PI * 2.0);
        cairo_close_path(cr);
        setColor(cr, hair);
        cairo_fill(cr);
        circle(cr, lean - 2.3, headY + 1, 1);
        circle(cr, lean + 2.3, headY + 1, 1);
        setColor(cr, {0.1, 0.1, 0.1});
        cairo_fill(cr);
        cairo_arc(cr, lean, headY + 2.5, 1.8, 0.15 * M_PI, 0.85 * M_PI);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    } else {
        circle(cr, lean, headY - 0.3, 6.4);
        setColor(cr, hair);
        cairo_fill(cr);
    }
    line(cr, lean - 6.2, headY - 2.2, lean + 6.2, headY - 2.2, 1.8, look.trim);  // headband
    cairo_restore(cr);
}

namespace {

constexpr int kFigureW = 44, kFigureH = 54;  // every figure frame has this source size

// The pose of one numbered frame of a pose letter.
Pose poseFor(int player, char letter, int frame) {
    Pose p;
    const double twoPi = 2 * M_PI;
    switch (letter) {
        case 'e':
        case 'f':  // standing: breathing, arms easing out and back
            p.view = letter == 'e' ? View::Front : View::Back;
            p.bob = 0.5 * (frame - 1);
            p.armsOut = 0.06 * (frame - 1);
            break;
        case 'b':
        case 'a':  // running away (back) or towards the viewer (front)
            p.view = letter == 'b' ? View::Back : View::Front;
            // Eight frames make one full cycle, so frame 9 would equal frame 1. The left foot is
            // highest at frame 3 and the right at frame 7, and the bob peaks at both, once per
            // step.
            p.legPhase = twoPi * (frame - 1) / 8;
            p.stride = 1;
            p.bob = 1.5 * std::fabs(std::sin(p.legPhase));
            break;
        case 'c':
        case 'd': {
            p.view = letter == 'c' ? View::Front : View::Back;
            if (player == 5 && letter == 'c') {
                // The centre tagger's loop, seen from the side: a shuffle, then a lunge.
                p.view = View::Side;
                p.legPhase = twoPi * (frame - 1) / 10;
                p.stride = 0.6;
                // Half a sine wave over frames 11 to 17: 0.38 at 11, 1 at 14, 0.38 at 17. The same
                // formula gives 0 at 10 and 18, so the lunge joins the shuffle without a jump.
                double lunge = frame >= 11 && frame <= 17 ? std::sin(M_PI * (frame - 10) / 8) : 0;
                p.reach = lunge;
                p.lean = 3 * lunge;
                p.crouch = 2 + 2 * lunge;
                p.bob = 0.8 * std::fabs(std::sin(p.legPhase));
            } else if (frame <= 7) {
                // sideways shuffle along the line
                double ph = twoPi * (frame - 1) / 7;
                p.sideStep = 0.5 + 0.5 * std::cos(ph);
                p.bob = 1.2 * std::fabs(std::sin(ph));
                p.lean = 1.5 * std::sin(ph);
                p.armsOut = 0.35;
            } else {
                // guarding: crouched, arms spread, hands waving, weight shifting
                double ph = twoPi * (frame - 8) / 7;
                p.crouch = 3;
                p.armsOut = 1;
                p.armWave = std::sin(ph);
                p.sideStep = 0.6;
                p.lean = 2 * std::sin(ph) + 1;
            }
            break;
        }
        default:
            break;
    }
    return p;
}

// A match figure: the game flips it to face the other way, so its number is a frame of its own.
Image figureFrame(int team, int player, char letter, int frame) {
    Image img(kFigureW, kFigureH);
    cairo_translate(img.cr(), kFigureW / 2.0, kFigureH - 3);
    Pose pose = poseFor(player, letter, frame);
    pose.numbered = false;
    drawFigure(img.cr(), team, player, pose);
    return img;
}

// "team%d-%dnum.png": the jersey number the game lays over the figure's torso, in the team's
// trim outlined in its darker jersey, between the front view's size and the back's.
Image numberFrame(int team, int player) {
    constexpr int kSize = 12;
    Image img(kSize, kSize);
    const TeamLook& look = teamLook(team);
    jerseyNumber(img.cr(), player, kSize / 2.0, kSize / 2.0, 9.5, look.trim, darker(look.jersey, 0.5));
    return img;
}

// A team's five players standing side by side, feet on baseY, for the team pictures.
void lineUp(cairo_t* cr, int team, double x0, double dx, double baseY, double scale,
            View view, double armsUp) {
    for (int player = 1; player <= 5; ++player) {
        cairo_save(cr);
        // Moving before scaling keeps dx and baseY in pixels of the picture. Players 1, 3 and 5
        // stand 2 figure units higher than 2 and 4.
        cairo_translate(cr, x0 + dx * (player - 1), baseY - (player % 2) * 2 * scale);
        cairo_scale(cr, scale, scale);
        Pose p;
        p.view = view;
        p.armsUp = armsUp * ((player % 2) ? 1.0 : 0.7);
        p.bob = armsUp > 0 ? 2 * (player % 2) : 0;
        p.armsOut = armsUp > 0 ? 0 : 0.15;
        drawFigure(cr, team, player, p);
        cairo_restore(cr);
    }
}

void teamBackdrop(cairo_t* cr, int team, double w, double h, double radius) {
    const TeamLook& look = teamLook(team);
    roundedRect(cr, 0, 0, w, h, radius);
    fillVertical(cr, 0, h, lighter(look.jersey, 0.25), darker(look.jersey, 0.35));
    // diagonal kit stripes
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, radius);
    cairo_clip(cr);
    // The stripes lean right by 0.6 of the height and can pass the edge: on the 300 by 120 picture
    // the last ends at 45 + 170 + 14 + 72 = 301, where the clip cuts it.
    for (int i = 0; i < 6; ++i) {
        double x = w * 0.15 + i * 34;
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 14, h);
        cairo_line_to(cr, x + 14 + h * 0.6, 0);
        cairo_line_to(cr, x + h * 0.6, 0);
        cairo_close_path(cr);
    }
    setColor(cr, look.trim, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
}

// "team%d_bg.png": the selection card, with a band at the foot for the name (or the price) and
// the team standing on it. The card stands
// 2 above its frame's middle; the card itself is drawn 8 rows below the picture's top and 4
// above its foot, so it sits in the middle of the frame, inside the frame's border.
Image selectionCard(int team) {
    const int w = 268, h = 88;
    const int top = 8, cardH = h - top - 4;
    Image img(w, h);
    cairo_t* cr = img.cr();
    cairo_translate(cr, 0, top);
    teamBackdrop(cr, team, w, cardH, 12);
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, cardH, 12);
    cairo_clip(cr);
    // the band holds the whole name (or price), from 1 to 19 above the card's foot
    constexpr double kBand = 30;
    cairo_rectangle(cr, 0, cardH - kBand, w, kBand);
    setColor(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    // The five stand on the band, so that a name of any length keeps clear of their legs.
    lineUp(cr, team, 26, 24, cardH - kBand, 0.95, View::Front, 0);
    // The light edge stops at the band, whose own edge is dark: no light line runs along the
    // foot of the name.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, cardH - kBand);
    cairo_clip(cr);
    outlineRoundedRect(cr, 1, 1, w - 2, cardH - 2, 12, palette::kWhite, 2, 0.8);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, cardH - kBand, w, kBand);
    cairo_clip(cr);
    outlineRoundedRect(cr, 1, 1, w - 2, cardH - 2, 12, {0, 0, 0}, 2, 0.5);
    cairo_restore(cr);
    return img;
}

// "team%d_vs1.png" / "team%d_vs2.png": a banner that slides in from its own side; the name
// label sits on the light strip at its foot.
Image versusPortrait(int team, bool player) {
    const int w = 280, h = 100;
    Image img(w, h);
    cairo_t* cr = img.cr();
    const TeamLook& look = teamLook(team);
    // slanted end towards the middle of the screen
    cairo_new_path(cr);
    if (player) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w - 30, h);
        cairo_line_to(cr, 0, h);
    } else {
        cairo_move_to(cr, 30, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
    }
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, 0, h, lighter(look.jersey, 0.3), darker(look.jersey, 0.3));
    cairo_rectangle(cr, 0, h - 26, w, 26);
    setColor(cr, palette::kPaper, 0.92);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 27, w, 2);
    setColor(cr, look.trim);
    cairo_fill(cr);
    lineUp(cr, team, player ? 40 : 82, 40, h - 30, 1.25, View::Front, 0);
    cairo_restore(cr);
    // Whose side it is, named as the clock bar names the scores: the player's banner (vs1,
    // the upper one) says "YOU" in cyan, the opponent's "CPU" in red, on the end that faces
    // the middle of the screen.
    const double badgeX = player ? w - 40 : 40, badgeY = 52;  // clear of the slant and the figures
    fillRoundedRect(cr, badgeX - 22, badgeY - 10, 44, 20, 10, player ? palette::kCyan : hex(0xff6b6b));
    outlineRoundedRect(cr, badgeX - 22, badgeY - 10, 44, 20, 10, palette::kNavy, 1.5, 1);
    TextStyle badge;
    badge.size = 13;
    badge.fill = palette::kNavy;
    drawText(cr, player ? "YOU" : "CPU", badgeX, badgeY, badge);
    return img;
}

// "team%d_cbg.png": the champions cheering.
Image championPicture(int team) {
    const int w = 300, h = 120;
    Image img(w, h);
    cairo_t* cr = img.cr();
    teamBackdrop(cr, team, w, h, 16);
    // confetti
    for (int i = 0; i < 40; ++i) {
        // Fixed steps wrapped by fmod scatter the pieces the same way each time over the upper 60%
        // of the picture; piece 5 lands at (66.5, 45.5). Painted before the players, they stay
        // behind them.
        double x = std::fmod(i * 73.3, w), y = std::fmod(i * 37.9, h * 0.6);
        cairo_rectangle(cr, x, y, 3, 5);
        setColor(cr, i % 3 == 0 ? palette::kGold : (i % 3 == 1 ? palette::kCyan : palette::kWhite));
        cairo_fill(cr);
    }
    lineUp(cr, team, 46, 52, h - 6, 1.45, View::Front, 1);
    outlineRoundedRect(cr, 1, 1, w - 2, h - 2, 16, palette::kGold, 3);
    return img;
}

}  // namespace

const std::vector<Drawing>& teamDrawings() {
    using namespace assets;
    static const std::vector<Drawing> table = {
        // team, player, pose letter, frame
        {kTeamFigureFrame,
         [](const NameParts& n) { return figureFrame(n.numbers[0], n.numbers[1], n.letters[0][0], n.numbers[2]); }},
        // team, player: the jersey number the game lays over the figure
        {kTeamNumberFrame, [](const NameParts& n) { return numberFrame(n.numbers[0], n.numbers[1]); }},
        {kTeamCard, [](const NameParts& n) { return selectionCard(n.numbers[0]); }},
        {kVersusPlayerPicture, [](const NameParts& n) { return versusPortrait(n.numbers[0], true); }},
        {kVersusOpponentPicture, [](const NameParts& n) { return versusPortrait(n.numbers[0], false); }},
        {kChampionPicture, [](const NameParts& n) { return championPicture(n.numbers[0]); }},
    };
    return table;
}

}  // namespace lantag::assetgen
