// A named stream: the music player switches between tracks by name.
#pragma once

#include <string>

#include "engine/xuiResource.h"

namespace kel {

class xuiAudioStream;
class xuiMusicPlayer;

class xuiMusicTrack : public xuiResource {
public:
    xuiMusicTrack();
    // Leaves its player's list and its stream's.
    ~xuiMusicTrack() override;
    xuiMusicTrack(const xuiMusicTrack&) = delete;
    xuiMusicTrack& operator=(const xuiMusicTrack&) = delete;

    const std::u16string& getName() const { return name_; }
    void setName(std::u16string name) { name_ = std::move(name); }
    // Not owned; null when the stream has been destroyed.
    xuiAudioStream* getStream() const;
    void setStream(xuiAudioStream* stream);
    // The player whose list holds the track, or null.
    xuiMusicPlayer* getPlayer() const;

private:
    friend class xuiAudioStream;
    friend class xuiMusicPlayer;

    std::u16string name_;
    xuiAudioStream* stream_ = nullptr;
    xuiMusicPlayer* player_ = nullptr;
};

}  // namespace kel
