// The cost of a frame in which nothing changed, as a share of a frame that
// redraws the whole screen. Runs on the sample data with SDL's dummy video
// driver; prints the figures, never fails.
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "bench/dummy_display.h"
#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "engine/xuiTexture.h"
#include "platform/system/System.h"
#include "src/kelMirelune.h"

using namespace kel;

namespace {

double secondsPerFrame(kelApplication& app, int frames, bool redrawAll) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        if (redrawAll) app.root.invalidateAll();
        app.tick();
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / frames;
}

}  // namespace

int main() {
    kelMirelune app;
    if (!mirbench::openDummyDisplay(app, "idle_frame", [](kelApplication& a) { a.start(); })) return 0;

    const int frames = 300;
    secondsPerFrame(app, 20, true);  // warm up
    double idle = secondsPerFrame(app, frames, false);
    double full = secondsPerFrame(app, frames, true);
    // The same without presenting the picture: the frame's own work.
    gfDisplay* display = app.display;
    app.display = nullptr;
    double idleWork = secondsPerFrame(app, frames, false);
    double fullWork = secondsPerFrame(app, frames, true);
    app.display = display;

    std::printf("idle frame:          %9.1f us\n", idle * 1e6);
    std::printf("full redraw frame:   %9.1f us\n", full * 1e6);
    std::printf("idle / full:         %9.2f %%\n", 100.0 * idle / full);
    std::printf("without presenting:  idle %.1f us, full %.1f us, idle / full %.2f %% (target at most 2 %%)\n",
                idleWork * 1e6, fullWork * 1e6, 100.0 * idleWork / fullWork);
    std::printf("frames drawn: %llu of %llu\n", static_cast<unsigned long long>(app.framesRendered),
                static_cast<unsigned long long>(app.framesRun));

    mirbench::closeDummyDisplay(app);
    return 0;
}
