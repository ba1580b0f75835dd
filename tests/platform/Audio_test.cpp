/*
 * Checks the audio library through its BASS calls by mixing sound in memory and comparing samples,
 * byte positions, channel states and callback counts with worked-out values. Fixture tests put the
 * library on a manual clock, so time moves just as far as the frames a test mixes and slides end
 * at predictable points. Sounds come from generated WAV data or from an in-memory encoder, and
 * each fixture stream's bytes are kept until after shutdown. The last two tests start and stop the
 * library themselves, one to check calls made before start, the other to let time run on a thread
 * of the library's own.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using kel::test::Bytes;
using kel::test::mixFrames;
using kel::test::wav;

// Encodes a sine tone with libsndfile into memory (Ogg Vorbis, FLAC).
struct Sink {
    // This object backs the virtual file in encode(). The callbacks receive its address as user
    // data, so it has to outlive the sf_close call.
    Bytes bytes;
    sf_count_t pos = 0;
};
// Gives back an empty buffer when libsndfile can't open the format, which the decoding test
// asserts against before it uses the data.
Bytes encode(int format, std::uint32_t frames) {
    Sink sink;
    SF_VIRTUAL_IO io;
    io.get_filelen = [](void* u) -> sf_count_t { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); };
    io.seek = [](sf_count_t off, int whence, void* u) -> sf_count_t {
        auto* s = static_cast<Sink*>(u);
        s->pos = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : static_cast<sf_count_t>(s->bytes.size())) + off;
        return s->pos;
    };
    io.read = [](void* p, sf_count_t n, void* u) -> sf_count_t {
        auto* s = static_cast<Sink*>(u);
        // Cuts the request down to what is left after pos. At or past the end the result is zero
        // or negative, and the next line turns that into 0, the end-of-file answer.
        sf_count_t k = std::min<sf_count_t>(n, static_cast<sf_count_t>(s->bytes.size()) - s->pos);
        if (k <= 0) return 0;
        std::memcpy(p, s->bytes.data() + s->pos, static_cast<std::size_t>(k));
        s->pos += k;
        return k;
    };
    io.write = [](const void* p, sf_count_t n, void* u) -> sf_count_t {
        auto* s = static_cast<Sink*>(u);
        // Grows the buffer only when the write passes its end, so a write after seeking back
        // replaces bytes in place. With 12 bytes stored, pos 10 and n 4, the size becomes 14 and
        // two old bytes are overwritten.
        if (static_cast<std::size_t>(s->pos + n) > s->bytes.size()) s->bytes.resize(static_cast<std::size_t>(s->pos + n));
        std::memcpy(s->bytes.data() + s->pos, p, static_cast<std::size_t>(n));
        s->pos += n;
        return n;
    };
    io.tell = [](void* u) -> sf_count_t { return static_cast<Sink*>(u)->pos; };
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (!f) return {};
    std::vector<float> pcm(2 * frames);
    // Both sides get the same tone with a peak of 0.5, the level the decoding test looks for.
    for (std::uint32_t i = 0; i < frames; ++i) pcm[2 * i] = pcm[2 * i + 1] = 0.5f * std::sin(i * 0.05f);
    sf_writef_float(f, pcm.data(), frames);
    // Closing comes before the copy because the encoder may still hold buffered audio that reaches
    // the sink only now.
    sf_close(f);
    return sink.bytes;
}

DWORD ms(DWORD milliseconds) { return milliseconds * 441 / 10; }

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // With the manual clock, slides and syncs advance during the test's own mixing calls,
        // which makes frame counts exact and callbacks run on the test's thread.
        AudioSetManualClock(true);
        ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    }
    // Runs before data_ is destroyed, so the library shuts down while the buffers its streams
    // point into still exist.
    void TearDown() override { BASS_Free(); }

    // Streams loop unless a test passes other flags, so a short sound doesn't stop by itself. The
    // bytes are copied into data_ first because the stream is handed a pointer, and the caller's
    // argument may be a temporary.
    HSTREAM stream(const Bytes& b, DWORD flags = BASS_SAMPLE_LOOP) {
        data_.push_back(b);
        return BASS_StreamCreateFile(TRUE, data_.back().data(), 0, static_cast<DWORD>(data_.back().size()), flags);
    }
    static DWORD volume(DWORD h) {
        // Starts at 0 so that a call which writes nothing still gives a defined result.
        DWORD v = 0;
        BASS_ChannelGetAttributes(h, nullptr, &v, nullptr);
        return v;
    }
    std::vector<Bytes> data_;  // streams read from here while they live
};

// Shared between a test and its sync callback, which may run on another thread. The thread id is a
// plain field, so it is written before calls is raised; a test that has seen the count go up can
// then read it.
struct SyncLog {
    std::atomic<int> calls{0};
    std::atomic<bool> reentered{false};
    std::thread::id thread;
};

// Sets the volume to 50 from inside the callback, leaving frequency (-1) and pan (-101) as they
// are. Tests can look for that 50 afterwards. The reentered flag is stored after the count, so it
// is checked only where the sync runs on the test's own thread.
void countSync(HSYNC, DWORD channel, DWORD, void* user) {
    auto* log = static_cast<SyncLog*>(user);
    log->thread = std::this_thread::get_id();
    ++log->calls;
    // The mixing lock is not held here: calling back in must work.
    log->reentered = BASS_ChannelSetAttributes(channel, -1, 50, -101) == TRUE;
}

TEST_F(Audio, OutputFollowsChannelVolumeTimesGlobalVolume) {
    struct Case {
        bool isStream;
        int channelVolume;
        DWORD globalVolume;
    } cases[] = {{false, 100, 100}, {false, 50, 100}, {false, 100, 25}, {false, 40, 50}, {false, 0, 100},
                 {true, 100, 100},  {true, 60, 50},   {true, 100, 0},   {true, 20, 80}};
    const Bytes sound = wav(44100, 1);  // 0.5 on every frame
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isStream << " " << c.channelVolume << " " << c.globalVolume);
        DWORD h;
        if (c.isStream) {
            h = stream(sound);
            ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, c.globalVolume));
            // The other kind's global volume stays at full, so a channel scaled by the wrong
            // setting would show. A sample at 100 with global volume 25 must give 0.125, not 0.5.
            ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, 100));
        } else {
            HSAMPLE s = BASS_SampleLoad(TRUE, sound.data(), 0, static_cast<DWORD>(sound.size()), 1, BASS_SAMPLE_OVER_POS);
            ASSERT_NE(s, 0u);
            h = BASS_SampleGetChannel(s, FALSE);
            ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, c.globalVolume));
            ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 100));
        }
        ASSERT_NE(h, 0u);
        ASSERT_TRUE(BASS_ChannelSetAttributes(h, -1, c.channelVolume, -101));
        ASSERT_TRUE(BASS_ChannelPlay(h, TRUE));
        std::vector<float> out = mixFrames(256);
        // For channel volume 40 and global volume 50 this is 0.5 * 0.4 * 0.5 = 0.1.
        float expected = 0.5f * c.channelVolume / 100.0f * c.globalVolume / 100.0f;
        for (float v : out) ASSERT_NEAR(v, expected, 1e-4);
        // Stopped before the next case, since playing channels add up and would raise its output.
        BASS_ChannelStop(h);
    }
}

TEST_F(Audio, ChannelsAddUpAndStereoDataKeepsItsSides) {
    Bytes left = wav(4410, 2);
    // Right channel silent: every second value 0.
    for (std::size_t i = 44 + 2; i < left.size(); i += 4) left[i] = left[i + 1] = 0;
    // Left is 0.5 from a plus 0.25 from b. Right is silent in a, and the mono b sounds on both
    // sides, so it holds 0.25 alone.
    HSTREAM a = stream(left), b = stream(wav(4410, 1, 44100, 8192));
    BASS_ChannelPlay(a, TRUE);
    BASS_ChannelPlay(b, TRUE);
    std::vector<float> out = mixFrames(100);
    EXPECT_NEAR(out[0], 0.75f, 1e-4);
    EXPECT_NEAR(out[1], 0.25f, 1e-4);
}

TEST_F(Audio, SlideIsLinearAndItsOneTimeSyncFiresOnceAtTheEnd) {
    HSTREAM h = stream(wav(44100 * 2));
    SyncLog log;
    ASSERT_NE(BASS_ChannelSetSync(h, BASS_SYNC_SLIDE | BASS_SYNC_ONETIME, 0, countSync, &log), 0u);
    BASS_ChannelSetAttributes(h, -1, 0, -101);
    // The slide lasts 4410 frames. The mixes below reach frame 2205 (half way), then 4365 (just
    // short of the end), then 4453 (just past it), so the sync has to fire in the third.
    ASSERT_TRUE(BASS_ChannelSlideAttributes(h, -1, 100, -101, 100));
    BASS_ChannelPlay(h, TRUE);
    mixFrames(ms(50));
    EXPECT_NEAR(static_cast<double>(volume(h)), 50.0, 1.0);
    EXPECT_EQ(log.calls, 0);
    mixFrames(ms(49));
    EXPECT_EQ(log.calls, 0);
    mixFrames(ms(2));
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.thread, std::this_thread::get_id());  // the mixing thread
    EXPECT_TRUE(log.reentered);
    EXPECT_EQ(volume(h), 50u);  // what the callback set
    // Later slides do not fire a one-time sync again.
    BASS_ChannelSlideAttributes(h, -1, 0, -101, 10);
    mixFrames(ms(100));
    EXPECT_EQ(log.calls, 1);
}

TEST_F(Audio, SlideToMinusTwoFadesOutThenStops) {
    HSTREAM h = stream(wav(44100 * 2));
    BASS_ChannelPlay(h, TRUE);
    ASSERT_TRUE(BASS_ChannelSlideAttributes(h, -1, -2, -101, 100));
    std::vector<float> out = mixFrames(ms(50));
    // Output is interleaved stereo, so index 2 * n is the left side of frame n. A quarter of the
    // way through the fade the volume is 75, giving 0.375.
    EXPECT_NEAR(out[2 * ms(25)], 0.5f * 0.75f, 0.01);
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
    mixFrames(ms(51));
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
    for (float v : mixFrames(64)) ASSERT_EQ(v, 0.0f);
}

TEST_F(Audio, NewSlideReplacesTheOldAndZeroTimeEndsAtTheNextStep) {
    HSTREAM h = stream(wav(44100));
    SyncLog log;
    BASS_ChannelSetSync(h, BASS_SYNC_SLIDE, 0, [](HSYNC, DWORD, DWORD, void* u) { ++static_cast<SyncLog*>(u)->calls; },
                        &log);
    BASS_ChannelSlideAttributes(h, -1, 0, -101, 1000);
    mixFrames(ms(500));
    // Takes over half way through the first slide. The long mix further down passes the time at
    // which the first would have ended, to show that its sync doesn't fire late.
    BASS_ChannelSlideAttributes(h, -1, 80, -101, 100);
    mixFrames(ms(101));
    EXPECT_EQ(volume(h), 80u);
    EXPECT_EQ(log.calls, 1);  // the replaced slide never ended
    mixFrames(ms(1000));
    EXPECT_EQ(log.calls, 1);

    BASS_ChannelSlideAttributes(h, -1, 30, -101, 0);
    // A slide of zero length doesn't call back from inside the call that starts it; the sync waits
    // for the next mixed frame.
    EXPECT_EQ(log.calls, 1);
    mixFrames(1);
    EXPECT_EQ(log.calls, 2);  // a repeating sync fires for each slide
    EXPECT_EQ(volume(h), 30u);
}

TEST_F(Audio, SlidesRunWhileTheChannelIsPausedOrStopped) {
    HSTREAM h = stream(wav(44100));
    SyncLog log;
    BASS_ChannelSetSync(h, BASS_SYNC_SLIDE | BASS_SYNC_ONETIME, 0, countSync, &log);
    // The channel is never played here, yet its 20 ms fade still has to finish and fire the sync
    // within the 21 ms mixed.
    BASS_ChannelSlideAttributes(h, -1, -2, -101, 20);
    mixFrames(ms(21));
    EXPECT_EQ(log.calls, 1);
}

TEST_F(Audio, PauseKeepsThePositionAndRestartGoesBackToTheStart) {
    HSTREAM h = stream(wav(44100 * 2));
    BASS_ChannelPlay(h, TRUE);
    mixFrames(1000);
    // Positions are in bytes of the source data. This sound is 16-bit mono, so 1000 frames are
    // 2000 bytes.
    EXPECT_EQ(BASS_ChannelGetPosition(h), 1000u * 2);
    ASSERT_TRUE(BASS_ChannelPause(h));
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PAUSED);
    for (float v : mixFrames(500)) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(BASS_ChannelGetPosition(h), 1000u * 2);
    BASS_ChannelPlay(h, FALSE);
    mixFrames(500);
    EXPECT_EQ(BASS_ChannelGetPosition(h), 1500u * 2);
    BASS_ChannelPlay(h, TRUE);
    mixFrames(10);
    EXPECT_EQ(BASS_ChannelGetPosition(h), 10u * 2);
}

TEST_F(Audio, LoopingStreamsWrapAndOthersStopAtTheEnd) {
    HSTREAM looping = stream(wav(1000)), once = stream(wav(1000), 0);
    BASS_ChannelPlay(looping, TRUE);
    BASS_ChannelPlay(once, TRUE);
    std::vector<float> out = mixFrames(2500);
    // 2500 frames over a 1000-frame sound wrap twice and leave 500 frames, or 1000 bytes.
    EXPECT_EQ(BASS_ChannelGetPosition(looping), 500u * 2);
    EXPECT_EQ(BASS_ChannelIsActive(looping), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_STOPPED);
    EXPECT_NEAR(out[2 * 2400], 0.5f, 1e-4);  // only the looping one still sounds
}

TEST_F(Audio, OggVorbisAndFlacDecode) {
    for (int format : {SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_FLAC | SF_FORMAT_PCM_16}) {
        SCOPED_TRACE(format);
        Bytes b = encode(format, 20000);
        ASSERT_FALSE(b.empty());
        HSAMPLE s = BASS_SampleLoad(TRUE, b.data(), 0, static_cast<DWORD>(b.size()), 1, 0);
        HSTREAM h = stream(b);
        ASSERT_NE(s, 0u);
        ASSERT_NE(h, 0u);
        BASS_ChannelPlay(h, TRUE);
        float peak = 0;
        // Mixes more than the 20000 encoded frames, so the stream must also wrap in compressed
        // data to be still playing below. The peak has some tolerance because Vorbis is lossy.
        for (float v : mixFrames(30000)) peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(peak, 0.5f, 0.02f);
        EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
        BASS_StreamFree(h);
    }
}

TEST_F(Audio, BadDataFailsWithANullHandle) {
    Bytes good = wav(100);
    Bytes truncated(good.begin(), good.begin() + 30);
    Bytes noData = wav(0);
    Bytes garbage(4000);
    // A fixed formula, so the garbage is the same on every run.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 7919 >> 3);
    auto prefixed = [&](const char* magic) {
        Bytes b = garbage;
        std::memcpy(b.data(), magic, std::strlen(magic));
        return b;
    };
    Bytes badFormat = good;
    badFormat[20] = 0x55;  // format tag nobody knows
    Bytes hugeChannels = good;
    // The channel count is little-endian, so these two bytes make 0x7fff, or 32767 channels.
    hugeChannels[22] = 0xff, hugeChannels[23] = 0x7f;
    Bytes aiff = prefixed("FORM....AIFF");  // decodable by libsndfile, not by us
    const Bytes cases[] = {{}, {1, 2, 3}, garbage, truncated, noData, prefixed("RIFF\x10\0\0\0WAVEfmt "), prefixed("OggS"),
                           prefixed("fLaC"), badFormat, hugeChannels, aiff};
    for (const Bytes& b : cases) {
        SCOPED_TRACE(b.size());
        const void* p = b.empty() ? nullptr : b.data();
        EXPECT_EQ(BASS_SampleLoad(TRUE, p, 0, static_cast<DWORD>(b.size()), 1, 0), 0u);
        EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
        EXPECT_EQ(BASS_StreamCreateFile(TRUE, p, 0, static_cast<DWORD>(b.size()), 0), 0u);
    }
    // Operations on null or unknown handles fail quietly.
    EXPECT_FALSE(BASS_ChannelPlay(0, TRUE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_SampleGetChannel(12345, FALSE), 0u);
    EXPECT_FALSE(BASS_StreamFree(0));
    EXPECT_EQ(BASS_ChannelSetSync(0, BASS_SYNC_SLIDE, 0, countSync, nullptr), 0u);
    // Not from memory: nothing is read from disk.
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, "sound.wav", 0, 0, 0), 0u);
}

TEST_F(Audio, SampleWithOnePlaybackIsTakenOverByTheNextPlay) {
    Bytes b = wav(44100);
    // One playback at most, and the flag lets a new request take over the one that is playing
    // instead of failing.
    HSAMPLE s = BASS_SampleLoad(TRUE, b.data(), 0, static_cast<DWORD>(b.size()), 1, BASS_SAMPLE_OVER_POS);
    HCHANNEL first = BASS_SampleGetChannel(s, FALSE);
    BASS_ChannelPlay(first, TRUE);
    mixFrames(1000);
    HCHANNEL second = BASS_SampleGetChannel(s, FALSE);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_FALSE(BASS_ChannelPlay(first, TRUE));  // its handle went with its playback
    BASS_ChannelPlay(second, TRUE);
    std::vector<float> out = mixFrames(10);
    EXPECT_NEAR(out[0], 0.5f, 1e-4);  // one playback, not two
    EXPECT_EQ(BASS_SampleGetChannel(s, TRUE), 0u);  // only new ones asked for: none free
    ASSERT_TRUE(BASS_SampleStop(s));
    EXPECT_EQ(BASS_ChannelIsActive(second), BASS_ACTIVE_STOPPED);
    ASSERT_TRUE(BASS_SampleFree(s));
    EXPECT_FALSE(BASS_ChannelPlay(second, TRUE));
}

TEST_F(Audio, FreeingAStreamWaitsForItsRunningSync) {
    HSTREAM h = stream(wav(44100));
    struct State {
        std::atomic<bool> entered{false}, finished{false};
    } state;
    BASS_ChannelSetSync(h, BASS_SYNC_SLIDE | BASS_SYNC_ONETIME, 0,
                        [](HSYNC, DWORD, DWORD, void* u) {
                            auto* s = static_cast<State*>(u);
                            s->entered = true;
                            // Holds the callback open long enough that a BASS_StreamFree which
                            // didn't wait would return with finished still false.
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                            s->finished = true;
                        },
                        &state);
    BASS_ChannelSlideAttributes(h, -1, 0, -101, 0);
    // The sync has to run on a second thread here, so that this one can free the stream while the
    // callback is inside.
    std::thread audioThread([] { AudioMix(nullptr, 16); });
    while (!state.entered) std::this_thread::yield();
    EXPECT_TRUE(BASS_StreamFree(h));
    EXPECT_TRUE(state.finished);
    audioThread.join();
}

TEST_F(Audio, SyncDueAfterItsStreamWasFreedNeverRuns) {
    HSTREAM h = stream(wav(44100));
    SyncLog log;
    BASS_ChannelSetSync(h, BASS_SYNC_SLIDE | BASS_SYNC_ONETIME, 0, countSync, &log);
    BASS_ChannelSlideAttributes(h, -1, 0, -101, 0);
    // The zero-length slide is due at the next mixed frame, so freeing the stream first must
    // cancel its sync. A late call would show in the count.
    BASS_StreamFree(h);
    mixFrames(10);
    EXPECT_EQ(log.calls, 0);
}

// Doesn't use the fixture, because the library must not be started yet. It also relies on earlier
// tests having shut it down.
TEST(AudioLibrary, CallsBeforeStartFailAndStartingTwiceFails) {
    AudioSetManualClock(true);
    Bytes b = wav(100);
    EXPECT_EQ(BASS_SampleLoad(TRUE, b.data(), 0, static_cast<DWORD>(b.size()), 1, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_FALSE(AudioMix(nullptr, 10));
    EXPECT_FALSE(BASS_Free());
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(BASS_Free());
}

TEST(AudioLibrary, WithoutADeviceTimeStillPassesAndSyncsFire) {
    // Hands timing to the library, so the sync is expected on a thread other than the test's.
    AudioSetManualClock(false);
    // The tests run on SDL's dummy driver: the default device is silent too.
    for (int device : {0, -1}) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(BASS_Init(device, 44100, 0, nullptr, nullptr));
        EXPECT_FALSE(AudioHasDevice());
        Bytes b = wav(44100 * 4);
        HSTREAM h = BASS_StreamCreateFile(TRUE, b.data(), 0, static_cast<DWORD>(b.size()), BASS_SAMPLE_LOOP);
        ASSERT_NE(h, 0u);
        SyncLog log;
        BASS_ChannelSetSync(h, BASS_SYNC_SLIDE | BASS_SYNC_ONETIME, 0, countSync, &log);
        BASS_ChannelPlay(h, TRUE);
        BASS_ChannelSlideAttributes(h, -1, 0, -101, 30);
        // Real time is involved, so the test polls and gives up after five seconds instead of
        // hanging if the 30 ms slide never ends.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (log.calls == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(log.calls, 1);
        EXPECT_NE(log.thread, std::this_thread::get_id());
        EXPECT_GT(BASS_ChannelGetPosition(h), 0u);
        // Shuts down inside the loop, before b and log go out of scope and before the next
        // BASS_Init, which would fail on a started library.
        EXPECT_TRUE(BASS_Free());
    }
    AudioSetManualClock(true);
}

}  // namespace
