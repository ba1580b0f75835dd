/*
 * Answers the engine's questions to the operating system through /proc, the environment, the
 * monotonic clock, the C library and SDL, turning narrow texts to UTF-16 on the way out. A message
 * goes to the installed hook if there is one; otherwise it is printed to stderr and then offered
 * to an SDL box, which opens when a display is present. The hook and the termination flag are the
 * state shared between callers, and both are atomics.
 */
#include "platform/system/System.h"

#include "platform/system/Utf.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace plat {

namespace {

std::u16string versionText() {
    char text[80];
    std::snprintf(text, sizeof text, "V%d.%d.%d.%d", MIR_VERSION_MAJOR, MIR_VERSION_MINOR, MIR_VERSION_PATCH,
                  MIR_VERSION_TWEAK);
    return fromUtf8(text);
}

void defaultMessageBox(const std::u16string& text, const std::u16string& caption) {
    // Printed and flushed before the box opens, because SDL's box blocks until it is dismissed.
    std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
    std::fflush(stderr);
    showMessageBoxWindow(text, caption);
}

std::atomic<MessageBoxHook> messageBoxHook{nullptr};

}  // namespace

std::u16string executablePath() {
    // /proc/self/exe has no length limit of its own: grow until the link fits.
    std::vector<char> buf(256);
    for (;;) {
        // readlink cuts a long path silently and adds no terminator, so a result that fills the
        // buffer may be incomplete. A 300-byte path fills 256 bytes, then fits in 512 on the next
        // turn.
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buf.size()) return fromUtf8(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        // The doubling ends at 1 MiB; a longer path counts as unreadable.
        if (buf.size() >= (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

std::u16string appDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return fromUtf8(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        std::string h(home);
        if (h.back() != '/') h += '/';
        return fromUtf8(h + ".local/share");
    }
    return {};
}

std::uint32_t timeGetTime() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Summed in 64 bits and then cut to 32, so an unsigned 32-bit difference of two readings stays
    // right across the wrap.
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void Lock::lock() { mutex_.lock(); }
void Lock::unlock() { mutex_.unlock(); }
bool Lock::try_lock() { return mutex_.try_lock(); }

void messageBox(const std::u16string& text, const std::u16string& caption) {
    // Loaded once, so the pointer tested is the pointer called even if another thread swaps the
    // hook in between.
    MessageBoxHook hook = messageBoxHook.load();
    if (hook) hook(text, caption);
    else defaultMessageBox(text, caption);
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) { return messageBoxHook.exchange(hook); }

bool canShowMessageBox() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts the same as an unset one.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !(driver && std::strcmp(driver, "dummy") == 0);
}

void showMessageBoxWindow(const std::u16string& text, const std::u16string& caption) {
    if (!canShowMessageBox()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, toUtf8(caption).c_str(), toUtf8(text).c_str(), nullptr);
}

std::u16string systemErrorText(int code) {
    char buf[256];
    // GNU strerror_r may hand back a static text instead of filling buf.
    const char* text = strerror_r(code, buf, sizeof buf);
    if (!text) return {};
    std::string s(text);
    // The C library makes up "Unknown error N" for codes it has no text for.
    if (s.empty() || s.rfind("Unknown error", 0) == 0) return {};
    return fromUtf8(s);
}

std::u16string fileVersionText() { return versionText(); }
std::u16string productVersionText() { return versionText(); }

namespace {
std::atomic<bool> terminationAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void requestTermination() { terminationAsked.store(true); }
bool terminationRequested() { return terminationAsked.load(); }

}  // namespace plat
