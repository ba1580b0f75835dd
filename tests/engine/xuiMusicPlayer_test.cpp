#include "engine/xuiMusicPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/gfvfs.h"
#include "engine/xuiAudioStream.h"
#include "engine/xuiMusicTrack.h"
#include "tools/packer/mirpack.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A 16-bit mono WAV of one value, 44100 Hz.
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

constexpr DWORD kFadeFrames = 4410;  // the 0.1 s fades below

// Two tracks "a" and "b" and one whose file is not sound at all, read from a
// test archive; the mixer clock is ours.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "music-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        Bytes archive = mirpack::build({{u"a.wav", wav(44100 * 3), false},
                                        {u"b.wav", wav(44100 * 3, 8192), false},
                                        {u"bad.wav", Bytes(200, 7), false}});
        std::ofstream("test.z", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
        gfvfsMountArchive(u"archive", u"test.z");
        gfvfsSelect(u"archive");

        AudioSetManualClock(true);
        ASSERT_TRUE(initAudio(100, 100));
        player = std::make_unique<xuiMusicPlayer>();
        player->setFadeInInterval(0.1f);
        player->setFadeOutInterval(0.1f);
        a = addTrack(u"a", u"a.wav");
        b = addTrack(u"b", u"b.wav");
        silent = addTrack(u"silent", u"bad.wav");
    }
    void TearDown() override {
        player.reset();
        tracks_.clear();
        streams_.clear();
        shutdownAudio();
        gfvfsMountTable.selected = nullptr;
        gfvfsMountTable.mounts.clear();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    xuiMusicTrack* addTrack(const std::u16string& name, const std::u16string& file) {
        streams_.push_back(std::make_unique<xuiAudioStream>());
        streams_.back()->load(file);
        tracks_.push_back(std::make_unique<xuiMusicTrack>());
        xuiMusicTrack* t = tracks_.back().get();
        t->setName(name);
        t->setStream(streams_.back().get());
        player->addTrack(t);
        return t;
    }
    // In device-sized blocks: callbacks run after each block, as on the audio thread.
    static void mix(DWORD frames) {
        for (DWORD done = 0; done < frames; done += 512) ASSERT_TRUE(AudioMix(nullptr, std::min<DWORD>(512, frames - done)));
    }
    static DWORD handle(xuiMusicTrack* t) { return t->getStream()->getStream(); }
    static DWORD state(xuiMusicTrack* t) { return BASS_ChannelIsActive(handle(t)); }
    static DWORD volume(xuiMusicTrack* t) {
        DWORD v = 0;
        BASS_ChannelGetAttributes(handle(t), nullptr, &v, nullptr);
        return v;
    }
    static QWORD frames(xuiMusicTrack* t) { return BASS_ChannelGetPosition(handle(t)) / 2; }
    void expectState(xuiMusicTrack* current, xuiMusicTrack* queued, xuiMusicTrack* fading) {
        EXPECT_EQ(player->getCurrentTrack(), current);
        EXPECT_EQ(player->getQueuedTrack(), queued);
        EXPECT_EQ(player->getFadingOutTrack(), fading);
    }
    // From idle to a playing a.
    void playA() {
        player->playTrack(u"a");
        mix(kFadeFrames + 10);
        ASSERT_EQ(player->getCurrentTrack(), a);
    }

    std::unique_ptr<xuiMusicPlayer> player;
    xuiMusicTrack *a = nullptr, *b = nullptr, *silent = nullptr;

private:
    fs::path old_, dir_;
    std::vector<std::unique_ptr<xuiAudioStream>> streams_;
    std::vector<std::unique_ptr<xuiMusicTrack>> tracks_;
};

TEST_F(MusicPlayer, FromIdleTheTrackFadesInAtOnceThenBecomesCurrent) {
    player->playTrack(u"a");
    expectState(nullptr, a, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    mix(kFadeFrames / 2);
    EXPECT_NEAR(static_cast<double>(volume(a)), 50.0, 2.0);
    mix(kFadeFrames / 2 + 10);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(volume(a), 100u);
}

TEST_F(MusicPlayer, UnknownNameChangesNothing) {
    player->playTrack(u"nothing");
    expectState(nullptr, nullptr, nullptr);
    playA();
    player->playTrack(u"A");  // names match exactly
    mix(kFadeFrames * 2);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(volume(a), 100u);
}

TEST_F(MusicPlayer, SwitchingFadesTheOldOutCompletelyBeforeTheNewFadesIn) {
    playA();
    player->playTrack(u"b");
    expectState(a, b, a);
    for (int step = 0; step < 9; ++step) {
        mix(kFadeFrames / 10);
        ASSERT_EQ(state(b), BASS_ACTIVE_STOPPED) << step;  // never two at once
    }
    mix(kFadeFrames / 10 + 10);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(state(b), BASS_ACTIVE_PLAYING);
    expectState(nullptr, b, nullptr);
    mix(kFadeFrames + 10);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, TheCurrentTrackAgainFadesOutThenInFromItsBeginning) {
    playA();
    mix(20000);
    player->playTrack(u"a");
    expectState(a, a, a);
    mix(kFadeFrames + 10);
    expectState(nullptr, a, nullptr);
    EXPECT_LT(frames(a), 100u);  // restarted
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    mix(kFadeFrames + 10);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(volume(a), 100u);
}

TEST_F(MusicPlayer, RequestsWhileATrackWaitsAreDropped) {
    player->playTrack(u"a");
    mix(kFadeFrames / 2);
    player->playTrack(u"b");  // while a fades in
    mix(kFadeFrames * 3);
    expectState(a, nullptr, nullptr);
    EXPECT_EQ(state(b), BASS_ACTIVE_STOPPED);

    player->playTrack(u"b");
    player->playTrack(u"a");  // while switching
    mix(kFadeFrames * 3);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, PauseAndResumeContinueWhereTheTrackWas) {
    playA();
    mix(10000);
    player->pause();
    mix(kFadeFrames + 10);
    EXPECT_EQ(state(a), BASS_ACTIVE_PAUSED);
    EXPECT_TRUE(a->getStream()->isPaused());
    QWORD at = frames(a);
    mix(30000);
    EXPECT_EQ(frames(a), at);
    player->resume();
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(volume(a), 0u);
    mix(1000);
    EXPECT_NEAR(static_cast<double>(frames(a)), static_cast<double>(at + 1000), 2.0);
    mix(kFadeFrames);
    EXPECT_EQ(volume(a), 100u);
    expectState(a, nullptr, nullptr);
}

TEST_F(MusicPlayer, ResumeBeforeThePauseFadeEndedCallsThePauseOff) {
    playA();
    player->pause();
    mix(kFadeFrames / 2);
    QWORD at = frames(a);
    player->resume();
    mix(kFadeFrames * 2);
    EXPECT_EQ(state(a), BASS_ACTIVE_PLAYING);
    EXPECT_FALSE(a->getStream()->isPaused());
    EXPECT_EQ(volume(a), 100u);
    EXPECT_GT(frames(a), at);  // went on, not from the beginning
    EXPECT_FALSE(a->getStream()->hasPendingCallback());
}

TEST_F(MusicPlayer, SwitchingFromAPausedTrackStillCompletes) {
    playA();
    player->pause();
    mix(kFadeFrames + 10);
    player->playTrack(u"b");
    mix(kFadeFrames * 3);
    expectState(b, nullptr, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
}

TEST_F(MusicPlayer, SilentTracksDoNotHoldThePlayerUp) {
    ASSERT_EQ(handle(silent), 0u);
    player->playTrack(u"silent");
    expectState(silent, nullptr, nullptr);
    player->playTrack(u"a");
    expectState(nullptr, a, nullptr);
    mix(kFadeFrames + 10);
    expectState(a, nullptr, nullptr);
}

TEST_F(MusicPlayer, FadeOutCurrentTrackStopsItAndLeavesItCurrentUntilTheEnd) {
    playA();
    player->fadeOutCurrentTrack();
    expectState(a, nullptr, a);
    mix(kFadeFrames + 10);
    expectState(nullptr, nullptr, nullptr);
    EXPECT_EQ(state(a), BASS_ACTIVE_STOPPED);
}

TEST_F(MusicPlayer, ZeroIntervalsSwitchAtTheNextMixerStep) {
    player->setFadeInInterval(0);
    player->setFadeOutInterval(0);
    player->playTrack(u"a");
    mix(1);
    expectState(a, nullptr, nullptr);
    player->playTrack(u"b");
    mix(1);
    mix(1);
    expectState(b, nullptr, nullptr);
}

TEST_F(MusicPlayer, DestroyedPlayerIsNeverCalledBack) {
    player->playTrack(u"a");
    player.reset();  // its fade-in callback is still pending
    EXPECT_FALSE(a->getStream()->hasPendingCallback());
    EXPECT_EQ(a->getPlayer(), nullptr);
    mix(kFadeFrames * 2);
}

TEST_F(MusicPlayer, DestroyedTracksAndStreamsLeaveNoDanglingReferences) {
    playA();
    auto extra = std::make_unique<xuiMusicTrack>();
    extra->setName(u"x");
    extra->setStream(b->getStream());
    player->addTrack(extra.get());
    player->playTrack(u"x");
    extra.reset();  // queued, then gone
    EXPECT_EQ(player->getQueuedTrack(), nullptr);
    EXPECT_EQ(player->getTracks().size(), 3u);
    mix(kFadeFrames * 3);
    {
        auto stream = std::make_unique<xuiAudioStream>();
        b->setStream(stream.get());
    }
    EXPECT_EQ(b->getStream(), nullptr);
    player->playTrack(u"b");
    mix(kFadeFrames * 3);
}

TEST_F(MusicPlayer, ProgramAndAudioThreadsTogether) {
    std::atomic<bool> stop{false};
    std::thread audioThread([&] {
        while (!stop) AudioMix(nullptr, 64);
    });
    for (int i = 0; i < 300; ++i) {
        player->playTrack(i % 3 ? u"a" : u"b");
        if (i % 7 == 0) player->pause();
        if (i % 11 == 0) player->resume();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stop = true;
    audioThread.join();
    mix(kFadeFrames * 4);
    EXPECT_EQ(player->getQueuedTrack(), nullptr);
    EXPECT_EQ(player->getFadingOutTrack(), nullptr);
    EXPECT_NE(player->getCurrentTrack(), nullptr);
}

}  // namespace
}  // namespace kel
