#include "platform/resources/TextImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/FontFace.h"
#include "platform/resources/Texture.h"

namespace platform {
namespace {

int textWidth(fonts::Face* font, const std::string& text) { return text.empty() ? 0 : font->lineWidth(text); }

// Splits a paragraph at spaces so that each line fits `maxWidth` (a word longer than that
// stays whole); the spaces at a break go, all others stay.
void wrapParagraph(fonts::Face* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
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

std::vector<std::string> layOut(fonts::Face* font, const std::string& text, int maxWidth) {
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

int toPixels(double points) { return static_cast<int>(std::lround(points)); }

}  // namespace

Texture* renderText(const std::string& text, const TextStyle& style, Size& size) {
    size = style.box;
    fonts::Face* font = text.empty() ? nullptr : fonts::open(style.fontFile, toPixels(style.fontSize));
    if (!font) return nullptr;
    if (!font->canLayOut(text)) {
        // A face that opened but cannot lay out text is damaged inside.
        fonts::Face* standIn = fonts::fallback(toPixels(style.fontSize));
        if (standIn && standIn != font) {
            log::warnOnce(style.fontFile, "font file cannot be used: " + style.fontFile + ", its texts are drawn in a fallback face");
            font = standIn;
        }
    }
    const std::vector<std::string> lines = layOut(font, text, toPixels(style.box.width));
    const int lineSkip = font->lineSkip();
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(font, line));
    const int width = style.box.width > 0 ? toPixels(style.box.width) : widest;
    const int height = style.box.height > 0 ? toPixels(style.box.height) : lineSkip * static_cast<int>(lines.size());
    size = {static_cast<double>(width), static_cast<double>(height)};
    if (width <= 0 || height <= 0) return nullptr;

    // White text on a transparent picture: the lines lay their coverage down as alpha. Every
    // pixel is white, the uncovered ones too, so that filtering at the edges does not darken
    // the colour a label tints it by.
    constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
    std::vector<uint32_t> canvas(static_cast<std::size_t>(width) * height, kTransparentWhite);
    int top = 0;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            int x = 0;
            if (style.alignment == TextAlignment::Center) x = (width - textWidth(font, line)) / 2;
            if (style.alignment == TextAlignment::Right) x = width - textWidth(font, line);
            font->drawLine(line, x, top, canvas, width, height);
        }
        top += lineSkip;
    }
    return Texture::createFromPixels(width, height, std::move(canvas));
}

}  // namespace platform
