// A picture file of any content, read as the game reads its pictures: through the picture
// loader, with the largest side a renderer holds. A file that is no picture, or larger than
// the limit, is refused (a PNG whose header claims too much before a pixel is decoded, saying
// so); a decoded one has its size's pixels, within the limit.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/resources/PictureFile.h"

namespace {

using lantag::fuzz::check;

// Smaller than the game's own limit, so that inputs stay quick; the limit's code is the same.
constexpr int kLargestSide = 1024;

struct Setup {
    lantag::fuzz::ScratchFolder folder;
    std::string path = (folder.path() / "fuzz.png").string();
    Setup() { platform::limitPictureSide(kLargestSide); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Setup setup;
    lantag::fuzz::quietLog();
    {
        std::ofstream out(setup.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int claimedWidth = 0, claimedHeight = 0;
    const bool png = platform::pngHeaderSize(data, size, claimedWidth, claimedHeight);
    platform::Picture picture;
    std::string why;
    const bool decoded = platform::decodePictureFile(setup.path, picture, &why);
    if (png && (claimedWidth > kLargestSide || claimedHeight > kLargestSide)) {
        check(!decoded && !why.empty(), "a PNG claiming more than the limit is refused, saying so");
    }
    if (!decoded) return 0;
    check(picture.width > 0 && picture.height > 0, "a decoded picture has a size");
    check(picture.width <= kLargestSide && picture.height <= kLargestSide, "a decoded picture is within the limit");
    check(picture.argb.size() == static_cast<std::size_t>(picture.width) * picture.height,
          "a decoded picture has a pixel for every place");
    if (png) check(picture.width == claimedWidth && picture.height == claimedHeight, "a PNG is the size it says");
    return 0;
}
