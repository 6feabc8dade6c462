/*
 * Draws shapes, text and plates onto cairo images that own their surface and context. Path helpers
 * such as circle, ellipse and star only append to the current path, while the fill and outline
 * helpers paint and use it up, so a path comes first and its paint second. Text takes its font
 * from a pointer kept per thread, which must be set before drawText or textWidth runs. drawButton
 * is built from the smaller helpers: shadow, plate, gloss, then label.
 */
#include "assets/gen/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace lantag::assetgen {

// Each byte is divided by 255 to give cairo's 0 to 1 range: 0xff922b becomes about 1.0, 0.573 and
// 0.169. Bits above the low 24 are ignored.
Rgb hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
// t is not clamped, so a value outside 0 to 1 runs past the two colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// A new ARGB32 surface starts fully transparent, so what is not painted stays see-through in the
// PNG.
Image::Image(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

Image::~Image() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// The source gives up both pointers so that its destructor releases nothing. Its width and height
// stay as they were, so empty() tells a moved-from image, not its size.
Image::Image(Image&& o) noexcept
    : surface_(o.surface_), cr_(o.cr_), width_(o.width_), height_(o.height_) {
    o.surface_ = nullptr;
    o.cr_ = nullptr;
}

Image& Image::operator=(Image&& o) noexcept {
    // Without this test, assigning an image to itself would destroy the surface it is about to
    // keep.
    if (this != &o) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = o.surface_;
        cr_ = o.cr_;
        width_ = o.width_;
        height_ = o.height_;
        o.surface_ = nullptr;
        o.cr_ = nullptr;
    }
    return *this;
}

bool Image::writePng(const std::string& path) const {
    // Flushing completes pending drawing before the pixels are read.
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Keeps the FreeType types out of the header. Slot 0 is the title face and slot 1 the digital one,
// in the order of the constructor's paths.
struct Fonts::Impl {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
};

namespace {
const cairo_user_data_key_t kFaceKey{};
}

Fonts::Fonts(const std::string& lightsiderPath, const std::string& digitalPath)
    : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library)) return;
    const std::string* paths[2] = {&lightsiderPath, &digitalPath};
    cairo_font_face_t* made[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        // FreeType returns non-zero on failure. The two members are set only after both files have
        // opened, so on an early return they stay null and ok() is false.
        if (FT_New_Face(impl_->library, paths[i]->c_str(), 0, &impl_->faces[i])) return;
        made[i] = cairo_ft_font_face_create_for_ft_face(impl_->faces[i], 0);
    }
    lightsider_ = made[0];
    digital_ = made[1];
}

Fonts::~Fonts() {
    // cairo may keep the font faces alive in its caches; drop them before the FreeType faces.
    if (lightsider_) cairo_font_face_destroy(lightsider_);
    if (digital_) cairo_font_face_destroy(digital_);
    for (FT_Face f : impl_->faces)
        if (f) FT_Done_Face(f);
    // The library goes after the faces, which were opened from it.
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

namespace {
// Borrowed, not owned: the Fonts object must live for as long as this thread draws text.
thread_local const Fonts* tFonts = nullptr;
}

void setThreadFonts(const Fonts* fonts) { tFonts = fonts; }

const Fonts& threadFonts() {
    if (!tFonts) throw std::runtime_error("text drawn on a thread without fonts");
    return *tFonts;
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corners overlap: for w = 100, h = 20, r =
    // 30 it becomes 10, giving a pill shape.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    // cairo joins each arc to the end of the last one with a straight line, so the four corners
    // alone make the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the gradient, so only ours is dropped here.
    cairo_pattern_destroy(p);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    // Restoring brings back the matrix but keeps the path, which is how the ellipse outlives the
    // scaling. Neither radius may be zero, as cairo rejects a scale of zero.
    cairo_restore(cr);
}

void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                     double alpha) {
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void outlineRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c,
                        double width, double alpha) {
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillAndOutline(cairo_t* cr, Rgb fill, Rgb edge, double width) {
    setColor(cr, fill);
    // The path must survive the fill for the stroke below, which then covers the inner half of the
    // edge.
    cairo_fill_preserve(cr);
    setColor(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void drawPlate(cairo_t* cr, double x, double y, double w, double h, double r, const PlateLook& look) {
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, look.top, look.bottom, look.alpha);
    // The box path is built a second time because fillVertical has used up the first.
    outlineRoundedRect(cr, x, y, w, h, r, look.edge, look.edgeWidth);
}

void rays(cairo_t* cr, double cx, double cy, double r, int count, Rgb c, double alpha) {
    for (int i = 0; i < count; ++i) {
        // With count = 12 a ray starts every 30 degrees and is 15 degrees wide, leaving an equal
        // gap after it.
        double a0 = 2 * M_PI * i / count, a1 = a0 + M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the outer and inner radius. Five points make ten corners 36
        // degrees apart, and with turn = 0 the first points straight up, since y grows downwards.
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = (i % 2) ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

namespace {
// Changes the context's font, so callers wrap it in save and restore.
void selectFont(cairo_t* cr, const TextStyle& style) {
    const Fonts& f = threadFonts();
    cairo_set_font_face(cr, style.digital ? f.digital() : f.lightsider());
    cairo_set_font_size(cr, style.size);
}

// The outlines of the text's glyphs, spaces left out: the title face gives its space a
// degenerate contour that a stroke would show as a blot.
void appendTextPath(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, x, y, text.c_str(), int(text.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_glyph_t* space = nullptr;
    int spaceCount = 0;
    cairo_scaled_font_text_to_glyphs(font, 0, 0, " ", 1, &space, &spaceCount, nullptr, nullptr, nullptr);
    int kept = 0;
    // Packs the kept glyphs to the front of the array. Each glyph carries its own position, so the
    // gap of a dropped space remains.
    for (int i = 0; i < count; ++i)
        if (spaceCount == 0 || glyphs[i].index != space[0].index) glyphs[kept++] = glyphs[i];
    cairo_glyph_path(cr, glyphs, kept);
    cairo_glyph_free(glyphs);
    if (space) cairo_glyph_free(space);
}
}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // The advance, not the inked width, is returned; drawText aligns by the same measure.
    return e.x_advance;
}

namespace {
thread_local std::vector<DrawnText>* tTextLog = nullptr;
}

void setThreadTextLog(std::vector<DrawnText>* log) { tTextLog = log; }

void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double left = x;
    if (style.align == Align::Center) left = x - e.x_advance / 2;
    if (style.align == Align::Right) left = x - e.x_advance;
    // The resolved left end is logged, whatever the alignment, in the units of the current matrix.
    if (tTextLog) tTextLog->push_back({text, left, e.x_advance, y});
    // Centre on the capitals: take the height of "H" as the cap height.
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    // y_bearing is negative above the baseline: with -14 the baseline falls at y + 7 and the
    // capitals span y - 7 to y + 7. Measuring "H" rather than the text keeps labels level whether
    // or not they have descenders.
    double baseline = y - cap.y_bearing / 2;
    // Butt caps: with round ones the empty outline of a space would show as a dot.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // cairo_save does not set the path aside, so a leftover one would be painted along with the
    // text.
    cairo_new_path(cr);
    appendTextPath(cr, text, left, baseline);
    if (style.outline > 0) {
        setColor(cr, style.outlineColor);
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawButton(cairo_t* cr, double w, double h, Rgb body, const std::string& label,
                bool selected, double textSize) {
    // The shadow stays in place while plate, gloss and label all move down by the inset when
    // selected.
    Rgb face = selected ? lighter(body, 0.35) : body;
    double inset = selected ? 2 : 0;  // the pressed face sits a little lower
    cairo_save(cr);
    const double r = h / 2.4;
    fillRoundedRect(cr, 2, 4, w - 4, h - 4, r, {0, 0, 0}, 0.35);  // drop shadow
    drawPlate(cr, 1, 1 + inset, w - 4, h - 5, r,
              {lighter(face, 0.25), darker(face, 0.15), selected ? hex(0xffffff) : darker(body, 0.45), 2});
    // gloss on the upper half
    fillRoundedRect(cr, 6, 3 + inset, w - 14, (h - 5) * 0.42, h / 4, {1, 1, 1}, selected ? 0.35 : 0.22);
    TextStyle t;
    t.size = textSize;
    t.fill = {1, 1, 1};
    t.outline = 1.5;
    t.outlineColor = darker(body, 0.55);
    // This is the centre of the plate, which spans 1 to w - 3 across and 1 to h - 4 down before
    // the inset.
    drawText(cr, label, (w - 2) / 2, (h - 3) / 2 + inset, t);
    cairo_restore(cr);
}

}  // namespace lantag::assetgen
