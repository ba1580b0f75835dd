#include "platform/audio/Audio.h"

BOOL BASS_Init(int, DWORD, DWORD, void*, void*) { return FALSE; }
BOOL BASS_Free() { return FALSE; }
BOOL BASS_SetConfig(DWORD, DWORD) { return FALSE; }
DWORD BASS_GetConfig(DWORD) { return static_cast<DWORD>(-1); }
int BASS_ErrorGetCode() { return BASS_ERROR_INIT; }
HSAMPLE BASS_SampleLoad(BOOL, const void*, QWORD, DWORD, DWORD, DWORD) { return 0; }
HCHANNEL BASS_SampleGetChannel(HSAMPLE, BOOL) { return 0; }
BOOL BASS_SampleStop(HSAMPLE) { return FALSE; }
BOOL BASS_SampleFree(HSAMPLE) { return FALSE; }
HSTREAM BASS_StreamCreateFile(BOOL, const void*, QWORD, DWORD, DWORD) { return 0; }
BOOL BASS_StreamFree(HSTREAM) { return FALSE; }
BOOL BASS_ChannelPlay(DWORD, BOOL) { return FALSE; }
BOOL BASS_ChannelPause(DWORD) { return FALSE; }
BOOL BASS_ChannelStop(DWORD) { return FALSE; }
DWORD BASS_ChannelIsActive(DWORD) { return BASS_ACTIVE_STOPPED; }
QWORD BASS_ChannelGetPosition(DWORD) { return 0; }
BOOL BASS_ChannelSetAttributes(DWORD, int, int, int) { return FALSE; }
BOOL BASS_ChannelGetAttributes(DWORD, DWORD*, DWORD*, int*) { return FALSE; }
BOOL BASS_ChannelSlideAttributes(DWORD, int, int, int, DWORD) { return FALSE; }
HSYNC BASS_ChannelSetSync(DWORD, DWORD, QWORD, SYNCPROC*, void*) { return 0; }
BOOL BASS_ChannelRemoveSync(DWORD, HSYNC) { return FALSE; }
void AudioSetManualClock(bool) {}
BOOL AudioMix(float*, DWORD) { return FALSE; }
bool AudioHasDevice() { return false; }
