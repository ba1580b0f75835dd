// The game on the sample data with SDL's dummy video driver, as the frame
// benchmarks run it: started, driven by a frame clock of their own, and run
// through its splash chain to the main menu.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "engine/xuiTexture.h"
#include "platform/system/System.h"
#include "src/kelMirelune.h"

namespace mirbench {

inline void openDisplayRequest(void* caption, kel::gfDisplayRequest* r) {
    r->width = 1024;
    r->height = 768;
    r->bitsPerPixel = 32;
    r->flags = 2;
    r->caption = static_cast<const char*>(caption);
}

class GameOnDisplay {
public:
    // Opens the display and starts the game; says why on stderr when it cannot.
    explicit GameOnDisplay(const char* caption) : caption_(caption) {
        using namespace kel;
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const char* binEnv = std::getenv("MIR_BIN_DIR");
        // A folder ends in "/"; the path joiner would otherwise add a backslash.
        std::u16string bin = binEnv ? fromUtf8(std::string(binEnv) + "/") : nblGetDirectory(plat::executablePath());
        app.tickSource = [this] { return ticks_; };
        try {
            gfLoadLibraryFrom(toUtf8(nblJoinPath(bin, u"libgf.so")));
            app.exeFolder = bin;
            nblChangeDirectory(nblJoinPath(bin, u"data"));
            gfvfsMountDirectory(u"std");
            gfvfsMountArchive(u"archive", u"Mirelune.z");
            gfvfsSelect(u"archive");
            if (!gfInitialize()) throw Exception(site::MainDisplayDriver);
            gfSetOpenDisplayCallback(openDisplayRequest, const_cast<char*>(caption));
            app.display = gfOpenDisplay();
            if (!app.display) throw Exception(site::AppDisplay);
            // The texture object takes its own reference on the display's surface.
            app.screenTexture = std::make_unique<xuiTexture>();
            app.screenTexture->setTexture(gfGetRenderTarget());
            app.start();
            started = true;
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s: cannot start: %s\n", caption, toUtf8(e.toString()).c_str());
        }
    }
    GameOnDisplay(const GameOnDisplay&) = delete;
    GameOnDisplay& operator=(const GameOnDisplay&) = delete;
    ~GameOnDisplay() {
        app.shutdown();
        kel::gfvfsUnmount(u"std");
        kel::gfvfsUnmount(u"archive");
        kel::gfUnloadLibrary();
    }

    // One frame, the clock moving by a frame's length.
    void frame() {
        ticks_ += 33;
        app.tick();
    }
    // Started, the splash chain runs to the main menu (at most a minute of
    // frames); says so on stderr when it does not get there.
    bool readyOnMainMenu() {
        if (!started) return false;
        for (int i = 0; i < 1800 && (app.activeScene != 1 || app.fadeInProgress); ++i) frame();
        if (app.activeScene == 1) return true;
        std::fprintf(stderr, "%s: the main menu never came\n", caption_);
        return false;
    }
    // Seconds per frame over that many frames; before each, prepare.
    template <class Prepare>
    double secondsPerFrame(int frames, Prepare prepare) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            prepare();
            frame();
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count() / frames;
    }

    kel::kelMirelune app;
    bool started = false;

private:
    const char* caption_;
    std::uint32_t ticks_ = 1000;
};

}  // namespace mirbench
