// A listed set of the real game found by the pointer, as a player finds it:
// each piece clicked at one of its opaque pixels; each carried item picked
// up, moved onto its target and dropped there, the steps of a two-step set
// in their order. The tests that play the sample scenes share it.
#pragma once

#include <optional>

#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpySet.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelMirelune.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"

namespace kel::test {

// The press and release of a click at p.
inline void clickScene(kelMirelune& app, xuiPoint p) {
    app.dispatchEvent(down(p.x, p.y));
    app.dispatchEvent(up(p.x, p.y));
}

// The item picked up, carried to the middle of its target and dropped; true
// once it has faded out there. frame() advances the game one frame.
template <class Frame>
bool carryToTarget(kelMirelune& app, kelInteractiveStartItem& item, Frame frame) {
    const std::optional<xuiPoint> p = opaquePoint(item);
    if (!p || !item.target) return false;
    clickScene(app, *p);
    frame();
    // A notice may come up meanwhile; the item waits on the cursor.
    for (int i = 0; i < 300 && (app.dialogState != 0 || app.fadeInProgress); ++i) frame();
    if (item.itemState != kelCarryState::Carried) return false;
    const xuiRect t = item.target->getRect(true);
    const xuiPoint drop(t.x + t.w / 2, t.y + t.h / 2);
    app.dispatchEvent(motion(drop.x, drop.y));
    clickScene(app, drop);
    for (int i = 0; i < 60 && item.itemState != kelCarryState::Finished; ++i) frame();
    return item.itemState == kelCarryState::Finished;
}

// Every piece of the set not yet found; false when one could not be.
template <class Frame>
bool findSetByPointer(kelMirelune& app, kelEyeSpySet& set, Frame frame) {
    for (kelEyeSpyImage* piece : set.pieces) {
        if (piece->found) continue;
        if (auto* item = dynamic_cast<kelInteractiveStartItem*>(piece)) {
            if (!carryToTarget(app, *item, frame)) return false;
            continue;
        }
        const std::optional<xuiPoint> p = opaquePoint(*piece);
        if (!p) return false;
        clickScene(app, *p);
    }
    return true;
}

}  // namespace kel::test
