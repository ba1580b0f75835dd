// The program's start-up in its fixed order, the main loop that feeds the
// application, and the exit routine that takes everything down again. The
// executable's entry only calls gameMain; the tests drive the rest.
#pragma once

#include <cstdint>

#include "engine/gf.h"

namespace kel {

// The user event the frame timer pushes: kind 24, code 1, no data.
extern gfEvent frameTickEvent;
// The frame timer; 0 while none runs.
extern int frameTimerId;

std::uint32_t timerTick(std::uint32_t first, std::uint32_t second);
void windowClassCallback(void* user, gfWindowClassInfo* info);
void openDisplayCallback(void* user, gfDisplayRequest* request);

// False only when the executable's own path cannot be read.
bool prepareDataFolder();
// True, or throws.
bool initDisplay();
// The default device, falling back to no sound; always true.
bool initAudio();
// Returns when the display library stops delivering events, or on the first
// event after the quit flag is set (that event is not handled).
void runMainLoop();
// The exit routine; runs once, whatever start-up reached.
void shutdownGame();
// 0 after a normal end; 1 when start-up or the game failed (the message has
// then been shown).
int runGame();

// SIGTERM and SIGINT ask the game to quit: the main loop then pushes a quit
// event, which saves the player and ends the loop like closing the window.
void installTerminationHandlers();

// The whole program: fault and termination handlers, then runGame; anything
// that escapes it is shown as "Unknown". With a display, a fault is shown by
// this same program started again with "--show-message-box", the caption
// and the text, which shows only that box.
int gameMain(int argc, char** argv);

}  // namespace kel
