// A short sound held decoded in memory and played on a fresh channel each
// time: clicks, roll-overs and game events.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xuiResource.h"

namespace kel {

struct gfvfsHandle;

class xuiSFX : public xuiResource {
public:
    xuiSFX();
    ~xuiSFX() override;
    xuiSFX(const xuiSFX&) = delete;
    xuiSFX& operator=(const xuiSFX&) = delete;

    // Reads the file through the archive file system; only data held in
    // memory (an archive entry) gives a sample. Replaces an earlier sample.
    void load(const std::u16string& path);
    // load's second step, over a file already open (null: nothing changes).
    void loadFile(gfvfsHandle* file);
    // Plays from the start, taking over a playback still in progress.
    void play();
    // Stops every playback of the sample.
    void stop();

    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }  // read at load
    std::uint32_t getSample() const { return sample_; }
    std::uint32_t getLastChannel() const { return lastChannel_; }

private:
    std::uint32_t sample_ = 0;       // 0: none
    std::uint32_t lastChannel_ = 0;  // of the last play
    bool loop_ = false;
};

}  // namespace kel
