/*
 * Keeps the links between a track, its stream and its player. setStream changes the stream's track
 * list and stream_ together under the audio lock, while player_ is written by the player.
 */
#include "engine/xuiMusicTrack.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/xuiAudioStream.h"
#include "engine/xuiMusicPlayer.h"

namespace kel {

xuiMusicTrack::xuiMusicTrack() : xuiResource(xuiNodeType::MusicTrack) {}

xuiMusicTrack::~xuiMusicTrack() {
    // Comes before the stream is released, because removeTrack needs stream_ to drop the player's
    // callbacks.
    if (player_) player_->removeTrack(this);
    setStream(nullptr);
}

xuiAudioStream* xuiMusicTrack::getStream() const {
    audioLockGuard guard;
    return stream_;
}

void xuiMusicTrack::setStream(xuiAudioStream* stream) {
    audioLockGuard guard;
    if (stream_ == stream) return;
    if (stream_) {
        auto& list = stream_->tracks_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    stream_ = stream;
    if (stream_) stream_->tracks_.push_back(this);
}

xuiMusicPlayer* xuiMusicTrack::getPlayer() const {
    audioLockGuard guard;
    return player_;
}

}  // namespace kel
