/*
 * Builds labelled overview pictures for checking by eye. One entry point reads each atlas's plist,
 * cuts its frames out of the packed texture and sets them upright in a grid, one sheet per atlas.
 * The other gathers the PNGs of several folders, scales them to one height and lays them out in
 * titled bands on a single sheet. Both open the pack's fonts and hand them to the drawing thread
 * before any text is drawn, and report failure by returning false with a message in error.
 */
#include "assets/gen/ContactSheet.h"

#include "assets/gen/Canvas.h"
#include "assets/gen/Look.h"
#include "assets/manifest/Manifest.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <vector>

namespace lantag::assetgen {
namespace {

// One frame entry of the plist. A key that is missing or cannot be parsed leaves its fields at
// their defaults.
struct FrameInfo {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;      // in the texture, upright size
    bool rotated = false;
    int cx = 0, cy = 0;                  // colour rectangle position in the source
    int sw = 0, sh = 0;                  // source size
};

// Blanks out everything but digits and minus signs, then reads the numbers in order:
// "{{2,3},{40,50}}" gives 2, 3, 40, 50. Numbers beyond count are ignored. With too few the result
// is false and out may be partly filled, so use it only on true.
bool parseInts(const char* text, int* out, int count) {
    std::string digits;
    for (const char* p = text; *p; ++p) digits += (std::isdigit((unsigned char)*p) || *p == '-') ? *p : ' ';
    int got = 0;
    const char* p = digits.c_str();
    char* end = nullptr;
    while (got < count) {
        long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out[got++] = int(v);
        p = end;
    }
    return got == count;
}

// Walks the plist as pairs, each key followed by its value. The texture name comes back through
// texture. An empty result means either a file that did not parse, with error set, or a plist
// without frames, where error is left alone.
std::vector<FrameInfo> readFrames(const std::string& plist, std::string& texture, std::string& error) {
    std::vector<FrameInfo> frames;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        error = "cannot parse " + plist;
        return frames;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        // pugixml drops whitespace between elements by default, so the next sibling is the value
        // element itself.
        pugi::xml_node value = key.next_sibling();
        if (std::string(key.text().get()) == "metadata") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key"))
                if (std::string(k.text().get()) == "textureFileName") texture = k.next_sibling().text().get();
        }
        if (std::string(key.text().get()) != "frames") continue;
        for (pugi::xml_node fk = value.child("key"); fk; fk = fk.next_sibling("key")) {
            FrameInfo f;
            f.name = fk.text().get();
            pugi::xml_node d = fk.next_sibling("dict");
            for (pugi::xml_node k = d.child("key"); k; k = k.next_sibling("key")) {
                std::string name = k.text().get();
                pugi::xml_node v = k.next_sibling();
                int n[4];
                if (name == "frame" && parseInts(v.text().get(), n, 4)) {
                    f.x = n[0]; f.y = n[1]; f.w = n[2]; f.h = n[3];
                } else if (name == "rotated") {
                    // A plist boolean is an empty element, true or false, so the answer is in the
                    // element's name and not its text.
                    f.rotated = std::string(v.name()) == "true";
                } else if (name == "sourceColorRect" && parseInts(v.text().get(), n, 4)) {
                    // Only the position is kept; the size drawn later comes from the "frame"
                    // entry.
                    f.cx = n[0]; f.cy = n[1];
                } else if (name == "sourceSize" && parseInts(v.text().get(), n, 2)) {
                    f.sw = n[0]; f.sh = n[1];
                }
            }
            frames.push_back(f);
        }
    }
    return frames;
}

}  // namespace

bool writeContactSheets(const std::string& packDir, const std::string& outDir, std::string& error) {
    Fonts fonts(packDir + "/Lightsider.ttf", packDir + "/Digital.ttf");
    if (!fonts.ok()) {
        error = "cannot open the pack's fonts in " + packDir;
        return false;
    }
    setThreadFonts(&fonts);
    for (const assets::Atlas& atlas : assets::atlases()) {
        std::string texture;
        std::vector<FrameInfo> frames = readFrames(packDir + "/" + atlas.plist, texture, error);
        if (frames.empty()) {
            // Keeps the parse message from readFrames when there is one.
            if (error.empty()) error = atlas.plist + " has no frames";
            return false;
        }
        cairo_surface_t* tex = cairo_image_surface_create_from_png((packDir + "/" + texture).c_str());
        // cairo hands back a surface object even when loading fails, so the status is what tells,
        // and the object must still be destroyed.
        if (cairo_surface_status(tex) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(tex);
            error = "cannot read " + texture;
            return false;
        }
        int maxW = 1, maxH = 1;
        for (const FrameInfo& f : frames) {
            maxW = std::max(maxW, f.sw);
            maxH = std::max(maxH, f.sh);
        }
        // Each frame at its own size, shrunk only when larger than the cell.
        const int inner = std::min(150, std::max(maxW, maxH));
        // With the largest frame 300 by 200, inner is 150 and a cell is 160 by 174. That gives 8
        // columns, so 20 frames take 3 rows and the sheet is 1280 by 552. The minimum width of 90
        // leaves room for names under small frames.
        const int cellW = std::max(90, std::min(inner, maxW) + 10);
        const int cellH = std::min(inner, maxH) + 24;
        const int columns = std::max(1, std::min(int(frames.size()), 1400 / cellW));
        // Rounds up so that a part-filled last row is counted.
        const int rows = int((frames.size() + columns - 1) / columns);
        Image sheet(columns * cellW, rows * cellH + 30);
        cairo_t* cr = sheet.cr();
        setColor(cr, hex(0x505a6e));
        cairo_paint(cr);
        TextStyle head;
        head.size = 16;
        head.align = Align::Left;
        drawText(cr, atlas.plist + "  (" + std::to_string(frames.size()) + " frames)", 8, 15, head);
        TextStyle label;
        label.size = 9;
        for (size_t i = 0; i < frames.size(); ++i) {
            const FrameInfo& f = frames[i];
            // Never above 1, so small frames are not enlarged.
            const double scale = std::min(1.0, double(inner) / std::max(f.sw, f.sh));
            // Cells fill row by row below the 30 pixel heading: with 8 columns, frame 10 lands in
            // column 2 of row 1, counting from 0.
            const double x0 = (i % columns) * cellW, y0 = 30 + (i / columns) * cellH;
            const double ox = x0 + (cellW - f.sw * scale) / 2, oy = y0 + 2;
            // the source rectangle on a checker of two greys, so transparency shows
            cairo_rectangle(cr, ox, oy, f.sw * scale, f.sh * scale);
            setColor(cr, hex(0x8a94a8));
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, ox, oy);
            cairo_scale(cr, scale, scale);
            // From here on units are source pixels. The origin moves to where the trimmed
            // rectangle sat in the untrimmed picture, so the empty margins show.
            cairo_translate(cr, f.cx, f.cy);
            cairo_rectangle(cr, 0, 0, f.w, f.h);
            // Neighbours in the atlas would otherwise be painted too. The clip is set before the
            // turn below because w and h are the upright size.
            cairo_clip(cr);
            if (f.rotated) {
                // stored turned clockwise: turn it back
                cairo_rotate(cr, -M_PI / 2);
                // A frame 40 wide and 20 high is stored 20 wide and 40 high. The shift by its
                // upright height, 20, brings the stored top right corner to the origin, where the
                // upright top left belongs.
                cairo_translate(cr, -f.h, 0);
            }
            // The source is fixed to the matrix in force at this call, so it must follow the turn.
            // The offset puts the frame's stored corner at the origin.
            cairo_set_source_surface(cr, tex, -f.x, -f.y);
            cairo_paint(cr);
            cairo_restore(cr);
            drawText(cr, f.name, x0 + cellW / 2.0, y0 + cellH - 10, label);
        }
        cairo_surface_destroy(tex);
        // Cuts the six characters of ".plist", so the atlas name must end with them.
        std::string base = atlas.plist.substr(0, atlas.plist.size() - 6);
        if (!sheet.writePng(outDir + "/" + base + ".png")) {
            error = "cannot write " + outDir + "/" + base + ".png";
            return false;
        }
    }
    setThreadFonts(nullptr);
    return true;
}

namespace {

// The picture is a plain pointer without a destructor: whoever takes the list must destroy each
// surface.
struct Shot {
    std::string name;
    cairo_surface_t* picture;
};

// The PNGs of a folder, in name order (pictures that cannot be read are left out).
std::vector<Shot> readShots(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code failed;
    // With an error code passed in, a folder that cannot be opened yields no entries instead of an
    // exception, and so an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. The sort compares characters, so "10.png" comes before
    // "2.png".
    std::sort(names.begin(), names.end());
    std::vector<Shot> shots;
    for (const std::string& name : names) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((folder + "/" + name).c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            continue;
        }
        shots.push_back({name, s});
    }
    return shots;
}

}  // namespace

// Works in two passes: the first loads the pictures and measures the bands to size the sheet, the
// second draws them. Gaps, title and name heights count in both, so a change to the layout must be
// made in both.
bool writeScreenSheet(const std::string& packDir, const std::vector<std::string>& folders, const std::string& out,
                      int height, std::string& error) {
    Fonts fonts(packDir + "/Lightsider.ttf", packDir + "/Digital.ttf");
    if (!fonts.ok()) {
        error = "cannot open the pack's fonts in " + packDir;
        return false;
    }
    setThreadFonts(&fonts);
    constexpr int kGap = 10, kTitle = 30, kName = 18, kWidest = 2400;
    struct Band {
        std::string title;
        std::vector<Shot> shots;
        std::vector<double> widths;
        int rows = 0;
    };
    std::vector<Band> bands;
    int sheetW = 0, sheetH = 0;
    for (const std::string& folder : folders) {
        Band band{folder, readShots(folder), {}, 0};
        // A folder without pictures takes no rows, only its title.
        int x = kGap, rows = band.shots.empty() ? 0 : 1;
        for (const Shot& shot : band.shots) {
            // Keeps the proportions: a 320 by 480 picture at height 240 becomes 160 wide. The
            // width is stored for the drawing pass.
            const double w = cairo_image_surface_get_width(shot.picture) * double(height) /
                             std::max(1, cairo_image_surface_get_height(shot.picture));
            band.widths.push_back(w);
            // Starts a new row when the picture would cross the widest line: at 160 wide, 14 fit.
            // The test on x lets a picture wider than the limit stand alone, with no empty row
            // before it.
            if (x + w + kGap > kWidest && x > kGap) {
                ++rows;
                x = kGap;
            }
            x += int(w) + kGap;
            sheetW = std::max(sheetW, x);
        }
        band.rows = rows;
        // At height 240 a row takes 268, so a band of two rows adds 566 with its title.
        sheetH += kTitle + rows * (height + kName + kGap);
        bands.push_back(std::move(band));
    }
    // The minimum size gives a valid image even when there are no folders or pictures.
    Image sheet(std::max(sheetW, 400), std::max(sheetH, kTitle));
    cairo_t* cr = sheet.cr();
    setColor(cr, hex(0x3b4252));
    cairo_paint(cr);
    TextStyle head;
    head.size = 18;
    head.align = Align::Left;
    TextStyle label;
    label.size = 11;
    double y = 0;
    for (Band& band : bands) {
        drawText(cr, band.title + "  (" + std::to_string(band.shots.size()) + " pictures)", kGap, y + kTitle / 2.0, head);
        y += kTitle;
        double x = kGap;
        for (std::size_t i = 0; i < band.shots.size(); ++i) {
            const double w = band.widths[i];
            if (x + w + kGap > kWidest && x > kGap) {
                x = kGap;
                y += height + kName + kGap;
            }
            cairo_surface_t* picture = band.shots[i].picture;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, w / cairo_image_surface_get_width(picture), double(height) / cairo_image_surface_get_height(picture));
            cairo_set_source_surface(cr, picture, 0, 0);
            // The filter belongs to the source pattern, so it has to be set after the source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            drawText(cr, band.shots[i].name, x + w / 2, y + height + kName / 2.0, label);
            x += w + kGap;
            // Each surface from readShots is released here once it has been painted.
            cairo_surface_destroy(picture);
        }
        // The loop moves down only when a row wraps, so the last row is added here. An empty band
        // has none to add.
        if (!band.shots.empty()) y += height + kName + kGap;
    }
    // No text is drawn after this point, so the thread lets go of the fonts before they are
    // destroyed on return.
    setThreadFonts(nullptr);
    if (!sheet.writePng(out)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

}  // namespace lantag::assetgen
