// The event queue: SDL's input turned into the classic records, and events
// pushed by the program (from any thread).
#include <algorithm>
#include <cstring>

#include "platform/display/gfInternal.h"

namespace gf {

namespace {

gfEvent blankEvent(std::int32_t kind) {
    gfEvent e;
    // Zeroing the whole record means that fields a caller doesn't set read as 0.
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    return e;
}

// The first filter to return 0 drops the event and the later ones aren't asked. Filters run
// without the queue lock, so one may push events itself, but it must not add or remove filters
// while this loop walks the list.
bool passesFilters(const gfEvent& e) {
    for (auto& [filter, user] : state().filters)
        if (filter && !filter(user, &e)) return false;
    return true;
}

// Appends under the lock; false when the queue is full.
bool enqueueLocked(const gfEvent& e) {
    State& s = state();
    if (s.queue.size() >= kMaxQueuedEvents) return false;
    s.queue.push_back(e);
    return true;
}

// An event that finds the queue full is dropped silently.
void enqueue(const gfEvent& e) {
    if (!passesFilters(e)) return;
    std::lock_guard<std::mutex> lock(state().queueLock);
    enqueueLocked(e);
}

std::uint8_t mapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return gfButtonLeft;
        case SDL_BUTTON_MIDDLE: return gfButtonMiddle;
        case SDL_BUTTON_RIGHT: return gfButtonRight;
        // Zero marks a button without a classic counterpart; translate() drops its events.
        default: return 0;
    }
}

// Pins instead of wrapping: a pointer at x = -5 reports 0, where a bare cast would give 65531.
std::uint16_t clampU16(Sint32 v) { return std::uint16_t(std::clamp<Sint32>(v, 0, 65535)); }
std::int16_t clampS16(Sint32 v) { return std::int16_t(std::clamp<Sint32>(v, -32768, 32767)); }

// The first character of UTF-8 text when it fits in a byte.
std::uint8_t firstByteChar(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] < 0x80) return p[0];
    // Two-byte sequences carry 5 + 6 bits: C3 A9 gives 3 << 6 | 0x29 = 233. Anything from 256 up
    // gives 0, as do longer sequences.
    if ((p[0] & 0xe0) == 0xc0 && (p[1] & 0xc0) == 0x80) {
        unsigned cp = (p[0] & 0x1fu) << 6 | (p[1] & 0x3fu);
        return cp < 256 ? std::uint8_t(cp) : 0;
    }
    return 0;
}

// What a key types on its own, as the classic keyboard did.
std::uint8_t controlChar(int sym) {
    switch (sym) {
        case 8: case 9: case 13: case 27: case 127: return std::uint8_t(sym);
        // 271 is the keypad's Enter in classicKey(), which types the same character as Return.
        case 271: return 13;
        default: return 0;
    }
}

void windowMessage(std::uint32_t message, std::uint32_t wParam) {
    gfEvent e = blankEvent(gfEventWindowMessage);
    e.message.message = message;
    e.message.wParam = wParam;
    enqueue(e);
}

void translate(const SDL_Event& in) {
    State& s = state();
    switch (in.type) {
        case SDL_QUIT:
            enqueue(blankEvent(gfEventQuit));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            gfEvent e = blankEvent(in.type == SDL_KEYDOWN ? gfEventKeyDown : gfEventKeyUp);
            e.key.state = in.key.state == SDL_PRESSED ? 1 : 0;
            e.key.sym = classicKey(in.key.keysym.sym);
            e.key.mod = in.key.keysym.mod & 0x7fff;
            // Key 0 stands for unmapped keys and is never recorded. The table changes before the
            // filters run, so a filtered key event still shows in gfSDLGetKeyState().
            if (e.key.sym > 0 && e.key.sym < kClassicKeyCount) s.keyState[e.key.sym] = e.key.state;
            if (in.type == SDL_KEYDOWN) {
                // This is the fallback, kept when no text event follows the key.
                e.key.ch = controlChar(e.key.sym);
                // the typed text arrives as its own event right behind the key
                SDL_Event text;
                // The peek covers all event types, so text is taken only when it is the very next
                // event; otherwise a later key's text could be attached to this one. Fetching it
                // removes it from SDL's queue.
                if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                    text.type == SDL_TEXTINPUT &&
                    SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
                    e.key.ch = firstByteChar(text.text.text);
            }
            enqueue(e);
            break;
        }
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches; those are skipped here and for buttons.
            if (in.motion.which == SDL_TOUCH_MOUSEID) break;
            gfEvent e = blankEvent(gfEventMouseMotion);
            e.motion.buttons = std::uint8_t(in.motion.state & (gfButtonLeft | gfButtonMiddle | gfButtonRight));
            e.motion.x = clampU16(in.motion.x);
            e.motion.y = clampU16(in.motion.y);
            e.motion.relX = clampS16(in.motion.xrel);
            e.motion.relY = clampS16(in.motion.yrel);
            enqueue(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (in.button.which == SDL_TOUCH_MOUSEID) break;
            std::uint8_t b = mapButton(in.button.button);
            if (!b) break;
            gfEvent e = blankEvent(in.type == SDL_MOUSEBUTTONDOWN ? gfEventButtonDown : gfEventButtonUp);
            e.button.button = b;
            e.button.state = in.button.state == SDL_PRESSED ? 1 : 0;
            e.button.x = clampU16(in.button.x);
            e.button.y = clampU16(in.button.y);
            enqueue(e);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (in.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: windowMessage(gfMessageActivate, 1); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: windowMessage(gfMessageActivate, 0); break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (s.display && !s.display->fullscreen) windowMessage(gfMessageSysCommand, gfCommandMaximize);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // Repainting needs nothing from the program, so no record is queued for it.
                    if (s.display) presentDisplay(*s.display);
                    break;
                default: break;
            }
            break;
        default:
            // The wake event's type is held in the state, not a constant, so it can't be a case
            // label. Clearing the flag lets the next push send a new wake event.
            if (in.type == s.wakeEvent) {
                std::lock_guard<std::mutex> lock(s.queueLock);
                s.wakePending = false;
            }
            break;
    }
}

}  // namespace

// Empties SDL's queue into ours. SDL requires event pumping to stay on the thread that set up
// video.
void pumpEvents() {
    if (!state().initialised) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e);
}

void resetEvents() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.queueLock);
    s.queue.clear();
    s.wakePending = false;
    // Keys held at this moment would otherwise stay down if their release never arrives.
    std::memset(s.keyState, 0, sizeof s.keyState);
}

// SDL's key codes to the classic key numbers.
int classicKey(SDL_Keycode k) {
    // ASCII codes are their own key numbers, except that capitals become lower case: 65 turns into
    // 97.
    if (k >= 0 && k < 128) return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;
    // SDL numbers F1 to F12 and F13 to F15 as two separate runs; here they join into 282 to 296.
    if (k >= SDLK_F1 && k <= SDLK_F12) return 282 + (k - SDLK_F1);
    if (k >= SDLK_F13 && k <= SDLK_F15) return 294 + (k - SDLK_F13);
    switch (k) {
        case SDLK_KP_0: return 256;
        case SDLK_KP_1: return 257;
        case SDLK_KP_2: return 258;
        case SDLK_KP_3: return 259;
        case SDLK_KP_4: return 260;
        case SDLK_KP_5: return 261;
        case SDLK_KP_6: return 262;
        case SDLK_KP_7: return 263;
        case SDLK_KP_8: return 264;
        case SDLK_KP_9: return 265;
        case SDLK_KP_PERIOD: return 266;
        case SDLK_KP_DIVIDE: return 267;
        case SDLK_KP_MULTIPLY: return 268;
        case SDLK_KP_MINUS: return 269;
        case SDLK_KP_PLUS: return 270;
        case SDLK_KP_ENTER: return 271;
        case SDLK_KP_EQUALS: return 272;
        case SDLK_UP: return 273;
        case SDLK_DOWN: return 274;
        case SDLK_RIGHT: return 275;
        case SDLK_LEFT: return 276;
        case SDLK_INSERT: return 277;
        case SDLK_HOME: return 278;
        case SDLK_END: return 279;
        case SDLK_PAGEUP: return 280;
        case SDLK_PAGEDOWN: return 281;
        case SDLK_NUMLOCKCLEAR: return 300;
        case SDLK_CAPSLOCK: return 301;
        case SDLK_SCROLLLOCK: return 302;
        case SDLK_RSHIFT: return 303;
        case SDLK_LSHIFT: return 304;
        case SDLK_RCTRL: return 305;
        case SDLK_LCTRL: return 306;
        case SDLK_RALT: return 307;
        case SDLK_LALT: return 308;
        case SDLK_LGUI: return 311;
        case SDLK_RGUI: return 312;
        case SDLK_MODE: return 313;
        case SDLK_APPLICATION: return 314;
        case SDLK_HELP: return 315;
        case SDLK_PRINTSCREEN: return 316;
        case SDLK_SYSREQ: return 317;
        case SDLK_PAUSE: return 19;
        case SDLK_MENU: return 319;
        case SDLK_POWER: return 320;
        case SDLK_UNDO: return 322;
        default: return 0;
    }
}

}  // namespace gf

using namespace gf;

int gfSDLWaitEvent(gfEvent* event) {
    State& s = state();
    if (!s.initialised) return 0;
    for (;;) {
        pumpEvents();
        {
            // The inner block releases the lock before the wait below; holding it would block the
            // threads whose pushes are meant to end that wait.
            std::lock_guard<std::mutex> lock(s.queueLock);
            if (!s.queue.empty()) {
                if (event) *event = s.queue.front();
                s.queue.pop_front();
                return 1;
            }
        }
        // With a null argument SDL leaves the event in its queue, so pumpEvents() still gets it on
        // the next pass. A push made just after the lock was released has its wake event waiting
        // there, so it isn't missed. SDL returns 0 on an error.
        if (!SDL_WaitEvent(nullptr)) return 0;
    }
}

int gfSDLPollEvents(gfEvent* events, int count, int action, int kind) {
    State& s = state();
    if (!s.initialised || count <= 0) return 0;
    if (action == gfPollAdd) {
        if (!events) return 0;
        std::lock_guard<std::mutex> lock(s.queueLock);
        int added = 0;
        while (added < count && enqueueLocked(events[added])) ++added;
        return added;
    }
    if (action != gfPollPeek && action != gfPollGet) return 0;
    pumpEvents();
    std::lock_guard<std::mutex> lock(s.queueLock);
    int taken = 0;
    for (auto it = s.queue.begin(); it != s.queue.end() && taken < count;) {
        // A kind of 0 or less matches everything. Records of other kinds stay queued in their
        // order.
        if (kind > 0 && it->kind != kind) {
            ++it;
            continue;
        }
        // Without an array, a get discards the matching records and a peek just counts them, both
        // up to count.
        if (events) events[taken] = *it;
        ++taken;
        it = action == gfPollGet ? s.queue.erase(it) : it + 1;
    }
    return taken;
}

int gfSDLPushEvent(const gfEvent* event) {
    State& s = state();
    // may run on the timer's thread: touches nothing but the locked queue
    if (!s.initialised || !event) return 0;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(s.queueLock);
        if (!enqueueLocked(*event)) return 0;
        // One wake event is enough for many records: three pushes before the next pump send a
        // single SDL event.
        wake = !s.wakePending;
        s.wakePending = true;
    }
    if (wake) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = s.wakeEvent;
        // If SDL refuses the event, the flag is taken back so that a later push tries again. The
        // record itself stays queued, so the push still succeeds.
        if (SDL_PushEvent(&e) != 1) {
            std::lock_guard<std::mutex> lock(s.queueLock);
            s.wakePending = false;
        }
    }
    return 1;
}

int gfSDLAddEventFilter(gfEventFilter filter, void* user) {
    if (!filter) return 0;
    // The same pair may be added more than once and is then called each time; removing it drops
    // all its copies.
    state().filters.emplace_back(filter, user);
    return 1;
}

void gfSDLRemoveEventFilter(gfEventFilter filter, void* user) {
    auto& f = state().filters;
    f.erase(std::remove(f.begin(), f.end(), std::make_pair(filter, user)), f.end());
}

int gfSDLGetModState() { return state().initialised ? int(SDL_GetModState() & 0x7fff) : 0; }

// Hands out the live table, indexed by classic key number (273 is the up arrow). It changes as
// events are pumped, so a caller wanting a snapshot must copy it.
const std::uint8_t* gfSDLGetKeyState(int* count) {
    if (count) *count = kClassicKeyCount;
    return state().keyState;
}
