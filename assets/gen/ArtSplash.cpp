// The maker's splash: the star burst, the maker's logo and the mascot's 107 frames. The splash
// is shown turned by 90 degrees on the portrait screen, so these are drawn upright in landscape.
#include "assets/gen/Art.h"
#include "assets/gen/Look.h"

#include <cmath>

namespace lantag::assetgen {
namespace {

using namespace palette;

// "stars_logo2.png": a burst of stars across the turned screen.
Image starsPicture() {
    const int w = 480, h = 320;
    Image img(w, h);
    cairo_t* cr = img.cr();
    for (int i = 0; i < 36; ++i) {
        double a = i * 2.39996, d = 18 + 7.2 * i;
        double x = w / 2.0 + d * std::cos(a) * 1.3, y = h / 2.0 + d * std::sin(a) * 0.85;
        double r = 5 + (i % 5) * 3;
        star(cr, x, y, r, r * 0.42, 5, a);
        setColor(cr, i % 3 == 0 ? kGold : (i % 3 == 1 ? kWhite : kCyan), 0.9);
        cairo_fill(cr);
    }
    star(cr, w / 2.0, h / 2.0, 70, 30, 5);
    fillAndOutline(cr, kGold, kWhite, 4);
    return img;
}

// "tovik_logo.png": the maker's name on a rounded badge.
Image makerLogo() {
    const int w = 300, h = 120;
    Image img(w, h);
    cairo_t* cr = img.cr();
    fillRoundedRect(cr, 4, 8, w - 8, h - 12, 30, {0, 0, 0}, 0.35);  // drop shadow
    drawPlate(cr, 4, 4, w - 12, h - 14, 30, {hex(0xff922b), hex(0xe8590c), kWhite, 5});
    TextStyle t;
    t.size = 58;
    t.fill = kWhite;
    t.outline = 3;
    t.outlineColor = hex(0x7c2d12);
    drawText(cr, "tovik", w / 2.0 - 4, h / 2.0 - 12, t);
    TextStyle sub;
    sub.size = 16;
    sub.fill = hex(0xfff4e6);
    drawText(cr, "g a m e s", w / 2.0 - 4, h / 2.0 + 30, sub);
    return img;
}

// The mascot's frames are numbered from 20 ("tovik20.png") to 126.
constexpr int kFirstMascotFrame = 20;

// One frame of the mascot, a round orange creature: it drops in and bounces, waves, blinks
// and hops, then spins and settles. Its bounds change from frame to frame.
Image mascot(int frame) {
    const int s = 150;
    Image img(s, s);
    cairo_t* cr = img.cr();
    const double t = frame - kFirstMascotFrame;  // 0 .. 106
    double cx = 75, footY = 140, squash = 1.0, armWave = 0, spin = 0, blink = 0, size = 40;
    if (t < 26) {  // dropping in with damped bounces
        double u = t / 26.0;
        size = 16 + 24 * std::min(1.0, u * 1.5);
        double bounce = std::fabs(std::cos(u * 3 * M_PI)) * (1 - u);
        footY = 140 - 70 * bounce;
        squash = 1 + 0.25 * (1 - bounce) * (1 - u);
    } else if (t < 61) {  // waving
        armWave = std::sin((t - 26) * 0.6);
    } else if (t < 81) {  // blinking and a hop
        double u = (t - 61) / 20.0;
        footY = 140 - 30 * std::sin(u * M_PI);
        blink = (t > 64 && t < 68) ? 1 : 0;
    } else {  // a spin and a bow
        double u = (t - 81) / 25.0;
        spin = std::sin(u * M_PI) * 0.5;
        squash = 1 + 0.15 * std::sin(u * 2 * M_PI);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, footY);
    // shadow on the ground stays put
    ellipse(cr, 0, 140 - footY, size * 0.8, 5);
    setColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_rotate(cr, spin);
    cairo_scale(cr, squash, 1 / squash);
    const double r = size;
    // feet
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * r * 0.4, -3, r * 0.28, r * 0.12);
        setColor(cr, hex(0x7c2d12));
        cairo_fill(cr);
    }
    // body
    circle(cr, 0, -r, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.3, -r * 1.4, r * 0.1, 0, -r, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.78, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.91, 0.35, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // arms: the right one waves
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.16);
    setColor(cr, hex(0xd9480f));
    cairo_move_to(cr, -r * 0.9, -r * 0.9);
    cairo_line_to(cr, -r * 1.25, -r * 0.55);
    cairo_stroke(cr);
    cairo_move_to(cr, r * 0.9, -r * 0.95);
    cairo_line_to(cr, r * 1.3, -r * (1.5 + 0.35 * armWave));
    cairo_stroke(cr);
    // eyes
    for (int side = -1; side <= 1; side += 2) {
        if (blink > 0) {
            cairo_move_to(cr, side * r * 0.32 - r * 0.12, -r * 1.15);
            cairo_line_to(cr, side * r * 0.32 + r * 0.12, -r * 1.15);
            setColor(cr, kNavy);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        } else {
            circle(cr, side * r * 0.32, -r * 1.15, r * 0.2);
            setColor(cr, kWhite);
            cairo_fill(cr);
            circle(cr, side * r * 0.32 + r * 0.05, -r * 1.13, r * 0.1);
            setColor(cr, kNavy);
            cairo_fill(cr);
        }
    }
    // smile
    cairo_arc(cr, 0, -r * 0.85, r * 0.3, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, hex(0x7c2d12));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    return img;
}

}  // namespace

const std::vector<Drawing>& splashDrawings() {
    using namespace assets;
    static const std::vector<Drawing> table = {
        {kMascotFrame, [](const NameParts& n) { return mascot(n.numbers[0]); }},
        {kStarsPicture, [](const NameParts&) { return starsPicture(); }},
        {kMakerLogoPicture, [](const NameParts&) { return makerLogo(); }},
    };
    return table;
}

}  // namespace lantag::assetgen
