// Start and shutdown, the window and its surface, the pointer, the clock and
// the timers.
#include <algorithm>
#include <cstring>

#include "platform/display/gfInternal.h"

namespace gf {

namespace {

// The same mask goes to SDL_InitSubSystem and SDL_QuitSubSystem, so SDL's per-subsystem counts
// balance. Change both uses together by changing it here.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

// Runs on SDL's timer thread with the address of an entry in State's timers. SDL takes the result
// as the next delay, and 0 ends the timer: a periodic timer repeats whatever its callback returns,
// while a one-shot ends on 0 and runs again after any other value.
Uint32 SDLCALL timerThunk(Uint32 interval, void* param) {
    Timer* t = static_cast<Timer*>(param);
    Uint32 next = t->callback(interval, t->param);
    return t->periodic ? interval : next;
}

// Window pixels to display pixels and back.
void toLogical(const gfDisplay& d, int wx, int wy, int& x, int& y) {
    if (d.renderer) {
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(d.renderer, wx, wy, &lx, &ly);
        x = int(lx);
        y = int(ly);
    } else {
        int w = 0, h = 0;
        SDL_GetWindowSize(d.window, &w, &h);
        // Widened to long long so the product cannot overflow. With a 2048 pixel window and a 1024
        // pixel display, 1000 becomes 500. A window of zero size leaves the value unscaled.
        x = w > 0 ? int((long long)wx * d.width / w) : wx;
        y = h > 0 ? int((long long)wy * d.height / h) : wy;
    }
    // Over the letterbox bars the converted point falls outside the picture, so it is pinned to
    // the nearest edge. std::clamp needs a width and height of at least 1, which gfSDLOpenDisplay
    // ensures.
    x = std::clamp(x, 0, d.width - 1);
    y = std::clamp(y, 0, d.height - 1);
}

// The inverse of toLogical, without its clamp. Division truncates, so a trip there and back can
// lose a pixel: on a 1000 pixel window, x = 1 of 1024 gives 0, which comes back as 0.
void toWindow(const gfDisplay& d, int x, int y, int& wx, int& wy) {
    if (d.renderer) {
        SDL_RenderLogicalToWindow(d.renderer, float(x), float(y), &wx, &wy);
    } else {
        int w = 0, h = 0;
        SDL_GetWindowSize(d.window, &w, &h);
        wx = d.width > 0 ? int((long long)x * w / d.width) : x;
        wy = d.height > 0 ? int((long long)y * h / d.height) : y;
    }
}

}  // namespace

State theState;

// Puts the whole surface in the window by one of two routes: uploaded to the streaming texture
// when there is a renderer, or else stretched onto the window's own surface.
void presentDisplay(gfDisplay& d) {
    gfTexture* surface = d.surface;
    if (!d.window || !surface) return;
    d.changed = false;
    if (d.renderer && d.frame) {
        SDL_UpdateTexture(d.frame, nullptr, surface->pixels, surface->pitch);
        SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
        // The logical size keeps the proportions, so the copy may not cover the window; clearing
        // paints the remaining bars black.
        SDL_RenderClear(d.renderer);
        SDL_RenderCopy(d.renderer, d.frame, nullptr, nullptr);
        SDL_RenderPresent(d.renderer);
        return;
    }
    // the surface keeps its pixels for the display's life: wrap them once
    if (!d.picture) {
        // SDL does not copy these pixels, so the wrapper must be freed before the surface it
        // points into, as closeDisplay does.
        d.picture = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->width, surface->height, 32,
                                                       surface->pitch, SDL_PIXELFORMAT_RGB888);
        if (d.picture) SDL_SetSurfaceBlendMode(d.picture, SDL_BLENDMODE_NONE);
    }
    // Fetched anew for each picture, because resizing the window invalidates the surface SDL
    // handed out before.
    SDL_Surface* window = SDL_GetWindowSurface(d.window);
    if (window && d.picture) {
        SDL_BlitScaled(d.picture, nullptr, window, nullptr);
        SDL_UpdateWindowSurface(d.window);
    }
}

// Releases in order of dependence: the wrapper before the pixels it borrows, then texture,
// renderer and window. With no display open it does nothing, so SDLTerminate can call it
// unconditionally.
void closeDisplay() {
    State& s = state();
    if (!s.display) return;
    gfDisplay& d = *s.display;
    if (d.picture) SDL_FreeSurface(d.picture);
    if (d.frame) SDL_DestroyTexture(d.frame);
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.window) SDL_DestroyWindow(d.window);
    if (gfTexture* surface = d.surface) {
        // the display's own reference; the program may still hold others
        if (s.target == surface) s.target = nullptr;
        if (--surface->refCount <= 0) destroyTexture(surface);
    }
    // Must come before the reset, which frees the object that active would still point to.
    if (s.active == s.display.get()) s.active = nullptr;
    s.display.reset();
}

}  // namespace gf

using namespace gf;

// Returns 1 on success and 0 on failure; a repeated call succeeds without doing anything. The
// window class callback runs before SDL starts, and what it writes into info is not read.
int SDLInitialize(const char* /*mode*/) {
    State& s = state();
    if (s.initialised) return 1;
    if (s.windowClassCallback) {
        // we have no window class to register; the icon is left to the desktop
        gfWindowClassInfo info{};
        s.windowClassCallback(s.windowClassUser, &info);
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) return 0;
    s.wakeEvent = SDL_RegisterEvents(1);
    // SDL signals that no user event numbers are left with this value. The subsystems are given
    // back, so a failed start leaves nothing running.
    if (s.wakeEvent == std::uint32_t(-1)) {
        SDL_QuitSubSystem(kSubsystems);
        return 0;
    }
    s.initialised = true;
    return 1;
}

// The order matters: timers stop first, SDL objects go while their subsystem is still up, and
// textures left in State are destroyed whatever their reference count.
void SDLTerminate() {
    State& s = state();
    {
        // Held only while the timers are cancelled. A callback may itself be waiting for this lock
        // in gfSDLSetTimer, and keeping it during the quit below could leave the two waiting for
        // each other.
        std::lock_guard<std::mutex> lock(s.timerLock);
        for (Timer& t : s.timers)
            if (t.id) SDL_RemoveTimer(t.id);
    }
    closeDisplay();
    for (auto& c : s.cursors)
        if (c->cursor) SDL_FreeCursor(c->cursor);
    s.cursors.clear();
    s.cursor = nullptr;
    if (s.initialised) SDL_QuitSubSystem(kSubsystems);
    s.initialised = false;
    {
        // The entries are dropped only after the quit, since a callback still running on the timer
        // thread reads its entry through a raw pointer.
        std::lock_guard<std::mutex> lock(s.timerLock);
        s.timers.clear();
    }
    while (!s.textures.empty()) destroyTexture(*s.textures.begin());
    // Both may point at textures destroyed just above, so they are cleared before anything can
    // draw again.
    s.target = nullptr;
    s.bound = nullptr;
    s.states = gfStateBlend | gfStateTexture;
    resetEvents();
}

void gfSDLSetCallBacksForRWOps(gfFileOpen open, gfFileSeek seek, gfFileRead read, gfFileWrite write,
                               gfFileClose close) {
    State& s = state();
    s.fileOpen = open;
    s.fileSeek = seek;
    s.fileRead = read;
    s.fileWrite = write;
    s.fileClose = close;
}

// Takes effect at the next SDLInitialize that does real work, so it has to be set before start.
void gfSDLWINSetWindowClassCallback(gfWindowClassCallback callback, void* user) {
    state().windowClassCallback = callback;
    state().windowClassUser = user;
}

// Consulted only when gfSDLOpenDisplay really creates a display, not when it returns the open one.
void gfSDLWINSetOpenDisplayCallback(gfOpenDisplayCallback callback, void* user) {
    state().openDisplayCallback = callback;
    state().openDisplayUser = user;
}

// There is one display at a time: a second call returns the open one and ignores its arguments.
// State keeps ownership, and the handle is valid until closeDisplay.
gfDisplay* gfSDLOpenDisplay(int width, int height, int bitsPerPixel, int flags) {
    State& s = state();
    if (!s.initialised) return nullptr;
    if (s.display) return s.display.get();

    gfDisplayRequest request{};
    // Each missing side is filled on its own: 800 by 0 becomes 800 by 768.
    request.width = width > 0 ? width : kDefaultWidth;
    request.height = height > 0 ? height : kDefaultHeight;
    request.bitsPerPixel = bitsPerPixel > 0 ? bitsPerPixel : 32;
    request.flags = flags;
    request.caption = "";
    if (s.openDisplayCallback) s.openDisplayCallback(s.openDisplayUser, &request);
    // Checked after the callback, which may have rewritten any field of the request.
    if (request.width <= 0 || request.height <= 0 || request.width > kMaxTextureSide ||
        request.height > kMaxTextureSide)
        return nullptr;

    auto d = std::make_unique<gfDisplay>();
    d->width = request.width;
    d->height = request.height;
    // Stays hidden until gfSDLShowDisplay, so no empty window appears before the first picture.
    d->window = SDL_CreateWindow(request.caption ? request.caption : "", SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, d->width, d->height,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window) return nullptr;
    // SDL reads this hint when a texture is created, so it must be set before frame is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    d->renderer = SDL_CreateRenderer(d->window, -1, 0);
    if (d->renderer) {
        SDL_RenderSetLogicalSize(d->renderer, d->width, d->height);
        // same bytes as the surface; its alpha is not shown
        d->frame = SDL_CreateTexture(d->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, d->width,
                                     d->height);
        if (d->frame) SDL_SetTextureBlendMode(d->frame, SDL_BLENDMODE_NONE);
        // Renderer and frame are kept both or neither. Dropping the renderer switches presenting
        // and the pointer conversions to the window surface route together; SDL does not allow a
        // window surface beside a renderer.
        if (!d->frame) {
            SDL_DestroyRenderer(d->renderer);
            d->renderer = nullptr;
        }
    }
    d->surface = newArgbTexture(d->width, d->height);
    if (!d->surface) {
        if (d->frame) SDL_DestroyTexture(d->frame);
        if (d->renderer) SDL_DestroyRenderer(d->renderer);
        SDL_DestroyWindow(d->window);
        return nullptr;
    }
    // the display holds its own reference, so the program's frees never take it
    d->surface->refCount = 1;
    // Opaque black, filled row by row because the pitch may be wider than the visible pixels.
    for (int y = 0; y < d->height; ++y) std::fill_n(row(*d->surface, y), d->width, 0xff000000u);
    SDL_StartTextInput();

    // Stored in State only once everything has succeeded, so a failed open leaves State's display
    // fields as they were.
    s.display = std::move(d);
    s.active = s.display.get();
    s.target = nullptr;
    return s.active;
}

void gfSDLCloseDisplay(gfDisplay* display) {
    if (display && display == state().display.get()) closeDisplay();
}

// Returns 1 when the mode was set, and 0 for a foreign handle, an unknown mode or a refusal by
// SDL; fullscreen then keeps its old value.
int gfSDLDisplayMode(gfDisplay* display, int mode) {
    State& s = state();
    if (!display || display != s.display.get()) return 0;
    gfDisplay& d = *display;
    if (mode == gfModeFullscreen) {
        if (SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 0;
        d.fullscreen = true;
    } else if (mode == gfModeWindow) {
        if (SDL_SetWindowFullscreen(d.window, 0) != 0) return 0;
        // A maximised window does not take a new size, so it is restored first.
        SDL_RestoreWindow(d.window);
        SDL_SetWindowSize(d.window, d.width, d.height);
        d.fullscreen = false;
    } else {
        return 0;
    }
    // drawing starts again on the (same, persistent) surface
    s.target = nullptr;
    d.changed = true;  // the new window size needs the picture again
    return 1;
}

// Returns the previously active display. Null or an unknown handle changes nothing, so passing
// null merely asks.
gfDisplay* gfSDLSetActiveDisplay(gfDisplay* display) {
    State& s = state();
    gfDisplay* previous = s.active;
    if (display && display == s.display.get()) s.active = display;
    return previous;
}

gfDisplay* gfSDLGetActiveDisplay() { return state().active; }

// The rectangle is ignored: the whole surface is presented, whether or not changed is set.
void gfSDLUpdateRect(gfDisplay* display, int, int, int, int) {
    if (display && display == state().display.get()) presentDisplay(*display);
}

void gfSDLUpdateRects(gfDisplay* display, int, const gfRect*) {
    if (display && display == state().display.get()) presentDisplay(*display);
}

int gfSDLFlip(gfDisplay* display) {
    if (!display || display != state().display.get()) return 0;
    // The window keeps the last picture; exposure and mode changes present anew.
    if (display->changed) presentDisplay(*display);
    return 1;
}

// Showing presents at once without looking at changed, so the window does not come up blank.
void gfSDLShowDisplay(gfDisplay* display, int show) {
    if (!display || display != state().display.get()) return;
    if (show) {
        SDL_ShowWindow(display->window);
        SDL_RaiseWindow(display->window);
        presentDisplay(*display);
    } else {
        SDL_HideWindow(display->window);
    }
}

void* gfSDLWINGetDisplayHWND(gfDisplay* display) {
    if (!display || display != state().display.get()) return nullptr;
    return display->window;
}

// ---- pointer ----

std::uint32_t gfSDLGetMouseState(std::int32_t* x, std::int32_t* y) {
    State& s = state();
    int wx = 0, wy = 0;
    // Before start SDL is not asked, and the result is no buttons at 0, 0. Without a display the
    // window coordinates are passed on unconverted.
    Uint32 buttons = s.initialised ? SDL_GetMouseState(&wx, &wy) : 0;
    int lx = wx, ly = wy;
    if (s.display) toLogical(*s.display, wx, wy, lx, ly);
    if (x) *x = lx;
    if (y) *y = ly;
    // SDL's left, middle and right bits are ours
    return buttons & (gfButtonLeft | gfButtonMiddle | gfButtonRight);
}

void gfSDLMoveMouse(int x, int y) {
    State& s = state();
    if (!s.display) return;
    int wx = 0, wy = 0;
    toWindow(*s.display, x, y, wx, wy);
    SDL_WarpMouseInWindow(s.display->window, wx, wy);
}

// Data and mask hold one bit per pixel in whole bytes, hence the width in multiples of 8: 32 by 32
// needs 128 bytes in each. A hot spot outside the picture is moved to its edge.
gfCursor* gfSDLCreateCursor(const std::uint8_t* data, const std::uint8_t* mask, int w, int h, int hotX, int hotY) {
    State& s = state();
    if (!s.initialised || !data || !mask || w <= 0 || h <= 0 || w % 8 != 0 || w > 256 || h > 256) return nullptr;
    // A driver without cursors (the dummy one) still gets a handle, which
    // simply shows nothing.
    SDL_Cursor* c = SDL_CreateCursor(data, mask, w, h, std::clamp(hotX, 0, w - 1), std::clamp(hotY, 0, h - 1));
    s.cursors.push_back(std::make_unique<gfCursor>());
    s.cursors.back()->cursor = c;
    return s.cursors.back().get();
}

void gfSDLFreeCursor(gfCursor* cursor) {
    State& s = state();
    // The handle is looked up by address before it is dereferenced, so null or an already freed
    // cursor is ignored.
    auto it = std::find_if(s.cursors.begin(), s.cursors.end(), [&](auto& c) { return c.get() == cursor; });
    if (it == s.cursors.end()) return;
    if (s.cursor == cursor) {
        // The default cursor is put in place first, so SDL is not left showing the one about to be
        // freed.
        SDL_SetCursor(SDL_GetDefaultCursor());
        s.cursor = nullptr;
    }
    if (cursor->cursor) SDL_FreeCursor(cursor->cursor);
    s.cursors.erase(it);
}

void gfSDLSetCursor(gfCursor* cursor) {
    State& s = state();
    auto it = std::find_if(s.cursors.begin(), s.cursors.end(), [&](auto& c) { return c.get() == cursor; });
    if (it == s.cursors.end()) return;
    // A handle without an SDL cursor still becomes the current one, but the picture on screen
    // stays as it was.
    if (cursor->cursor) SDL_SetCursor(cursor->cursor);
    s.cursor = cursor;
}

gfCursor* gfSDLGetCursor() { return state().cursor; }

int gfSDLShowCursor(int show) {
    if (!state().initialised) return 0;
    return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE;
}

int gfSDLIsCursorVisible() {
    if (!state().initialised) return 0;
    // SDL_QUERY reads the state without changing it.
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// ---- time ----

std::uint32_t gfSDLGetTicks() { return SDL_GetTicks(); }

void gfSDLSleep(std::uint32_t ms) { SDL_Delay(ms); }

// Returns SDL's timer id, or 0 on failure. An interval of 0 is refused, since timerThunk would
// return it for a periodic timer and SDL would take that as the end.
int gfSDLSetTimer(std::uint32_t interval, gfTimerCallback callback, std::uint32_t param, int flags) {
    State& s = state();
    if (!s.initialised || !callback || interval == 0) return 0;
    std::lock_guard<std::mutex> lock(s.timerLock);
    // SDL keeps this entry's address, so the container must not move its elements as it grows.
    Timer& t = s.timers.emplace_back();
    t.callback = callback;
    t.param = param;
    t.periodic = (flags & gfTimerPeriodic) != 0;
    // The callback can fire on the other thread before this call returns, so the fields timerThunk
    // reads are filled in beforehand.
    t.id = SDL_AddTimer(interval, timerThunk, &t);
    if (t.id == 0) {
        s.timers.pop_back();
        return 0;
    }
    return int(t.id);
}

#ifndef GF_LEAVE_OUT_REMOVE_TIMER
int gfSDLRemoveTimer(int id) {
    State& s = state();
    // Id 0 marks entries already removed, so searching for it would match one of those.
    if (id == 0) return 0;
    std::lock_guard<std::mutex> lock(s.timerLock);
    for (Timer& t : s.timers) {
        if (int(t.id) == id) {
            SDL_RemoveTimer(t.id);
            // The entry itself stays until SDLTerminate, because its callback may be running at
            // this moment and still use it.
            t.id = 0;
            return 1;
        }
    }
    return 0;
}
#endif
