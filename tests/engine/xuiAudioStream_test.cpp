#include "engine/xuiAudioStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/gfvfs.h"
#include "tools/packer/mirpack.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes wav(std::uint32_t frames, std::int16_t value = 16384) {
    Bytes b;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    tag("RIFF"), put(36 + frames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(44100, 4), put(88200, 4), put(2, 2), put(16, 2), tag("data"), put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put(static_cast<std::uint16_t>(value), 2);
    return b;
}

void mix(DWORD frames) {
    for (DWORD done = 0; done < frames; done += 512) ASSERT_TRUE(AudioMix(nullptr, std::min<DWORD>(512, frames - done)));
}

struct Calls {
    std::vector<std::pair<void*, xuiAudioStream*>> log;
};
Calls* calls = nullptr;
void first(void* owner, xuiAudioStream* s) { calls->log.push_back({owner, s}); }
void second(void* owner, xuiAudioStream* s) { calls->log.push_back({nullptr, s}), (void)owner; }

class AudioStream : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "stream-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        Bytes archive = mirpack::build({{u"m.wav", wav(44100 * 2), false}, {u"packed.wav", wav(44100), true}});
        std::ofstream("test.z", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
        std::ofstream("loose.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav(100).data()), 244);
        gfvfsMountDirectory(u"std");
        gfvfsMountArchive(u"archive", u"test.z");
        gfvfsSelect(u"archive");
        AudioSetManualClock(true);
        ASSERT_TRUE(initAudio(100, 100));
        calls = &calls_;
        stream.load(u"m.wav");
        ASSERT_NE(stream.getStream(), 0u);
    }
    void TearDown() override {
        shutdownAudio();
        calls = nullptr;
        gfvfsMountTable.selected = nullptr;
        gfvfsMountTable.mounts.clear();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    DWORD volume() const {
        DWORD v = 0;
        BASS_ChannelGetAttributes(stream.getStream(), nullptr, &v, nullptr);
        return v;
    }
    DWORD active() const { return BASS_ChannelIsActive(stream.getStream()); }
    QWORD frames() const { return BASS_ChannelGetPosition(stream.getStream()) / 2; }

    xuiAudioStream stream;
    Calls calls_;
    int ownerA = 0, ownerB = 0;

private:
    fs::path old_, dir_;
};

TEST_F(AudioStream, PlaySetsSlidesAndStartsFromTheBeginning) {
    stream.play(0.2f, 0.8f, 0.1f);
    EXPECT_EQ(volume(), 20u);
    EXPECT_EQ(active(), BASS_ACTIVE_PLAYING);
    mix(5000);
    EXPECT_EQ(volume(), 80u);
    stream.play(1, 1, 0);
    mix(1);
    EXPECT_LE(frames(), 2u);
}

TEST_F(AudioStream, PendingCallbackRunsOnceWhenTheNextSlideEnds) {
    stream.fadeOutThen(first, &ownerA, 0.5f, 0.05f);
    EXPECT_TRUE(stream.hasPendingCallback());
    mix(2000);
    EXPECT_TRUE(calls_.log.empty());
    mix(400);
    ASSERT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(calls_.log[0], std::make_pair(static_cast<void*>(&ownerA), &stream));
    EXPECT_FALSE(stream.hasPendingCallback());
    stream.fadeOutThen(nullptr, nullptr, 0.1f, 0.01f);  // a plain slide
    mix(2000);
    EXPECT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(volume(), 10u);
}

TEST_F(AudioStream, ALaterSlideKeepsAnotherOwnersPendingCallback) {
    stream.fadeOutThen(first, &ownerA, 0.0f, 1.0f);
    mix(1000);
    stream.fadeOutThen(second, &ownerB, 0.5f, 0.01f);  // not registered
    mix(1000);
    ASSERT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(calls_.log[0].first, &ownerA);  // at the end of the later slide
    mix(44100);
    EXPECT_EQ(calls_.log.size(), 1u);
}

TEST_F(AudioStream, TheSameOwnersNewSlideReplacesItsPendingCallback) {
    stream.fadeOutThen(first, &ownerA, 0.0f, 1.0f);
    stream.fadeOutThen(second, &ownerA, 0.5f, 0.01f);
    mix(44100 * 2);
    ASSERT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(calls_.log[0].first, nullptr);  // second ran, first did not
}

TEST_F(AudioStream, StopFadesOutStopsAndClearsPaused) {
    stream.play(1, 1, 0);
    mix(1000);
    stream.pause();
    EXPECT_TRUE(stream.isPaused());
    stream.stop(nullptr, 0.05f);
    EXPECT_FALSE(stream.isPaused());
    mix(2500);
    EXPECT_EQ(active(), BASS_ACTIVE_STOPPED);
    stream.play(0, 1, 0);  // not paused: from the beginning
    mix(1);
    EXPECT_LE(frames(), 2u);
}

TEST_F(AudioStream, ResumeContinuesAPausedStreamAndRestartsOtherwise) {
    stream.play(1, 1, 0);
    mix(3000);
    stream.pause();
    mix(3000);
    stream.resume();
    mix(512);
    EXPECT_NEAR(static_cast<double>(frames()), 3512.0, 2.0);
    stream.resume();
    mix(512);
    EXPECT_NEAR(static_cast<double>(frames()), 512.0, 2.0);
}

TEST_F(AudioStream, DestroyedWithACallbackPendingIsNeverCalledBack) {
    {
        xuiAudioStream doomed;
        doomed.load(u"packed.wav");  // a packed entry decodes to memory too
        ASSERT_NE(doomed.getStream(), 0u);
        doomed.fadeOutThen(first, &ownerA, 0, 0);
    }
    mix(1000);
    EXPECT_TRUE(calls_.log.empty());
    audioSyncCallback(0, 0, 0, nullptr);  // a null stream does nothing
}

TEST_F(AudioStream, FilesOutsideMemoryOrNotSoundLeaveItSilent) {
    for (const char16_t* path : {u"std:loose.wav", u"std:missing.wav"}) {
        xuiAudioStream s;
        s.load(path);
        EXPECT_EQ(s.getStream(), 0u);
        s.play(0, 1, 1);
        s.fadeOutThen(first, &ownerA, 0, 0);
        s.stop(nullptr, 0);
        s.pause();
        s.resume();
        EXPECT_FALSE(s.hasPendingCallback());
    }
    mix(100);
    EXPECT_TRUE(calls_.log.empty());
}

TEST(AudioHelpers, VolumesAndDurationsAreTruncatedAndClamped) {
    struct {
        float volume;
        std::int32_t expected;
    } volumes[] = {{0.0f, 0}, {0.5f, 50}, {0.999f, 99}, {1.0f, 100}, {1.5f, 100}, {-0.3f, 0}};
    for (auto c : volumes) EXPECT_EQ(audioVolume(c.volume), c.expected) << c.volume;
    struct {
        float seconds;
        DWORD expected;
    } durations[] = {{0.0f, 0}, {0.25f, 250}, {1.0009f, 1000}, {-1.0f, 0}};
    for (auto c : durations) EXPECT_EQ(audioMilliseconds(c.seconds), c.expected) << c.seconds;
}

TEST(AudioStartup, SetsTheGlobalVolumesAndShutsDownInAnyState) {
    AudioSetManualClock(true);
    shutdownAudio();  // before start-up: harmless
    ASSERT_TRUE(initAudio(40, 75));
    EXPECT_NE(audioLock, nullptr);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), 40u);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 75u);
    shutdownAudio();
    EXPECT_EQ(audioLock, nullptr);
    EXPECT_FALSE(AudioMix(nullptr, 1));  // the library is freed
}

}  // namespace
}  // namespace kel
