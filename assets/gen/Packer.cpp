#include "assets/gen/Packer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lantag::assetgen {
namespace {

constexpr int kGap = 2;          // transparent texels between frames, against filtering bleed
constexpr int kMaxSide = 2048;
constexpr int kLargestTurned = 128;  // texels; figures, icons and sparkles are smaller

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The smallest box holding every pixel with any alpha; a fully clear image keeps one pixel.
Box opaqueBounds(const Image& img) {
    cairo_surface_flush(img.surface());
    const unsigned char* data = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    if (maxX < 0) return {0, 0, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

struct Placed {
    NamedImage* src;
    Box trim;        // the colour rectangle inside the source image
    bool rotated;    // stored turned 90 degrees clockwise
    int x = 0, y = 0;
    int packedW() const { return rotated ? trim.h : trim.w; }
    int packedH() const { return rotated ? trim.w : trim.h; }
};

// Shelf packing into a given width; returns the height used.
int shelfPack(std::vector<Placed>& items, int width) {
    int x = 0, y = 0, shelf = 0;
    for (Placed& p : items) {
        if (x + p.packedW() > width) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.packedW() + kGap;
        shelf = std::max(shelf, p.packedH());
    }
    return y + shelf;
}

std::string rectString(int x, int y, int w, int h) {
    std::ostringstream s;
    s << "{{" << x << ',' << y << "},{" << w << ',' << h << "}}";
    return s.str();
}

std::string xmlEscape(const std::string& in) {
    std::string out;
    for (char c : in) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

PackResult packAtlas(std::vector<NamedImage>& images, const std::string& dir,
                     const std::string& plist, const std::string& texture) {
    PackResult result;
    std::vector<Placed> items;
    long area = 0;
    int widest = 0;
    for (NamedImage& ni : images) {
        Box trim = opaqueBounds(ni.image);
        // Tall frames lie on their side: shelves of landscape frames waste less. Large ones
        // (panels with lines of text, full-screen effects) stay upright: the software
        // renderer samples a turned frame with uneven rounding, which sets letters out of line.
        bool rotate = trim.h > trim.w + 4 && trim.h <= kLargestTurned;
        items.push_back({&ni, trim, rotate});
        area += long(items.back().packedW() + kGap) * (items.back().packedH() + kGap);
        widest = std::max(widest, items.back().packedW());
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return a.packedH() > b.packedH(); });

    // Try widths around the square root of the area; keep the one with the least total area.
    int bestW = 0, bestH = 0;
    long bestArea = -1;
    for (int w = std::max(widest, int(std::sqrt(double(area)) * 0.8)); w <= kMaxSide; w += 16) {
        int h = shelfPack(items, w);
        if (h > kMaxSide) continue;
        long a = long(w) * h;
        if (bestArea < 0 || a < bestArea) {
            bestArea = a;
            bestW = w;
            bestH = h;
        }
        if (w > 2 * std::sqrt(double(area)) + widest) break;
    }
    if (bestArea < 0) {
        result.error = plist + ": frames do not fit in " + std::to_string(kMaxSide) + " texels";
        return result;
    }
    shelfPack(items, bestW);

    Image sheet(bestW, bestH);
    cairo_t* cr = sheet.cr();
    for (const Placed& p : items) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        if (p.rotated) {
            // Turned clockwise: the source's left column becomes the packed top row.
            cairo_translate(cr, p.trim.h, 0);
            cairo_rotate(cr, M_PI / 2);
        }
        cairo_rectangle(cr, 0, 0, p.trim.w, p.trim.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, p.src->image.surface(), -p.trim.x, -p.trim.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (!sheet.writePng(dir + "/" + texture)) {
        result.error = "cannot write " + dir + "/" + texture;
        return result;
    }

    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    // Frames in the order they were drawn, so the file reads like the list it came from.
    std::vector<const Placed*> ordered;
    for (NamedImage& ni : images)
        for (const Placed& p : items)
            if (p.src == &ni) ordered.push_back(&p);
    for (const Placed* p : ordered) {
        const int sw = p->src->image.width(), sh = p->src->image.height();
        // Offset of the colour rectangle's centre from the source's centre, y pointing up.
        double ox = p->trim.x + p->trim.w / 2.0 - sw / 2.0;
        double oy = sh / 2.0 - (p->trim.y + p->trim.h / 2.0);
        char off[64];
        std::snprintf(off, sizeof off, "{%g,%g}", ox, oy);
        if (p->trim.w != sw || p->trim.h != sh) ++result.trimmed;
        if (p->rotated) ++result.rotated;
        x << "    <key>" << xmlEscape(p->src->name) << "</key>\n    <dict>\n"
          << "      <key>frame</key>\n      <string>"
          << rectString(p->x, p->y, p->trim.w, p->trim.h) << "</string>\n"
          << "      <key>offset</key>\n      <string>" << off << "</string>\n"
          << "      <key>rotated</key>\n      <" << (p->rotated ? "true" : "false") << "/>\n"
          << "      <key>sourceColorRect</key>\n      <string>"
          << rectString(p->trim.x, p->trim.y, p->trim.w, p->trim.h) << "</string>\n"
          << "      <key>sourceSize</key>\n      <string>{" << sw << ',' << sh
          << "}</string>\n    </dict>\n";
    }
    x << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key>\n    <integer>2</integer>\n"
      << "    <key>realTextureFileName</key>\n    <string>" << xmlEscape(texture) << "</string>\n"
      << "    <key>size</key>\n    <string>{" << bestW << ',' << bestH << "}</string>\n"
      << "    <key>textureFileName</key>\n    <string>" << xmlEscape(texture) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    std::ofstream out(dir + "/" + plist, std::ios::binary);
    out << x.str();
    if (!out) {
        result.error = "cannot write " + dir + "/" + plist;
        return result;
    }
    result.ok = true;
    result.width = bestW;
    result.height = bestH;
    return result;
}

}  // namespace lantag::assetgen
