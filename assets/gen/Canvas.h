// Drawing helpers for the asset generator: an owned cairo image, colours, shapes and text in the
// pack's own fonts.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace lantag::assetgen {

struct Rgb {
    double r, g, b;
};
// A colour from 0xRRGGBB.
Rgb hex(unsigned v);
// The colour mixed towards another: t = 0 keeps a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);

// An ARGB image with its drawing context. Moves, never copies.
class Image {
public:
    Image() = default;
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool empty() const { return surface_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // Writes the image as PNG; false when writing failed.
    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The pack's two fonts, opened for the calling thread (FreeType faces are not shared).
class Fonts {
public:
    Fonts(const std::string& lightsiderPath, const std::string& digitalPath);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    cairo_font_face_t* lightsider() const { return lightsider_; }
    cairo_font_face_t* digital() const { return digital_; }
    bool ok() const { return lightsider_ && digital_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    cairo_font_face_t* lightsider_ = nullptr;
    cairo_font_face_t* digital_ = nullptr;
};

// The fonts of the drawing thread; set by the thread before it draws anything with text.
void setThreadFonts(const Fonts* fonts);
const Fonts& threadFonts();

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical gradient from top colour to bottom colour over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void circle(cairo_t* cr, double cx, double cy, double r);
// An upright ellipse path; the line width of a later stroke is not scaled with it.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double turn = 0.0);

// A rounded box filled with one colour: drop shadows, dark windows, bands.
void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                     double alpha = 1.0);
// The edge of a rounded box, a line of the given width centred on it.
void outlineRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                        double width, double alpha = 1.0);
// Fills the current path with one colour, then outlines it with another.
void fillAndOutline(cairo_t* cr, Rgb fill, Rgb edge, double width);

// How a plate looks: a vertical gradient over its whole height and a solid edge.
struct PlateLook {
    Rgb top, bottom;
    Rgb edge;
    double edgeWidth;
    double alpha = 1.0;  // of the gradient; the edge is always opaque
};
// A rounded plate (panels, title plates, banners, button faces): gradient fill, then edge.
void drawPlate(cairo_t* cr, double x, double y, double w, double h, double r, const PlateLook& look);

// A sunburst: count wedges from the centre out to r, each half the turn between two rays.
void rays(cairo_t* cr, double cx, double cy, double r, int count, Rgb c, double alpha);

enum class Align { Left, Center, Right };
struct TextStyle {
    double size = 20;
    Rgb fill{1, 1, 1};
    double outline = 0;  // stroke width in pixels, 0 for none
    Rgb outlineColor{0, 0, 0};
    bool digital = false;  // the clock face instead of the title face
    Align align = Align::Center;
};
// Draws one line of text; (x, y) is the anchor point (left/centre/right by align) at the
// vertical middle of the capital letters.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// A text as drawText drew it, in the drawing's own units at the time: its left end, its width
// and the height of its middle.
struct DrawnText {
    std::string text;
    double left = 0, width = 0, y = 0;
};
// While a log is set, every text drawn on this thread is added to it too, so that what a
// picture says, and where, can be read back (nullptr stops it).
void setThreadTextLog(std::vector<DrawnText>* log);
// The advance width of a line of text in the style.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

// A glossy button face: rounded body, light top, text in the middle.
void drawButton(cairo_t* cr, double w, double h, Rgb body, const std::string& label,
                bool selected, double textSize);

}  // namespace lantag::assetgen
