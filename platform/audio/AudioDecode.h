// Decoding of sound data held in memory (WAV, Ogg Vorbis, FLAC) through
// libsndfile's virtual I/O. Inside the audio library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// Decoded sound: one or two channels, interleaved floats.
struct Pcm {
    std::vector<float> data;
    int channels = 0;  // 1 or 2
    int rate = 0;
    std::int64_t frames = 0;
};

// The longest sample decoded whole (frames); longer data is cut there.
inline constexpr std::int64_t kMaxSampleFrames = 44100LL * 60 * 3;

// Whether the bytes start like one of the formats we decode.
bool looksDecodable(const unsigned char* data, std::size_t size);

// The whole sound; null for data we cannot decode or that holds no frames.
std::unique_ptr<Pcm> decodeWhole(const unsigned char* data, std::size_t size);

// Decodes as it is read, from memory that must outlive it.
class StreamDecoder {
public:
    // Null for data we cannot decode or whose first frames cannot be read.
    static std::unique_ptr<StreamDecoder> open(const unsigned char* data, std::size_t size);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    int channels() const { return channels_; }  // 1 or 2 (wider data keeps its first two)
    int rate() const { return rate_; }
    // Up to frames frames into out (channels() floats each); 0 at the end or on a read error.
    std::size_t read(float* out, std::size_t frames);
    // Back to the first frame; false when that fails.
    bool rewind();

private:
    StreamDecoder() = default;
    bool openAt();

    struct Memory {
        const unsigned char* data = nullptr;
        std::int64_t size = 0;
        std::int64_t pos = 0;
    };
    Memory mem_;
    void* file_ = nullptr;  // SNDFILE*
    int fileChannels_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    std::vector<float> scratch_;
};

}  // namespace audio
