#include "engine/audio.h"

namespace kel {

std::unique_ptr<plat::Lock> audioLock;

audioLockGuard::audioLockGuard() : lock_(audioLock.get()) {
    if (lock_) lock_->lock();
}
audioLockGuard::~audioLockGuard() {
    if (lock_) lock_->unlock();
}
bool initAudio(std::int32_t, std::int32_t) { return true; }
void shutdownAudio() {}
void audioSyncCallback(HSYNC, DWORD, DWORD, void*) {}
std::int32_t audioVolume(float) { return 0; }
DWORD audioMilliseconds(float) { return 0; }

}  // namespace kel
