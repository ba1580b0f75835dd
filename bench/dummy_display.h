// The game on SDL's dummy video driver for the frame benchmarks: the
// display library loaded from the binaries' folder, the sample data mounted,
// the display opened and drawn into the application's screen texture.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "engine/xuiTexture.h"
#include "platform/system/System.h"
#include "src/kelErrorSites.h"
#include "src/kelApplication.h"

namespace mirbench {

inline void dummyDisplayRequest(void* caption, kel::gfDisplayRequest* r) {
    r->width = 1024;
    r->height = 768;
    r->bitsPerPixel = 32;
    r->flags = 2;
    r->caption = static_cast<const char*>(caption);
}

// Opens the display, then runs start (the application's start or its main
// document); false, with the reason on stderr, when either fails.
inline bool openDummyDisplay(kel::kelApplication& app, const char* caption,
                             const std::function<void(kel::kelApplication&)>& start) {
    using namespace kel;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* binEnv = std::getenv("MIR_BIN_DIR");
    // A folder ends in "/"; the path joiner would otherwise add a backslash.
    std::u16string bin = binEnv ? fromUtf8(std::string(binEnv) + "/") : nblGetDirectory(plat::executablePath());
    try {
        gfLoadLibraryFrom(toUtf8(nblJoinPath(bin, u"libgf.so")));
        app.exeFolder = bin;
        nblChangeDirectory(nblJoinPath(bin, u"data"));
        gfvfsMountDirectory(u"std");
        gfvfsMountArchive(u"archive", u"Mirelune.z");
        gfvfsSelect(u"archive");
        if (!gfInitialize()) throw Exception(site::MainDisplayDriver);
        gfSetOpenDisplayCallback(dummyDisplayRequest, const_cast<char*>(caption));
        app.display = gfOpenDisplay();
        if (!app.display) throw Exception(site::AppDisplay);
        // The texture object takes its own reference on the display's surface.
        app.screenTexture = std::make_unique<xuiTexture>();
        app.screenTexture->setTexture(gfGetRenderTarget());
        start(app);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: cannot start: %s\n", caption, toUtf8(e.toString()).c_str());
        return false;
    }
    return true;
}

inline void closeDummyDisplay(kel::kelApplication& app) {
    app.shutdown();
    kel::gfvfsUnmount(u"std");
    kel::gfvfsUnmount(u"archive");
    kel::gfUnloadLibrary();
}

}  // namespace mirbench
