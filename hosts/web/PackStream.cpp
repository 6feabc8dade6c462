#include "hosts/web/PackStream.h"

#include <emscripten.h>

namespace lantag::web::pack {
namespace {

// The stream's state is Module.lantagStream: the header's files ([path, size]) once read,
// how many of them are written, and the bytes of files received. The stream comes in parts
// (the header, in the first, names them), two at a time at most: the next is asked for as the
// one before it nears its end, so that a round trip does not leave the network idle.
EM_JS(void, lantag_stream_rest, (const char* url, const char* folder), {
    if (Module.lantagStream) return;
    var stream = { url: UTF8ToString(url), folder: UTF8ToString(folder), files: null, menu: 0,
                   written: 0, received: 0, total: 0, failures: 0 };
    Module.lantagStream = stream;
    var kPartsAtOnce = 2;
    var kNextPartBefore = 64 * 1024;  // bytes of a part still to come when the next is asked for
    // The page's thread works on arrived bytes this long at a time, then lets a frame pass
    // (bytes from the service worker's copy arrive all at once).
    var kSliceMs = 4;
    var head = new Uint8Array(0);  // the first part's start until its header is read
    var headerBytes = 0;
    var body = null;    // the stream's bytes: the files one after the other; files are views of it
    // Until its header is read only the first part is known.
    var parts = [{ url: stream.url, offset: 0, size: Infinity, skip: 0, received: 0, running: false, done: false }];
    var nextFileAt = 0;  // where the next file to write begins in `body`
    var sliceStart = performance.now();
    function write(path, bytes) {
        var full = stream.folder + '/' + path;
        FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
        FS.writeFile(full, bytes, { canOwn: true });
    }
    // Every file whose bytes have all arrived, in the stream's order.
    function writeArrived() {
        var upTo = 0;
        for (var i = 0; i < parts.length; ++i) {
            upTo = parts[i].offset + parts[i].received;
            if (!parts[i].done) break;
        }
        while (stream.written < stream.files.length && nextFileAt + stream.files[stream.written][1] <= upTo) {
            var file = stream.files[stream.written];
            write(file[0], body.subarray(nextFileAt, nextFileAt + file[1]));
            nextFileAt += file[1];
            stream.written++;
        }
        stream.received = parts.reduce(function(sum, part) { return sum + part.received; }, 0);
    }
    // The first part's bytes before its header is whole; what follows the header, once it is.
    function readHeader(chunk) {
        var longer = new Uint8Array(head.length + chunk.length);
        longer.set(head);
        longer.set(chunk, head.length);
        head = longer;
        if (head.length < 8) return null;
        if (String.fromCharCode(head[0], head[1], head[2], head[3]) !== 'LTPK') throw new Error(stream.url + ' is not a pack');
        var headerLength = (head[4] | (head[5] << 8) | (head[6] << 16) | (head[7] << 24)) >>> 0;
        if (head.length < 8 + headerLength) return null;
        var header = JSON.parse(new TextDecoder().decode(head.subarray(8, 8 + headerLength)));
        headerBytes = 8 + headerLength;
        stream.total = header.files.reduce(function(sum, f) { return sum + f[1]; }, 0);
        body = new Uint8Array(stream.total);
        var offset = header.parts[0][1];
        parts[0].size = offset;
        for (var i = 1; i < header.parts.length; ++i) {
            parts.push({ url: stream.url.replace(/[^/]*$/, header.parts[i][0]), offset: offset, size: header.parts[i][1],
                         skip: 0, received: 0, running: false, done: false });
            offset += header.parts[i][1];
        }
        stream.menu = header.menu;
        stream.files = header.files;
        return head.subarray(headerBytes);
    }
    function take(part, chunk) {
        if (!stream.files) {
            chunk = readHeader(chunk);
            if (!chunk) return;
        } else if (part.skip > 0) {
            var skipped = Math.min(part.skip, chunk.length);
            part.skip -= skipped;
            chunk = chunk.subarray(skipped);
        }
        if (part.received + chunk.length > part.size) throw new Error(part.url + ' is longer than the pack says');
        body.set(chunk, part.offset + part.received);
        part.received += chunk.length;
        writeArrived();
        if (part.size - part.received < kNextPartBefore) askParts();
    }
    // The bytes of one read, then the next read, or first a pause for the page's frame.
    function paced(next) {
        if (performance.now() - sliceStart < kSliceMs) return next();
        return new Promise(function(resolve) { setTimeout(resolve, 0); }).then(function() {
            sliceStart = performance.now();
            return next();
        });
    }
    function fetchPart(part) {
        part.running = true;
        part.received = 0;
        part.skip = part === parts[0] ? headerBytes : 0;  // the header, when it was read before
        if (!stream.files) head = new Uint8Array(0);
        fetch(part.url).then(function(response) {
            if (!response.ok) throw new Error(part.url + ' answered ' + response.status);
            var reader = response.body.getReader();
            function pump() {
                return reader.read().then(function(read) {
                    if (!read.done) {
                        take(part, read.value);
                        return paced(pump);
                    }
                    if (!stream.files || part.received < part.size) throw new Error(part.url + ' ended early');
                    part.done = true;
                    part.running = false;
                    writeArrived();
                    askParts();
                });
            }
            return pump();
        }).catch(function(e) {
            part.running = false;
            stream.failures++;
            stream.failure = String(e && e.message ? e.message : e);
            console.warn("[warning] page: the download of the game's later files stopped (" + stream.failure + "); trying again");
            setTimeout(askParts, Math.min(30000, 1000 * Math.pow(2, stream.failures)));
        });
    }
    // The parts not yet asked for, in their order, as many as may come at once.
    function askParts() {
        var running = parts.filter(function(part) { return part.running; }).length;
        for (var i = 0; i < parts.length && running < kPartsAtOnce; ++i) {
            var part = parts[i];
            if (part.done || part.running) continue;
            // Until its header is read only the first part is known.
            if (!stream.files && i > 0) break;
            fetchPart(part);
            running++;
        }
    }
    // From the network it starts at once, beside the first frame's work (the network would
    // be idle meanwhile); from the service worker's copy, which arrives at once, it waits for
    // the first frame, which needs none of it.
    var fromOfflineCopy = Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
    (function start() {
        var shown = window.lantag && window.lantag.firstFrameMs;
        if (!fromOfflineCopy || shown) askParts();
        else requestAnimationFrame(start);
    })();
});

EM_JS(int, lantag_stream_arrived, (int all), {
    var stream = Module.lantagStream;
    if (!stream || !stream.files) return 0;
    return stream.written >= (all ? stream.files.length : stream.menu) ? 1 : 0;
});

EM_JS(void, lantag_stream_show_waiting, (int waiting), {
    var box = document.getElementById('more');
    if (!box) return;
    box.hidden = !waiting;
    var state = window.lantag || (window.lantag = {});
    state.waitingForFiles = waiting !== 0;
    if (!waiting) return;
    var stream = Module.lantagStream;
    var bar = document.getElementById('more-progress');
    if (bar && stream && stream.total > 0) bar.value = Math.min(1, stream.received / stream.total);
    var why = document.getElementById('more-why');
    if (why && stream) why.textContent = stream.failures ? 'The connection stopped (' + stream.failure + '); trying again.' : '';
});

}  // namespace

void streamRest(const char* url, const char* folder) { lantag_stream_rest(url, folder); }
bool arrived(Part part) { return lantag_stream_arrived(part == Part::All ? 1 : 0) != 0; }
void showWaiting(bool waiting) { lantag_stream_show_waiting(waiting ? 1 : 0); }

}  // namespace lantag::web::pack
