#include "platform/system/System.h"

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

// The platform layer sits below the engine, so it keeps its own small
// converters instead of borrowing the engine's.
std::u16string utf8To16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xe0) == 0xc0) {
            cp = c & 0x1f;
            len = 2;
        } else if ((c & 0xf0) == 0xe0) {
            cp = c & 0x0f;
            len = 3;
        } else if ((c & 0xf8) == 0xf0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(u'\xfffd');
            ++i;
            continue;
        }
        bool ok = i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) ok = false;
            else cp = (cp << 6) | (d & 0x3f);
        }
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(u'\xfffd');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string utf16To8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < s.size() && s[i + 1] >= 0xdc00 && s[i + 1] <= 0xdfff) {
            cp = 0x10000 + ((cp - 0xd800) << 10) + (s[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp <= 0xdfff) {
            cp = 0xfffd;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

std::u16string versionText() {
    char text[80];
    std::snprintf(text, sizeof text, "V%d.%d.%d.%d", MIR_VERSION_MAJOR, MIR_VERSION_MINOR, MIR_VERSION_PATCH,
                  MIR_VERSION_TWEAK);
    return utf8To16(text);
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !(driver && std::strcmp(driver, "dummy") == 0);
}

void defaultMessageBox(const std::u16string& text, const std::u16string& caption) {
    std::string t = utf16To8(text);
    std::string c = utf16To8(caption);
    std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    std::fflush(stderr);
    if (hasDisplay()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), nullptr);
}

std::atomic<MessageBoxHook> messageBoxHook{nullptr};

}  // namespace

std::u16string executablePath() {
    // /proc/self/exe has no length limit of its own: grow until the link fits.
    std::vector<char> buf(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buf.size()) return utf8To16(std::string(buf.data(), static_cast<std::size_t>(n)));
        if (buf.size() >= (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

std::u16string appDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return utf8To16(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        std::string h(home);
        if (h.back() != '/') h += '/';
        return utf8To16(h + ".local/share");
    }
    return {};
}

std::uint32_t timeGetTime() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void Lock::lock() { mutex_.lock(); }
void Lock::unlock() { mutex_.unlock(); }
bool Lock::try_lock() { return mutex_.try_lock(); }

void messageBox(const std::u16string& text, const std::u16string& caption) {
    MessageBoxHook hook = messageBoxHook.load();
    if (hook) hook(text, caption);
    else defaultMessageBox(text, caption);
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) { return messageBoxHook.exchange(hook); }

std::u16string systemErrorText(int code) {
    char buf[256];
    // GNU strerror_r may hand back a static text instead of filling buf.
    const char* text = strerror_r(code, buf, sizeof buf);
    if (!text) return {};
    std::string s(text);
    // The C library makes up "Unknown error N" for codes it has no text for.
    if (s.empty() || s.rfind("Unknown error", 0) == 0) return {};
    return utf8To16(s);
}

std::u16string fileVersionText() { return versionText(); }
std::u16string productVersionText() { return versionText(); }

}  // namespace plat
