/*
 * Plays decoded samples and streams behind the BASS calls, using SDL for output. Calls change
 * channels in one shared Library under its mutex; the SDL callback, the clock thread or AudioMix
 * then pulls frames through mixLocked, which moves slides and read points on. Slide syncs that
 * come due while mixing are only queued, and dispatchDue runs them afterwards with the mutex
 * released, so that they may call back into this interface. BASS_Init must come first, and
 * BASS_Free stops the threads before it clears the channels.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecode.h"

namespace {

using audio::Pcm;
using audio::StreamDecoder;

// Kept per thread, so an error raised inside a sync on the mixing thread does not show up in the
// thread that makes the calls.
thread_local int lastError = BASS_OK;
// Depth of sync procedures running on this thread.
thread_local int insideSync = 0;

BOOL fail(int code) {
    lastError = code;
    return FALSE;
}
// For the functions that return a handle or a number: sets the error and passes back the value
// that stands for failure.
template <typename T>
T failWith(int code, T value) {
    lastError = code;
    return value;
}
BOOL ok() {
    lastError = BASS_OK;
    return TRUE;
}

enum class State { Stopped, Playing, Paused };

// One attribute moving linearly to a target over a number of mixer frames.
struct Slide {
    bool active = false;
    double from = 0, to = 0;
    double frames = 0, done = 0;
    bool stopAtEnd = false;  // a volume slide to -2

    // Linear between the two ends, and held at the target once done reaches frames. From 100 to 0
    // over 200 frames, 50 frames in, gives 75. A slide of no length gives its target at once
    // instead of dividing by zero.
    double value() const { return frames <= 0 ? to : from + (to - from) * std::min(done / frames, 1.0); }
};

// The type keeps its BASS_SYNC_ONETIME bit, which queueSlideSyncs tests when it decides whether
// the entry goes after firing.
struct Sync {
    HSYNC handle;
    DWORD type;
    SYNCPROC* proc;
    void* user;
};

// One playback. Either pcm or decoder supplies the data, as isStream says, and two neighbouring
// source frames are held so that any rate can be mixed by interpolation.
struct Channel {
    DWORD handle = 0;
    bool isStream = false;
    HSAMPLE sample = 0;                  // the sample it plays, for sample channels
    // Shared with the sample and its other channels, so the data lives as long as anything still
    // refers to it.
    std::shared_ptr<const Pcm> pcm;      // sample data
    std::unique_ptr<StreamDecoder> decoder;
    bool loop = false;
    int srcChannels = 1;
    int srcRate = 44100;

    State state = State::Stopped;
    double volume = 100, pan = 0, freq = 0;  // freq 0: the data's own rate
    Slide volSlide, panSlide, freqSlide;
    std::vector<Sync> syncs;

    // Playback: the source frames around the read point, linearly interpolated.
    bool primed = false;
    // Set when there is no frame left to play. The mixer turns it into the Stopped state, and
    // BASS_ChannelPlay takes it as the sign to rewind.
    bool ended = false;
    float cur[2] = {0, 0}, next[2] = {0, 0};
    bool haveNext = false;
    // How far the output stands between cur and next, from 0 up to but not including 1 when a
    // frame is mixed.
    double frac = 0;
    std::int64_t readFrame = 0;   // sample: index of the next frame to fetch
    std::int64_t streamFrame = 0; // stream: index of the next frame to fetch
    // Kept apart from the read index because that one is already past next, and at a loop next may
    // be frame 0 while cur is still the last frame.
    std::int64_t nextIndex = 0;   // index of next in the data
    QWORD position = 0;           // index of cur: frames played since the start or the loop point
    std::vector<float> buffer;    // stream: decoded frames not yet used
    std::size_t bufferPos = 0, bufferFrames = 0;
};

// The loaded data and its playbacks. The number of slots is fixed at max on loading, which limits
// how many channels can play the sample together.
struct Sample {
    std::shared_ptr<const Pcm> pcm;
    DWORD max = 1;
    DWORD flags = 0;
    std::vector<DWORD> slots;  // channel handles (0 free)
};

// A sync copied out of its channel, so it can still run after a one-time entry has been erased
// from the channel's list.
struct Due {
    HSYNC sync;
    DWORD channel;
    SYNCPROC* proc;
    void* user;
};

// Marks a sync procedure that is running now. The thread is noted so that a procedure can free its
// own channel without waiting for itself.
struct Firing {
    DWORD channel;
    std::thread::id thread;
};

class Library {
public:
    std::mutex mutex;  // the mixing lock: every field below
    // Signalled after each sync procedure returns; removeChannel and BASS_Free wait on it.
    std::condition_variable syncDone;
    bool started = false;
    bool manual = false;
    DWORD gvolSample = 100, gvolStream = 100;
    DWORD nextHandle = 1;
    std::map<DWORD, std::unique_ptr<Channel>> channels;
    std::map<DWORD, Sample> samples;
    std::vector<Due> due;
    std::vector<Firing> firing;

    // Output: a real device, or the silent clock thread.
    SDL_AudioDeviceID device = 0;
    // True only if SDL's audio was started here, so that BASS_Free does not shut it down under
    // another user.
    bool ownsSdlAudio = false;
    std::thread clock;
    bool clockStop = false;
    std::condition_variable clockWake;

    // Samples and channels share one number range, so a handle never means both. When the counter
    // wraps, 0 is skipped because it means failure, and numbers still in use are passed over.
    DWORD newHandle() {
        for (;;) {
            DWORD h = nextHandle++;
            if (h == 0) continue;
            if (!channels.count(h) && !samples.count(h)) return h;
        }
    }
    Channel* channel(DWORD h) {
        auto it = channels.find(h);
        return it == channels.end() ? nullptr : it->second.get();
    }
};

// Creation on first use is thread-safe, as C++ guarantees for local statics.
Library& lib() {
    static Library* library = new Library();  // never destroyed: the audio thread may outlive statics
    return *library;
}

// ---- Reading source frames ------------------------------------------------

// The next source frame into f (two floats) and its index in the data;
// false at the end of the data.
bool fetch(Channel& c, float* f, std::int64_t& index) {
    // Sample data is read in place. A looping sample starts over at frame 0, so index falls back
    // too and the reported position follows the loop.
    if (!c.isStream) {
        const Pcm& p = *c.pcm;
        if (c.readFrame >= p.frames) {
            if (!c.loop) return false;
            c.readFrame = 0;
        }
        const float* s = p.data.data() + c.readFrame * p.channels;
        f[0] = s[0];
        // Mono goes to both sides; of data with more than two channels only the first two are
        // heard.
        f[1] = p.channels > 1 ? s[1] : s[0];
        index = c.readFrame++;
        return true;
    }
    // A stream is decoded 1024 frames at a time, and the decoder is asked again only when that
    // block is used up.
    if (c.bufferPos >= c.bufferFrames) {
        constexpr std::size_t kChunk = 1024;
        c.buffer.resize(kChunk * static_cast<std::size_t>(c.srcChannels));
        c.bufferPos = 0;
        c.bufferFrames = c.decoder->read(c.buffer.data(), kChunk);
        // No frames means the end of the stream. The read after the rewind is tried once, so a
        // looping stream that yields nothing ends instead of spinning under the mixing lock.
        if (c.bufferFrames == 0 && c.loop && c.decoder->rewind()) {
            c.streamFrame = 0;
            c.bufferFrames = c.decoder->read(c.buffer.data(), kChunk);
        }
        if (c.bufferFrames == 0) return false;
    }
    index = c.streamFrame++;
    const float* s = c.buffer.data() + c.bufferPos * static_cast<std::size_t>(c.srcChannels);
    f[0] = s[0];
    f[1] = c.srcChannels > 1 ? s[1] : s[0];
    ++c.bufferPos;
    return true;
}

// Back to the first frame, dropping decoded frames not yet used. Volume, pan, rate, slides and
// syncs stay as they are, and the state is left to the caller.
void rewindChannel(Channel& c) {
    c.readFrame = 0;
    c.streamFrame = 0;
    c.bufferPos = c.bufferFrames = 0;
    if (c.isStream) c.decoder->rewind();
    c.primed = false;
    c.ended = false;
    c.frac = 0;
    c.position = 0;
}

// Loads the first two frames before the first output. It waits until the channel is really mixed,
// so a rewind costs no fetching.
void prime(Channel& c) {
    c.primed = true;
    std::int64_t first = 0;
    c.ended = !fetch(c, c.cur, first);
    c.position = static_cast<QWORD>(first);
    c.haveNext = !c.ended && fetch(c, c.next, c.nextIndex);
    // With no following frame, next repeats cur: the interpolation then holds the last value
    // steady instead of moving towards stale data.
    if (!c.haveNext) std::copy(c.cur, c.cur + 2, c.next);
    c.frac = 0;
}

// ---- Mixing ---------------------------------------------------------------

void queueSlideSyncs(Library& L, Channel& c) {
    // Runs under the mixing lock, so procedures are only queued here. The masking drops the
    // one-time flag before the type is compared, and a one-time sync leaves the channel at once so
    // that a later slide cannot queue it again.
    for (auto it = c.syncs.begin(); it != c.syncs.end();) {
        if ((it->type & 0xffff) == BASS_SYNC_SLIDE) {
            L.due.push_back({it->handle, c.handle, it->proc, it->user});
            if (it->type & BASS_SYNC_ONETIME) {
                it = c.syncs.erase(it);
                continue;
            }
        }
        ++it;
    }
}

// Moves the slides on by one frame; true when one of them ended.
bool stepSlides(Channel& c) {
    // One result covers all three slides: if volume and pan end on the same frame, the syncs are
    // queued once, not twice.
    bool ended = false;
    auto step = [&](Slide& s, double& value) {
        if (!s.active) return;
        s.done += 1;
        value = s.value();
        if (s.done >= s.frames) {
            s.active = false;
            // Sets the exact target, so no rounding from the interpolation is left behind.
            value = s.to;
            ended = true;
            // The fade has reached 0 here. The read point is kept, so a later play without restart
            // goes on from this place.
            if (s.stopAtEnd) c.state = State::Stopped;
        }
    };
    step(c.volSlide, c.volume);
    step(c.panSlide, c.pan);
    step(c.freqSlide, c.freq);
    return ended;
}

// Adds one channel to the output and moves it on by the given number of frames. With a null out
// nothing is written, but positions, slides and ends advance just the same.
void mixChannel(Library& L, Channel& c, float* out, DWORD frames) {
    const double global = (c.isStream ? L.gvolStream : L.gvolSample) / 100.0;
    bool sliding = c.volSlide.active || c.panSlide.active || c.freqSlide.active;
    // Level, pan and rate change only while a slide runs: worked out again then.
    double left = 0, right = 0, step = 0;
    auto levels = [&] {
        // Pan only lowers the opposite side. Volume 80 with a global volume of 50 gives a gain of
        // 0.4; pan 50 then makes left 0.2 and leaves right at 0.4.
        double gain = c.volume / 100.0 * global;
        left = gain * (c.pan > 0 ? 1.0 - c.pan / 100.0 : 1.0);
        right = gain * (c.pan < 0 ? 1.0 + c.pan / 100.0 : 1.0);
        double rate = c.freq > 0 ? c.freq : c.srcRate;
        // Source frames per output frame: data at half the mixing rate gives 0.5, so each source
        // frame spans two output frames.
        step = rate / kAudioMixRate;
    };
    levels();
    for (DWORD i = 0; i < frames; ++i) {
        // Slides come before the state test because they also run on paused and stopped channels,
        // and because a fade may stop the channel on this very frame.
        if (sliding) {
            if (stepSlides(c)) queueSlideSyncs(L, c);
            sliding = c.volSlide.active || c.panSlide.active || c.freqSlide.active;
            levels();
        }
        if (c.state != State::Playing) {
            // A silent channel with no slide has nothing more to do in this block; with one, the
            // loop goes on just to count its frames.
            if (!sliding) return;
            continue;
        }
        if (!c.primed) prime(c);
        if (c.ended) {
            c.state = State::Stopped;
            continue;
        }
        if (out) {
            float t = static_cast<float>(c.frac);
            out[2 * i] += static_cast<float>(left * (c.cur[0] + (c.next[0] - c.cur[0]) * t));
            out[2 * i + 1] += static_cast<float>(right * (c.cur[1] + (c.next[1] - c.cur[1]) * t));
        }
        c.frac += step;
        // A step above 1 passes several source frames at once. From 0, a step of 2.5 moves two
        // frames on and leaves frac at 0.5.
        while (c.frac >= 1.0) {
            c.frac -= 1.0;
            // Reached only after the last frame has had its full length, since next was a copy of
            // it. The channel is marked here and stopped on the next output frame.
            if (!c.haveNext) {
                c.ended = true;
                break;
            }
            std::copy(c.next, c.next + 2, c.cur);
            c.position = static_cast<QWORD>(c.nextIndex);
            c.haveNext = fetch(c, c.next, c.nextIndex);
            if (!c.haveNext) std::copy(c.cur, c.cur + 2, c.next);
        }
    }
}

// Under the mixing lock.
void mixLocked(Library& L, float* out, DWORD frames) {
    // The channels add themselves to the buffer, so it must start at zero.
    if (out) std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    for (auto& [handle, c] : L.channels) mixChannel(L, *c, out, frames);
    // Several loud channels can add up beyond full scale, so the sum is limited once after all of
    // them are in.
    if (out)
        for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Runs the syncs that came due, without the mixing lock, on this thread.
void dispatchDue(Library& L) {
    // The lock is let go around each procedure because the BASS calls it may make take the same
    // mutex, which cannot be locked twice by one thread.
    std::unique_lock<std::mutex> lock(L.mutex);
    while (!L.due.empty()) {
        Due d = L.due.front();
        L.due.erase(L.due.begin());
        // An earlier procedure or another thread may have freed the channel since this entry was
        // queued.
        if (!L.channel(d.channel)) continue;
        // Recorded before the unlock, so a thread that removes this channel in the gap sees the
        // procedure as running and waits.
        L.firing.push_back({d.channel, std::this_thread::get_id()});
        lock.unlock();
        ++insideSync;
        d.proc(d.sync, d.channel, 0, d.user);
        --insideSync;
        lock.lock();
        // Searched afresh, since other threads may have added or removed entries meanwhile. Nested
        // runs on this thread leave equal entries, so it does not matter which of them goes.
        for (auto it = L.firing.begin(); it != L.firing.end(); ++it)
            if (it->channel == d.channel && it->thread == std::this_thread::get_id()) {
                L.firing.erase(it);
                break;
            }
        L.syncDone.notify_all();
    }
}

// Drops a channel; waits until no sync of it runs on another thread.
void removeChannel(Library& L, std::unique_lock<std::mutex>& lock, DWORD handle) {
    // Erased before the wait: no mixer can queue new syncs for it, and dropping the queued ones
    // leaves only those already running. The wait releases the lock, so callers must not rely on
    // iterators or pointers into the library afterwards.
    L.channels.erase(handle);
    L.due.erase(std::remove_if(L.due.begin(), L.due.end(), [&](const Due& d) { return d.channel == handle; }), L.due.end());
    auto busy = [&] {
        for (const Firing& f : L.firing)
            if (f.channel == handle && f.thread != std::this_thread::get_id()) return true;
        return false;
    };
    L.syncDone.wait(lock, [&] { return !busy(); });
}

void mixAndDispatch(Library& L, float* out, DWORD frames) {
    {
        std::lock_guard<std::mutex> lock(L.mutex);
        // In manual mode only AudioMix moves the channels on; the device gets silence meanwhile.
        if (!L.started || L.manual) {
            if (out) std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
            return;
        }
        mixLocked(L, out, frames);
    }
    dispatchDue(L);
}

void SDLCALL deviceCallback(void*, Uint8* stream, int len) {
    // SDL gives the length in bytes, the mixer counts frames. With two float channels, 8192 bytes
    // are 1024 frames.
    mixAndDispatch(lib(), reinterpret_cast<float*>(stream), static_cast<DWORD>(len / (sizeof(float) * kAudioMixChannels)));
}

// Without a device: positions, slides and syncs still follow real time.
void clockLoop() {
    Library& L = lib();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    std::uint64_t mixed = 0;
    bool wasManual = false;
    for (;;) {
        DWORD frames = 0;
        {
            std::unique_lock<std::mutex> lock(L.mutex);
            // Wakes about every 10 ms, or at once when BASS_Free sets clockStop and notifies.
            L.clockWake.wait_for(lock, std::chrono::milliseconds(10), [&] { return L.clockStop; });
            if (L.clockStop) return;
            if (L.manual) {
                wasManual = true;
                continue;
            }
            auto now = Clock::now();
            // Time spent in manual mode must not be caught up, so the count starts again from now.
            if (wasManual) {
                start = now;
                mixed = 0;
                wasManual = false;
            }
            auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
            // Counted from the start time and not from the last wake-up, so rounding does not add
            // up. 10 ms is 10000 microseconds, which gives a hundredth of kAudioMixRate.
            std::uint64_t target = static_cast<std::uint64_t>(elapsed) * kAudioMixRate / 1000000;
            // After a long stall at most one second is mixed. The next line still moves mixed to
            // the full target, so the rest is skipped and not made up later.
            frames = static_cast<DWORD>(std::min<std::uint64_t>(target - mixed, kAudioMixRate));
            mixed = target;
            if (frames == 0) continue;
            mixLocked(L, nullptr, frames);
        }
        dispatchDue(L);
    }
}

// ALSA writes every failed step of its device search to stderr, four lines
// and more at each start on a machine without sound. While SDL looks for a
// device, ALSA's messages go nowhere; without a device we play silently,
// which is all there is to say. SDL loads the same library at run time, so
// the handler set here is the one it uses.
class QuietAlsa {
public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignore);
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // ALSA's own messages again
        // The library stays loaded: SDL may hold it, and reloading would forget the handler's reset.
    }
    // A copy would put ALSA's own handler back when it is destroyed, while the first object still
    // needs the silence.
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
    using SetHandler = int (*)(Handler handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

bool openDevice(Library& L) {
    // Lives until this function returns, so it covers both the start of SDL's audio and the
    // opening of the device.
    QuietAlsa quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        L.ownsSdlAudio = true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // Succeeds with device still 0, which makes BASS_Init start the clock thread. SDL's audio
    // stays up until BASS_Free.
    if (driver && std::strcmp(driver, "dummy") == 0) return true;  // silent: our own clock
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = static_cast<int>(kAudioMixRate);
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(kAudioMixChannels);
    want.samples = 1024;
    want.callback = deviceCallback;
    // With no changes allowed, SDL converts to the hardware's format itself, so the callback can
    // count on the floats and rate asked for.
    L.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (L.device == 0) {
        if (L.ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        L.ownsSdlAudio = false;
        return false;
    }
    return true;
}

// Looks up a handle for the public calls; the mixing lock must be held. On null the error code is
// already set, so callers just return their failure value.
Channel* playable(Library& L, DWORD handle) {
    Channel* c = L.started ? L.channel(handle) : nullptr;
    if (!c) lastError = L.started ? BASS_ERROR_HANDLE : BASS_ERROR_INIT;
    return c;
}

// Leaves the read point and the ended mark alone: play without restart resumes a channel stopped
// midway but rewinds one that ran out.
void stopChannel(Channel& c) {
    c.state = State::Stopped;
}

}  // namespace

BOOL BASS_Init(int device, DWORD, DWORD, void*, void*) {
    Library& L = lib();
    std::unique_lock<std::mutex> lock(L.mutex);
    if (L.started) return fail(BASS_ERROR_ALREADY);
    if (device != -1 && device != 0) return fail(BASS_ERROR_DEVICE);
    lock.unlock();
    // SDL's device callback takes our lock: open it without holding it.
    if (device == -1 && !openDevice(L)) return fail(BASS_ERROR_DEVICE);
    lock.lock();
    L.started = true;
    L.clockStop = false;
    L.gvolSample = L.gvolStream = 100;
    if (L.device) {
        // SDL pauses and resumes under its own device lock, which the callback holds while it
        // waits for ours. Keeping our lock here could block both threads.
        lock.unlock();
        SDL_PauseAudioDevice(L.device, 0);
    } else {
        L.clock = std::thread(clockLoop);
    }
    return ok();
}

BOOL BASS_Free() {
    Library& L = lib();
    if (insideSync > 0) return fail(BASS_ERROR_NOTAVAIL);  // would wait for ourselves
    // Moved out under the lock but joined without it, because the clock thread needs that lock to
    // see clockStop and leave.
    std::thread clock;
    SDL_AudioDeviceID device = 0;
    bool ownsSdl = false;
    {
        std::lock_guard<std::mutex> lock(L.mutex);
        if (!L.started) return fail(BASS_ERROR_INIT);
        L.clockStop = true;
        clock = std::move(L.clock);
        device = L.device;
        L.device = 0;
        ownsSdl = L.ownsSdlAudio;
        L.ownsSdlAudio = false;
    }
    L.clockWake.notify_all();
    if (clock.joinable()) clock.join();
    if (device) SDL_CloseAudioDevice(device);  // waits for a callback in progress
    if (ownsSdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::unique_lock<std::mutex> lock(L.mutex);
    // A procedure may still be running on a thread that called AudioMix, so the channels are
    // cleared only after the last one has returned.
    L.syncDone.wait(lock, [&] { return L.firing.empty(); });
    L.channels.clear();
    L.samples.clear();
    L.due.clear();
    L.started = false;
    return ok();
}

BOOL BASS_SetConfig(DWORD option, DWORD value) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    // Values above 100 are cut to 100, so the global volume can only lower the sound.
    DWORD v = std::min<DWORD>(value, 100);
    if (option == BASS_CONFIG_GVOL_SAMPLE) L.gvolSample = v;
    else if (option == BASS_CONFIG_GVOL_STREAM) L.gvolStream = v;
    else return fail(BASS_ERROR_ILLTYPE);
    return ok();
}

DWORD BASS_GetConfig(DWORD option) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    if (option == BASS_CONFIG_GVOL_SAMPLE) return L.gvolSample;
    if (option == BASS_CONFIG_GVOL_STREAM) return L.gvolStream;
    return failWith<DWORD>(BASS_ERROR_ILLTYPE, static_cast<DWORD>(-1));
}

int BASS_ErrorGetCode() { return lastError; }

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags) {
    Library& L = lib();
    {
        // Checked in a block of its own, so decoding runs without the lock and a long sound does
        // not hold up the mixer. The state is checked again afterwards, as BASS_Free may have run
        // meanwhile.
        std::lock_guard<std::mutex> lock(L.mutex);
        if (!L.started) return failWith<HSAMPLE>(BASS_ERROR_INIT, 0);
    }
    if (!mem || !file) return failWith<HSAMPLE>(BASS_ERROR_FILEOPEN, 0);
    if (max < 1 || max > 65535 || length == 0) return failWith<HSAMPLE>(BASS_ERROR_ILLPARAM, 0);
    std::shared_ptr<const Pcm> pcm;
    try {
        pcm = audio::decodeWhole(static_cast<const unsigned char*>(file) + offset, length);
    } catch (const std::bad_alloc&) {
        return failWith<HSAMPLE>(BASS_ERROR_MEM, 0);
    }
    if (!pcm) return failWith<HSAMPLE>(BASS_ERROR_FORMAT, 0);
    std::lock_guard<std::mutex> lock(L.mutex);
    if (!L.started) return failWith<HSAMPLE>(BASS_ERROR_INIT, 0);
    HSAMPLE h = L.newHandle();
    Sample& s = L.samples[h];
    s.pcm = std::move(pcm);
    s.max = max;
    s.flags = flags;
    // Slots start at 0, a number newHandle does not give out, so each counts as free.
    s.slots.assign(max, 0);
    lastError = BASS_OK;
    return h;
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    if (!L.started) return failWith<HCHANNEL>(BASS_ERROR_INIT, 0);
    auto it = L.samples.find(handle);
    if (it == L.samples.end()) return failWith<HCHANNEL>(BASS_ERROR_HANDLE, 0);
    Sample& s = it->second;
    // A free slot: never used, or its channel gone or stopped.
    std::size_t slot = s.slots.size();
    for (std::size_t i = 0; i < s.slots.size() && slot == s.slots.size(); ++i) {
        Channel* c = L.channel(s.slots[i]);
        // Paused channels keep their slot. A new channel counts as stopped until it is played, so
        // asking twice before playing reuses the slot and ends the first handle.
        if (!c || c->state == State::Stopped) slot = i;
    }
    if (slot == s.slots.size()) {
        if (onlynew || !(s.flags & (BASS_SAMPLE_OVER_POS | BASS_SAMPLE_OVER_VOL))) return failWith<HCHANNEL>(BASS_ERROR_NOCHAN, 0);
        slot = 0;
        for (std::size_t i = 1; i < s.slots.size(); ++i) {
            Channel* a = L.channel(s.slots[i]);
            Channel* b = L.channel(s.slots[slot]);
            // All slots are active here, so both lookups succeed. By position the furthest one
            // gives way: 100, 900 and 400 choose the second slot. Otherwise the quietest goes, and
            // on a tie the lowest slot is taken.
            bool better = (s.flags & BASS_SAMPLE_OVER_POS) ? a->position > b->position : a->volume < b->volume;
            if (better) slot = i;
        }
    }
    L.channels.erase(s.slots[slot]);  // its handle dies with the playback it had
    HCHANNEL h = L.newHandle();
    auto c = std::make_unique<Channel>();
    c->handle = h;
    c->sample = handle;
    c->pcm = s.pcm;
    c->loop = (s.flags & BASS_SAMPLE_LOOP) != 0;
    c->srcChannels = s.pcm->channels;
    c->srcRate = s.pcm->rate;
    L.channels[h] = std::move(c);
    s.slots[slot] = h;
    lastError = BASS_OK;
    return h;
}

BOOL BASS_SampleStop(HSAMPLE handle) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    if (!L.started) return fail(BASS_ERROR_INIT);
    auto it = L.samples.find(handle);
    if (it == L.samples.end()) return fail(BASS_ERROR_HANDLE);
    for (DWORD h : it->second.slots)
        if (Channel* c = L.channel(h)) stopChannel(*c);
    return ok();
}

BOOL BASS_SampleFree(HSAMPLE handle) {
    Library& L = lib();
    std::unique_lock<std::mutex> lock(L.mutex);
    if (!L.started) return fail(BASS_ERROR_INIT);
    auto it = L.samples.find(handle);
    if (it == L.samples.end()) return fail(BASS_ERROR_HANDLE);
    // The handles are taken out and the sample is erased first, because removeChannel may release
    // the lock while it waits and the map can change in that time.
    std::vector<DWORD> slots = std::move(it->second.slots);
    L.samples.erase(it);
    for (DWORD h : slots)
        if (h) removeChannel(L, lock, h);
    return ok();
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags) {
    Library& L = lib();
    {
        std::lock_guard<std::mutex> lock(L.mutex);
        if (!L.started) return failWith<HSTREAM>(BASS_ERROR_INIT, 0);
    }
    if (!mem || !file) return failWith<HSTREAM>(BASS_ERROR_FILEOPEN, 0);
    if (length == 0) return failWith<HSTREAM>(BASS_ERROR_ILLPARAM, 0);
    std::unique_ptr<StreamDecoder> decoder;
    try {
        decoder = StreamDecoder::open(static_cast<const unsigned char*>(file) + offset, length);
    } catch (const std::bad_alloc&) {
        return failWith<HSTREAM>(BASS_ERROR_MEM, 0);
    }
    if (!decoder) return failWith<HSTREAM>(BASS_ERROR_FORMAT, 0);
    std::lock_guard<std::mutex> lock(L.mutex);
    if (!L.started) return failWith<HSTREAM>(BASS_ERROR_INIT, 0);
    HSTREAM h = L.newHandle();
    auto c = std::make_unique<Channel>();
    c->handle = h;
    c->isStream = true;
    c->loop = (flags & BASS_SAMPLE_LOOP) != 0;
    c->srcChannels = decoder->channels();
    c->srcRate = decoder->rate();
    c->decoder = std::move(decoder);
    L.channels[h] = std::move(c);
    lastError = BASS_OK;
    return h;
}

BOOL BASS_StreamFree(HSTREAM handle) {
    Library& L = lib();
    std::unique_lock<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    // Channels of a sample are refused; they go with BASS_SampleFree or when their slot is reused.
    if (!c->isStream) return fail(BASS_ERROR_HANDLE);
    removeChannel(L, lock, handle);
    return ok();
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    // Without restart, a paused or stopped channel goes on from its read point. One that reached
    // its end has nothing left there and starts over.
    if (restart || (c->state == State::Stopped && c->ended)) rewindChannel(*c);
    c->state = State::Playing;
    return ok();
}

BOOL BASS_ChannelPause(DWORD handle) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    if (c->state != State::Playing) return fail(BASS_ERROR_NOTAVAIL);
    c->state = State::Paused;
    return ok();
}

BOOL BASS_ChannelStop(DWORD handle) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    stopChannel(*c);
    return ok();
}

DWORD BASS_ChannelIsActive(DWORD handle) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return BASS_ACTIVE_STOPPED;
    // Clears the error, so a stopped channel can be told from a bad handle, which returns the same
    // value.
    lastError = BASS_OK;
    return c->state == State::Playing ? BASS_ACTIVE_PLAYING : c->state == State::Paused ? BASS_ACTIVE_PAUSED : BASS_ACTIVE_STOPPED;
}

QWORD BASS_ChannelGetPosition(DWORD handle) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return static_cast<QWORD>(-1);
    lastError = BASS_OK;
    // Counted in bytes as if the data were 16-bit: frame 100 of a stereo sound is 400.
    return c->position * static_cast<QWORD>(c->srcChannels) * 2;
}

BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    // 0 returns to the data's own rate and -1 leaves the rate alone. Other values outside the
    // range fail here, before volume or pan is touched.
    if (freq == 0 || (freq >= 100 && freq <= 100000)) {
        c->freq = freq;
        c->freqSlide.active = false;
    } else if (freq != -1) {
        return fail(BASS_ERROR_ILLPARAM);
    }
    // Setting a value ends the slide on it, which would otherwise overwrite it on the next frame.
    // Negative volumes and a pan out of range mean no change.
    if (volume >= 0) {
        c->volume = std::min(volume, 100);
        c->volSlide.active = false;
    }
    if (pan >= -100 && pan <= 100) {
        c->pan = pan;
        c->panSlide.active = false;
    }
    return ok();
}

BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    if (freq) *freq = static_cast<DWORD>(c->freq > 0 ? c->freq : c->srcRate);
    if (volume) *volume = static_cast<DWORD>(c->volume + 0.5);
    // The cast cuts towards zero, so the half is added away from zero: -33.6 becomes -34.1 and
    // then -34.
    if (pan) *pan = static_cast<int>(c->pan < 0 ? c->pan - 0.5 : c->pan + 0.5);
    return ok();
}

BOOL BASS_ChannelSlideAttributes(DWORD handle, int freq, int volume, int pan, DWORD time) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    // Milliseconds to mixer frames: 500 gives half of kAudioMixRate.
    double frames = static_cast<double>(time) * kAudioMixRate / 1000.0;
    auto start = [&](Slide& s, double from, double to, bool stop) {
        s.active = true;
        s.from = from;
        s.to = to;
        s.frames = frames;
        s.done = 0;
        s.stopAtEnd = stop;
    };
    // A rate of 0 only stands for the data's own, so the slide starts from the real rate and not
    // from 0. A new slide replaces a running one from the value reached so far.
    if (freq >= 100 && freq <= 100000) start(c->freqSlide, c->freq > 0 ? c->freq : c->srcRate, freq, false);
    if (volume == -2) start(c->volSlide, c->volume, 0, true);
    else if (volume >= 0) start(c->volSlide, c->volume, std::min(volume, 100), false);
    if (pan >= -100 && pan <= 100) start(c->panSlide, c->pan, pan, false);
    return ok();
}

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC* proc, void* user) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return 0;
    // Only slide syncs are supported, with or without the one-time flag; the position parameter is
    // not used.
    if ((type & ~BASS_SYNC_ONETIME) != BASS_SYNC_SLIDE) return failWith<HSYNC>(BASS_ERROR_ILLTYPE, 0);
    if (!proc) return failWith<HSYNC>(BASS_ERROR_ILLPARAM, 0);
    HSYNC h = L.nextHandle++;
    if (h == 0) h = L.nextHandle++;
    c->syncs.push_back({h, type, proc, user});
    lastError = BASS_OK;
    return h;
}

BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    Channel* c = playable(L, handle);
    if (!c) return FALSE;
    bool found = false;
    auto& s = c->syncs;
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->handle == sync) {
            s.erase(it);
            found = true;
            break;
        }
    auto& d = L.due;
    // A one-time sync that came due is gone from the channel's list but may still be queued.
    // Taking it out here keeps it from running after its removal.
    auto end = std::remove_if(d.begin(), d.end(), [&](const Due& x) { return x.channel == handle && x.sync == sync; });
    found = found || end != d.end();
    d.erase(end, d.end());
    return found ? ok() : fail(BASS_ERROR_HANDLE);
}

void AudioSetManualClock(bool manual) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    L.manual = manual;
}

BOOL AudioMix(float* out, DWORD frames) {
    Library& L = lib();
    {
        std::lock_guard<std::mutex> lock(L.mutex);
        if (!L.started) return fail(BASS_ERROR_INIT);
        // Runs on the caller's thread, and so do the syncs below; they have finished when this
        // returns. A null out advances time without producing sound.
        mixLocked(L, out, frames);
    }
    dispatchDue(L);
    return ok();
}

bool AudioHasDevice() {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    // False also when SDL runs its dummy driver or BASS_Init was given device 0, where the clock
    // thread keeps time.
    return L.device != 0;
}
