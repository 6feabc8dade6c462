// Pictures in the web build: see WebPictureFile.h. The browser's image decoder works on its own
// threads and hands over the file's own pixels, unpremultiplied and without colour conversion,
// in the byte order of the game's ARGB words; the page's thread only copies them into the game.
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
// pictures not yet taken ({ width, height, bytes }; `readyBytes` of pixels); `urgent`: paths the game asked for;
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
    pictures.finished = function(path, picture) {
        pictures.running--;
        if (picture) {
            pictures.ready[path] = picture;
            pictures.readyBytes += picture.bytes.length;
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
            // The file's own bytes, not a copy: the decoder takes the one copy it needs.
            var node = FS.lookupPath(path).node;
            bytes = node.contents && node.contents.subarray ? node.contents.subarray(0, node.usedBytes) : FS.readFile(path);
        } catch (e) {
            pictures.finished(path, null);
            return;
        }
        pictures.decodeBytes(bytes).then(function(picture) { pictures.finished(path, picture); },
                                         function() { pictures.finished(path, null); });
    };
    // A PNG file's pixels as the game's ARGB words (bytes B, G, R, A), exactly as the file has
    // them: { width, height, bytes }.
    pictures.decodeBytes = function(bytes) {
        return Promise.resolve(bytes).then(typeof ImageDecoder !== 'undefined' ? decodeWithImageDecoder : decodeThroughCanvas);
    };
    var kArgbOrder = 'BGRA';
    function decodeWithImageDecoder(bytes) {
        var decoder = new ImageDecoder({ data: bytes, type: 'image/png', premultiplyAlpha: 'none',
                                         colorSpaceConversion: 'none' });
        return decoder.decode().then(function(result) {
            decoder.close();
            var frame = result.image;
            var w = frame.visibleRect.width, h = frame.visibleRect.height;
            var whole = { rect: { x: 0, y: 0, width: w, height: h }, layout: [{ offset: 0, stride: w * 4 }] };
            var native = String(frame.format);
            var convert = native.substring(0, 3) !== 'BGR';
            var out = new Uint8Array(w * h * 4);
            var copied = convert ? copyConverted(frame, whole, out) : frame.copyTo(out, whole).then(function() { return true; });
            return copied.then(function(inOrder) {
                frame.close();
                if (!inOrder) rgbaToArgb(out);
                // Without alpha in the file: opaque, whatever the fourth byte held.
                if (native.charAt(3) === 'X') {
                    for (var i = 3; i < out.length; i += 4) out[i] = 255;
                }
                return { width: w, height: h, bytes: out };
            }, function(e) {
                frame.close();
                throw e;
            });
        }, function(e) {
            decoder.close();
            throw e;
        });
    }
    // The frame's pixels converted to the game's order by the browser where it can (asked once
    // of a one-pixel frame); true when the browser did it.
    var converts = null;
    function browserConverts() {
        if (converts) return converts;
        converts = Promise.resolve().then(function() {
            var probe = new VideoFrame(new Uint8Array([1, 2, 3, 4]), { format: 'RGBA', codedWidth: 1, codedHeight: 1, timestamp: 0 });
            var out = new Uint8Array(4);
            return probe.copyTo(out, { format: kArgbOrder }).then(function() {
                probe.close();
                return out[0] === 3 && out[1] === 2 && out[2] === 1 && out[3] === 4;
            }, function() {
                probe.close();
                return false;
            });
        }).catch(function() { return false; });
        return converts;
    }
    function copyConverted(frame, whole, out) {
        return browserConverts().then(function(yes) {
            var options = { rect: whole.rect, layout: whole.layout };
            if (yes) options.format = kArgbOrder;
            return frame.copyTo(out, options).then(function() { return yes; });
        });
    }
    // Bytes R, G, B, A in place to B, G, R, A.
    function rgbaToArgb(bytes) {
        for (var i = 0; i < bytes.length; i += 4) {
            var r = bytes[i];
            bytes[i] = bytes[i + 2];
            bytes[i + 2] = r;
        }
    }
    // Where the browser has no image decoder for scripts: its bitmap read back through a 2D
    // canvas (which keeps premultiplied pixels: half-transparent colours may move by a step).
    function decodeThroughCanvas(bytes) {
        return createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                 { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function(bitmap) {
            var w = bitmap.width, h = bitmap.height;
            if (!pictures.canvas) {
                pictures.canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
            }
            var canvas = pictures.canvas;
            if (canvas.width < w) canvas.width = w;
            if (canvas.height < h) canvas.height = h;
            var g = canvas.getContext('2d', { willReadFrequently: true });
            g.globalCompositeOperation = 'copy';
            g.drawImage(bitmap, 0, 0);
            bitmap.close();
            var out = new Uint8Array(g.getImageData(0, 0, w, h).data.buffer);
            rgbaToArgb(out);
            return { width: w, height: h, bytes: out };
        });
    }
    // The decoded pixels copied into the game's memory at `into` (0: dropped).
    pictures.take = function(path, into) {
        var picture = pictures.ready[path];
        delete pictures.ready[path];
        pictures.readyBytes -= picture.bytes.length;
        if (into) HEAPU8.set(picture.bytes, into);
        pictures.state[path] = 'taken';
        pictures.pump();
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

// The size of a decoded picture (state 2).
EM_JS(void, lantag_pictures_size, (const char* path, int* width, int* height), {
    var picture = Module.lantagPictures.ready[UTF8ToString(path)];
    HEAP32[width >> 2] = picture.width;
    HEAP32[height >> 2] = picture.height;
});

// Its pixels into `argb` (width x height words; null: dropped).
EM_JS(void, lantag_pictures_take, (const char* path, uint32_t* argb), {
    Module.lantagPictures.take(UTF8ToString(path), argb);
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
    lantag_pictures_size(fullPath.c_str(), &width, &height);
    // The browser has decoded it already; what the renderer cannot hold is still not taken.
    if (width <= 0 || height <= 0 || !pictureSizeAllowed(width, height, why)) {
        lantag_pictures_take(fullPath.c_str(), nullptr);
        return false;
    }
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    lantag_pictures_take(fullPath.c_str(), out.argb.data());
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
