/*
 * Streams are loaded here and driven through BASS, with at most one callback waiting for a volume
 * slide to end. The loading functions all end in takeFile, which swaps stream, file data and
 * playback state together. Playback and fading go through registerCallback before they start their
 * slide, and takePendingCallback later hands the registered pair over, once. The audio thread uses
 * the same pending fields, so they change under audioLock, whereas BASS_StreamFree is called
 * outside it.
 */
#include "engine/xuiAudioStream.h"

#include <algorithm>
#include <utility>

#include "engine/audio.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiMusicTrack.h"
#include "platform/audio/Audio.h"

namespace kel {

xuiAudioStream::xuiAudioStream() : xuiResource(xuiNodeType::AudioStream) {}

xuiAudioStream::~xuiAudioStream() {
    // Not under audioLock: freeing waits for a callback of ours that may be
    // waiting for the lock. Once freed, none of ours can run.
    if (stream_) BASS_StreamFree(stream_);
    audioLockGuard guard;
    for (xuiMusicTrack* track : tracks_) track->stream_ = nullptr;
    tracks_.clear();
    pending_ = nullptr;
    owner_ = nullptr;
}

void xuiAudioStream::load(const std::u16string& path) { loadFile(gfvfsHandlePtr(gfvfsOpen(path.c_str(), u"rb"))); }

// An earlier background load is completed first; otherwise its later finishLoading would replace
// this newer file.
void xuiAudioStream::loadFile(gfvfsHandlePtr file) {
    finishLoading();
    takeFile(std::move(file));
}

void xuiAudioStream::startLoading(const std::u16string& path) {
    finishLoading();
    // The reading touches nothing but the archive's positioned reads.
    loading_ = std::async(std::launch::async, [path] { return gfvfsHandlePtr(gfvfsOpen(path.c_str(), u"rb")); });
}

bool xuiAudioStream::finishLoading() {
    if (!loading_.valid()) return false;
    // get() leaves the future invalid even when it throws, so a second call returns false; after a
    // throw the current stream stays as it was.
    takeFile(loading_.get());  // what the reading raised is raised here
    return true;
}

// Builds the new stream before taking the lock, so the audio thread is held up only for the swap.
// A null or empty file leaves stream at 0, which the playback methods treat as nothing to do.
void xuiAudioStream::takeFile(gfvfsHandlePtr file) {
    std::uint32_t stream = 0;
    if (file && gfvfsGetData(file.get()) && gfvfsGetSize(file.get()) > 0)
        stream = BASS_StreamCreateFile(TRUE, gfvfsGetData(file.get()), 0, static_cast<DWORD>(gfvfsGetSize(file.get())),
                                       BASS_UNICODE | BASS_SAMPLE_LOOP);
    std::uint32_t old = 0;
    gfvfsHandlePtr oldFile;
    {
        audioLockGuard guard;
        old = stream_;
        oldFile = std::move(file_);
        stream_ = stream;
        file_ = std::move(file);
        paused_ = false;
        pending_ = nullptr;
        owner_ = nullptr;
        pendingSync_ = 0;
    }
    if (old) BASS_StreamFree(old);  // before its data goes with oldFile
}

// The first owner wins: another owner's request is ignored while a callback is pending. A null
// callback changes nothing, so one already pending stays.
void xuiAudioStream::registerCallback(xuiAudioEndCallback callback, void* owner) {
    if (!stream_ || !callback) return;
    if (pending_) {
        if (owner_ != owner) return;
        if (pending_ == callback) return;  // the sync already set runs it
        BASS_ChannelRemoveSync(stream_, pendingSync_);
    }
    pending_ = callback;
    owner_ = owner;
    pendingSync_ = BASS_ChannelSetSync(stream_, BASS_SYNC_SLIDE | BASS_SYNC_ONETIME, 0, audioSyncCallback, this);
    // Without a sync nothing would ever run it; a pending callback would
    // then block every later registration.
    if (!pendingSync_) pending_ = nullptr, owner_ = nullptr;
}

void xuiAudioStream::startPlaying(float fromVolume, float toVolume, float seconds, xuiAudioEndCallback callback,
                                  void* owner) {
    if (!stream_) return;
    // A slide starts from the current volume, so that is set first; -1 and -101 leave frequency
    // and panning alone.
    BASS_ChannelSetAttributes(stream_, -1, audioVolume(fromVolume), -101);
    // Set before the slide starts, so even a very short slide cannot end before its sync exists.
    registerCallback(callback, owner);
    BASS_ChannelSlideAttributes(stream_, -1, audioVolume(toVolume), -101, audioMilliseconds(seconds));
    if (paused_) {
        BASS_ChannelPlay(stream_, FALSE);
        paused_ = false;
    } else {
        BASS_ChannelPlay(stream_, TRUE);
    }
}

void xuiAudioStream::play(float fromVolume, float toVolume, float seconds) {
    audioLockGuard guard;
    startPlaying(fromVolume, toVolume, seconds, nullptr, nullptr);
}

void xuiAudioStream::fadeInThen(float fromVolume, float toVolume, float seconds, xuiMusicPlayer* player) {
    audioLockGuard guard;
    startPlaying(fromVolume, toVolume, seconds, player ? &xuiMusicPlayer::onFadeInDone : nullptr, player);
}

void xuiAudioStream::stop(xuiMusicPlayer* player, float seconds) {
    audioLockGuard guard;
    if (!stream_) return;
    registerCallback(player ? &xuiMusicPlayer::onFadeOutDone : nullptr, player);
    // The next play then starts from the beginning instead of resuming.
    paused_ = false;
    // Volume -2 makes BASS fade to silence and then stop the channel.
    BASS_ChannelSlideAttributes(stream_, -1, -2, -101, audioMilliseconds(seconds));
}

void xuiAudioStream::fadeOutThen(xuiAudioEndCallback callback, void* owner, float volume, float seconds) {
    audioLockGuard guard;
    if (!stream_) return;
    registerCallback(callback, owner);
    BASS_ChannelSlideAttributes(stream_, -1, audioVolume(volume), -101, audioMilliseconds(seconds));
}

void xuiAudioStream::pause() {
    audioLockGuard guard;
    if (!stream_) return;
    paused_ = true;
    BASS_ChannelPause(stream_);
}

void xuiAudioStream::resume() {
    audioLockGuard guard;
    if (!stream_) return;
    // TRUE restarts from the beginning, so resuming a stream that was not paused rewinds it.
    BASS_ChannelPlay(stream_, paused_ ? FALSE : TRUE);
    paused_ = false;
}

bool xuiAudioStream::isPaused() const {
    audioLockGuard guard;
    return paused_;
}

bool xuiAudioStream::hasPendingCallback() const {
    audioLockGuard guard;
    return pending_ != nullptr;
}

bool xuiAudioStream::takePendingCallback(std::uint32_t sync, xuiAudioEndCallback& callback, void*& owner) {
    // A sync that fired but was replaced while waiting for the lock carries an old handle and is
    // refused here, leaving the outputs untouched.
    if (!pending_ || sync != pendingSync_) return false;
    callback = pending_;
    owner = owner_;
    // Cleared before the caller runs the callback, so that callback can register a new one,
    // whoever its owner.
    pending_ = nullptr;
    owner_ = nullptr;
    pendingSync_ = 0;
    return true;
}

void xuiAudioStream::dropCallbacksOf(const void* owner) {
    if (!pending_ || owner_ != owner) return;
    if (stream_) BASS_ChannelRemoveSync(stream_, pendingSync_);
    pending_ = nullptr;
    owner_ = nullptr;
    pendingSync_ = 0;
}

}  // namespace kel
