// Records and entry points of the display library "gf". The library and the
// program's binding both include this header, so they agree on every layout.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- records ---------------------------------------------------------------

struct gfRect {
    std::int32_t x, y, w, h;
};

// A texture: a CPU pixel buffer the program may read at any time. The
// library creates 32-bit textures; the masks say where each channel lives.
struct gfTexture {
    std::uint32_t flags;          // 0: library bookkeeping
    std::int32_t bytesPerPixel;   // 4
    std::int32_t bitsPerPixel;    // 8
    std::uint32_t redMask;        // 12
    std::uint32_t greenMask;      // 16
    std::uint32_t blueMask;       // 20
    std::uint32_t alphaMask;      // 24 (0: an opaque format)
    std::uint8_t redShift;        // 28
    std::uint8_t greenShift;
    std::uint8_t blueShift;
    std::uint8_t alphaShift;
    std::uint8_t redLoss;         // 32: 8 minus the channel's bit count
    std::uint8_t greenLoss;
    std::uint8_t blueLoss;
    std::uint8_t alphaLoss;
    std::int32_t refCount;        // 36: references the program holds; freeing keeps it while above 0
    std::int32_t lockCount;       // 40
    std::int32_t width;           // 44
    std::int32_t height;          // 48
    std::uint8_t alpha;           // 52: overall opacity used when the texture is drawn
    std::uint8_t reserved[3];
    std::int32_t pitch;           // 56: bytes per row
    gfRect clip;                  // 60: clip of drawing into this texture
    void* pixels;                 // rows top to bottom
    void* internal;               // the library's own
};
static_assert(offsetof(gfTexture, bitsPerPixel) == 8);
static_assert(offsetof(gfTexture, redMask) == 12 && offsetof(gfTexture, alphaMask) == 24);
static_assert(offsetof(gfTexture, redShift) == 28 && offsetof(gfTexture, redLoss) == 32);
static_assert(offsetof(gfTexture, refCount) == 36);
static_assert(offsetof(gfTexture, width) == 44 && offsetof(gfTexture, height) == 48);
static_assert(offsetof(gfTexture, alpha) == 52 && offsetof(gfTexture, pitch) == 56);

// Event kinds.
enum : std::int32_t {
    gfEventKeyDown = 2,
    gfEventKeyUp = 3,
    gfEventMouseMotion = 4,
    gfEventButtonDown = 5,
    gfEventButtonUp = 6,
    gfEventJoyAxis = 7,
    gfEventJoyButtonDown = 10,
    gfEventJoyButtonUp = 11,
    gfEventQuit = 12,
    gfEventWindowMessage = 13,
    gfEventUser = 24,
};

// Mouse buttons, as numbers in button events and as bits of a button mask.
enum : std::uint8_t {
    gfButtonLeft = 1,
    gfButtonMiddle = 2,
    gfButtonRight = 4,
};

// Window messages carried by gfEventWindowMessage.
enum : std::uint32_t {
    gfMessageActivate = 0x86,     // first parameter 1 gained focus, 0 lost it
    gfMessageSysCommand = 0x112,  // first parameter gfCommandMaximize
    gfCommandMaximize = 0xF030,
};

struct gfKeyEvent {            // kinds 2, 3
    std::int32_t kind;
    std::uint8_t device;       // 4
    std::uint8_t state;        // 5: bit 0 set while pressed
    std::uint8_t pad[2];
    std::int32_t sym;          // 8: classic key numbers (13 return, 273..276 arrows, ...)
    std::int32_t mod;          // 12: modifier mask, bits 0 and 1 the shift keys
    std::uint8_t ch;           // 16: typed character, 0 for none
    std::uint8_t pad2[3];
};
struct gfMotionEvent {         // kind 4
    std::int32_t kind;
    std::uint8_t device;       // 4
    std::uint8_t buttons;      // 5: mask of gfButton* bits
    std::uint16_t x;           // 6
    std::uint16_t y;           // 8
    std::int16_t relX;         // 10
    std::int16_t relY;         // 12
};
struct gfButtonEvent {         // kinds 5, 6
    std::int32_t kind;
    std::uint8_t device;       // 4
    std::uint8_t button;       // 5: gfButtonLeft, gfButtonMiddle, gfButtonRight
    std::uint8_t state;        // 6: 1 pressed
    std::uint8_t pad;
    std::uint16_t x;           // 8
    std::uint16_t y;           // 10
};
struct gfJoyAxisEvent {        // kind 7
    std::int32_t kind;
    std::uint8_t device;
    std::uint8_t axis;
    std::int16_t value;        // 6
};
struct gfJoyButtonEvent {      // kinds 10, 11
    std::int32_t kind;
    std::uint8_t device;
    std::uint8_t button;
    std::uint8_t state;
};
struct gfWindowMessageEvent {  // kind 13
    std::int32_t kind;
    std::uint32_t window;      // 4
    std::uint32_t message;     // 8
    std::uint32_t wParam;      // 12
    std::uint32_t lParam;      // 16
};
struct gfUserEvent {           // kind 24
    std::int32_t kind;
    std::int32_t code;         // 4
    void* data1;               // 8
    void* data2;
};

union gfEvent {
    std::int32_t kind;
    gfKeyEvent key;
    gfMotionEvent motion;
    gfButtonEvent button;
    gfJoyAxisEvent jaxis;
    gfJoyButtonEvent jbutton;
    gfWindowMessageEvent message;
    gfUserEvent user;
};
static_assert(offsetof(gfKeyEvent, sym) == 8 && offsetof(gfKeyEvent, mod) == 12 && offsetof(gfKeyEvent, ch) == 16);
static_assert(offsetof(gfMotionEvent, x) == 6 && offsetof(gfMotionEvent, relY) == 12);
static_assert(offsetof(gfButtonEvent, state) == 6 && offsetof(gfButtonEvent, x) == 8 && offsetof(gfButtonEvent, y) == 10);
static_assert(offsetof(gfJoyAxisEvent, value) == 6);
static_assert(offsetof(gfWindowMessageEvent, message) == 8 && offsetof(gfWindowMessageEvent, wParam) == 12);
static_assert(offsetof(gfUserEvent, data1) == 8);

// gfSDLPollEvents(events, count, action, kind) actions; a kind of 0 or less
// matches every event. Returns how many events were added, peeked or taken.
enum : std::int32_t {
    gfPollAdd = 0,
    gfPollPeek = 1,
    gfPollGet = 2,
};

// Drawing states for gfSDLEnable / gfSDLDisable.
enum : std::uint32_t {
    gfStateBlend = 0x01,     // textured draws blend by alpha; off: copy
    gfStateTexture = 0x04,   // textured drawing (on outside fills)
    gfStateClear = 0x20,     // draws replace the rectangle with the colour, alpha included
    gfStateFill = 0x40,      // draws fill the rectangle with the colour, blended by its alpha
    gfStateSmooth = 0x80,    // filtered scaling of textured draws
    gfStateDefaults = gfStateSmooth | gfStateTexture,  // 132, switched on after start-up
};

// One corner of a quadrilateral.
struct gfVertex {
    float x, y;                // target pixels
    std::uint32_t unused[4];
    float u, v;                // source pixels of the bound texture
    std::uint32_t colour;      // red << 24 | green << 16 | blue << 8 | alpha
};

// A rectangle drawn by gfSDLDrawGeometry: first corner top left, second
// bottom right. Same layout as the toolkit's quad record.
struct gfQuadGeometry {
    std::int32_t kind;         // 4
    float x1, y1;
    std::uint32_t unused1[4];
    float u1, v1;
    std::uint32_t colour;
    float x2, y2;
    std::uint32_t unused2[4];
    float u2, v2;
    std::uint32_t unused3;
};
static_assert(sizeof(gfQuadGeometry) == 76);
static_assert(offsetof(gfQuadGeometry, u1) == 28 && offsetof(gfQuadGeometry, colour) == 36);
static_assert(offsetof(gfQuadGeometry, x2) == 40 && offsetof(gfQuadGeometry, u2) == 64);

// Filled by the open-display callback.
struct gfDisplayRequest {
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel;
    std::int32_t flags;
    std::int32_t reserved[3];
    const char* caption;       // 8-bit window caption
    std::int32_t reserved2;
};

// Filled by the window-class callback.
struct gfWindowClassInfo {
    std::int32_t iconId;
    std::int32_t reserved;
};

struct gfDisplay;  // the library's
struct gfCursor;   // the library's

using gfWindowClassCallback = void (*)(void* user, gfWindowClassInfo* info);
using gfOpenDisplayCallback = void (*)(void* user, gfDisplayRequest* request);
// Called on the library's timer thread.
using gfTimerCallback = std::uint32_t (*)(std::uint32_t interval, std::uint32_t param);
// Returns 0 to drop the event.
using gfEventFilter = int (*)(void* user, const gfEvent* event);

// The program's file functions, through which the library reads its files.
using gfFileOpen = void* (*)(const char16_t* path, const char16_t* mode);
using gfFileSeek = std::int32_t (*)(void* handle, std::int32_t offset, std::int32_t origin);  // 0 ok, 1 failed
using gfFileRead = std::size_t (*)(void* buffer, std::size_t size, std::size_t count, void* handle);
using gfFileWrite = std::size_t (*)(const void* buffer, std::size_t size, std::size_t count, void* handle);
using gfFileClose = std::int32_t (*)(void* handle);

// ---- entry points ------------------------------------------------------------
// X(name, return type, (parameters), (argument names)), in table order.
#define GF_ENTRY_POINTS(X)                                                                                     \
    X(SDLInitialize, int, (const char* mode), (mode))                                                          \
    X(SDLTerminate, void, (), ())                                                                              \
    X(gfSDLSetCallBacksForRWOps, void,                                                                         \
      (gfFileOpen open, gfFileSeek seek, gfFileRead read, gfFileWrite write, gfFileClose close),               \
      (open, seek, read, write, close))                                                                        \
    X(gfSDLOpenDisplay, gfDisplay*, (int width, int height, int bitsPerPixel, int flags),                      \
      (width, height, bitsPerPixel, flags))                                                                    \
    X(gfSDLCloseDisplay, void, (gfDisplay * display), (display))                                               \
    X(gfSDLDisplayMode, int, (gfDisplay * display, int mode), (display, mode))                                 \
    X(gfSDLSetActiveDisplay, gfDisplay*, (gfDisplay * display), (display))                                     \
    X(gfSDLGetActiveDisplay, gfDisplay*, (), ())                                                               \
    X(gfSDLUpdateRect, void, (gfDisplay * display, int x, int y, int w, int h), (display, x, y, w, h))         \
    X(gfSDLUpdateRects, void, (gfDisplay * display, int count, const gfRect* rects), (display, count, rects))  \
    X(gfSDLFlip, int, (gfDisplay * display), (display))                                                        \
    X(gfSDLShowDisplay, void, (gfDisplay * display, int show), (display, show))                                \
    X(gfSDLWINSetWindowClassCallback, void, (gfWindowClassCallback callback, void* user), (callback, user))    \
    X(gfSDLWINSetOpenDisplayCallback, void, (gfOpenDisplayCallback callback, void* user), (callback, user))    \
    X(gfSDLWINGetDisplayHWND, void*, (gfDisplay * display), (display))                                         \
    X(gfSDLSetRenderTarget, gfTexture*, (gfTexture * target), (target))                                        \
    X(gfSDLGetRenderTarget, gfTexture*, (), ())                                                                \
    X(gfSDLClearColor, void, (int r, int g, int b, int a), (r, g, b, a))                                       \
    X(gfSDLClear, void, (), ())                                                                                \
    X(gfSDLSetClipRect, void, (int x, int y, int w, int h), (x, y, w, h))                                      \
    X(gfSDLGetClipRect, void, (int* x, int* y, int* w, int* h), (x, y, w, h))                                  \
    X(gfSDLDrawGeometry, int, (const gfQuadGeometry* geometry), (geometry))                                    \
    X(gfSDLDrawGeometries, int, (const gfQuadGeometry* geometries, int count), (geometries, count))            \
    X(gfSDLEnable, void, (std::uint32_t state), (state))                                                       \
    X(gfSDLDisable, void, (std::uint32_t state), (state))                                                      \
    X(gfSDLBlendMode, int, (int mode), (mode))                                                                 \
    X(gfSDLStretchMode, int, (int mode), (mode))                                                               \
    X(gfSDLFlushTextureCache, void, (), ())                                                                    \
    X(gfSDLTextureCacheSize, int, (), ())                                                                      \
    X(gfSDLBindTexture, gfTexture*, (gfTexture * texture), (texture))                                          \
    X(gfSDLGetModState, int, (), ())                                                                           \
    X(gfSDLGetKeyState, const std::uint8_t*, (int* count), (count))                                            \
    X(gfSDLGetMouseState, std::uint32_t, (std::int32_t * x, std::int32_t * y), (x, y))                         \
    X(gfSDLMoveMouse, void, (int x, int y), (x, y))                                                            \
    X(gfSDLCreateCursor, gfCursor*,                                                                            \
      (const std::uint8_t* data, const std::uint8_t* mask, int w, int h, int hotX, int hotY),                  \
      (data, mask, w, h, hotX, hotY))                                                                          \
    X(gfSDLFreeCursor, void, (gfCursor * cursor), (cursor))                                                    \
    X(gfSDLSetCursor, void, (gfCursor * cursor), (cursor))                                                     \
    X(gfSDLGetCursor, gfCursor*, (), ())                                                                       \
    X(gfSDLShowCursor, int, (int show), (show))                                                                \
    X(gfSDLIsCursorVisible, int, (), ())                                                                       \
    X(gfSDLPollEvents, int, (gfEvent * events, int count, int action, int kind), (events, count, action, kind)) \
    X(gfSDLWaitEvent, int, (gfEvent * event), (event))                                                         \
    X(gfSDLPushEvent, int, (const gfEvent* event), (event))                                                    \
    X(gfSDLAddEventFilter, int, (gfEventFilter filter, void* user), (filter, user))                            \
    X(gfSDLRemoveEventFilter, void, (gfEventFilter filter, void* user), (filter, user))                        \
    X(gfSDLCreateTexture, gfTexture*,                                                                          \
      (int width, int height, int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,                \
       std::uint32_t blueMask, std::uint32_t alphaMask),                                                       \
      (width, height, bitsPerPixel, redMask, greenMask, blueMask, alphaMask))                                  \
    X(gfSDLCreateTextureFrom, gfTexture*,                                                                      \
      (void* pixels, int width, int height, int bitsPerPixel, int pitch, std::uint32_t redMask,                \
       std::uint32_t greenMask, std::uint32_t blueMask, std::uint32_t alphaMask),                              \
      (pixels, width, height, bitsPerPixel, pitch, redMask, greenMask, blueMask, alphaMask))                   \
    X(gfSDLLoadTexture, gfTexture*, (const char16_t* path), (path))                                            \
    X(gfSDLSaveTexture, int, (gfTexture * texture, const char16_t* path), (texture, path))                     \
    X(gfSDLFreeTexture, void, (gfTexture * texture), (texture))                                                \
    X(gfSDLLockTexture, int, (gfTexture * texture), (texture))                                                 \
    X(gfSDLUnlockTexture, void, (gfTexture * texture), (texture))                                              \
    X(gfSDLRotateTexture, gfTexture*, (gfTexture * texture, float angle, int smooth), (texture, angle, smooth)) \
    X(gfSDLScaleTexture, gfTexture*, (gfTexture * texture, float scaleX, float scaleY, int smooth),            \
      (texture, scaleX, scaleY, smooth))                                                                       \
    X(gfSDLTransformTexture, gfTexture*,                                                                       \
      (gfTexture * texture, float angle, float scaleX, float scaleY, int smooth),                              \
      (texture, angle, scaleX, scaleY, smooth))                                                                \
    X(gfSDLGetTicks, std::uint32_t, (), ())                                                                    \
    X(gfSDLSleep, void, (std::uint32_t ms), (ms))                                                              \
    X(gfSDLSetTimer, int, (std::uint32_t interval, gfTimerCallback callback, std::uint32_t param, int flags),  \
      (interval, callback, param, flags))                                                                      \
    X(gfSDLRemoveTimer, int, (int id), (id))

// gfSDLSetTimer flags: periodic keeps the interval whatever the callback
// returns; otherwise the callback's result is the next interval (0 stops).
enum : int {
    gfTimerPeriodic = 2,
};

// gfSDLDisplayMode modes.
enum : int {
    gfModeFullscreen = 1,
    gfModeWindow = 2,
};
