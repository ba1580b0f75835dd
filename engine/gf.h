// The program's binding to the display library: loaded at run time from the
// executable's folder, its 59 entry points kept in one table. Every call goes
// through the table and is skipped, giving 0 or null, while the library is
// not loaded.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/gfTypes.h"

namespace kel {

using ::gfButtonEvent;
using ::gfCursor;
using ::gfDisplay;
using ::gfDisplayRequest;
using ::gfEvent;
using ::gfKeyEvent;
using ::gfMotionEvent;
using ::gfQuadGeometry;
using ::gfRect;
using ::gfTexture;
using ::gfTimerCallback;
using ::gfUserEvent;
using ::gfVertex;
using ::gfWindowClassInfo;
using ::gfWindowMessageEvent;

// The 59 entry points in table order, plus the library's module handle.
struct gfEntryTable {
#define MIR_GF_TABLE_FIELD(name, ret, params, args) ret(*name) params;
    GF_ENTRY_POINTS(MIR_GF_TABLE_FIELD)
#undef MIR_GF_TABLE_FIELD
    void* module;
};

enum class gfEntry : int {
#define MIR_GF_ENTRY_INDEX(name, ret, params, args) name,
    GF_ENTRY_POINTS(MIR_GF_ENTRY_INDEX)
#undef MIR_GF_ENTRY_INDEX
    count
};
inline constexpr int gfEntryCount = static_cast<int>(gfEntry::count);
static_assert(gfEntryCount == 59);

// Exported names, in table order.
extern const char* const gfEntryNames[gfEntryCount];

// The table, or null once the binding has been detached by gfUnloadLibrary.
// Callers that call through it directly check the entry for null first.
const gfEntryTable* gfEntries();

// Loads <executable's folder>/libgf.so, resolves the entries in order and
// hands the library the file system's functions. Throws Exception: "unable to
// load library" (line 282), "unable to obtain function pointer address"
// (line 42 + 4 x entry index). After gfUnloadLibrary it does nothing.
void gfLoadLibrary();
// The same from a given file (tests and tools).
void gfLoadLibraryFrom(const std::string& path);
// Shuts the library down, unloads it and detaches the table for good.
void gfUnloadLibrary();
// Non-zero on success.
int gfInitialize();
// True while the library is loaded and the table attached.
bool gfIsLoaded();

// Guarded calls, one per entry, named as the library exports them.
#define MIR_GF_DECLARE_WRAPPER(name, ret, params, args) ret name params;
GF_ENTRY_POINTS(MIR_GF_DECLARE_WRAPPER)
#undef MIR_GF_DECLARE_WRAPPER

// The calls the program makes, with their fixed arguments filled in.
gfDisplay* gfOpenDisplay();                                 // 0, 0, 32, 0
int gfSetDisplayMode(gfDisplay* display, int mode);          // 1 full screen, 2 window
gfDisplay* gfGetActiveDisplay();
int gfFlip(gfDisplay* display);
void gfShowDisplay(gfDisplay* display, int show);
void gfSetWindowClassCallback(gfWindowClassCallback callback, void* user);
void gfSetOpenDisplayCallback(gfOpenDisplayCallback callback, void* user);
void* gfGetDisplayWindow(gfDisplay* display);
gfTexture* gfSetRenderTarget(gfTexture* target);             // returns the previous target
gfTexture* gfGetRenderTarget();
void gfSetClipRect(int x, int y, int w, int h);
int gfDrawGeometry(const gfQuadGeometry* geometry);
void gfEnable(std::uint32_t state);
void gfDisable(std::uint32_t state);
gfTexture* gfBindTexture(gfTexture* texture);
std::uint32_t gfGetMouseState(std::int32_t* x, std::int32_t* y);  // button mask, bit 1 left
void gfMoveMouse(int x, int y);
gfCursor* gfCreateCursor(const std::uint8_t* data, const std::uint8_t* mask, int hotX, int hotY);  // 32 x 32
void gfFreeCursor(gfCursor* cursor);
void gfSetCursor(gfCursor* cursor);
int gfShowCursor(int show);
// Takes up to 10 queued frame ticks (kind 24) into buffer (room for 10); returns how many.
int gfPollEvents(gfEvent* buffer);
int gfWaitEvent(gfEvent* event);
int gfPushTimerEvent(const gfEvent* event);
gfTexture* gfCreateTexture(int width, int height);          // 32-bit, masks 0xff0000, 0xff00, 0xff, 0xff000000
gfTexture* gfCreateTextureFrom(void* pixels, int width, int height, int bitsPerPixel, int pitch,
                               std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                               std::uint32_t alphaMask);
gfTexture* gfLoadTexture(const std::u16string& path);
void gfFreeTexture(gfTexture* texture);
int gfLockTexture(gfTexture* texture);
void gfUnlockTexture(gfTexture* texture);
gfTexture* gfRotateTexture(gfTexture* texture, float angle);                    // smoothed
gfTexture* gfScaleTexture(gfTexture* texture, float scaleX, float scaleY);      // smoothed
gfTexture* gfTransformTexture(gfTexture* texture, float angle, float scaleX, float scaleY);
std::uint32_t gfGetTicks();
int gfSetTimer(gfTimerCallback callback);                    // every 33 ms, periodic; 0 when none was made
int gfRemoveTimer(int id);

}  // namespace kel
