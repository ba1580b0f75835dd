// Small system services the engine needs from the operating system:
// where we run from, where saved data goes, a millisecond clock, a
// recursive lock, message boxes, error texts and version texts.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace plat {

// Full path of the running executable; empty when it cannot be read.
std::u16string executablePath();
// $XDG_DATA_HOME if set and absolute, else $HOME/.local/share; empty when neither.
std::u16string appDataFolder();
// Milliseconds from a monotonic clock; wraps at 2^32.
std::uint32_t timeGetTime();

// A recursive mutex, like a critical section: the owning thread may enter again.
class Lock {
public:
    void lock();
    void unlock();
    bool try_lock();

private:
    std::recursive_mutex mutex_;
};

// Always writes "caption: text" to stderr; also shows a real box, with the
// error icon, when a display exists.
void messageBox(const std::u16string& text, const std::u16string& caption);
// Whether a box can be shown: DISPLAY or WAYLAND_DISPLAY set, SDL_VIDEODRIVER not "dummy".
bool canShowMessageBox();
// The box alone (nothing on stderr), with the error icon; nothing without a display.
void showMessageBoxWindow(const std::u16string& text, const std::u16string& caption);
using MessageBoxHook = void (*)(const std::u16string& text, const std::u16string& caption);
// Null restores the default; returns the previous hook (null when it was the default).
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// The system's text for an error number; empty when it has none.
std::u16string systemErrorText(int code);
// "V<major>.<minor>.<patch>.<tweak>" from the build's version.
std::u16string fileVersionText();
std::u16string productVersionText();

// Set from the SIGTERM and SIGINT handler (async-signal-safe); long work
// between frames asks it so that the game ends soon after.
void requestTermination();
bool terminationRequested();

}  // namespace plat
