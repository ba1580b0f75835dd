#include "engine/xuiMusicPlayer.h"
namespace kel {
xuiMusicPlayer::xuiMusicPlayer() : xuiResource(xuiNodeType::MusicPlayer) {}
xuiMusicPlayer::~xuiMusicPlayer() = default;
void xuiMusicPlayer::playTrack(const std::u16string&) {}
void xuiMusicPlayer::queueTrack(xuiMusicTrack*) {}
void xuiMusicPlayer::fadeOutCurrentTrack() {}
void xuiMusicPlayer::pause() {}
void xuiMusicPlayer::resume() {}
void xuiMusicPlayer::onFadeOutDone(void*, xuiAudioStream*) {}
void xuiMusicPlayer::onFadeInDone(void*, xuiAudioStream*) {}
void xuiMusicPlayer::onPauseFadeDone(void*, xuiAudioStream*) {}
void xuiMusicPlayer::addTrack(xuiMusicTrack* track) { tracks_.push_back(track); }
void xuiMusicPlayer::removeTrack(xuiMusicTrack*) {}
std::vector<xuiMusicTrack*> xuiMusicPlayer::getTracks() const { return tracks_; }
xuiMusicTrack* xuiMusicPlayer::getCurrentTrack() const { return current_; }
xuiMusicTrack* xuiMusicPlayer::getQueuedTrack() const { return queued_; }
xuiMusicTrack* xuiMusicPlayer::getFadingOutTrack() const { return fadingOut_; }
float xuiMusicPlayer::getCrossFadeInterval() const { return crossFadeInterval_; }
void xuiMusicPlayer::setCrossFadeInterval(float s) { crossFadeInterval_ = s; }
float xuiMusicPlayer::getFadeInInterval() const { return fadeInInterval_; }
void xuiMusicPlayer::setFadeInInterval(float s) { fadeInInterval_ = s; }
float xuiMusicPlayer::getFadeOutInterval() const { return fadeOutInterval_; }
void xuiMusicPlayer::setFadeOutInterval(float s) { fadeOutInterval_ = s; }
void xuiMusicPlayer::beginFadeOut() {}
void xuiMusicPlayer::fadeOutDone() {}
void xuiMusicPlayer::fadeInDone() {}
void xuiMusicPlayer::pauseFadeDone() {}
}  // namespace kel
