#include "engine/xuiAudioStream.h"
namespace kel {
xuiAudioStream::xuiAudioStream() : xuiResource(xuiNodeType::AudioStream) {}
xuiAudioStream::~xuiAudioStream() = default;
void xuiAudioStream::load(const std::u16string&) {}
void xuiAudioStream::play(float, float, float) {}
void xuiAudioStream::fadeInThen(float, float, float, xuiMusicPlayer*) {}
void xuiAudioStream::stop(xuiMusicPlayer*, float) {}
void xuiAudioStream::fadeOutThen(xuiAudioEndCallback, void*, float, float) {}
void xuiAudioStream::pause() {}
void xuiAudioStream::resume() {}
bool xuiAudioStream::isPaused() const { return paused_; }
bool xuiAudioStream::hasPendingCallback() const { return pending_ != nullptr; }
bool xuiAudioStream::takePendingCallback(xuiAudioEndCallback&, void*&) { return false; }
void xuiAudioStream::dropCallbacksOf(const void*) {}
void xuiAudioStream::registerCallback(xuiAudioEndCallback, void*) {}
}  // namespace kel
