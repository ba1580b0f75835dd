// The cost of a frame in which nothing changed on the main menu, as a share
// of a frame that redraws the whole screen. Runs on the sample data with
// SDL's dummy video driver; prints the figures, never fails.
#include <cstdio>

#include "bench/game_on_display.h"

int main() {
    mirbench::GameOnDisplay game("idle frame");
    if (!game.readyOnMainMenu()) return 0;
    kel::kelMirelune& app = game.app;

    const int frames = 300;
    auto nothing = [] {};
    auto everything = [&] { app.root.invalidateAll(); };
    game.secondsPerFrame(20, everything);  // warm up
    // then let what is still settling (the end of the menu's fades) finish: idle frames draw nothing
    for (int i = 0; i < 300; ++i) {
        const unsigned long long before = app.framesRendered;
        game.frame();
        if (app.framesRendered == before) break;
    }
    const unsigned long long drawnBefore = app.framesRendered;
    double idle = game.secondsPerFrame(frames, nothing);
    const unsigned long long idleDrawn = app.framesRendered - drawnBefore;
    double full = game.secondsPerFrame(frames, everything);
    // The same without presenting the picture: the frame's own work.
    kel::gfDisplay* display = app.display;
    app.display = nullptr;
    double idleWork = game.secondsPerFrame(frames, nothing);
    double fullWork = game.secondsPerFrame(frames, everything);
    app.display = display;

    std::printf("idle main-menu frame: %9.1f us\n", idle * 1e6);
    std::printf("full redraw frame:    %9.1f us\n", full * 1e6);
    std::printf("idle / full:          %9.2f %% (target at most 1 %%)\n", 100.0 * idle / full);
    std::printf("without presenting:   idle %.1f us, full %.1f us, idle / full %.2f %% (target at most 1 %%)\n",
                idleWork * 1e6, fullWork * 1e6, 100.0 * idleWork / fullWork);
    std::printf("idle frames drawn: %llu of %d\n", idleDrawn, frames);
    return 0;
}
