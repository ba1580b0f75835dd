// A streamed sound (music): decoded while it plays from its file's memory,
// which it keeps open, looping, with volume slides and one pending callback
// that runs when the next slide ends.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/gfvfs.h"
#include "engine/xuiResource.h"

namespace kel {

class xuiAudioStream;
class xuiMusicPlayer;
class xuiMusicTrack;

// What runs when a slide ends: (owner, stream), on the audio thread under audioLock.
using xuiAudioEndCallback = void (*)(void* owner, xuiAudioStream* stream);

class xuiAudioStream : public xuiResource {
public:
    xuiAudioStream();
    // Frees the stream first, so no callback of it runs afterwards.
    ~xuiAudioStream() override;
    xuiAudioStream(const xuiAudioStream&) = delete;
    xuiAudioStream& operator=(const xuiAudioStream&) = delete;

    // Opens the path and keeps it open; memory data gives a looping stream.
    void load(const std::u16string& path);
    // load in two steps: the file is read on a thread of its own meanwhile,
    // and finishLoading makes the stream, raising what the reading raised.
    // finishLoading is false when nothing was loading.
    void startLoading(const std::u16string& path);
    bool finishLoading();
    // load's second step, over a file already open (null: no stream).
    void loadFile(gfvfsHandlePtr file);
    // Volumes 0 .. 1: set from, slide to over seconds, then play (resuming
    // where it was when paused, else from the start). No callback.
    void play(float fromVolume, float toVolume, float seconds);
    // As play, with the player's onFadeInDone pending (unless one is already).
    void fadeInThen(float fromVolume, float toVolume, float seconds, xuiMusicPlayer* player);
    // Fades out over seconds and stops, with the player's onFadeOutDone pending
    // (unless one is already); clears paused.
    void stop(xuiMusicPlayer* player, float seconds);
    // Registers callback and owner (unless one is pending or callback is
    // null), then slides to volume over seconds.
    void fadeOutThen(xuiAudioEndCallback callback, void* owner, float volume, float seconds);
    void pause();
    void resume();

    std::uint32_t getStream() const { return stream_; }
    bool isPaused() const;
    bool hasPendingCallback() const;

    // audioSyncCallback's step: takes and clears the pending callback when
    // sync is the one set for it. Caller holds audioLock.
    bool takePendingCallback(std::uint32_t sync, xuiAudioEndCallback& callback, void*& owner);
    // Drops a pending callback of this owner (an owner going away or
    // changing its mind). Caller holds audioLock.
    void dropCallbacksOf(const void* owner);

private:
    friend class xuiMusicTrack;

    // Registers unless a callback is pending; one of the same owner is
    // replaced, since its slide has just been replaced too. Caller holds audioLock.
    void registerCallback(xuiAudioEndCallback callback, void* owner);
    // set volume, slide, play, as play() does; caller holds audioLock.
    void startPlaying(float fromVolume, float toVolume, float seconds, xuiAudioEndCallback callback, void* owner);

    // load's second step.
    void takeFile(gfvfsHandlePtr file);

    std::future<gfvfsHandlePtr> loading_;
    gfvfsHandlePtr file_;      // the data the stream decodes from
    std::uint32_t stream_ = 0;  // 0: none
    bool paused_ = false;
    xuiAudioEndCallback pending_ = nullptr;
    void* owner_ = nullptr;
    std::uint32_t pendingSync_ = 0;  // the sync that runs pending_
    std::vector<xuiMusicTrack*> tracks_;  // naming this stream; told when it goes
};

}  // namespace kel
