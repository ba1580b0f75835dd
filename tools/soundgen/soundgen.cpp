// soundgen: synthesises the sample data's sounds: short effects as 16-bit
// WAV files and looping music pieces as Ogg Vorbis files, all made here
// from simple tones and noise (no recordings).
//
//   soundgen OUTDIR [NAME...]   writes every sound, or only the named ones
//   soundgen --list             prints each sound's file name and kind
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Noise };

// One tone: frequency gliding from f0 to f1, an attack and an exponential
// decay, optional vibrato.
struct Note {
    // The recipes fill a Note by position, so the order of the fields matters: start, length, f0,
    // f1, wave, amp, attack, decay, vibrato.
    double start;  // seconds
    double length;
    double f0, f1;
    Wave wave = Wave::Sine;
    double amp = 0.5;
    double attack = 0.005;
    double decay = 0.0;  // time constant in seconds; 0: flat until the release
    // Depth as a fraction of the frequency: 0.003 sways the pitch by 0.3 % either way, 5.5 times a
    // second.
    double vibrato = 0.0;
};

struct Buffer {
    std::vector<float> data;  // mono
    bool wrap = false;        // music: tails past the end wrap to the start, so the loop is seamless

    explicit Buffer(double seconds, bool loops = false)
        : data(static_cast<std::size_t>(seconds * kRate)), wrap(loops) {}
    // Mixes by adding, so overlapping notes sum and may pass 1.0 until normalise scales them.
    // Samples past the end are dropped for effects and wrapped for music.
    void add(std::size_t i, double v) {
        if (i >= data.size()) {
            if (!wrap) return;
            i %= data.size();
        }
        data[i] += static_cast<float>(v);
    }
};

// Shared by all sounds and never reseeded, so a full run repeats exactly, but making only some
// sounds changes the noise the later ones get. It must not be zero, or the xorshift would stay at
// zero for good.
std::uint32_t noiseState = 0x9e3779b9u;
double noise() {
    noiseState ^= noiseState << 13, noiseState ^= noiseState >> 17, noiseState ^= noiseState << 5;
    // Dividing by 2^31 maps the 32-bit state to the range from -1 to just under 1.
    return static_cast<double>(noiseState) / 2147483648.0 - 1.0;
}

// Adds one note to the buffer sample by sample: oscillator value times envelope times amp. A
// length of zero gives a count of zero, so the divisions by n.length inside the loop never run.
void render(Buffer& b, const Note& n) {
    const std::size_t first = static_cast<std::size_t>(n.start * kRate);
    const std::size_t count = static_cast<std::size_t>(n.length * kRate);
    // At most 20 ms, and a quarter of very short notes: a 15 ms note fades over its last 3.75 ms.
    const double release = std::min(0.02, n.length / 4);
    double phase = 0;
    double lowpass = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = n.f0 + (n.f1 - n.f0) * (t / n.length);
        if (n.vibrato > 0) f *= 1.0 + n.vibrato * std::sin(2 * kPi * 5.5 * t);
        // Phase is summed step by step, in cycles. With a gliding frequency, sin(2 * pi * f * t)
        // would give the wrong pitch, since f would apply to all the time already past. Keeping
        // only the fraction holds phase in 0..1, which the triangle formula relies on.
        phase += f / kRate;
        phase -= std::floor(phase);
        double v = 0;
        switch (n.wave) {
        case Wave::Sine: v = std::sin(2 * kPi * phase); break;
        // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
        // tanh flattens a strong sine into a square with rounded edges, which has less harsh
        // overtones than hard jumps; the peak is about 0.7.
        case Wave::Square: v = std::tanh(4 * std::sin(2 * kPi * phase)) * 0.7; break;
        case Wave::Noise:
            // f0 sets how bright: a one-pole low-pass over white noise.
            lowpass += std::min(1.0, f / kRate * 2 * kPi) * (noise() - lowpass);
            // The smoothing factor is 0.21 at 1500 Hz. At 9000 Hz it would be 1.28, so the cap
            // makes it 1 and the white noise passes unfiltered; the cap also keeps the filter from
            // overshooting.
            v = lowpass;
            break;
        }
        // The floor of 0.1 ms avoids a division by zero when attack is 0.
        double env = std::min(1.0, t / std::max(n.attack, 1e-4));
        // Decay runs from the note's start, not from the end of the attack, so a note with a long
        // attack never reaches its full amp.
        if (n.decay > 0) env *= std::exp(-t / n.decay);
        double left = n.length - t;
        // Brings even a flat note down to nearly zero at its end; a sudden stop would be heard as
        // a click.
        if (left < release) env *= left / release;
        b.add(first + i, v * env * n.amp);
    }
}

// Equal temperament: 69 is A at 440 Hz, and 12 more doubles it. 57 gives 220 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// ---- Effects ----------------------------------------------------------------

using Recipe = std::function<void(Buffer&)>;

// Two sines: the note itself and a quieter partial slightly above the octave, which makes it ring
// like metal. The partial is shorter and fades twice as fast, so the strike is bright and the tail
// pure.
void bell(Buffer& b, double at, int note, double length, double amp) {
    render(b, {at, length, midi(note), midi(note), Wave::Sine, amp, 0.003, length / 3});
    render(b, {at, length * 0.6, midi(note) * 2.01, midi(note) * 2.01, Wave::Sine, amp * 0.3, 0.002, length / 6});
}

struct Effect {
    const char* name;
    // Length of the whole buffer. Effects do not wrap, so whatever a recipe renders past this is
    // cut off without a fade.
    double seconds;
    Recipe make;
};

// The name is both the file name without extension and the word given on the command line.
// Amplitudes matter only relative to each other within one sound, as makeEffect scales the result
// to a fixed peak.
const Effect kEffects[] = {
    {"click", 0.06,
     [](Buffer& b) {
         render(b, {0, 0.015, 6000, 6000, Wave::Noise, 0.5, 0.0005, 0.004});
         render(b, {0, 0.04, 2200, 1800, Wave::Sine, 0.4, 0.001, 0.01});
     }},
    {"rollover", 0.08, [](Buffer& b) { render(b, {0, 0.07, 1200, 1500, Wave::Sine, 0.25, 0.01, 0.03}); }},
    {"success", 0.6,
     [](Buffer& b) {
         int notes[] = {72, 76, 79, 84};
         // Starts are 0.08 s apart but each bell lasts 0.35 s, so the four notes of the C major
         // chord overlap. The last ends at 0.59 s, just inside the 0.6 s buffer.
         for (int i = 0; i < 4; ++i) bell(b, i * 0.08, notes[i], 0.35, 0.3);
     }},
    {"wrong", 0.4,
     [](Buffer& b) {
         // No decay is given, so this tone holds its level until the release; the second one
         // fades.
         render(b, {0, 0.15, 220, 200, Wave::Square, 0.3, 0.005});
         render(b, {0.17, 0.2, 160, 140, Wave::Square, 0.3, 0.005, 0.15});
     }},
    {"found", 0.5,
     [](Buffer& b) {
         bell(b, 0, 88, 0.3, 0.25);
         bell(b, 0.06, 91, 0.3, 0.25);
         bell(b, 0.12, 96, 0.35, 0.2);
     }},
    {"notfound", 0.25,
     [](Buffer& b) {
         render(b, {0, 0.2, 180, 90, Wave::Sine, 0.5, 0.002, 0.06});
         render(b, {0, 0.05, 1500, 1500, Wave::Noise, 0.2, 0.001, 0.02});
     }},
    {"pickup", 0.25, [](Buffer& b) { render(b, {0, 0.2, 400, 900, Wave::Triangle, 0.35, 0.005, 0.1}); }},
    {"reveal", 1.2,
     [](Buffer& b) {
         // The 0 is the decay: the chord swells for 0.4 s and then holds, with a slight vibrato.
         for (int n : {72, 76, 79, 83}) render(b, {0, 1.1, midi(n), midi(n), Wave::Sine, 0.12, 0.4, 0, 0.004});
         render(b, {0, 1.0, 9000, 9000, Wave::Noise, 0.05, 0.5, 0.3});
     }},
    {"hint", 0.7,
     [](Buffer& b) {
         bell(b, 0, 81, 0.4, 0.3);
         bell(b, 0.2, 86, 0.5, 0.3);
     }},
    {"bonus", 0.5,
     [](Buffer& b) {
         // Rises in steps of three semitones: 72, 75, 78 and so on up to 87.
         for (int i = 0; i < 6; ++i) bell(b, i * 0.05, 72 + i * 3, 0.2, 0.2);
     }},
    {"penalty", 0.6, [](Buffer& b) { render(b, {0, 0.55, 500, 120, Wave::Square, 0.25, 0.01, 0.3}); }},
    {"warning", 0.5,
     [](Buffer& b) {
         render(b, {0, 0.15, 880, 880, Wave::Square, 0.25, 0.005});
         render(b, {0.25, 0.15, 880, 880, Wave::Square, 0.25, 0.005});
     }},
    {"open", 0.8, [](Buffer& b) { render(b, {0, 0.75, 800, 4000, Wave::Noise, 0.4, 0.3, 0.25}); }},
    {"completed", 1.6,
     [](Buffer& b) {
         int notes[] = {67, 72, 76, 79};
         for (int i = 0; i < 4; ++i) bell(b, i * 0.1, notes[i], 0.6, 0.2);
         for (int n : {72, 76, 79, 84}) render(b, {0.45, 1.1, midi(n), midi(n), Wave::Triangle, 0.1, 0.05, 0.5});
     }},
    {"fanfare", 1.5,
     [](Buffer& b) {
         struct {
             double at, length;
             int root;
         } chords[] = {{0, 0.25, 60}, {0.3, 0.25, 65}, {0.6, 0.8, 67}};
         // Each root gets a major triad plus the octave. With decay equal to the length, a chord
         // has dropped to about 37 % when its release begins to matter.
         for (auto c : chords)
             for (int n : {0, 4, 7, 12})
                 render(b, {c.at, c.length, midi(c.root + n), midi(c.root + n), Wave::Square, 0.07, 0.02, c.length});
     }},
    {"titlescreen", 2.5,
     [](Buffer& b) {
         for (int n : {57, 64, 69, 72, 76}) render(b, {0, 2.4, midi(n), midi(n), Wave::Sine, 0.1, 0.8, 1.2, 0.003});
     }},
};

// ---- Music ------------------------------------------------------------------

struct Piece {
    const char* name;
    double bpm;
    int key;                 // MIDI root
    // Must not be empty: compose takes the bar number modulo its size.
    std::vector<int> chords;  // semitone offsets of each bar's root, from the key
    // Picks the third used in every bar: 3 semitones if set, otherwise 4.
    bool minor;
    int percussion;  // 0 none, 1 soft, 2 driving
};

const Piece kPieces[] = {
    {"mainmenu", 84, 57, {0, 8, 3, 10}, true, 0},
    {"eyespy1", 92, 62, {0, 5, 10, 7}, true, 1},
    {"eyespy2", 76, 55, {0, 3, 8, 10}, false, 1},
    {"minigametheme", 120, 60, {0, 5, 7, 5}, false, 2},
    {"bonusgame", 132, 64, {0, 9, 5, 7}, false, 2},
};

// Two passes over the four bars: 8 bars, each note's tail wrapping to the start.
Buffer compose(const Piece& p) {
    const double beat = 60.0 / p.bpm;
    const int bars = 8;
    // Exactly 8 bars of 4 beats, so the loop point falls on a bar line: at 120 bpm a beat is 0.5 s
    // and the piece 16 s.
    Buffer b(bars * 4 * beat, true);
    const int third = p.minor ? 3 : 4;
    for (int bar = 0; bar < bars; ++bar) {
        const int root = p.key + p.chords[static_cast<std::size_t>(bar) % p.chords.size()];
        const double at = bar * 4 * beat;
        // Pad: the chord held over the bar.
        for (int n : {0, third, 7, 12})
            render(b, {at, 4 * beat + 0.3, midi(root + n), midi(root + n), Wave::Sine, 0.05, 0.3, 0, 0.003});
        // Bass on beats 1 and 3.
        for (int k : {0, 2}) render(b, {at + k * beat, beat * 1.5, midi(root - 24), midi(root - 24), Wave::Triangle, 0.22, 0.01, 0.5});
        // Arpeggio in eighths, second pass an octave up.
        int arp[] = {0, 7, 12, third + 12, 12, 7, third, 7};
        for (int k = 0; k < 8; ++k) {
            // In a major piece the offsets are 0, 7, 12, 16, 12, 7, 4, 7. Notes start every half
            // beat but last 0.9 of one, so neighbours overlap.
            int n = root + arp[k] + (bar >= 4 ? 12 : 0);
            render(b, {at + k * beat / 2, beat * 0.9, midi(n), midi(n), Wave::Triangle, 0.07, 0.005, beat * 0.35});
        }
        // The levels build on each other: 1 gives the noise ticks, louder on the beat than
        // between, and 2 adds the thump below as well.
        if (p.percussion > 0) {
            for (int k = 0; k < 8; ++k)
                render(b, {at + k * beat / 2, 0.06, 9000, 9000, Wave::Noise, k % 2 ? 0.04 : 0.07, 0.001, 0.02});
        }
        if (p.percussion > 1) {
            // A sine dropping quickly from 110 to 45 Hz sounds like a kick drum, one on each beat.
            for (int k = 0; k < 4; ++k) render(b, {at + k * beat, 0.25, 110, 45, Wave::Sine, 0.35, 0.002, 0.08});
        }
    }
    return b;
}

// ---- Output -----------------------------------------------------------------

void normalise(std::vector<float>& d, float peak) {
    float max = 0;
    for (float v : d) max = std::max(max, std::fabs(v));
    if (max > 0)
        for (float& v : d) v *= peak / max;
}

// Written beside the target and renamed over it, so a failed run leaves no half file.
bool write(const fs::path& path, int format, const std::vector<float>& pcm, int channels) {
    fs::path tmp = path;
    tmp += ".tmp";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(tmp.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", tmp.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
        double quality = 0.4;
        // Has to come before the first audio is written, as the Vorbis encoder is set up then.
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // A frame is one sample for each channel, so stereo data holds half as many frames as floats.
    sf_count_t frames = static_cast<sf_count_t>(pcm.size() / static_cast<std::size_t>(channels));
    bool ok = sf_writef_float(f, pcm.data(), frames) == frames;
    // sf_close stands first so that it runs even after a failed write. It finishes the file, so
    // its result counts too, and the file must be closed before the rename.
    ok = sf_close(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool makeEffect(const Effect& e, const fs::path& folder) {
    Buffer b(e.seconds);
    e.make(b);
    normalise(b.data, 0.8f);
    return write(folder / (std::string(e.name) + ".wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, b.data, 1);
}

bool makePiece(const Piece& p, const fs::path& folder) {
    Buffer b = compose(p);
    normalise(b.data, 0.7f);
    // A little width: the right side a few milliseconds behind, wrapping too.
    std::vector<float> stereo(2 * b.data.size());
    // 44100 * 7 / 1000 is 308 in whole numbers, about 7 ms.
    const std::size_t delay = kRate * 7 / 1000;
    for (std::size_t i = 0; i < b.data.size(); ++i) {
        stereo[2 * i] = b.data[i];
        // Adding the size before subtracting keeps the unsigned index from going below zero.
        // Sample 0 takes the one 308 before the end, so the right side loops as smoothly as the
        // left.
        stereo[2 * i + 1] = b.data[(i + b.data.size() - delay) % b.data.size()];
    }
    return write(folder / (std::string(p.name) + ".ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, stereo, 2);
}

int usage() {
    std::fprintf(stderr, "usage: soundgen OUTDIR [NAME...]\n       soundgen --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const Effect& e : kEffects) std::printf("%s.wav effect\n", e.name);
        for (const Piece& p : kPieces) std::printf("%s.ogg music\n", p.name);
        return 0;
    }
    if (argv[1][0] == '-') return usage();
    fs::path folder = argv[1];
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s\n", folder.string().c_str());
        return 1;
    }
    std::vector<std::string> wanted(argv + 2, argv + argc);
    auto chosen = [&](const char* name) {
        return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
    };
    // Names are checked before any sound is made, so a misspelt one stops the run without writing
    // sounds. They are given without extension: "click", not "click.wav".
    for (const std::string& w : wanted) {
        bool known = std::any_of(std::begin(kEffects), std::end(kEffects), [&](const Effect& e) { return w == e.name; }) ||
                     std::any_of(std::begin(kPieces), std::end(kPieces), [&](const Piece& p) { return w == p.name; });
        if (!known) {
            std::fprintf(stderr, "soundgen: no sound named %s\n", w.c_str());
            return 1;
        }
    }
    bool ok = true;
    // The call stands before "&& ok" so that one failure does not skip the remaining sounds; it
    // only changes the exit status.
    for (const Effect& e : kEffects)
        if (chosen(e.name)) ok = makeEffect(e, folder) && ok;
    for (const Piece& p : kPieces)
        if (chosen(p.name)) ok = makePiece(p, folder) && ok;
    return ok ? 0 : 1;
}
