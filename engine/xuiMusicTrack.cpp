#include "engine/xuiMusicTrack.h"
namespace kel {
xuiMusicTrack::xuiMusicTrack() : xuiResource(xuiNodeType::MusicTrack) {}
xuiMusicTrack::~xuiMusicTrack() = default;
xuiAudioStream* xuiMusicTrack::getStream() const { return stream_; }
void xuiMusicTrack::setStream(xuiAudioStream* stream) { stream_ = stream; }
xuiMusicPlayer* xuiMusicTrack::getPlayer() const { return player_; }
}  // namespace kel
