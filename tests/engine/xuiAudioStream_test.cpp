/*
 * Plays streams through a manually mixed audio library and checks volume, position and
 * end-of-slide callbacks after a known number of frames. Nothing moves until a test mixes, so
 * slide times can be checked against frame counts: at 44100 frames a second, 0.05 seconds are 2205
 * frames. The fixture mounts its sounds, starts the audio and then loads one stream, in that
 * order, since loading needs both. Callbacks are plain functions and report through a global
 * pointer that is set for the length of one test.
 */
#include "engine/xuiAudioStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Exception.h"
#include "engine/audio.h"
#include "engine/gfvfs.h"
#include "tests/support/TestSupport.h"

namespace kel {
namespace {

using test::wav;

struct Calls {
    std::vector<std::pair<void*, xuiAudioStream*>> log;
};
Calls* calls = nullptr;
// Logs the owner it was given, while the other callback logs null in its place. The two can thus
// be told apart even when they were registered for the same owner.
void first(void* owner, xuiAudioStream* s) { calls->log.push_back({owner, s}); }
void second(void* owner, xuiAudioStream* s) { calls->log.push_back({nullptr, s}), (void)owner; }

class AudioStream : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile("loose.wav", wav(100));
        gfvfsMountDirectory(u"std");
        test::mountTestArchive({{u"m.wav", wav(44100 * 2), false}, {u"packed.wav", wav(44100), true}});
        ASSERT_NO_FATAL_FAILURE(test::startAudio(100, 100));
        calls = &calls_;
        stream.load(u"m.wav");
        ASSERT_NE(stream.getStream(), 0u);
    }
    void TearDown() override {
        // The stream is a member of the fixture and is destroyed after this function, so its
        // destructor runs when the audio has already been shut down.
        shutdownAudio();
        calls = nullptr;
        test::clearMounts();
    }
    DWORD volume() const {
        DWORD v = 0;
        BASS_ChannelGetAttributes(stream.getStream(), nullptr, &v, nullptr);
        return v;
    }
    DWORD active() const { return BASS_ChannelIsActive(stream.getStream()); }
    // The position is in bytes, and a frame of these sounds takes two.
    QWORD frames() const { return BASS_ChannelGetPosition(stream.getStream()) / 2; }

    xuiAudioStream stream;
    Calls calls_;
    int ownerA = 0, ownerB = 0;

private:
    test::ScratchDirectory scratch_{"stream"};
};

TEST_F(AudioStream, PlaySetsSlidesAndStartsFromTheBeginning) {
    stream.play(0.2f, 0.8f, 0.1f);
    EXPECT_EQ(volume(), 20u);
    EXPECT_EQ(active(), BASS_ACTIVE_PLAYING);
    // The slide lasts 0.1 seconds, or 4410 frames, so it is over by now and the volume rests at
    // its target.
    test::mixInBlocks(5000);
    EXPECT_EQ(volume(), 80u);
    stream.play(1, 1, 0);
    test::mixInBlocks(1);
    // More than 5000 frames had been played before, so a position this low proves that play went
    // back to the beginning.
    EXPECT_LE(frames(), 2u);
}

TEST_F(AudioStream, PendingCallbackRunsOnceWhenTheNextSlideEnds) {
    stream.fadeOutThen(first, &ownerA, 0.5f, 0.05f);
    EXPECT_TRUE(stream.hasPendingCallback());
    // The slide takes 2205 frames: after 2000 the callback must still be waiting, and after 400
    // more it must have run.
    test::mixInBlocks(2000);
    EXPECT_TRUE(calls_.log.empty());
    test::mixInBlocks(400);
    ASSERT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(calls_.log[0], std::make_pair(static_cast<void*>(&ownerA), &stream));
    EXPECT_FALSE(stream.hasPendingCallback());
    stream.fadeOutThen(nullptr, nullptr, 0.1f, 0.01f);  // a plain slide
    test::mixInBlocks(2000);
    EXPECT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(volume(), 10u);
}

TEST_F(AudioStream, ALaterSlideKeepsAnotherOwnersPendingCallback) {
    stream.fadeOutThen(first, &ownerA, 0.0f, 1.0f);
    test::mixInBlocks(1000);
    // This slide lasts 441 frames and cuts the one-second slide short. The first owner's callback
    // stays pending and runs when the new slide ends; the new callback is dropped because the
    // owner is a different one.
    stream.fadeOutThen(second, &ownerB, 0.5f, 0.01f);  // not registered
    test::mixInBlocks(1000);
    ASSERT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(calls_.log[0].first, &ownerA);  // at the end of the later slide
    // Mixes past the moment when the first slide would have ended, to show that the callback does
    // not run a second time there.
    test::mixInBlocks(44100);
    EXPECT_EQ(calls_.log.size(), 1u);
}

TEST_F(AudioStream, TheSameOwnersNewSlideReplacesItsPendingCallback) {
    stream.fadeOutThen(first, &ownerA, 0.0f, 1.0f);
    stream.fadeOutThen(second, &ownerA, 0.5f, 0.01f);
    test::mixInBlocks(44100 * 2);
    ASSERT_EQ(calls_.log.size(), 1u);
    EXPECT_EQ(calls_.log[0].first, nullptr);  // second ran, first did not
}

void throwing(void*, xuiAudioStream*) { throw Exception(u"track", 3, u"end of slide failed"); }

TEST_F(AudioStream, ACallbackThatThrowsOnTheAudioThreadIsRaisedOnTheGamesThread) {
    stream.fadeOutThen(throwing, &ownerA, 0.5f, 0.01f);
    // An exception that left the thread function would end the program, so it has to be caught and
    // kept inside the audio code. Joining first makes sure that it has been kept before it is
    // asked for.
    std::thread audio([] { test::mixInBlocks(2000); });
    audio.join();
    try {
        rethrowThreadException();
        FAIL() << "nothing kept";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"end of slide failed");
    }
    EXPECT_NO_THROW(rethrowThreadException());  // raised once
}

TEST_F(AudioStream, StopFadesOutStopsAndClearsPaused) {
    stream.play(1, 1, 0);
    test::mixInBlocks(1000);
    stream.pause();
    EXPECT_TRUE(stream.isPaused());
    stream.stop(nullptr, 0.05f);
    // The paused mark goes at once, before the fade has been mixed. Otherwise the later play would
    // find the stream still marked as paused.
    EXPECT_FALSE(stream.isPaused());
    test::mixInBlocks(2500);
    EXPECT_EQ(active(), BASS_ACTIVE_STOPPED);
    stream.play(0, 1, 0);  // not paused: from the beginning
    test::mixInBlocks(1);
    EXPECT_LE(frames(), 2u);
}

TEST_F(AudioStream, ResumeContinuesAPausedStreamAndRestartsOtherwise) {
    stream.play(1, 1, 0);
    test::mixInBlocks(3000);
    stream.pause();
    test::mixInBlocks(3000);
    stream.resume();
    test::mixInBlocks(512);
    // The 3000 frames mixed during the pause do not count: 3000 played before it and 512 after
    // give 3512. The second resume finds the stream running and starts over, which leaves 512.
    EXPECT_NEAR(static_cast<double>(frames()), 3512.0, 2.0);
    stream.resume();
    test::mixInBlocks(512);
    EXPECT_NEAR(static_cast<double>(frames()), 512.0, 2.0);
}

TEST_F(AudioStream, DestroyedWithACallbackPendingIsNeverCalledBack) {
    {
        xuiAudioStream doomed;
        doomed.load(u"packed.wav");  // a packed entry decodes to memory too
        ASSERT_NE(doomed.getStream(), 0u);
        // The slide has no length, so its callback is due at the next mixing. The stream is gone
        // by then, and the callback has to go with it.
        doomed.fadeOutThen(first, &ownerA, 0, 0);
    }
    test::mixInBlocks(1000);
    EXPECT_TRUE(calls_.log.empty());
    audioSyncCallback(0, 0, 0, nullptr);  // a null stream does nothing
}

TEST_F(AudioStream, FilesOutsideMemoryOrNotSoundLeaveItSilent) {
    for (const char16_t* path : {u"std:loose.wav", u"std:missing.wav"}) {
        xuiAudioStream s;
        s.load(path);
        // The first file exists on disk but is not held in memory, and the second does not exist.
        // Both leave the handle at 0, and the calls below must cope with that; no callback may be
        // registered, since no slide will ever end.
        EXPECT_EQ(s.getStream(), 0u);
        s.play(0, 1, 1);
        s.fadeOutThen(first, &ownerA, 0, 0);
        s.stop(nullptr, 0);
        s.pause();
        s.resume();
        EXPECT_FALSE(s.hasPendingCallback());
    }
    test::mixInBlocks(100);
    EXPECT_TRUE(calls_.log.empty());
}

TEST(AudioHelpers, VolumesAndDurationsAreTruncatedAndClamped) {
    struct {
        float volume;
        std::int32_t expected;
    } volumes[] = {{0.0f, 0}, {0.5f, 50}, {0.999f, 99}, {1.0f, 100}, {1.5f, 100}, {-0.3f, 0}};
    // Rounding would turn 0.999 into 100; truncation gives 99. Values outside the range end at 0
    // or 100.
    for (auto c : volumes) EXPECT_EQ(audioVolume(c.volume), c.expected) << c.volume;
    struct {
        float seconds;
        DWORD expected;
    } durations[] = {{0.0f, 0}, {0.25f, 250}, {1.0009f, 1000}, {-1.0f, 0}};
    // The fraction of a millisecond is dropped, so 1.0009 seconds give 1000, and a negative time
    // counts as 0.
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
