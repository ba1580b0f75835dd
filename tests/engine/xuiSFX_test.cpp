/*
 * Loads sounds from a mounted archive, plays them, and checks both the channel state and the mixed
 * output. Playback is stepped by hand: mixFrames asks for a given number of frames, and the checks
 * that follow look at where the sound has got to. The fixture mounts its files before it starts
 * audio, and shuts audio down before it clears the mounts.
 */
#include "engine/xuiSFX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/audio.h"
#include "engine/gfvfs.h"
#include "tests/support/TestSupport.h"

namespace kel {
namespace {

using test::Bytes;
using test::wav;

class SFX : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile("loose.wav", wav(1000));
        gfvfsMountDirectory(u"std");
        test::mountTestArchive({{u"click.wav", wav(1000), false}, {u"broken.wav", Bytes(300, 1), false}});
        // A fatal failure inside startAudio only leaves that helper; the macro makes SetUp return
        // as well, so the test body is not run without audio.
        ASSERT_NO_FATAL_FAILURE(test::startAudio(100, 50));
    }
    void TearDown() override {
        shutdownAudio();
        test::clearMounts();
    }
    test::ScratchDirectory scratch_{"sfx"};
};

TEST_F(SFX, EachPlayStartsOverOnOneChannelAtTheSoundVolume) {
    xuiSFX click;
    click.load(u"click.wav");
    ASSERT_NE(click.getSample(), 0u);
    click.play();
    HCHANNEL first = click.getLastChannel();
    EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_PLAYING);
    test::mixFrames(500);
    click.play();
    EXPECT_NE(click.getLastChannel(), first);
    EXPECT_EQ(BASS_ChannelGetPosition(click.getLastChannel()), 0u);
    std::vector<float> out = test::mixFrames(10);
    EXPECT_NEAR(out[0], 0.5f * 0.5f, 1e-4);  // one playback, at the global sample volume
    test::mixFrames(1000);
    EXPECT_EQ(BASS_ChannelIsActive(click.getLastChannel()), BASS_ACTIVE_STOPPED);  // ran out
}

TEST_F(SFX, LoopKeepsPlayingUntilStopped) {
    xuiSFX hum;
    hum.setLoop(true);
    hum.load(u"click.wav");
    hum.play();
    test::mixFrames(5000);
    EXPECT_EQ(BASS_ChannelIsActive(hum.getLastChannel()), BASS_ACTIVE_PLAYING);
    hum.stop();
    EXPECT_EQ(BASS_ChannelIsActive(hum.getLastChannel()), BASS_ACTIVE_STOPPED);
    for (float v : test::mixFrames(10)) ASSERT_EQ(v, 0.0f);
}

TEST_F(SFX, UnloadableSoundsStaySilent) {
    // loose.wav is made by the same call as click.wav, so its content is not what keeps it silent.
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
