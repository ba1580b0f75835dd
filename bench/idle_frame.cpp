// The cost of a frame in which nothing changed, as a share of a frame that
// redraws the whole screen. Runs on the sample data with SDL's dummy video
// driver; prints the figures, never fails.
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <exception>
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

using namespace kel;

namespace {

void openDisplayRequest(void*, gfDisplayRequest* r) {
    r->width = 1024;
    r->height = 768;
    r->bitsPerPixel = 32;
    r->flags = 2;
    r->caption = "idle frame";
}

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
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* binEnv = std::getenv("MIR_BIN_DIR");
    // A folder ends in "/"; the path joiner would otherwise add a backslash.
    std::u16string bin = binEnv ? fromUtf8(std::string(binEnv) + "/") : nblGetDirectory(plat::executablePath());
    kelMirelune app;
    try {
        gfLoadLibraryFrom(toUtf8(nblJoinPath(bin, u"libgf.so")));
        app.exeFolder = bin;
        nblChangeDirectory(nblJoinPath(bin, u"data"));
        gfvfsMountDirectory(u"std");
        gfvfsMountArchive(u"archive", u"Mirelune.z");
        gfvfsSelect(u"archive");
        if (!gfInitialize()) throw Exception(site::MainDisplayDriver);
        gfSetOpenDisplayCallback(openDisplayRequest, nullptr);
        app.display = gfOpenDisplay();
        if (!app.display) throw Exception(site::AppDisplay);
        // The texture object takes its own reference on the display's surface.
        app.screenTexture = std::make_unique<xuiTexture>();
        app.screenTexture->setTexture(gfGetRenderTarget());
        app.start();
    } catch (const Exception& e) {
        std::fprintf(stderr, "idle_frame: cannot start: %s\n", toUtf8(e.toString()).c_str());
        return 0;
    }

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

    app.shutdown();
    gfvfsUnmount(u"std");
    gfvfsUnmount(u"archive");
    gfUnloadLibrary();
    return 0;
}
