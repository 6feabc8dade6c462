/*
 * Turns a sound's name into an MP3 file. Effects and music are rendered by functions that add
 * tones and noise into a float buffer of mono samples; voice lines are spoken by espeak-ng into a
 * temporary WAV, read back and brought to a common peak. Both ways end in the LAME encoder, which
 * takes samples from -1 to 1 and clips the rest. Times are given in seconds and pitches mostly as
 * MIDI notes, turned into samples and hertz at the last moment.
 */
#include "assets/gen/Sound.h"
#include "assets/gen/Art.h"

#include "assets/manifest/Manifest.h"

#include <lame/lame.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

// POSIX leaves this declaration to the program; it hands our environment on to espeak-ng.
extern char** environ;

namespace lantag::assetgen {
namespace {

// Samples per second of everything synthesised here. Voice lines keep the rate their WAV states
// instead.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * M_PI;

using Buffer = std::vector<float>;

// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A fixed noise source so every build makes the same sound.
struct Noise {
    // Must not be zero: the shifts and xors below would then return zero for ever. Each new Noise
    // starts the same sequence again.
    uint32_t state = 22222;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range -1 to 1.
        return float(state) / 2147483648.0f - 1.0f;
    }
};

enum class Wave { Sine, Triangle, Square, Bell };

double waveAt(Wave w, double phase) {
    switch (w) {
        case Wave::Sine: return std::sin(phase);
        // asin(sin) folds the phase into a straight rise and fall between -pi/2 and pi/2; the
        // factor brings that to -1..1.
        case Wave::Triangle: return 2.0 / M_PI * std::asin(std::sin(phase));
        case Wave::Square:  // a soft square: odd harmonics only up to the fifth
            return std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.15 * std::sin(5 * phase);
        case Wave::Bell:
            // The upper partials are not whole multiples of the base, which gives the metallic
            // ring of a bell.
            return std::sin(phase) + 0.4 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase);
    }
    return 0;
}

// The recipes fill this by position, so reordering the fields would silently change every sound.
// The release comes after `length`: a tone lasts length + release.
struct Tone {
    double start = 0, length = 0.1;  // seconds
    double freq = 440, freqEnd = 0;  // freqEnd 0: no sweep
    double amp = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005, decay = 0;  // decay 0: hold until the release
    double release = 0.03;
    double vibrato = 0, vibratoRate = 0;
};

// Adds a tone; samples past the end wrap to the start when wrap is set (for loops).
void add(Buffer& b, const Tone& t, bool wrap = false) {
    const long first = long(t.start * kRate);
    const long count = long((t.length + t.release) * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / kRate;
        double f = t.freq;
        // Sweeps by equal ratios, as the ear hears pitch: from 1300 to 700 Hz the halfway point is
        // about 954 Hz, not 1000. The end pitch holds through the release.
        if (t.freqEnd > 0) f = t.freq * std::pow(t.freqEnd / t.freq, std::min(1.0, time / t.length));
        if (t.vibrato > 0) f += t.vibrato * std::sin(kTwoPi * t.vibratoRate * time);
        // Phase is summed step by step because the frequency may change; computing it from the
        // current frequency times the time would make the wave jump.
        phase += kTwoPi * f / kRate;
        double env = time < t.attack ? time / t.attack : 1.0;
        // The decay starts once the attack is over and falls to about 37% every `decay` seconds.
        // The release below multiplies on top of it.
        if (t.decay > 0) env *= std::exp(-(time - std::min(time, t.attack)) / t.decay);
        if (time > t.length) env *= std::max(0.0, 1.0 - (time - t.length) / t.release);
        long at = first + i;
        // Without wrap the tail is cut at the buffer's end; with it the tail is mixed into the
        // start, so the buffer must not be empty.
        if (at >= long(b.size())) {
            if (!wrap) break;
            at %= long(b.size());
        }
        b[at] += float(t.amp * env * waveAt(t.wave, phase));
    }
}

// Filtered noise: lowpass 0..1 smooths (0 leaves it white); highpass removes the low part.
void addNoise(Buffer& b, double start, double length, double amp, double decay, double lowpass,
              bool highpass, Noise& n, bool wrap = false, double swell = 0) {
    const long first = long(start * kRate);
    const long count = long(length * kRate);
    float lp = 0, prev = 0;
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / kRate;
        float x = n.next();
        // Moves a share of the way to each new sample: at lowpass 0.85 only 15%, which leaves a
        // dull rumble. The highpass then keeps just the change from one smoothed sample to the
        // next.
        lp = float(lp + (1 - lowpass) * (x - lp));
        float y = highpass ? lp - prev : lp;
        prev = lp;
        double env = decay > 0 ? std::exp(-time / decay) : 1.0;
        // `swell` works as a switch: above 0 the noise rises and falls over half a sine, whatever
        // the value.
        if (swell > 0) env *= std::sin(M_PI * time / length);
        // Fades the last 5 ms to zero, so the noise does not end in a click.
        env *= std::min(1.0, (length - time) * 200);
        long at = first + i;
        if (at >= long(b.size())) {
            if (!wrap) break;
            at %= long(b.size());
        }
        b[at] += float(amp * env * y);
    }
}

Buffer silence(double seconds) { return Buffer(size_t(seconds * kRate), 0.0f); }

// Scales the loudest sample to `peak`, raising quiet buffers as well as lowering loud ones. An
// all-silent buffer is left alone, as there is nothing to divide by.
void normalise(Buffer& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (float& v : b) v = float(v * peak / m);
}

// ---- effects ---------------------------------------------------------------------------

Buffer button() {
    Buffer b = silence(0.09);
    add(b, {0, 0.05, 1300, 700, 0.8, Wave::Sine, 0.002, 0.02, 0.02});
    return b;
}

Buffer whistle() {
    Buffer b = silence(0.75);
    Noise n;
    // A short blast and a long one. The second ends at 0.26 + 0.38 + 0.04 = 0.68 s, inside the
    // buffer; the vibrato swings the pitch 90 Hz either way, 28 times a second.
    for (double start : {0.0, 0.26}) {
        double len = start == 0 ? 0.16 : 0.38;
        add(b, {start, len, 2900, 0, 0.6, Wave::Sine, 0.01, 0, 0.04, 90, 28});
        addNoise(b, start, len, 0.08, 0, 0.2, true, n);
    }
    return b;
}

Buffer homeRun() {
    Buffer b = silence(1.2);
    const double notes[] = {72, 76, 79, 84};
    // Four rising notes 0.09 s apart; the last one's length is up at 0.36 s, just when the chord
    // below comes in.
    for (int i = 0; i < 4; ++i) add(b, {i * 0.09, 0.09, midiHz(notes[i]), 0, 0.35, Wave::Square, 0.005, 0, 0.03});
    for (double n : {84.0, 88.0, 91.0}) add(b, {0.36, 0.5, midiHz(n), 0, 0.25, Wave::Square, 0.01, 0.35, 0.2});
    return b;
}

Buffer tagged() {
    Buffer b = silence(0.45);
    Noise n;
    // Three layers make the hit: a burst of noise for the contact, a low falling thud and a higher
    // falling tone slightly later.
    addNoise(b, 0, 0.06, 0.9, 0.015, 0.3, false, n);
    add(b, {0, 0.2, 140, 55, 0.8, Wave::Sine, 0.002, 0.09, 0.05});
    add(b, {0.04, 0.25, 700, 300, 0.3, Wave::Triangle, 0.005, 0.12, 0.05});
    return b;
}

Buffer timesUp() {
    Buffer b = silence(0.9);
    // Two tones 13 Hz apart beat against each other 13 times a second, which gives the rough buzz.
    add(b, {0, 0.7, 220, 0, 0.35, Wave::Square, 0.01, 0, 0.1});
    add(b, {0, 0.7, 233, 0, 0.35, Wave::Square, 0.01, 0, 0.1});
    return b;
}

// Plays the melody, then the closing chord. `chordAt` is set apart from the melody, so the beats
// times `step` should add up to it: in win() 4 beats * 0.25 = 1.0 s, in lose() 5 * 0.42 = 2.1 s.
Buffer jingle(const std::vector<std::pair<double, double>>& melody, double step, double length,
              const std::vector<double>& finalChord, double chordAt, Wave w) {
    Buffer b = silence(length);
    double at = 0;
    for (auto [note, beats] : melody) {
        // Each note sounds for nine tenths of its time, so repeated notes stay separate. A note of
        // 0 is a rest that still moves time on.
        if (note > 0) add(b, {at, beats * step * 0.9, midiHz(note), 0, 0.35, w, 0.01, 0, 0.06});
        at += beats * step;
    }
    for (double n : finalChord)
        add(b, {chordAt, length - chordAt - 0.4, midiHz(n), 0, 0.22, w, 0.02, 0.7, 0.3});
    return b;
}

Buffer win() {  // a fanfare: three short notes, a long one, a rising close
    return jingle({{72, 0.5}, {72, 0.5}, {72, 0.5}, {79, 1.5}, {76, 0.5}, {79, 0.5}},
                  0.25, 3.0, {72, 76, 79, 84}, 1.0, Wave::Square);
}

Buffer lose() {  // a falling line that ends low
    return jingle({{67, 1}, {66, 1}, {65, 1}, {64, 2}}, 0.42, 3.6, {48, 55, 60}, 2.1, Wave::Triangle);
}

Buffer whoosh(double length, double lowpass, double amp) {
    Buffer b = silence(length + 0.02);
    Noise n;
    addNoise(b, 0, length, amp, 0, lowpass, true, n, false, 1);
    return b;
}

Buffer thump() {
    Buffer b = silence(0.25);
    add(b, {0, 0.18, 190, 70, 0.9, Wave::Sine, 0.002, 0.07, 0.04});
    Noise n;
    addNoise(b, 0, 0.02, 0.3, 0.005, 0.1, false, n);
    return b;
}

Buffer boom() {
    Buffer b = silence(0.7);
    Noise n;
    // The noise is loudest at 0.225 s, and the low tone enters at 0.2 s to land on that peak.
    addNoise(b, 0, 0.45, 0.5, 0, 0.85, false, n, false, 1);
    add(b, {0.2, 0.35, 90, 40, 0.9, Wave::Sine, 0.005, 0.2, 0.1});
    return b;
}

Buffer clash() {
    Buffer b = silence(0.9);
    Noise n;
    addNoise(b, 0, 0.05, 0.7, 0.01, 0.1, true, n);
    for (double f : {523.0, 1307.0, 2113.0, 3251.0})
        add(b, {0, 0.75, f, 0, 0.25, Wave::Sine, 0.002, 0.25, 0.1});
    return b;
}

Buffer tick() {
    Buffer b = silence(0.07);
    add(b, {0, 0.04, 2600, 0, 0.7, Wave::Sine, 0.001, 0.015, 0.02});
    return b;
}

Buffer powerAppear() {
    Buffer b = silence(0.6);
    add(b, {0, 0.35, 600, 1800, 0.35, Wave::Triangle, 0.01, 0, 0.1});
    const double notes[] = {84, 88, 91, 96};
    // The bells climb over the sweep from 0.1 s on, each starting 0.07 s after the one before.
    for (int i = 0; i < 4; ++i) add(b, {0.1 + i * 0.07, 0.06, midiHz(notes[i]), 0, 0.25, Wave::Bell, 0.002, 0.08, 0.05});
    return b;
}

Buffer powerPick() {
    Buffer b = silence(0.45);
    add(b, {0, 0.1, midiHz(88), 0, 0.45, Wave::Bell, 0.002, 0.08, 0.03});
    add(b, {0.1, 0.25, midiHz(95), 0, 0.45, Wave::Bell, 0.002, 0.15, 0.08});
    return b;
}

// ---- music -----------------------------------------------------------------------------

struct Song {
    double bpm;
    int bars;
    // Chords and melody patterns repeat separately: with 4 chords and 8 patterns, 16 bars play the
    // chords four times and the patterns twice.
    std::vector<std::vector<int>> chords;     // per bar: chord tones (midi), cycling
    // Each pattern needs all 8 entries, as music() reads them without checking the size.
    std::vector<std::vector<int>> melody;     // per bar pattern: 8 eighths, index into chord
                                              // tones +12, -1 rest, 9 hold
    bool drums;
    bool sixteenths;  // busier hats
    Wave lead;
};

// Kind 0 is a low kick, 1 a snare of noise over a short tone, 2 a hi-hat. All of them wrap, so a
// hit near the end keeps its tail.
void drumKit(Buffer& b, double t, int kind, Noise& n) {
    if (kind == 0) add(b, {t, 0.12, 150, 45, 0.8, Wave::Sine, 0.001, 0.06, 0.03}, true);
    if (kind == 1) {
        addNoise(b, t, 0.12, 0.35, 0.04, 0.2, true, n, true);
        add(b, {t, 0.06, 190, 0, 0.25, Wave::Triangle, 0.001, 0.03, 0.02}, true);
    }
    if (kind == 2) addNoise(b, t, 0.03, 0.12, 0.01, 0.0, true, n, true);
}

// Lays bass, pad, arpeggio, lead and drums over each other, bar by bar. Everything is added with
// wrap, so what rings past the last bar sounds in the first and the track loops without a gap.
Buffer music(const Song& s) {
    // Four beats to the bar: at 120 bpm a bar is 2 s, so 16 bars make 32 s.
    const double beat = 60.0 / s.bpm, bar = 4 * beat;
    Buffer b = silence(bar * s.bars);
    // One source for the whole track, so successive drum hits do not repeat the same noise.
    Noise n;
    for (int i = 0; i < s.bars; ++i) {
        const double t0 = i * bar;
        const std::vector<int>& chord = s.chords[i % s.chords.size()];
        // bass: root on each beat, octave on the off-beats of beats 2 and 4
        for (int k = 0; k < 4; ++k) {
            add(b, {t0 + k * beat, beat * 0.45, midiHz(chord[0] - 24), 0, 0.45, Wave::Triangle, 0.005, 0.25, 0.05}, true);
            if (k % 2 == 1)
                add(b, {t0 + (k + 0.5) * beat, beat * 0.3, midiHz(chord[0] - 12), 0, 0.25, Wave::Triangle, 0.005, 0.15, 0.05}, true);
        }
        // pad: the chord held softly
        for (int note : chord)
            add(b, {t0, bar * 0.95, midiHz(note), 0, 0.07, Wave::Sine, 0.15, 0, 0.2}, true);
        // arpeggio on the off-beats
        for (int k = 0; k < 8; ++k)
            add(b, {t0 + k * beat / 2, beat * 0.2, midiHz(chord[k % chord.size()] + 12), 0, 0.08, Wave::Bell, 0.003, 0.12, 0.05}, true);
        // lead
        const std::vector<int>& pat = s.melody[i % s.melody.size()];
        for (int k = 0; k < 8; ++k) {
            int idx = pat[k];
            // A hold is skipped here because the note before it has already counted it in `len`.
            // Holds do not reach across bars, so a 9 that opens a bar is silent.
            if (idx < 0 || idx == 9) continue;
            int len = 1;
            while (k + len < 8 && pat[k + len] == 9) ++len;
            // Indexes past the chord climb an octave: over {60, 64, 67}, 2 gives 67 + 12 = 79 and
            // 3 gives 60 + 24 = 84.
            int note = chord[idx % chord.size()] + 12 * (1 + idx / int(chord.size()));
            add(b, {t0 + k * beat / 2, len * beat / 2 * 0.85, midiHz(note), 0, 0.2, s.lead, 0.01, 0, 0.06, 3, 5}, true);
        }
        if (s.drums) {
            // Kick on beats 1 and 3, snare on 2 and 4.
            for (int k = 0; k < 4; ++k) drumKit(b, t0 + k * beat, k % 2 == 0 ? 0 : 1, n);
            int hats = s.sixteenths ? 16 : 8;
            for (int k = 0; k < hats; ++k) drumKit(b, t0 + k * bar / hats, 2, n);
        }
    }
    // The layers add up with no limit of their own, so the sum is scaled before the encoder could
    // clip it.
    normalise(b, 0.85);
    return b;
}

Buffer menuMusic() {
    return music({120, 16,
                  {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}},
                  {{0, 9, 1, 2, 9, 1, 0, -1}, {2, 9, 1, 0, 1, 9, -1, -1},
                   {0, 1, 2, 3, 9, 2, 1, -1}, {1, 9, 9, 0, 2, 9, 9, -1},
                   {2, 2, 1, 9, 0, 1, 2, -1}, {3, 9, 2, 9, 1, 9, 0, -1},
                   {0, 2, 3, 9, 2, 1, 2, -1}, {1, 9, 9, 9, 0, 9, 9, -1}},
                  true, false, Wave::Square});
}

Buffer gameMusic() {
    return music({128, 16,
                  {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}},
                  {{0, -1, 0, 2, -1, 2, 1, 0}, {2, 9, 1, -1, 1, 0, 1, 2},
                   {0, 1, 2, 9, 3, 2, 1, 0}, {1, -1, 1, 2, 1, 9, 0, -1},
                   {3, 9, 2, 1, 2, -1, 0, 1}, {2, 1, 2, 3, 9, 9, 2, 1},
                   {0, 0, 2, 0, 3, 0, 2, 1}, {1, 9, 9, 2, 9, 9, 0, -1}},
                  true, true, Wave::Square});
}

Buffer loaderMusic() {
    // Ten bars over four chords end on the second chord, C, which leads back to the opening F when
    // the track loops.
    return music({120, 10,
                  {{65, 69, 72}, {60, 64, 67}, {62, 65, 69}, {58, 62, 65}},
                  {{0, 1, 2, 3, 9, 9, 2, -1}, {2, 1, 0, 9, 1, 2, 9, -1},
                   {3, 9, 2, 1, 0, 9, 1, -1}, {2, 9, 9, 9, 1, 9, 0, 9}},
                  false, false, Wave::Bell});
}

// ---- voices ----------------------------------------------------------------------------

// What member k says when picked: the "a" and "b" lines.
std::string voiceText(int member, char variant) {
    // `member` must be 1 to 5, as it indexes the words directly. Voice 3 says "Player three!" for
    // 'a' and "Number three, ready!" for 'b'.
    static const char* words[5] = {"one", "two", "three", "four", "five"};
    return variant == 'a' ? std::string("Player ") + words[member - 1] + "!"
                          : std::string("Number ") + words[member - 1] + ", ready!";
}

// Walks the chunks of a WAV file and appends its samples to `out`. A file that cannot be opened
// reads as empty and is reported as not a WAV file.
bool readWav(const std::string& path, Buffer& out, int& rate, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // WAV numbers are little-endian. Neither reader checks bounds, so the callers make sure the
    // bytes are there first.
    auto u32 = [&](size_t at) { return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24; };
    auto u16 = [&](size_t at) { return uint16_t(d[at] | d[at + 1] << 8); };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) {
        error = path + " is not a WAV file";
        return false;
    }
    int channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= d.size()) {
        uint32_t size = u32(at + 4);
        size_t body = at + 8;
        if (!std::memcmp(d.data() + at, "fmt ", 4) && body + 16 <= d.size()) {
            channels = u16(body + 2);
            rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (!std::memcmp(d.data() + at, "data", 4)) {
            // The stated size may run past the end of the file, so it is cut to what was read. The
            // format chunk must have come earlier: without it `channels` is still 0 and the data
            // is refused.
            size_t end = std::min(d.size(), body + size_t(size));
            if (channels != 1 || bits != 16) {
                error = path + ": expected 16-bit mono";
                return false;
            }
            for (size_t i = body; i + 1 < end; i += 2) out.push_back(int16_t(u16(i)) / 32768.0f);
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes is followed by one pad byte.
        at = body + size + (size & 1);
    }
    error = path + ": no sound data";
    return false;
}

bool speak(const std::string& text, int pitch, const std::string& wavPath, std::string& error) {
    std::string p = std::to_string(pitch);
    // Passed as separate arguments with no shell between, so the spaces and marks in `text` need
    // no quoting.
    std::vector<std::string> args = {"espeak-ng", "-v", "en-us", "-s", "165", "-p", p, "-w", wavPath, text};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the process
    // has been started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot run espeak-ng (install the Debian package espeak-ng)";
        return false;
    }
    int status = 0;
    // Waits for espeak-ng to finish, so the WAV is complete before the caller reads it.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed speaking \"" + text + "\"";
        return false;
    }
    return true;
}

// ---- encoding --------------------------------------------------------------------------

bool encodeMp3(const Buffer& samples, int rate, int kbps, const std::string& path, std::string& error) {
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);  // the info frame tells decoders the delay and padding
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        error = "LAME rejected the settings for " + path;
        return false;
    }
    // LAME's stated worst case, 1.25 bytes a sample plus 7200, taken for the whole sound although
    // it is filled one chunk at a time.
    std::vector<unsigned char> out(size_t(1.25 * pcm.size()) + 7200);
    std::vector<unsigned char> mp3;
    const int chunk = 8192;
    for (size_t i = 0; i < pcm.size(); i += chunk) {
        int count = int(std::min<size_t>(chunk, pcm.size() - i));
        // The input is mono, so the same samples stand in for left and right.
        int n = lame_encode_buffer(gf, pcm.data() + i, pcm.data() + i, count, out.data(), int(out.size()));
        if (n < 0) {
            lame_close(gf);
            error = "LAME failed encoding " + path;
            return false;
        }
        mp3.insert(mp3.end(), out.begin(), out.begin() + n);
    }
    // LAME holds back samples until a frame is full; without the flush the end of the sound would
    // be missing.
    int n = lame_encode_flush(gf, out.data(), int(out.size()));
    if (n > 0) mp3.insert(mp3.end(), out.begin(), out.begin() + n);
    // The info frame is only final after the flush. It replaces the placeholder of the same size
    // that LAME put at the start of the stream.
    size_t tagSize = lame_get_lametag_frame(gf, out.data(), out.size());
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy(out.begin(), out.begin() + tagSize, mp3.begin());
    lame_close(gf);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Maps names to functions, not to finished buffers, so looking a name up renders nothing. The
// table is built on the first call and then kept.
const std::map<std::string, std::function<Buffer()>>& synthesised() {
    using namespace assets;
    static const std::map<std::string, std::function<Buffer()>> table = {
        {sounds::kButton, button},
        {sounds::kGo, whistle},
        {sounds::kHomeRun, homeRun},
        {sounds::kTag, tagged},
        {sounds::kTimesUp, timesUp},
        {sounds::kLose, lose},
        {sounds::kWin, win},
        {sounds::kUi1, [] { return whoosh(0.45, 0.6, 0.9); }},
        {sounds::kUi2, [] { return whoosh(0.25, 0.3, 0.7); }},
        {sounds::kUi3, thump},
        {sounds::kVersus1, boom},
        {sounds::kVersus2, clash},
        {sounds::kVersus3, tick},
        {sounds::kPowerUpAppears, powerAppear},
        {sounds::kPowerUpCollected, powerPick},
        {kLoaderMusic, loaderMusic},
        {kMenuMusic, menuMusic},
        {kGameMusic, gameMusic},
    };
    return table;
}

}  // namespace

// Looks for a synthesised sound first, then tries the name as a voice line; a name that is neither
// is an error.
bool makeSound(const std::string& name, const std::string& path, const std::string& workDir,
               std::string& error) {
    const auto& table = synthesised();
    auto it = table.find(name);
    if (it != table.end()) {
        Buffer b = it->second();
        const auto& music = assets::musicTracks();
        bool isMusic = std::find(music.begin(), music.end(), name) != music.end();
        // Music gets 64 kbit/s, the shorter effects 48.
        return encodeMp3(b, kRate, isMusic ? 64 : 48, path, error);
    }
    NameParts voice;
    if (readName(assets::sounds::kVoiceLine, name, voice)) {  // member 1..5, variant a or b
        const int member = voice.numbers[0];
        const char variant = voice.letters[0][0];
        const std::string wav = workDir + "/" + name + ".wav";
        // Each member has a pitch of its own, from 41 for the first to 65 for the fifth.
        if (!speak(voiceText(member, variant), 35 + member * 6, wav, error)) return false;
        Buffer b;
        // Replaced by the rate in the WAV, which must go to the encoder or the voice would play at
        // the wrong speed.
        int rate = kRate;
        if (!readWav(wav, b, rate, error)) return false;
        std::remove(wav.c_str());
        normalise(b, 0.9);
        return encodeMp3(b, rate, 48, path, error);
    }
    error = "no recipe for the sound " + name;
    return false;
}

}  // namespace lantag::assetgen
