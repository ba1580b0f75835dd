/*
 * Decodes a sound held in memory into a BASS sample, which play and stop then work on; without a
 * sample both do nothing. The loop setting goes into the sample's flags, so setLoop has to come
 * before load.
 */
#include "engine/xuiSFX.h"

#include "engine/gfvfs.h"
#include "platform/audio/Audio.h"

namespace kel {

xuiSFX::xuiSFX() : xuiResource(xuiNodeType::SFX) {}

xuiSFX::~xuiSFX() {
    if (sample_) BASS_SampleFree(sample_);
}

void xuiSFX::load(const std::u16string& path) {
    // The file is closed when we return.
    gfvfsHandlePtr file(gfvfsOpen(path.c_str(), u"rb"));
    loadFile(file.get());
}

void xuiSFX::loadFile(gfvfsHandle* file) {
    if (!file) return;
    // Only memory data makes a sample: the whole sound is decoded here.
    void* data = gfvfsGetData(file);
    std::int32_t size = gfvfsGetSize(file);
    if (!data || size <= 0) return;
    DWORD flags = BASS_UNICODE | BASS_SAMPLE_OVER_POS | (loop_ ? BASS_SAMPLE_LOOP : 0);
    // With one channel at most, BASS_SAMPLE_OVER_POS lets a new play take over the busy channel.
    HSAMPLE sample = BASS_SampleLoad(TRUE, data, 0, static_cast<DWORD>(size), 1, flags);
    // The old sample goes even when loading failed, leaving none.
    if (sample_) BASS_SampleFree(sample_);
    sample_ = sample;
    lastChannel_ = 0;
}

void xuiSFX::play() {
    if (!sample_) return;
    HCHANNEL channel = BASS_SampleGetChannel(sample_, FALSE);
    if (!channel) return;
    lastChannel_ = channel;
    BASS_ChannelPlay(channel, TRUE);
}

void xuiSFX::stop() {
    if (sample_) BASS_SampleStop(sample_);
}

}  // namespace kel
