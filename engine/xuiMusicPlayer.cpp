/*
 * Switches between music tracks with three pointers: current_, queued_ and fadingOut_. playTrack
 * starts the current track's fade-out and queues the new one; when the fade ends, the audio thread
 * calls back, fadeOutDone clears the old track and startQueued begins the fade-in, and fadeInDone
 * makes the queued track current. Tracks without a stream skip the waiting and change state at
 * once. Public methods hold the audio lock and call each other while holding it, so the lock must
 * allow the same thread to enter again.
 */
#include "engine/xuiMusicPlayer.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/xuiAudioStream.h"
#include "engine/xuiMusicTrack.h"

namespace kel {

xuiMusicPlayer::xuiMusicPlayer() : xuiResource(xuiNodeType::MusicPlayer) {}

xuiMusicPlayer::~xuiMusicPlayer() {
    // A callback already running holds the lock, so it ends before we go on;
    // one not yet run finds nothing pending.
    audioLockGuard guard;
    for (xuiMusicTrack* track : tracks_) {
        if (track->stream_) track->stream_->dropCallbacksOf(this);
        // Cleared so that a track outliving the player does not call removeTrack on it from its
        // destructor.
        track->player_ = nullptr;
    }
    tracks_.clear();
    current_ = queued_ = fadingOut_ = nullptr;
}

void xuiMusicPlayer::playTrack(const std::u16string& name) {
    audioLockGuard guard;
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](xuiMusicTrack* t) { return t->getName() == name; });
    if (it == tracks_.end()) return;
    xuiMusicTrack* found = *it;
    // This must come before queueTrack, which would otherwise find nothing fading out and start
    // the new track over the old one. Naming the current track, with none queued, fades it out and
    // then in again.
    if (!fadingOut_) beginFadeOut();
    queueTrack(found);
}

void xuiMusicPlayer::queueTrack(xuiMusicTrack* track) {
    audioLockGuard guard;
    if (!track || queued_) return;
    queued_ = track;
    if (!fadingOut_) startQueued();
}

void xuiMusicPlayer::fadeOutCurrentTrack() {
    audioLockGuard guard;
    if (!fadingOut_) beginFadeOut();
}

// A track still fading in is queued_, not yet current_, so neither pause nor resume reaches it.
void xuiMusicPlayer::pause() {
    audioLockGuard guard;
    // A track on its way out keeps fading out; it stops at the end anyway.
    if (!current_ || current_ == fadingOut_ || !current_->stream_) return;
    current_->stream_->fadeOutThen(&xuiMusicPlayer::onPauseFadeDone, this, 0.0f, fadeOutInterval_);
}

void xuiMusicPlayer::resume() {
    audioLockGuard guard;
    if (!current_ || current_ == fadingOut_ || !current_->stream_) return;
    xuiAudioStream* stream = current_->stream_;
    // A pause still fading out is called off rather than left to pause the
    // stream once this fade-in has ended.
    stream->dropCallbacksOf(this);
    if (stream->isPaused()) stream->play(0.0f, 1.0f, fadeInInterval_);
    else stream->fadeOutThen(nullptr, nullptr, 1.0f, fadeInInterval_);  // back up where it is
}

void xuiMusicPlayer::onFadeOutDone(void* player, xuiAudioStream*) {
    if (!player) return;
    audioLockGuard guard;
    static_cast<xuiMusicPlayer*>(player)->fadeOutDone();
}

void xuiMusicPlayer::onFadeInDone(void* player, xuiAudioStream*) {
    if (!player) return;
    audioLockGuard guard;
    static_cast<xuiMusicPlayer*>(player)->fadeInDone();
}

void xuiMusicPlayer::onPauseFadeDone(void* player, xuiAudioStream* stream) {
    if (!player) return;
    audioLockGuard guard;
    static_cast<xuiMusicPlayer*>(player)->pauseFadeDone(stream);
}

// current_ stays set during the fade and equals fadingOut_, which is how pause and resume
// recognise a track on its way out.
void xuiMusicPlayer::beginFadeOut() {
    fadingOut_ = current_;
    if (!fadingOut_) return;
    xuiAudioStream* stream = fadingOut_->stream_;
    if (stream && stream->getStream()) {
        stream->stop(this, fadeOutInterval_);
    } else {
        // A silent track has no slide whose end would finish the fade.
        fadingOut_ = nullptr;
        current_ = nullptr;
    }
}

// The caller must have set queued_. It stays set until the fade-in ends, which is what makes
// queueTrack refuse another track meanwhile.
void xuiMusicPlayer::startQueued() {
    xuiAudioStream* stream = queued_->stream_;
    if (stream && stream->getStream()) {
        stream->fadeInThen(0.0f, 1.0f, fadeInInterval_, this);
    } else {
        // Nor does a silent track fading in: it is current at once.
        current_ = queued_;
        queued_ = nullptr;
    }
}

void xuiMusicPlayer::fadeOutDone() {
    if (!fadingOut_) return;
    // Both are cleared before startQueued, because a silent track becomes current_ inside that
    // call and clearing afterwards would lose it.
    fadingOut_ = nullptr;
    current_ = nullptr;
    if (queued_) startQueued();
}

void xuiMusicPlayer::fadeInDone() {
    if (!queued_) return;
    current_ = queued_;
    queued_ = nullptr;
}

void xuiMusicPlayer::pauseFadeDone(xuiAudioStream* stream) {
    // The current track may have changed while the fade ran, so only the stream that is still
    // current is paused.
    if (!current_ || !current_->stream_ || current_->stream_ != stream) return;
    stream->pause();
}

void xuiMusicPlayer::addTrack(xuiMusicTrack* track) {
    if (!track) return;
    audioLockGuard guard;
    if (track->player_ == this) return;
    // The old player must let go first: removeTrack drops its callbacks and clears player_, which
    // would undo the assignment below if it ran later.
    if (track->player_) track->player_->removeTrack(track);
    tracks_.push_back(track);
    track->player_ = this;
}

void xuiMusicPlayer::removeTrack(xuiMusicTrack* track) {
    audioLockGuard guard;
    if (!track || track->player_ != this) return;
    // Done while the track still has its stream, so no fade end reaches this player for a track it
    // no longer lists.
    if (track->stream_) track->stream_->dropCallbacksOf(this);
    tracks_.erase(std::remove(tracks_.begin(), tracks_.end(), track), tracks_.end());
    if (current_ == track) current_ = nullptr;
    if (queued_ == track) queued_ = nullptr;
    if (fadingOut_ == track) fadingOut_ = nullptr;
    track->player_ = nullptr;
}

// Returns a copy, so the caller can go through the list without holding the lock.
std::vector<xuiMusicTrack*> xuiMusicPlayer::getTracks() const {
    audioLockGuard guard;
    return tracks_;
}

xuiMusicTrack* xuiMusicPlayer::getCurrentTrack() const {
    audioLockGuard guard;
    return current_;
}

xuiMusicTrack* xuiMusicPlayer::getQueuedTrack() const {
    audioLockGuard guard;
    return queued_;
}

xuiMusicTrack* xuiMusicPlayer::getFadingOutTrack() const {
    audioLockGuard guard;
    return fadingOut_;
}

// Makes a locked getter and setter for one interval. The fades read the field when they start, so
// a new value counts from the next fade.
#define MIR_PLAYER_INTERVAL(Name, field)                  \
    float xuiMusicPlayer::get##Name() const {             \
        audioLockGuard guard;                             \
        return field;                                     \
    }                                                     \
    void xuiMusicPlayer::set##Name(float seconds) {       \
        audioLockGuard guard;                             \
        field = seconds;                                  \
    }
MIR_PLAYER_INTERVAL(CrossFadeInterval, crossFadeInterval_)
MIR_PLAYER_INTERVAL(FadeInInterval, fadeInInterval_)
MIR_PLAYER_INTERVAL(FadeOutInterval, fadeOutInterval_)
#undef MIR_PLAYER_INTERVAL

}  // namespace kel
