#include "platform/resources/TextImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/resources/FileUtils.h"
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

/// Pictures of text made lately, shared: a label and its outline's four copies show the same
/// text in the same style, and a label set back to an earlier text finds it again. Pictures
/// nothing else holds any more go once the cache has doubled; all go when the drawing
/// surface is lost (labels make theirs again then).
class SharedTexts {
public:
    struct Entry {
        RefPtr<Texture> texture;
        Size size;
        Size textSize;
    };
    const Entry* find(const std::string& text, const TextStyle& style) {
        forgetIfSurfaceLost();
        auto found = entries_.find(keyOf(text, style));
        return found == entries_.end() ? nullptr : &found->second;
    }
    void keep(const std::string& text, const TextStyle& style, Texture* texture, Size size, Size textSize) {
        forgetIfSurfaceLost();
        entries_[keyOf(text, style)] = Entry{texture, size, textSize};
        if (entries_.size() > limit_) dropUnused();
    }

private:
    struct Key {
        std::string text;
        TextStyle style;
        bool operator<(const Key& o) const {
            const auto tie = [](const Key& k) {
                return std::tie(k.text, k.style.fontFile, k.style.fontSize, k.style.box.width, k.style.box.height,
                                k.style.alignment);
            };
            return tie(*this) < tie(o);
        }
    };
    static constexpr std::size_t kLeastLimit = 64;

    /// The font by the file it resolves to, so that another pack's font of the same name is
    /// another font.
    static Key keyOf(const std::string& text, const TextStyle& style) {
        Key key{text, style};
        key.style.fontFile = FileUtils::get().fullPathForFont(style.fontFile);
        return key;
    }

    void forgetIfSurfaceLost() {
        if (generation_ == Texture::surfaceGeneration()) return;
        entries_.clear();
        generation_ = Texture::surfaceGeneration();
    }
    void dropUnused() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            const bool unused = !it->second.texture || it->second.texture->referenceCount() == 1;
            it = unused ? entries_.erase(it) : std::next(it);
        }
        limit_ = std::max(kLeastLimit, entries_.size() * 2);
    }

    std::map<Key, Entry> entries_;
    std::size_t limit_ = kLeastLimit;
    uint64_t generation_ = Texture::surfaceGeneration();
};

SharedTexts& sharedTexts() {
    static SharedTexts& texts = *new SharedTexts;  // never destroyed: a frame may still run while the process ends
    return texts;
}

Texture* drawText(const std::string& text, const TextStyle& style, Size& size, Size& textSize);

}  // namespace

Texture* renderText(const std::string& text, const TextStyle& style, Size& size, Size* textSize) {
    if (const SharedTexts::Entry* made = sharedTexts().find(text, style)) {
        size = made->size;
        if (textSize) *textSize = made->textSize;
        return made->texture.get();
    }
    Size ownSize;
    Texture* texture = drawText(text, style, size, ownSize);
    sharedTexts().keep(text, style, texture, size, ownSize);
    if (textSize) *textSize = ownSize;
    return texture;
}

namespace {

Texture* drawText(const std::string& text, const TextStyle& style, Size& size, Size& textSize) {
    size = style.box;
    textSize = {};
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
    textSize = {static_cast<double>(widest), static_cast<double>(lineSkip * static_cast<int>(lines.size()))};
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

}  // namespace

}  // namespace platform
