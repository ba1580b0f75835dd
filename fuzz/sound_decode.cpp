// Arbitrary bytes as sound data: loaded as a sample and as a looping stream,
// each played for a moment and freed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        AudioSetManualClock(true);
        return BASS_Init(0, 44100, 0, nullptr, nullptr) == TRUE;
    }();
    if (!started) return 0;
    static std::vector<float> out(2 * 4096);
    // The library reads the bytes where they lie; give it exactly these.
    std::vector<std::uint8_t> copy(data, data + size);
    const void* p = copy.empty() ? nullptr : copy.data();
    DWORD length = static_cast<DWORD>(copy.size());

    if (HSAMPLE sample = BASS_SampleLoad(TRUE, p, 0, length, 1, BASS_SAMPLE_OVER_POS)) {
        HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
        BASS_ChannelPlay(channel, TRUE);
        AudioMix(out.data(), 4096);
        BASS_SampleFree(sample);
    }
    if (HSTREAM stream = BASS_StreamCreateFile(TRUE, p, 0, length, BASS_SAMPLE_LOOP)) {
        BASS_ChannelPlay(stream, TRUE);
        for (int i = 0; i < 4; ++i) AudioMix(out.data(), 4096);
        BASS_StreamFree(stream);
    }
    return 0;
}

// The system's sound file library gives up on some damaged Ogg Vorbis headers
// without clearing the Vorbis stream information it set up: the only leak
// these runs have shown, allocated in that one Vorbis function (the system
// libraries' frames end the stack there). Anything else that leaks is
// reported, ours above all.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }
