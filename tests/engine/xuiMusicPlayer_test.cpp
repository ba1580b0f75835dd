/*
 * Plays tracks through a real xuiMusicPlayer while the tests push the mixer forward by hand, so
 * each fade ends at a known frame. The fixture mounts the archive, starts audio, then wires
 * stream, track and player together. A request passes through three slots of the player: queued
 * while it waits or fades in, current once it is fully in, fading out while it leaves. Stream
 * callbacks that fire during mixing move a track from slot to slot, so expectState() after
 * test::mixInBlocks() reads the step reached. One test runs the mixer on its own thread instead.
 */
#include "engine/xuiMusicPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/gfvfs.h"
#include "engine/xuiAudioStream.h"
#include "engine/xuiMusicTrack.h"
#include "tests/support/TestSupport.h"

namespace kel {
namespace {

using test::Bytes;
using test::wav;

constexpr DWORD kFadeFrames = 4410;  // the 0.1 s fades below

// Two tracks "a" and "b" and one whose file is not sound at all, read from a
// test archive; the mixer clock is ours.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // Mounting comes before addTrack(), whose load() names these files. Each good sound has 3
        // * 44100 = 132300 frames, as long as 30 fades, so a track does not run out in the middle
        // of a switch.
        test::mountTestArchive({{u"a.wav", wav(44100 * 3), false},
                                {u"b.wav", wav(44100 * 3, 1, 44100, 8192), false},
                                {u"bad.wav", Bytes(200, 7), false}});
        // A fatal failure in startAudio() ends SetUp() here; googletest then skips the test body
        // but still calls TearDown(), where player.reset() does nothing on a null player.
        ASSERT_NO_FATAL_FAILURE(test::startAudio(100, 100));
        player = std::make_unique<xuiMusicPlayer>();
        player->setFadeInInterval(0.1f);
        player->setFadeOutInterval(0.1f);
        a = addTrack(u"a", u"a.wav");
        b = addTrack(u"b", u"b.wav");
        silent = addTrack(u"silent", u"bad.wav");
    }
    void TearDown() override {
        // Users go before what they use: the player holds plain pointers to the tracks and the
        // tracks to the streams, and the streams are released while audio is still running.
        player.reset();
        tracks_.clear();
        streams_.clear();
        shutdownAudio();
        test::clearMounts();
    }
    xuiMusicTrack* addTrack(const std::u16string& name, const std::u16string& file) {
        streams_.push_back(std::make_unique<xuiAudioStream>());
        streams_.back()->load(file);
        tracks_.push_back(std::make_unique<xuiMusicTrack>());
        // The fixture keeps ownership; player and tests get the bare pointer. It stays valid while
        // tracks_ grows, because the vector moves the unique_ptrs and not the tracks.
        xuiMusicTrack* t = tracks_.back().get();
        t->setName(name);
        t->setStream(streams_.back().get());
        player->addTrack(t);
        return t;
    }
    static DWORD handle(xuiMusicTrack* t) { return t->getStream()->getStream(); }
    static DWORD state(xuiMusicTrack* t) { return BASS_ChannelIsActive(handle(t)); }
    static DWORD volume(xuiMusicTrack* t) {
        DWORD v = 0;
        BASS_ChannelGetAttributes(handle(t), nullptr, &v, nullptr);
        return v;
    }
    // BASS counts positions in bytes, and a frame of these sounds takes two, so 2000 bytes are
    // frame 1000.
    static QWORD frames(xuiMusicTrack* t) { return BASS_ChannelGetPosition(handle(t)) / 2; }
    void expectState(xuiMusicTrack* current, xuiMusicTrack* queued, xuiMusicTrack* fading) {
        EXPECT_EQ(player->getCurrentTrack(), current);
        EXPECT_EQ(player->getQueuedTrack(), queued);
        EXPECT_EQ(player->getFadingOutTrack(), fading);
    }
    // From idle to a playing a.
    void playA() {
        player->playTrack(u"a");
        test::mixInBlocks(kFadeFrames + 10);
        ASSERT_EQ(player->getCurrentTrack(), a);
    }

    std::unique_ptr<xuiMusicPlayer> player;
    xuiMusicTrack *a = nullptr, *b = nullptr, *silent = nullptr;

private:
    test::ScratchDirectory scratch_{"music"};
    std::vector<std::unique_ptr<xuiAudioStream>> streams_;
    std::vector<std::unique_ptr<xuiMusicTrack>> tracks_;
};

TEST_F(MusicPlayer, FromIdleTheTrackFadesInAtOnceThenBecomesCurrent) {
    player->playTrack(u"a");
    expectState(nullptr, a, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    // 2205 of 4410 frames are half the fade, so the volume should be near 50 of 100; the tolerance
    // of 2 allows for the steps in which it changes.
    test::mixInBlocks(kFadeFrames / 2);
    EXPECT_NEAR(static_cast<double>(volume(a)), 50.0, 2.0);
    test::mixInBlocks(kFadeFrames / 2 + 10);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(volume(a), 100u);
}

TEST_F(MusicPlayer, UnknownNameChangesNothing) {
    player->playTrack(u"nothing");
    expectState(nullptr, nullptr, nullptr);
    playA();
    player->playTrack(u"A");  // names match exactly
    test::mixInBlocks(kFadeFrames * 2);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(volume(a), 100u);
}

TEST_F(MusicPlayer, SwitchingFadesTheOldOutCompletelyBeforeTheNewFadesIn) {
    playA();
    player->playTrack(u"b");
    expectState(a, b, a);
    // Nine steps of 441 frames make 3969, short of the 4410 the fade-out needs, so b must still be
    // stopped after each one. The tenth step and its 10 extra frames pass the end, which stops a
    // and starts b.
    for (int step = 0; step < 9; ++step) {
        test::mixInBlocks(kFadeFrames / 10);
        ASSERT_EQ(state(b), BASS_ACTIVE_STOPPED) << step;  // never two at once
    }
    test::mixInBlocks(kFadeFrames / 10 + 10);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(state(b), BASS_ACTIVE_PLAYING);
    expectState(nullptr, b, nullptr);
    test::mixInBlocks(kFadeFrames + 10);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, TheCurrentTrackAgainFadesOutThenInFromItsBeginning) {
    playA();
    test::mixInBlocks(20000);
    player->playTrack(u"a");
    expectState(a, a, a);
    // The fade-out uses 4410 of these 4420 frames and a starts over in the remainder, so its
    // position ends below 100 instead of beyond 20000.
    test::mixInBlocks(kFadeFrames + 10);
    expectState(nullptr, a, nullptr);
    EXPECT_LT(frames(a), 100u);  // restarted
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    test::mixInBlocks(kFadeFrames + 10);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(volume(a), 100u);
}

TEST_F(MusicPlayer, RequestsWhileATrackWaitsAreDropped) {
    player->playTrack(u"a");
    test::mixInBlocks(kFadeFrames / 2);
    player->playTrack(u"b");  // while a fades in
    // Three fade lengths would be enough for a switch to b, so a still being current shows that
    // the request was not stored for later.
    test::mixInBlocks(kFadeFrames * 3);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(state(b), BASS_ACTIVE_STOPPED);

    player->playTrack(u"b");
    player->playTrack(u"a");  // while switching
    test::mixInBlocks(kFadeFrames * 3);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, PauseAndResumeContinueWhereTheTrackWas) {
    playA();
    test::mixInBlocks(10000);
    player->pause();
    test::mixInBlocks(kFadeFrames + 10);
    EXPECT_EQ(state(a), BASS_ACTIVE_PAUSED);
    EXPECT_TRUE(a->getStream()->isPaused());
    QWORD at = frames(a);
    test::mixInBlocks(30000);
    EXPECT_EQ(frames(a), at);
    player->resume();
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    // The channel plays again at once but from volume 0: resume() fades in anew while the position
    // goes on from the frame held during the pause.
    EXPECT_EQ(volume(a), 0u);
    test::mixInBlocks(1000);
    EXPECT_NEAR(static_cast<double>(frames(a)), static_cast<double>(at + 1000), 2.0);
    test::mixInBlocks(kFadeFrames);
    EXPECT_EQ(volume(a), 100u);
    expectState(a, nullptr, nullptr);
}

TEST_F(MusicPlayer, ResumeBeforeThePauseFadeEndedCallsThePauseOff) {
    playA();
    player->pause();
    test::mixInBlocks(kFadeFrames / 2);
    QWORD at = frames(a);
    player->resume();
    test::mixInBlocks(kFadeFrames * 2);
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    EXPECT_FALSE(a->getStream()->isPaused());
    EXPECT_EQ(volume(a), 100u);
    EXPECT_GT(frames(a), at);  // went on, not from the beginning
    // A callback left over from the pause would stop the track later, long after the resume, so
    // the stream must hold none.
    EXPECT_FALSE(a->getStream()->hasPendingCallback());
}

TEST_F(MusicPlayer, SwitchingFromAPausedTrackStillCompletes) {
    playA();
    player->pause();
    test::mixInBlocks(kFadeFrames + 10);
    // a is already paused when its fade-out is asked for. The switch must end it all the same, or
    // a would keep the fading slot and b would stay queued.
    player->playTrack(u"b");
    test::mixInBlocks(kFadeFrames * 3);
    expectState(b, nullptr, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
}

TEST_F(MusicPlayer, SilentTracksDoNotHoldThePlayerUp) {
    // The unreadable file leaves the stream with handle 0, so there is no channel whose fade could
    // call back. The player has to move on by itself: the track becomes current, and later gives
    // way, without a single mixed frame.
    ASSERT_EQ(handle(silent), 0u);
    player->playTrack(u"silent");
    expectState(silent, nullptr, nullptr);
    player->playTrack(u"a");
    expectState(nullptr, a, nullptr);
    test::mixInBlocks(kFadeFrames + 10);
    expectState(a, nullptr, nullptr);
}

TEST_F(MusicPlayer, FadeOutCurrentTrackStopsItAndLeavesItCurrentUntilTheEnd) {
    playA();
    player->fadeOutCurrentTrack();
    expectState(a, nullptr, a);
    test::mixInBlocks(kFadeFrames + 10);
    expectState(nullptr, nullptr, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
}

TEST_F(MusicPlayer, SwitchingWhileThePauseStillFadesCompletes) {
    playA();
    player->pause();
    test::mixInBlocks(kFadeFrames / 2);
    player->playTrack(u"b");  // the pause's callback gives way to the switch's
    test::mixInBlocks(kFadeFrames * 3);
    expectState(b, nullptr, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(state(b), BASS_ACTIVE_PLAYING);
}

TEST_F(MusicPlayer, PauseAndResumeDuringASwitchLeaveTheFadeOutAlone) {
    playA();
    player->playTrack(u"b");
    test::mixInBlocks(kFadeFrames / 2);
    // The fade-out under way belongs to the switch. If pause() replaced its callback, b would
    // never start; if resume() faded a in again, both would sound.
    player->pause();
    player->resume();  // must not bring a back up beside b
    test::mixInBlocks(kFadeFrames * 3);
    expectState(b, nullptr, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(state(b), BASS_ACTIVE_PLAYING);
}

TEST_F(MusicPlayer, ATrackAskedForDuringAFadeOutWaitsForItsEnd) {
    playA();
    player->fadeOutCurrentTrack();
    test::mixInBlocks(kFadeFrames / 2);
    player->playTrack(u"b");
    expectState(a, b, a);
    EXPECT_EQ(state(b), BASS_ACTIVE_STOPPED);
    // Only the second half of the fade is left, so 2205 + 10 frames finish it: the request joined
    // the running fade-out and did not begin a new one.
    test::mixInBlocks(kFadeFrames / 2 + 10);
    expectState(nullptr, b, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(state(b), BASS_ACTIVE_PLAYING);
    test::mixInBlocks(kFadeFrames + 10);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, ZeroIntervalsSwitchAtTheNextMixerStep) {
    player->setFadeInInterval(0);
    player->setFadeOutInterval(0);
    player->playTrack(u"a");
    test::mixInBlocks(1);
    expectState(a, nullptr, nullptr);
    player->playTrack(u"b");
    // A switch is two fades, and even with zero length each needs a mixer step to end: the first
    // finishes a, the second finishes b. From idle there is one fade, so one step was enough
    // above.
    test::mixInBlocks(1);
    test::mixInBlocks(1);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, DestroyedPlayerIsNeverCalledBack) {
    player->playTrack(u"a");
    player.reset();  // its fade-in callback is still pending
    EXPECT_FALSE(a->getStream()->hasPendingCallback());
    EXPECT_EQ(a->getPlayer(), nullptr);
    // Mixes past the end of the fade, where a callback still attached to the stream would reach
    // the destroyed player.
    test::mixInBlocks(kFadeFrames * 2);
}

TEST_F(MusicPlayer, DestroyedTracksAndStreamsLeaveNoDanglingReferences) {
    playA();
    auto extra = std::make_unique<xuiMusicTrack>();
    extra->setName(u"x");
    extra->setStream(b->getStream());
    player->addTrack(extra.get());
    player->playTrack(u"x");
    extra.reset();  // queued, then gone
    // A dying track takes itself out of the queue and out of the track list, which is back to the
    // fixture's three. The mixing below then ends a's fade-out with nothing waiting behind it.
    EXPECT_EQ(player->getQueuedTrack(), nullptr);
    EXPECT_EQ(player->getTracks().size(), 3u);
    test::mixInBlocks(kFadeFrames * 3);
    {
        auto stream = std::make_unique<xuiAudioStream>();
        // The stream dies at the end of this block while b still refers to it. b must drop the
        // pointer, and playing it afterwards must work without a stream.
        b->setStream(stream.get());
    }
    EXPECT_EQ(b->getStream(), nullptr);
    player->playTrack(u"b");
    test::mixInBlocks(kFadeFrames * 3);
}

TEST_F(MusicPlayer, ProgramAndAudioThreadsTogether) {
    std::atomic<bool> stop{false};
    std::thread audioThread([&] {
        while (!stop) AudioMix(nullptr, 64);
    });
    // The strides 3, 7 and 11 make requests, pauses and resumes meet fades at changing points. The
    // last pause is at i = 294 and the last resume at 297, so the loop does not end on a pause.
    for (int i = 0; i < 300; ++i) {
        player->playTrack(i % 3 ? u"a" : u"b");
        if (i % 7 == 0) player->pause();
        if (i % 11 == 0) player->resume();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stop = true;
    audioThread.join();
    // The audio thread is joined, so this thread mixes alone. Four fade lengths cover a fade-out
    // and a fade-in still under way, after which only the current slot may be filled.
    test::mixInBlocks(kFadeFrames * 4);
    EXPECT_EQ(player->getQueuedTrack(), nullptr);
    EXPECT_EQ(player->getFadingOutTrack(), nullptr);
    EXPECT_NE(player->getCurrentTrack(), nullptr);
}

}  // namespace
}  // namespace kel
