// A sound file of any content, decoded as the phone's mixer decodes the game's MP3s. A stream
// that is no MPEG audio is refused with a reason; a decoded one has a rate, one or two channels
// and whole frames of samples, and decoding the same bytes again gives the same sound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/mix/Mixer.h"

namespace {
using lantag::fuzz::check;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    lantag::fuzz::quietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::mix::Sound sound;
    std::string error;
    if (!platform::mix::decodeMp3(bytes, sound, error)) {
        check(!error.empty(), "a refused sound says why");
        check(sound.samples.empty() && sound.rate == 0, "a refused sound leaves nothing decoded");
        return 0;
    }
    check(sound.rate >= 8000 && sound.rate <= 48000, "the rate is one MPEG audio has");
    check(sound.channels == 1 || sound.channels == 2, "one or two channels");
    check(sound.frames() > 0 && sound.samples.size() == sound.frames() * sound.channels, "whole frames of samples");
    platform::mix::Sound again;
    check(platform::mix::decodeMp3(bytes, again, error) && again.samples == sound.samples,
          "the same bytes decode to the same sound");
    return 0;
}
