/*
 * Decodes a whole MP3 held in memory into 16-bit samples through mpg123's feed mode. newDecoder
 * returns a handle limited to that sample type and already open for feeding; decodeMp3 hands it
 * all the bytes at once, then reads blocks until the input runs out. Rate and channels come from
 * the stream's own format report, and a failure leaves the output empty with the reason in the
 * error string.
 */
#include <mpg123.h>

#include <memory>
#include <mutex>

#include "platform/audio/mix/Mixer.h"

namespace platform::mix {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

/// A decoder that gives 16-bit samples at the file's own rate and channels.
std::unique_ptr<mpg123_handle, HandleDeleter> newDecoder(std::string& error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });  // needed by libraries before 1.27
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &status));
    if (!handle) {
        error = mpg123_plain_strerror(status);
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // A new handle accepts several encodings; clearing them and allowing one for each rate keeps
    // the output to what decodeMp3's int16_t block expects.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        error = mpg123_strerror(handle.get());
        return nullptr;
    }
    return handle;
}

}  // namespace

bool decodeMp3(const std::string& bytes, Sound& out, std::string& error) {
    out = Sound{};
    // A stream refused midway leaves nothing half decoded behind.
    auto refuse = [&out](std::string& why, const std::string& what) {
        why = what;
        out = Sound{};
        return false;
    };
    auto handle = newDecoder(error);
    if (!handle) return false;
    if (mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK) {
        return refuse(error, mpg123_strerror(handle.get()));
    }
    std::vector<int16_t> block(8192);
    for (;;) {
        std::size_t done = 0;
        const int status =
            mpg123_read(handle.get(), reinterpret_cast<unsigned char*>(block.data()), block.size() * sizeof(int16_t), &done);
        // Runs before the status is examined, since the read that reports the end can still
        // deliver data. `done` counts bytes: 16384 of them are 8192 samples.
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + done / sizeof(int16_t));
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // A rate of 0 means no format has been seen yet; a repeated report of the same format
            // passes.
            if (out.rate != 0 && (out.rate != rate || out.channels != channels)) {
                return refuse(error, "the stream changes its format midway");
            }
            out.rate = static_cast<int>(rate);
            out.channels = channels;
        } else if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
            break;  // every byte was fed at once: the file has ended
        } else if (status != MPG123_OK) {
            return refuse(error, mpg123_strerror(handle.get()));
        }
    }
    if (out.rate <= 0 || out.channels < 1 || out.channels > 2 || out.frames() == 0) {
        return refuse(error, "no MPEG audio in the file");
    }
    // Keeps whole frames only, so stereo data cannot end on one channel's sample.
    out.samples.resize(out.frames() * out.channels);
    return true;
}

}  // namespace platform::mix
