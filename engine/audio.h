// The audio side of start-up and shutdown, the one audio lock and the sync
// procedure through which every stream's end-of-slide callback runs.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/system/System.h"

namespace kel {

// Created by initAudio, deleted by shutdownAudio (after the library is
// freed, so no callback can still be waiting on it). Guards every stream's
// pending callback and the music players' track state, on both threads.
extern std::unique_ptr<plat::Lock> audioLock;

// Holds audioLock while it lives; does nothing while there is no lock
// (then the library is not started and no audio thread calls us).
class audioLockGuard {
public:
    audioLockGuard();
    ~audioLockGuard();
    audioLockGuard(const audioLockGuard&) = delete;
    audioLockGuard& operator=(const audioLockGuard&) = delete;

private:
    plat::Lock* lock_;
};

// Starts the library on the default device at 44100 Hz, falling back to no
// sound, creates audioLock and sets the two global volumes (0 .. 100):
// music plays as streams, sound effects as samples. Always true.
bool initAudio(std::int32_t musicVolume, std::int32_t soundVolume);
// The exit routine's audio step: frees the library, then deletes audioLock.
// Safe whether or not initAudio ran.
void shutdownAudio();

// The sync procedure of every stream: data is the xuiAudioStream. Under
// audioLock it takes the stream's pending callback and runs it once.
void audioSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* stream);

// A volume 0 .. 1 as the library's 0 .. 100 (truncated, clamped).
std::int32_t audioVolume(float volume);
// Seconds as whole milliseconds (truncated; negative gives 0).
DWORD audioMilliseconds(float seconds);

}  // namespace kel
