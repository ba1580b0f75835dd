/*
 * Starts and stops the BASS library, runs the end callbacks of streams under one shared lock, and
 * converts volumes and times to the library's integers. The lock exists from initAudio to
 * shutdownAudio; outside that span the guard does nothing.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/Exception.h"
#include "engine/gf.h"
#include "engine/xuiAudioStream.h"

namespace kel {

std::unique_ptr<plat::Lock> audioLock;

audioLockGuard::audioLockGuard() : lock_(audioLock.get()) {
    if (lock_) lock_->lock();
}

audioLockGuard::~audioLockGuard() {
    if (lock_) lock_->unlock();
}

bool initAudio(std::int32_t musicVolume, std::int32_t soundVolume) {
    void* window = gfGetDisplayWindow(gfGetActiveDisplay());
    // If the default device can't be opened, device 0, BASS's silent one, takes its place.
    if (!BASS_Init(-1, 44100, BASS_DEVICE_LATENCY, window, nullptr)) BASS_Init(0, 44100, 0, window, nullptr);
    if (!audioLock) audioLock = std::make_unique<plat::Lock>();
    // A negative volume would turn into a huge DWORD, so it is raised to 0 first.
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, static_cast<DWORD>(std::max(musicVolume, 0)));
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, static_cast<DWORD>(std::max(soundVolume, 0)));
    return true;
}

void shutdownAudio() {
    // The library first: once it is freed no sync can still want the lock.
    BASS_Free();
    audioLock.reset();
}

void audioSyncCallback(HSYNC sync, DWORD, DWORD, void* data) {
    auto* stream = static_cast<xuiAudioStream*>(data);
    if (!stream) return;
    audioLockGuard guard;
    xuiAudioEndCallback callback = nullptr;
    void* owner = nullptr;
    // On the audio thread: an error here is reported by the game's own thread.
    try {
        // The callback runs with the audio lock still held, and its exception must not unwind into
        // the library that called.
        if (stream->takePendingCallback(sync, callback, owner) && callback) callback(owner, stream);
    } catch (...) {
        keepThreadException(std::current_exception());
    }
}

std::int32_t audioVolume(float volume) {
    float v = volume * 100.0f;
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 100.0f) return 100;
    // The fraction is dropped: 0.255 gives 25.
    return static_cast<std::int32_t>(v);
}

DWORD audioMilliseconds(float seconds) {
    float ms = seconds * 1000.0f;
    if (!(ms > 0.0f)) return 0;
    // The largest float below 2^32; converting anything beyond the DWORD range would be undefined.
    if (ms >= 4294967040.0f) return 4294967040u;
    return static_cast<DWORD>(ms);
}

}  // namespace kel
