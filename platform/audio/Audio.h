// Our small audio library with the calls and meanings of the classic 2.3
// interface the game was written against: samples played on channels,
// looping streams decoded as they play, attribute slides and slide syncs.
// It mixes at 44100 Hz stereo on SDL's audio device and decodes WAV, Ogg
// Vorbis and FLAC from memory. Without a device (device 0, SDL's dummy
// driver, or a device that fails to open) it runs silently on its own clock:
// handles stay valid, positions advance, slides run and syncs fire.
//
// Threads: every call may come from any thread. The mixer runs on the audio
// thread and holds the library's lock while it mixes; sync procedures run on
// the audio thread after that lock is released, so they may call back in.
#pragma once

#include <cstdint>

using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using BOOL = int;
using HSAMPLE = DWORD;
using HSTREAM = DWORD;
using HCHANNEL = DWORD;
using HSYNC = DWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The mixing rate and layout of the output.
inline constexpr DWORD kAudioMixRate = 44100;
inline constexpr DWORD kAudioMixChannels = 2;

// BASS_Init flags
inline constexpr DWORD BASS_DEVICE_LATENCY = 256;  // accepted, nothing to measure here

// BASS_SetConfig options; volumes are 0 .. 100 (linear), 100 at start.
inline constexpr DWORD BASS_CONFIG_GVOL_SAMPLE = 4;
inline constexpr DWORD BASS_CONFIG_GVOL_STREAM = 5;

// Sample and stream flags
inline constexpr DWORD BASS_SAMPLE_LOOP = 4;
inline constexpr DWORD BASS_SAMPLE_OVER_VOL = 0x10000;  // override the quietest playback
inline constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000;  // override the one played longest
inline constexpr DWORD BASS_UNICODE = 0x80000000;       // file names are wide (only memory is read here)

// Sync types
inline constexpr DWORD BASS_SYNC_SLIDE = 5;              // an attribute slide ended
inline constexpr DWORD BASS_SYNC_ONETIME = 0x80000000;   // remove the sync when it has fired

// BASS_ChannelIsActive
inline constexpr DWORD BASS_ACTIVE_STOPPED = 0;
inline constexpr DWORD BASS_ACTIVE_PLAYING = 1;
inline constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// BASS_ErrorGetCode
inline constexpr int BASS_OK = 0;
inline constexpr int BASS_ERROR_MEM = 1;
inline constexpr int BASS_ERROR_FILEOPEN = 2;
inline constexpr int BASS_ERROR_HANDLE = 5;
inline constexpr int BASS_ERROR_FORMAT = 6;
inline constexpr int BASS_ERROR_INIT = 8;
inline constexpr int BASS_ERROR_ALREADY = 14;
inline constexpr int BASS_ERROR_NOCHAN = 18;
inline constexpr int BASS_ERROR_ILLTYPE = 19;
inline constexpr int BASS_ERROR_ILLPARAM = 20;
inline constexpr int BASS_ERROR_DEVICE = 23;
inline constexpr int BASS_ERROR_NOTAVAIL = 37;
inline constexpr int BASS_ERROR_UNKNOWN = -1;

// A sync procedure: the sync, the channel, a value of the sync type (0 for
// slides) and the user pointer given to BASS_ChannelSetSync.
using SYNCPROC = void(HSYNC handle, DWORD channel, DWORD data, void* user);

// device -1 the default device, 0 no sound; freq is the mixing rate asked
// for (we always mix at kAudioMixRate). win and clsid are ignored. FALSE
// when already started or the default device cannot be opened.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, void* clsid);
// Stops the output and frees every sample, stream and sync. Waits for a
// sync procedure that is running on the audio thread; call it from there
// and it fails.
BOOL BASS_Free();
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);  // (DWORD)-1 for an unknown option
// The error of the calling thread's last call.
int BASS_ErrorGetCode();

// mem must be TRUE: file points at length bytes in memory (offset added);
// the data is decoded at once and need not outlive the call. max playbacks
// at a time (1 .. 65535). 0 on failure (not started, bad data, not memory).
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags);
// A channel to play the sample on; when all max are busy and onlynew is
// FALSE, the override flag chooses one to take over (its old handle dies).
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
BOOL BASS_SampleStop(HSAMPLE handle);  // stops every channel of the sample
BOOL BASS_SampleFree(HSAMPLE handle);  // and its channels

// mem must be TRUE: the stream decodes from the length bytes at file +
// offset while it plays, so the memory must outlive the stream.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags);
// After it returns no sync procedure of the stream runs or is running
// (unless called from that procedure itself).
BOOL BASS_StreamFree(HSTREAM handle);

// restart TRUE plays from the beginning; FALSE resumes where it was.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
// Where playback is in the data, as bytes of 16-bit data in the channel's
// own format; back to 0 when a loop starts over.
QWORD BASS_ChannelGetPosition(DWORD handle);
// freq 100 .. 100000 (0 the original rate, -1 unchanged); volume 0 .. 100
// (-1 unchanged); pan -100 .. 100 (-101 unchanged). Setting an attribute
// ends its slide (without a sync).
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan);
// Linear slides to the given values over time milliseconds, each replacing
// a running slide of the same attribute. Volume -2 slides to silence and
// then stops the channel. Slides run with the clock whether the channel
// plays or not; a time of 0 ends at the next mixer step.
BOOL BASS_ChannelSlideAttributes(DWORD handle, int freq, int volume, int pan, DWORD time);
// BASS_SYNC_SLIDE (optionally with BASS_SYNC_ONETIME): proc runs on the
// audio thread each time a slide of the channel ends.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync);

// Test hooks. With the manual clock on, nothing mixes by itself (neither the
// device nor the silent clock): only AudioMix does, on the calling thread,
// which then stands for the audio thread. The setting holds across
// BASS_Init and BASS_Free.
void AudioSetManualClock(bool manual);
// Mixes frames stereo frames into out (2 x frames floats, may be null),
// advancing positions and slides, then runs the syncs that came due.
// FALSE when the library is not started.
BOOL AudioMix(float* out, DWORD frames);
// Whether output goes to a real device (false when silent).
bool AudioHasDevice();
