// Records the dirty-list benchmark's frame from the sample game: the harbor
// scene entered on SDL's dummy display, its object list faded in, then sets
// found by quick clicks on their pieces, every frame's rectangles given to the
// main dirty list written down in order. Prints, as C++ rows, the frame
// with the most rectangles within 20 to 50 (the largest when none is);
// bench/dirty_frame.inc keeps its output. Run by hand, never by the build.
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "bench/dummy_display.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelMirelune.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SearchSceneEntry.h"

using namespace kel;

int main() {
    kelMirelune app;
    if (!mirbench::openDummyDisplay(app, "record_dirty_frame", [](kelApplication& a) { a.loadTextsAndScoring(); }))
        return 1;
    auto profile = std::make_unique<kelMirelunePlayerProfile>();
    app.loadScene(u"harbor");
    kelEyeSpyArea* area = test::enterLoadedScene(app, u"harbor", *profile, false);
    if (!area) {
        std::fprintf(stderr, "record_dirty_frame: the sample archive has no harbor scene\n");
        return 1;
    }
    if (xuiNode* screen = kelFindNodeByNameAndType(u"eyespyscreen", xuiNodeType::Container, &app.root))
        screen->setFlags(xuiNodeFlags::Visible, true);
    app.root.invalidateAll();
    app.tick();
    std::uint32_t ticks = 1000;
    app.tickSource = [&ticks] { return ticks += 33; };

    std::vector<std::vector<xuiRect>> frames;
    auto frame = [&] {
        frames.emplace_back();
        app.root.recordDirtyInput(&frames.back());
        app.tick();
        app.root.recordDirtyInput(nullptr);
    };
    for (int i = 0; i < 200 && area->sceneState != kelSceneState::Playing; ++i) frame();
    // Sets found by their pieces a few frames apart, as a quick player finds
    // them, so that their feedbacks run at once.
    for (int found = 0; found < 8 && area->objectList; ++found) {
        kelEyeSpySet* next = nullptr;
        for (kelEyeSpySet* set : area->objectList->slots) {
            if (!set || set->crossedOff) continue;
            for (kelEyeSpyImage* piece : set->pieces) next = piece->found ? next : set;
            if (next) break;
        }
        if (!next) break;
        for (kelEyeSpyImage* piece : next->pieces) {
            if (piece->found) continue;
            if (const std::optional<xuiPoint> p = test::opaquePoint(*piece)) {
                app.dispatchEvent(test::motion(p->x, p->y));
                app.dispatchEvent(test::down(p->x, p->y));
                app.dispatchEvent(test::up(p->x, p->y));
            }
        }
        for (int i = 0; i < 4; ++i) frame();
    }
    for (int i = 0; i < 60; ++i) frame();

    std::size_t best = 0, largest = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t n = frames[i].size();
        if (n <= 50 && n > frames[best].size() && n >= 20) best = i;
        if (n > frames[largest].size()) largest = i;
    }
    if (frames.empty()) return 1;
    if (frames[best].size() < 20 || frames[best].size() > 50) best = largest;
    std::fprintf(stderr, "record_dirty_frame: %zu frames, the largest gave %zu rectangles; frame %zu kept (%zu)\n",
                 frames.size(), frames[largest].size(), best, frames[best].size());
    std::printf("// Frame %zu of the harbor scene's list fade-in and finds, recorded by\n"
                "// bench/record/dirty_frame.cpp: the rectangles given to the main dirty list, in order.\n",
                best);
    for (const xuiRect& r : frames[best]) std::printf("{%d, %d, %d, %d},\n", r.x, r.y, r.w, r.h);
    app.tickSource = nullptr;
    area->releaseSceneNodes();
    area->profile = nullptr;
    app.releaseScene();
    mirbench::closeDummyDisplay(app);
    return 0;
}
