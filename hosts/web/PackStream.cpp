#include "hosts/web/PackStream.h"

#include <emscripten.h>

namespace lantag::web::pack {
namespace {

// The stream's state is Module.lantagStream: the header's files ([path, size]) once read,
// how many of them are written, and the bytes of files received.
EM_JS(void, lantag_stream_rest, (const char* url, const char* folder), {
    if (Module.lantagStream) return;
    var stream = { url: UTF8ToString(url), folder: UTF8ToString(folder), files: null, menu: 0,
                   written: 0, received: 0, total: 0, failures: 0 };
    Module.lantagStream = stream;
    function write(path, bytes) {
        var full = stream.folder + '/' + path;
        FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
        FS.writeFile(full, bytes, { canOwn: true });
    }
    function run() {
        var buffer = new Uint8Array(1 << 20);
        var length = 0;      // bytes in `buffer`
        var offset = 0;      // where the next file begins in it
        var next = 0;        // the next file of the header
        function take(chunk) {
            if (length + chunk.length > buffer.length) {
                // Once the header is read the buffer has the stream's whole size: files are
                // handed to the file system as views of it, never copied.
                var size = stream.files ? offset + stream.total : buffer.length * 2;
                var larger = new Uint8Array(Math.max(size, length + chunk.length));
                larger.set(buffer.subarray(0, length));
                buffer = larger;
            }
            buffer.set(chunk, length);
            length += chunk.length;
            if (!stream.files) {
                if (length < 8) return;
                if (String.fromCharCode(buffer[0], buffer[1], buffer[2], buffer[3]) !== 'LTPK') {
                    throw new Error(stream.url + ' is not a pack');
                }
                var headerLength = (buffer[4] | (buffer[5] << 8) | (buffer[6] << 16) | (buffer[7] << 24)) >>> 0;
                if (length < 8 + headerLength) return;
                var header = JSON.parse(new TextDecoder().decode(buffer.subarray(8, 8 + headerLength)));
                stream.files = header.files;
                stream.menu = header.menu;
                stream.total = header.files.reduce(function(sum, f) { return sum + f[1]; }, 0);
                offset = 8 + headerLength;
                var whole = new Uint8Array(offset + stream.total);
                whole.set(buffer.subarray(0, length));
                buffer = whole;
            }
            while (next < stream.files.length && length - offset >= stream.files[next][1]) {
                var file = stream.files[next];
                if (next >= stream.written) write(file[0], buffer.subarray(offset, offset + file[1]));
                offset += file[1];
                next++;
                stream.written = Math.max(stream.written, next);
            }
            stream.received = Math.max(stream.received, length - (stream.files ? 8 : 0));
        }
        fetch(stream.url).then(function(response) {
            if (!response.ok) throw new Error(stream.url + ' answered ' + response.status);
            var reader = response.body.getReader();
            function pump() {
                return reader.read().then(function(part) {
                    if (!part.done) {
                        take(part.value);
                        return pump();
                    }
                    if (!stream.files || stream.written < stream.files.length) throw new Error(stream.url + ' ended early');
                });
            }
            return pump();
        }).catch(function(e) {
            stream.failures++;
            stream.failure = String(e && e.message ? e.message : e);
            console.warn("[warning] page: the download of the game's later files stopped (" + stream.failure + "); trying again");
            setTimeout(run, Math.min(30000, 1000 * Math.pow(2, stream.failures)));
        });
    }
    // From the network it starts at once, beside the first frame's work (the network would
    // be idle meanwhile); from the service worker's copy, which arrives at once, it waits for
    // the first frame, which needs none of it.
    var fromOfflineCopy = Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
    (function start() {
        var shown = window.lantag && window.lantag.firstFrameMs;
        if (!fromOfflineCopy || shown) run();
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
