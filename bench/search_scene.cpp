// Entering a sample search scene (its load with the picture decoding, the
// piece index and feedback binding, the list's fill) against decoding the
// scene's pictures alone (target: at most 1.5 times), and the cost of a
// frame in which only the object list fades in as a share of a full redraw
// (target: at most 5 %). Runs with SDL's dummy video driver; prints the
// figures, never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "bench/dummy_display.h"
#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "engine/xuiTexture.h"
#include "platform/system/System.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelMirelune.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/SearchSceneEntry.h"

using namespace kel;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The picture paths the scene document names.
std::vector<std::u16string> scenePictures(const char16_t* document) {
    gfvfsHandlePtr h(gfvfsOpen(document, u"rb"));
    auto* p = static_cast<const char*>(gfvfsGetData(h.get()));
    const std::string text = p ? std::string(p, static_cast<std::size_t>(gfvfsGetSize(h.get()))) : std::string();
    std::vector<std::u16string> uris;
    const std::regex texture("<texture[^>]*uri=\"([^\"]+)\"");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), texture); m != std::sregex_iterator(); ++m)
        uris.push_back(fromUtf8((*m)[1].str()));
    return uris;
}

double decodeAlone(const std::vector<std::u16string>& uris) {
    const auto t0 = Clock::now();
    std::vector<gfTexture*> decoded;
    for (const std::u16string& uri : uris) decoded.push_back(gfLoadTexture(uri));
    const double ms = msSince(t0);
    for (gfTexture* t : decoded) gfFreeTexture(t);
    return ms;
}

// What the game does to enter the scene; the release is left out of the time.
double enterOnce(kelMirelune& app, kelMirelunePlayerProfile& profile) {
    const auto t0 = Clock::now();
    app.loadScene(u"harbor");
    if (!test::enterLoadedScene(app, u"harbor", profile, false)) std::abort();
    return msSince(t0);
}

// A fresh player for the next entry, so that every entry fills the list.
void leave(kelMirelune& app, std::unique_ptr<kelMirelunePlayerProfile>& profile) {
    app.searchArea->releaseSceneNodes();
    app.searchArea->profile = nullptr;
    app.releaseScene();
    profile = std::make_unique<kelMirelunePlayerProfile>();
}

double msPerFrame(kelApplication& app, int frames, bool redrawAll) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        if (redrawAll) app.root.invalidateAll();
        app.tick();
    }
    return msSince(t0) / frames;
}

}  // namespace

int main() {
    kelMirelune app;
    if (!mirbench::openDummyDisplay(app, "search_scene", [](kelApplication& a) { a.loadTextsAndScoring(); })) return 0;
    const std::vector<std::u16string> pictures = scenePictures(u"scene_harbor.vkl");
    if (pictures.empty() || !app.searchArea) {
        std::fprintf(stderr, "search_scene: the sample archive has no harbor scene\n");
        return 0;
    }

    double decode = 1e300, enter = 1e300;
    auto profile = std::make_unique<kelMirelunePlayerProfile>();
    for (int i = 0; i < 15; ++i) {
        decode = std::min(decode, decodeAlone(pictures));
        enter = std::min(enter, enterOnce(app, *profile));
        leave(app, profile);
    }
    std::printf("harbor, %zu pictures: decode alone %.3f ms, enter %.3f ms, ratio %.2f (target <= 1.5)\n",
                pictures.size(), decode, enter, enter / decode);

    // Frames while the list fades in, against redrawing the whole screen; the
    // least of several entries, as the machine's other work only adds time.
    double listFrame = 1e300, full = 1e300, idle = 1e300;
    int listFrames = 0;
    std::uint64_t idleDrawn = 0;
    for (int round = 0; round < 15; ++round) {
        enterOnce(app, *profile);
        if (xuiNode* screen = kelFindNodeByNameAndType(u"eyespyscreen", xuiNodeType::Container, &app.root))
            screen->setFlags(xuiNodeFlags::Visible, true);
        app.root.invalidateAll();
        app.tick();
        kelEyeSpyArea* area = app.searchArea;
        std::uint32_t ticks = gfGetTicks();
        app.tickSource = [&ticks] { return ticks += 33; };  // the fades run at the game's frame rate
        // Without presenting the picture: the frame's own work, as the idle-frame figure counts it.
        gfDisplay* display = app.display;
        app.display = nullptr;
        const auto t0 = Clock::now();
        int frames = 0;
        // Only the names change: each frame the list's cells are invalidated by their fades.
        while (area->sceneState != kelSceneState::Playing && frames < 200) {
            app.tick();
            ++frames;
        }
        listFrame = std::min(listFrame, msSince(t0) / std::max(frames, 1));
        listFrames = frames;
        full = std::min(full, msPerFrame(app, 100, true));
        const std::uint64_t drawnBefore = app.framesRendered;
        idle = std::min(idle, msPerFrame(app, 100, false));
        idleDrawn = app.framesRendered - drawnBefore;
        app.display = display;
        app.tickSource = nullptr;
        leave(app, profile);
    }
    std::printf("list fade-in frame %.3f ms over %d frames, full redraw %.3f ms, share %.1f %% (target <= 5 %%)\n",
                listFrame, listFrames, full, 100.0 * listFrame / full);
    std::printf("a frame after the fade %.3f ms (%llu of 100 drew something); the list's part of its frame %.1f %% of a full redraw\n",
                idle, static_cast<unsigned long long>(idleDrawn), 100.0 * (listFrame - idle) / full);

    mirbench::closeDummyDisplay(app);
    return 0;
}
