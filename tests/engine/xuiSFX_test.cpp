#include "engine/xuiSFX.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Exception.h"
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

class SFX : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "sfx-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        Bytes archive = mirpack::build({{u"click.wav", wav(1000), false}, {u"broken.wav", Bytes(300, 1), false}});
        std::ofstream("test.z", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
        Bytes loose = wav(1000);
        std::ofstream("loose.wav", std::ios::binary).write(reinterpret_cast<const char*>(loose.data()), loose.size());
        gfvfsMountDirectory(u"std");
        gfvfsMountArchive(u"archive", u"test.z");
        gfvfsSelect(u"archive");
        AudioSetManualClock(true);
        ASSERT_TRUE(initAudio(100, 50));
    }
    void TearDown() override {
        shutdownAudio();
        gfvfsMountTable.selected = nullptr;
        gfvfsMountTable.mounts.clear();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static std::vector<float> mix(DWORD frames) {
        std::vector<float> out(2 * frames);
        EXPECT_TRUE(AudioMix(out.data(), frames));
        return out;
    }
    fs::path old_, dir_;
};

TEST_F(SFX, EachPlayStartsOverOnOneChannelAtTheSoundVolume) {
    xuiSFX click;
    click.load(u"click.wav");
    ASSERT_NE(click.getSample(), 0u);
    click.play();
    HCHANNEL first = click.getLastChannel();
    EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_PLAYING);
    mix(500);
    click.play();
    EXPECT_NE(click.getLastChannel(), first);
    EXPECT_EQ(BASS_ChannelGetPosition(click.getLastChannel()), 0u);
    std::vector<float> out = mix(10);
    EXPECT_NEAR(out[0], 0.5f * 0.5f, 1e-4);  // one playback, at the global sample volume
    mix(1000);
    EXPECT_EQ(BASS_ChannelIsActive(click.getLastChannel()), BASS_ACTIVE_STOPPED);  // ran out
}

TEST_F(SFX, LoopKeepsPlayingUntilStopped) {
    xuiSFX hum;
    hum.setLoop(true);
    hum.load(u"click.wav");
    hum.play();
    mix(5000);
    EXPECT_EQ(BASS_ChannelIsActive(hum.getLastChannel()), BASS_ACTIVE_PLAYING);
    hum.stop();
    EXPECT_EQ(BASS_ChannelIsActive(hum.getLastChannel()), BASS_ACTIVE_STOPPED);
    for (float v : mix(10)) ASSERT_EQ(v, 0.0f);
}

TEST_F(SFX, UnloadableSoundsStaySilent) {
    for (const char16_t* path : {u"broken.wav", u"std:loose.wav", u"std:none.wav", u""}) {
        xuiSFX s;
        s.load(path);
        EXPECT_EQ(s.getSample(), 0u);
        s.play();
        s.stop();
        EXPECT_EQ(s.getLastChannel(), 0u);
    }
    EXPECT_THROW(xuiSFX().load(u"not-in-archive.wav"), IOException);  // as every archive read
}

}  // namespace
}  // namespace kel
