#include "platform/resources/TextImage.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/FontCache.h"
#include "platform/resources/Texture.h"

namespace platform {
namespace {

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits a paragraph at spaces so that each line fits `maxWidth` (a word longer than that
// stays whole); the spaces at a break go, all others stay.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        const std::size_t wordStart = paragraph.find_first_not_of(' ', pos);
        const std::size_t wordEnd = wordStart == std::string::npos ? paragraph.size()
                                                                   : std::min(paragraph.find(' ', wordStart), paragraph.size());
        const std::string candidate = line + paragraph.substr(pos, wordEnd - pos);
        const bool lineHasWord = line.find_first_not_of(' ') != std::string::npos;
        if (wordStart != std::string::npos && lineHasWord && textWidth(font, candidate) > maxWidth) {
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            line = paragraph.substr(wordStart, wordEnd - wordStart);
        } else {
            line = candidate;
        }
        pos = wordEnd;
    }
    lines.push_back(line);
}

std::vector<std::string> layOut(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrapParagraph(font, text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxWidth, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The text is white; blending lines onto the transparent picture darkens the colour of the
// edges, so every pixel is made white again, keeping its coverage as alpha.
void whiten(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;
    }
}

int toPixels(double points) { return static_cast<int>(std::lround(points)); }

}  // namespace

Texture* renderText(const std::string& text, const TextStyle& style, Size& size) {
    size = style.box;
    TTF_Font* font = text.empty() ? nullptr : fonts::open(style.fontFile, toPixels(style.fontSize));
    if (!font) return nullptr;
    int probeW = 0, probeH = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &probeW, &probeH) != 0) {
        // A face that opened but cannot lay out text is damaged inside.
        TTF_Font* standIn = fonts::fallback(toPixels(style.fontSize));
        if (standIn && standIn != font) {
            log::warnOnce(style.fontFile, "font file cannot be used: " + style.fontFile + ", its texts are drawn in a fallback face");
            font = standIn;
        }
    }
    const std::vector<std::string> lines = layOut(font, text, toPixels(style.box.width));
    const int lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(font, line));
    const int width = style.box.width > 0 ? toPixels(style.box.width) : widest;
    const int height = style.box.height > 0 ? toPixels(style.box.height) : lineSkip * static_cast<int>(lines.size());
    size = {static_cast<double>(width), static_cast<double>(height)};
    if (width <= 0 || height <= 0) return nullptr;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    int top = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            top += lineSkip;
            continue;
        }
        if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
            int x = 0;
            if (style.alignment == TextAlignment::Center) x = (width - rendered->w) / 2;
            if (style.alignment == TextAlignment::Right) x = width - rendered->w;
            SDL_Rect at{x, top, rendered->w, rendered->h};
            SDL_BlitSurface(rendered, nullptr, canvas, &at);
            SDL_FreeSurface(rendered);
        }
        top += lineSkip;
    }
    whiten(canvas);
    return Texture::createFromSurface(canvas);
}

}  // namespace platform
