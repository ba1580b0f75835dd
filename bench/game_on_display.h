// The game on the sample data with SDL's dummy video driver, as the frame
// benchmarks run it: started, driven by a frame clock of their own, and run
// through its splash chain to the main menu.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "bench/dummy_display.h"
#include "src/kelMirelune.h"

namespace mirbench {

class GameOnDisplay {
public:
    // Opens the display and starts the game; says why on stderr when it cannot.
    explicit GameOnDisplay(const char* caption) : caption_(caption) {
        app.tickSource = [this] { return ticks_; };
        started = openDummyDisplay(app, caption, [](kel::kelApplication& a) { a.start(); });
    }
    GameOnDisplay(const GameOnDisplay&) = delete;
    GameOnDisplay& operator=(const GameOnDisplay&) = delete;
    ~GameOnDisplay() { closeDummyDisplay(app); }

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
