// A font file of any content, opened as the labels open theirs: a file that is no font is
// refused; an opened one measures and draws the game's texts inside the canvas it is given, and
// answers the damage check the same way each time it is asked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/resources/FontFace.h"

namespace {

using lantag::fuzz::check;

// Texts of the game's own kinds: a score line, digits of the clock, a title with an accent.
const char* const kTexts[] = {"Tagged! Score: 12 Total: 12", "01:59", "\xC3\x9C" "ber Team 6 ", ""};
constexpr int kCanvasWidth = 96, kCanvasHeight = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    lantag::fuzz::quietLog();
    auto face = platform::fonts::faceFromBytes(std::string(reinterpret_cast<const char*>(data), size), 16);
    if (!face) return 0;
    std::vector<uint32_t> canvas(kCanvasWidth * kCanvasHeight, 0);
    for (const char* text : kTexts) {
        const bool layable = face->canLayOut(text);
        check(face->canLayOut(text) == layable, "the damage check gives one answer");
        check(face->lineWidth(text) >= 0, "a width is never negative");
        // Drawn over and past the canvas's edges: what falls outside is cut off.
        face->drawLine(text, -8, -4, canvas, kCanvasWidth, kCanvasHeight);
        face->drawLine(text, kCanvasWidth - 10, kCanvasHeight - 6, canvas, kCanvasWidth, kCanvasHeight);
    }
    for (uint32_t pixel : canvas) check((pixel & 0x00FFFFFFu) == 0x00FFFFFFu || pixel == 0, "ink is white");
    return 0;
}
