// Pictures in the web build: see WebPictureFile.h. The browser's decoder (createImageBitmap)
// works on its own threads; the page's thread only copies finished pixels out of a 2D canvas.
#include "platform/resources/web/WebPictureFile.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/resources/PictureFile.h"

namespace platform {
namespace {

// `state`: per path "queued", "decoding", "ready", "taken" or "failed"; `ready`: decoded
// bitmaps not yet taken (`readyBytes` of pixels); `urgent`: paths the game asked for;
// `owed`: paths handed out transparent; `arrived`: owed paths decoded since asked.
EM_JS(void, lantag_pictures_install, (), {
    if (Module.lantagPictures) return;
    var pictures = { state: {}, ready: {}, readyBytes: 0, queue: [], urgent: {}, running: 0, owed: {},
                     arrived: [], canvas: null };
    Module.lantagPictures = pictures;
    var kSideBySide = 3;
    // Decoded ahead and not asked for yet: at most this much, the rest waits its turn.
    var kReadyBytesAhead = 16 * 1024 * 1024;
    pictures.ask = function(path, urgent) {
        var s = pictures.state[path];
        if (s === 'decoding' || s === 'ready' || s === 'failed') return;
        if (s === 'queued') {
            if (!urgent) return;
            pictures.queue.splice(pictures.queue.indexOf(path), 1);
        }
        pictures.state[path] = 'queued';
        if (urgent) {
            pictures.urgent[path] = true;
            pictures.queue.unshift(path);
        } else {
            pictures.queue.push(path);
        }
        pictures.pump();
    };
    pictures.pump = function() {
        while (pictures.running < kSideBySide && pictures.queue.length > 0) {
            if (!pictures.urgent[pictures.queue[0]] && pictures.readyBytes > kReadyBytesAhead) return;
            var path = pictures.queue.shift();
            delete pictures.urgent[path];
            pictures.state[path] = 'decoding';
            pictures.running++;
            pictures.decode(path);
        }
    };
    pictures.finished = function(path, bitmap) {
        pictures.running--;
        if (bitmap) {
            pictures.ready[path] = bitmap;
            pictures.readyBytes += bitmap.width * bitmap.height * 4;
            pictures.state[path] = 'ready';
        } else {
            pictures.state[path] = 'failed';
        }
        if (pictures.owed[path]) {
            delete pictures.owed[path];
            pictures.arrived.push(path);
        }
        pictures.pump();
    };
    pictures.decode = function(path) {
        var bytes;
        try {
            // The file's own bytes, not a copy: the Blob takes the one copy it needs.
            var node = FS.lookupPath(path).node;
            bytes = node.contents && node.contents.subarray ? node.contents.subarray(0, node.usedBytes) : FS.readFile(path);
        } catch (e) {
            pictures.finished(path, null);
            return;
        }
        createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                          { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
            .then(function(bitmap) { pictures.finished(path, bitmap); },
                  function() { pictures.finished(path, null); });
    };
    // The decoded pixels, RGBA, copied into the game's memory (the caller frees them).
    pictures.take = function(path) {
        var bitmap = pictures.ready[path];
        delete pictures.ready[path];
        var w = bitmap.width, h = bitmap.height;
        pictures.readyBytes -= w * h * 4;
        if (!pictures.canvas) {
            pictures.canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
        }
        var canvas = pictures.canvas;
        if (canvas.width < w) canvas.width = w;
        if (canvas.height < h) canvas.height = h;
        var g = canvas.getContext('2d', { willReadFrequently: true });
        g.globalCompositeOperation = 'copy';
        g.drawImage(bitmap, 0, 0);
        var data = g.getImageData(0, 0, w, h).data;
        bitmap.close();
        pictures.state[path] = 'taken';
        var ptr = _malloc(data.length);
        HEAPU8.set(data, ptr);
        pictures.pump();
        return { ptr: ptr, width: w, height: h };
    };
});

// 2: decoded, 1: under way (now asked first), 0: failed or not a picture the browser knows.
EM_JS(int, lantag_pictures_state, (const char* path), {
    var pictures = Module.lantagPictures;
    var file = UTF8ToString(path);
    var s = pictures.state[file];
    if (s === 'ready') return 2;
    if (s === 'failed') return 0;
    // Taken before (the picture is read again): decoded once more.
    if (s === 'taken') delete pictures.state[file];
    pictures.ask(file, true);
    return pictures.state[file] === 'failed' ? 0 : 1;
});

EM_JS(char*, lantag_pictures_take, (const char* path, int* width, int* height), {
    var taken = Module.lantagPictures.take(UTF8ToString(path));
    HEAP32[width >> 2] = taken.width;
    HEAP32[height >> 2] = taken.height;
    return taken.ptr;
});

EM_JS(void, lantag_pictures_owe, (const char* path), {
    var pictures = Module.lantagPictures;
    var file = UTF8ToString(path);
    if (pictures.owed[file]) return;
    pictures.owed[file] = true;
});

EM_JS(void, lantag_pictures_ahead, (const char* path), { Module.lantagPictures.ask(UTF8ToString(path), false); });

EM_JS(char*, lantag_pictures_arrived, (), {
    var pictures = Module.lantagPictures;
    var text = pictures.arrived.join(String.fromCharCode(10));
    pictures.arrived = [];
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, lantag_pictures_is_owed, (const char* path), {
    return Module.lantagPictures.owed[UTF8ToString(path)] ? 1 : 0;
});

struct Installed {
    Installed() { lantag_pictures_install(); }
};
void install() { static Installed once; }

// A PNG file's size from its header; false for anything else.
bool readPngSize(const std::string& fullPath, int& width, int& height) {
    std::ifstream in(fullPath, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (head[static_cast<std::size_t>(i)] != kSignature[i]) return false;
    }
    auto be32 = [&](std::size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    constexpr uint32_t kLargest = 16384;
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool decodePictureFile(const std::string& fullPath, Picture& out, std::string* why) {
    if (fullPath.empty()) return false;
    install();
    const int state = lantag_pictures_state(fullPath.c_str());
    if (state == 0) return false;
    if (state == 1) {
        // Not decoded yet: the right size, nothing drawn, until the browser has it.
        int width = 0, height = 0;
        if (!readPngSize(fullPath, width, height)) return false;
        out.width = width;
        out.height = height;
        out.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
        lantag_pictures_owe(fullPath.c_str());
        return true;
    }
    int width = 0, height = 0;
    char* rgba = lantag_pictures_take(fullPath.c_str(), &width, &height);
    if (!rgba) return false;
    // The browser has decoded it already; what the renderer cannot hold is still not taken.
    if (width <= 0 || height <= 0 || !pictureSizeAllowed(width, height, why)) {
        std::free(rgba);
        return false;
    }
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto* bytes = reinterpret_cast<const uint8_t*>(rgba);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const uint8_t* p = bytes + i * 4;
        out.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    std::free(rgba);
    return true;
}

namespace web {

void decodePicturesAhead(const std::string& folder) {
    install();
    std::vector<std::pair<std::uintmax_t, std::string>> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
        found.emplace_back(it->file_size(ec), it->path().string());
    }
    // The small ones first: the logos a first scene shows are small, the atlases of a match big.
    std::sort(found.begin(), found.end());
    for (const auto& [size, path] : found) lantag_pictures_ahead(path.c_str());
}

std::vector<std::string> takeArrivedPictures() {
    install();
    char* text = lantag_pictures_arrived();
    std::vector<std::string> paths;
    std::string line;
    for (const char* c = text; c && *c; ++c) {
        if (*c == '\n') {
            paths.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    if (!line.empty()) paths.push_back(line);
    std::free(text);
    return paths;
}

bool isPictureOwed(const std::string& fullPath) {
    install();
    return lantag_pictures_is_owed(fullPath.c_str()) != 0;
}

}  // namespace web
}  // namespace platform
