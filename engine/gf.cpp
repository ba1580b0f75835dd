/*
 * Keeps one table of function pointers, filled from the display library with dlsym, and puts three
 * layers on it: the table itself, a guarded wrapper for each entry, and short functions that
 * supply fixed arguments to those wrappers. The GF_ENTRY_POINTS list generates the names, the
 * resolving code and the wrappers, so all three share one order. A load clears the table, resolves
 * the entries and then gives the library the file callbacks. Unloading is final: later loads
 * return at once, and later calls give 0, null or nothing.
 */
#include "engine/gf.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "platform/system/System.h"

namespace kel {

namespace {

// The display library's tuning the binding is built for.
constexpr const char* kGfMode = "BESTPERF";

// Static and value-initialised, so each entry is null before the first load and the wrappers can
// test it.
gfEntryTable gfEntryTableInstance{};
// Once unloaded the binding stays detached, so the exit routine and any late
// destructor can call freely.
bool gfDetached = false;

// Null only after detaching. Before a load this still returns a table, one whose entries are null,
// which is why the wrappers test both the table and the entry.
gfEntryTable* table() { return gfDetached ? nullptr : &gfEntryTableInstance; }

// What a skipped call gives: 0, null or nothing.
template <class T>
T nothing() {
    // For a void entry the return is discarded at compile time, so one wrapper body serves both
    // kinds.
    if constexpr (!std::is_void_v<T>) return T{};
}

// Drops pointers into a module that is already closed, so that after a failed load the wrappers
// skip the call instead of jumping into unmapped code.
void clearEntries(gfEntryTable& t) {
    void* module = t.module;
    t = gfEntryTable{};
    t.module = module;
}

// The library sees the file system's handles as plain pointers.
void* fileOpen(const char16_t* path, const char16_t* mode) { return gfvfsOpen(path, mode); }
// The library must pass back the very pointer fileOpen returned, since the cast checks nothing.
// The result is 0 when the position was set and 1 for a null handle or a failed seek.
std::int32_t fileSeek(void* h, std::int32_t offset, std::int32_t origin) {
    return gfvfsSeek(static_cast<gfvfsHandle*>(h), offset, origin);
}
std::size_t fileRead(void* buffer, std::size_t size, std::size_t count, void* h) {
    return gfvfsRead(buffer, size, count, static_cast<gfvfsHandle*>(h));
}
// Only disk handles accept writes; an entry opened from an archive is a memory handle and gives 0.
std::size_t fileWrite(const void* buffer, std::size_t size, std::size_t count, void* h) {
    return gfvfsWrite(buffer, size, count, static_cast<gfvfsHandle*>(h));
}
// Frees the handle itself as well as what it holds, so the pointer is dead afterwards. Null gives
// 0.
std::int32_t fileClose(void* h) { return gfvfsClose(static_cast<gfvfsHandle*>(h)); }

}  // namespace

const char* const gfEntryNames[gfEntryCount] = {
#define MIR_GF_ENTRY_NAME(name, ret, params, args) #name,
    GF_ENTRY_POINTS(MIR_GF_ENTRY_NAME)
#undef MIR_GF_ENTRY_NAME
};

const gfEntryTable* gfEntries() { return table(); }

bool gfIsLoaded() { return !gfDetached && gfEntryTableInstance.module != nullptr; }

void gfLoadLibrary() {
    if (gfDetached) return;
    std::string self = toUtf8(plat::executablePath());
    std::size_t slash = self.rfind('/');
    // Without our own folder we do not go looking for the library elsewhere.
    if (slash == std::string::npos) throw Exception(site::GfLoadLibrary);
    // The slash is kept: for /opt/game/run it is at index 9, so the first 10 characters plus the
    // name make /opt/game/libgf.so.
    gfLoadLibraryFrom(self.substr(0, slash + 1) + "libgf.so");
}

void gfLoadLibraryFrom(const std::string& path) {
    if (gfDetached) return;
    gfEntryTable& t = gfEntryTableInstance;
    // A second load replaces the first module rather than leaking it.
    if (t.module) {
        dlclose(t.module);
        t.module = nullptr;
    }
    clearEntries(t);
    // RTLD_NOW makes a library with unresolved functions of its own fail here rather than in the
    // middle of a later call.
    t.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!t.module) throw Exception(site::GfLoadLibrary);

    int index = 0;
#define MIR_GF_RESOLVE(name, ret, params, args)                                                      \
    t.name = reinterpret_cast<decltype(t.name)>(dlsym(t.module, #name));                             \
    if (!t.name)                                                                                     \
        throw Exception(site::GfMissingEntry.file, site::GfMissingEntry.line + 4 * index,           \
                        site::GfMissingEntry.message);                                               \
    ++index;
    // Stops at the first missing entry, leaving the earlier ones filled and the module open for a
    // later load or unload to close. The callbacks are handed over last because that call is
    // itself a table entry.
    GF_ENTRY_POINTS(MIR_GF_RESOLVE)
#undef MIR_GF_RESOLVE

    t.gfSDLSetCallBacksForRWOps(fileOpen, fileSeek, fileRead, fileWrite, fileClose);
}

void gfUnloadLibrary() {
    if (gfDetached) return;
    gfEntryTable& t = gfEntryTableInstance;
    // Must come before dlclose, as the function's code lives in the module. Both tests allow for a
    // library that was never loaded.
    if (t.SDLTerminate) t.SDLTerminate();
    if (t.module) dlclose(t.module);
    t = gfEntryTable{};
    gfDetached = true;
}

// An unloaded library also gives 0 here, because the wrapper skips the call, so callers see it as
// a failed start.
int gfInitialize() {
    const std::string mode = kGfMode;
    if (mode != "BESTPERF" && mode != "BESTCOMP") return 0;
    return SDLInitialize("");
}

// One guarded call per entry.
#define MIR_GF_DEFINE_WRAPPER(name, ret, params, args) \
    ret name params {                                  \
        const gfEntryTable* t = table();               \
        if (t && t->name) return t->name args;         \
        return nothing<ret>();                         \
    }
GF_ENTRY_POINTS(MIR_GF_DEFINE_WRAPPER)
#undef MIR_GF_DEFINE_WRAPPER

gfDisplay* gfOpenDisplay() { return gfSDLOpenDisplay(0, 0, 32, 0); }
int gfSetDisplayMode(gfDisplay* display, int mode) { return gfSDLDisplayMode(display, mode); }
gfDisplay* gfGetActiveDisplay() { return gfSDLGetActiveDisplay(); }
int gfFlip(gfDisplay* display) { return gfSDLFlip(display); }
void gfShowDisplay(gfDisplay* display, int show) { gfSDLShowDisplay(display, show); }
void gfSetWindowClassCallback(gfWindowClassCallback callback, void* user) {
    gfSDLWINSetWindowClassCallback(callback, user);
}
void gfSetOpenDisplayCallback(gfOpenDisplayCallback callback, void* user) {
    gfSDLWINSetOpenDisplayCallback(callback, user);
}
void* gfGetDisplayWindow(gfDisplay* display) { return gfSDLWINGetDisplayHWND(display); }
gfTexture* gfSetRenderTarget(gfTexture* target) { return gfSDLSetRenderTarget(target); }
gfTexture* gfGetRenderTarget() { return gfSDLGetRenderTarget(); }
void gfSetClipRect(int x, int y, int w, int h) { gfSDLSetClipRect(x, y, w, h); }
int gfDrawGeometry(const gfQuadGeometry* geometry) { return gfSDLDrawGeometry(geometry); }
void gfEnable(std::uint32_t state) { gfSDLEnable(state); }
void gfDisable(std::uint32_t state) { gfSDLDisable(state); }
gfTexture* gfBindTexture(gfTexture* texture) { return gfSDLBindTexture(texture); }
// A skipped call returns 0 and leaves x and y unwritten, so callers should set them beforehand.
std::uint32_t gfGetMouseState(std::int32_t* x, std::int32_t* y) { return gfSDLGetMouseState(x, y); }
void gfMoveMouse(int x, int y) { gfSDLMoveMouse(x, y); }
gfCursor* gfCreateCursor(const std::uint8_t* data, const std::uint8_t* mask, int hotX, int hotY) {
    return gfSDLCreateCursor(data, mask, 32, 32, hotX, hotY);
}
void gfFreeCursor(gfCursor* cursor) { gfSDLFreeCursor(cursor); }
void gfSetCursor(gfCursor* cursor) { gfSDLSetCursor(cursor); }
int gfShowCursor(int show) { return gfSDLShowCursor(show); }
int gfPollEvents(gfEvent* buffer) { return gfSDLPollEvents(buffer, 10, 2, 24); }
// While the library is not loaded this returns 0 at once, without waiting or filling the event.
int gfWaitEvent(gfEvent* event) { return gfSDLWaitEvent(event); }
int gfPushTimerEvent(const gfEvent* event) { return gfSDLPushEvent(event); }
gfTexture* gfCreateTexture(int width, int height) {
    return gfSDLCreateTexture(width, height, 32, 0xff0000u, 0xff00u, 0xffu, 0xff000000u);
}
gfTexture* gfCreateTextureFrom(void* pixels, int width, int height, int bitsPerPixel, int pitch,
                               std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                               std::uint32_t alphaMask) {
    return gfSDLCreateTextureFrom(pixels, width, height, bitsPerPixel, pitch, redMask, greenMask, blueMask,
                                  alphaMask);
}
gfTexture* gfLoadTexture(const std::u16string& path) { return gfSDLLoadTexture(path.c_str()); }
void gfFreeTexture(gfTexture* texture) { gfSDLFreeTexture(texture); }
int gfLockTexture(gfTexture* texture) { return gfSDLLockTexture(texture); }
void gfUnlockTexture(gfTexture* texture) { gfSDLUnlockTexture(texture); }
gfTexture* gfRotateTexture(gfTexture* texture, float angle) { return gfSDLRotateTexture(texture, angle, 1); }
gfTexture* gfScaleTexture(gfTexture* texture, float scaleX, float scaleY) {
    return gfSDLScaleTexture(texture, scaleX, scaleY, 1);
}
gfTexture* gfTransformTexture(gfTexture* texture, float angle, float scaleX, float scaleY) {
    return gfSDLTransformTexture(texture, angle, scaleX, scaleY, 1);
}
std::uint32_t gfGetTicks() { return gfSDLGetTicks(); }
// A period of 33 ms gives about 30 ticks a second.
int gfSetTimer(gfTimerCallback callback) { return gfSDLSetTimer(33, callback, 0, gfTimerPeriodic); }
int gfRemoveTimer(int id) { return gfSDLRemoveTimer(id); }

}  // namespace kel
