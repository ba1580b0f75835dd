/*
 * Turns sound bytes held in memory into interleaved float frames of one or two channels, by giving
 * libsndfile callbacks that move a cursor over the buffer. Both ways in check the leading tags,
 * open the data, then apply the limits on type, channels and rate. One drains the sound into a Pcm
 * and closes the handle; the other keeps the handle open and decodes as it is read. libsndfile
 * keeps the pointer to the cursor, so the cursor has to stay at its address until the handle is
 * closed.
 */
#include "platform/audio/AudioDecode.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace audio {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;
constexpr std::size_t kChunkFrames = 4096;

// The cursor for decodeWhole. The callbacks are templates because StreamDecoder has its own
// private Memory with the same three fields.
struct Memory {
    const unsigned char* data;
    std::int64_t size;
    std::int64_t pos;
};

template <typename M>
sf_count_t vioLength(void* user) {
    return static_cast<M*>(user)->size;
}

template <typename M>
sf_count_t vioSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<M*>(user);
    std::int64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    // Offsets from damaged headers can be anything: stay inside the buffer.
    std::int64_t to = base;
    // Comparing with the room left, rather than adding first, keeps a huge positive offset from
    // overflowing. With size 100 and pos 90, +50 from the current place lands on 100 and -95 lands
    // on 0.
    if (offset > 0) to = offset > m->size - base ? m->size : base + offset;
    else if (offset < 0) to = -offset > base ? 0 : base + offset;
    m->pos = to;
    return m->pos;
}

template <typename M>
sf_count_t vioRead(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<M*>(user);
    if (count <= 0) return 0;
    // Near the end the read is cut short, and at the end it gives 0, which libsndfile takes as the
    // end of the data.
    std::int64_t n = std::min<std::int64_t>(count, m->size - m->pos);
    if (n <= 0) return 0;
    std::memcpy(ptr, m->data + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}

sf_count_t vioWrite(const void*, sf_count_t, void*) { return 0; }

template <typename M>
sf_count_t vioTell(void* user) {
    return static_cast<M*>(user)->pos;
}

template <typename M>
SF_VIRTUAL_IO virtualIo() {
    SF_VIRTUAL_IO io;
    io.get_filelen = vioLength<M>;
    io.seek = vioSeek<M>;
    io.read = vioRead<M>;
    io.write = vioWrite;
    io.tell = vioTell<M>;
    return io;
}

// Checked after opening, since libsndfile also opens types beyond these. The channel limit also
// bounds the buffers sized from info.channels.
bool acceptable(const SF_INFO& info) {
    int major = info.format & SF_FORMAT_TYPEMASK;
    bool known = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64 ||
                 major == SF_FORMAT_OGG || major == SF_FORMAT_FLAC;
    return known && info.channels >= 1 && info.channels <= kMaxChannels && info.samplerate >= 1 &&
           info.samplerate <= kMaxRate;
}

// Keeps the first one or two channels of each frame.
void narrow(const float* in, int inChannels, float* out, int outChannels, std::size_t frames) {
    // Further channels are dropped, not mixed in: with six channels narrowed to two, frame 1 takes
    // in[6] and in[7]. outChannels must not exceed inChannels.
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < outChannels; ++c) out[f * outChannels + c] = in[f * inChannels + c];
}

}  // namespace

bool looksDecodable(const unsigned char* d, std::size_t size) {
    // The tag at offset 8 reads bytes 8 to 11, hence at least 12 bytes.
    if (!d || size < 12) return false;
    auto is = [&](std::size_t at, const char* tag) { return std::memcmp(d + at, tag, 4) == 0; };
    if ((is(0, "RIFF") || is(0, "RIFX") || is(0, "RF64")) && is(8, "WAVE")) return true;
    return is(0, "OggS") || is(0, "fLaC");
}

std::unique_ptr<Pcm> decodeWhole(const unsigned char* data, std::size_t size) {
    if (!looksDecodable(data, size)) return nullptr;
    Memory mem{data, static_cast<std::int64_t>(size), 0};
    SF_VIRTUAL_IO io = virtualIo<Memory>();
    SF_INFO info;
    // libsndfile expects the format field to be zero when opening for reading.
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) return nullptr;
    std::unique_ptr<Pcm> pcm;
    // The handle is a raw pointer, so a failed allocation is caught here to let sf_close still
    // run; the result is then null.
    try {
        if (acceptable(info)) {
            pcm = std::make_unique<Pcm>();
            pcm->channels = std::min(info.channels, 2);
            pcm->rate = info.samplerate;
            std::vector<float> chunk(kChunkFrames * static_cast<std::size_t>(info.channels));
            while (pcm->frames < kMaxSampleFrames) {
                // The last request shrinks to fit the limit: after 1937 full chunks (7933952
                // frames) only 4048 of the 7938000 remain.
                sf_count_t want = std::min<sf_count_t>(kChunkFrames, kMaxSampleFrames - pcm->frames);
                sf_count_t got = sf_readf_float(file, chunk.data(), want);
                // The end and a read error both stop here, and the frames decoded so far are kept.
                if (got <= 0) break;
                std::size_t at = pcm->data.size();
                pcm->data.resize(at + static_cast<std::size_t>(got) * pcm->channels);
                narrow(chunk.data(), info.channels, pcm->data.data() + at, pcm->channels, static_cast<std::size_t>(got));
                pcm->frames += got;
            }
            if (pcm->frames == 0) pcm.reset();
        }
    } catch (const std::bad_alloc&) {
        pcm.reset();
    }
    sf_close(file);
    return pcm;
}

std::unique_ptr<StreamDecoder> StreamDecoder::open(const unsigned char* data, std::size_t size) {
    if (!looksDecodable(data, size)) return nullptr;
    std::unique_ptr<StreamDecoder> d(new StreamDecoder());
    d->mem_ = {data, static_cast<std::int64_t>(size), 0};
    if (!d->openAt()) return nullptr;
    // A stream that cannot give its first frames would only ever be silent.
    float probe[kMaxChannels * 2];
    // The probe uses up the first frame, so without the rewind playback would start at the second.
    if (d->read(probe, 1) != 1 || !d->rewind()) return nullptr;
    return d;
}

bool StreamDecoder::openAt() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
    // Cleared before anything can fail, so after a failed reopening read() gives 0 and the
    // destructor does not close the old handle again.
    file_ = nullptr;
    mem_.pos = 0;
    SF_VIRTUAL_IO io = virtualIo<Memory>();
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem_);
    if (!file) return false;
    // channels_ is 0 until the first success, so the comparison applies to reopenings only:
    // channels() and rate() stay the same for the decoder's whole life.
    if (!acceptable(info) || (channels_ && (info.channels != fileChannels_ || info.samplerate != rate_))) {
        sf_close(file);
        return false;
    }
    file_ = file;
    fileChannels_ = info.channels;
    channels_ = std::min(info.channels, 2);
    rate_ = info.samplerate;
    return true;
}

StreamDecoder::~StreamDecoder() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

std::size_t StreamDecoder::read(float* out, std::size_t frames) {
    if (!file_ || frames == 0) return 0;
    if (fileChannels_ == channels_) {
        sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    // Wider data is decoded here first, since out has room for just channels_ floats per frame.
    scratch_.resize(frames * static_cast<std::size_t>(fileChannels_));
    sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), scratch_.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) return 0;
    narrow(scratch_.data(), fileChannels_, out, channels_, static_cast<std::size_t>(got));
    return static_cast<std::size_t>(got);
}

bool StreamDecoder::rewind() {
    // When seeking fails, or an earlier reopening left no handle, the data is opened afresh from
    // its first byte.
    if (file_ && sf_seek(static_cast<SNDFILE*>(file_), 0, SEEK_SET) == 0) return true;
    return openAt();
}

}  // namespace audio
