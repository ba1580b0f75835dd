/*
 * Keeps the ten cells of a scene's list filled with sets. Either fill, which shuffles a new list
 * first, or restoreFromPickedList chooses the sets, and layoutSlots then binds each to its cell,
 * its line image and the search area. While the scene is Filling, update waits for the cells and
 * then switches it to Playing. A set that ends its strike-through reports through onSetCrossedOff,
 * and one with a replacement later calls replaceSet to give up its cell. The slots are plain
 * pointers, and cursor remembers where the search for the next waiting child resumes.
 */
#include "src/kelEyeSpyPlaylist.h"

#include <algorithm>
#include <string>

#include "engine/nblPath.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelPlayEvents.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpySet.h"
#include "src/kelImage.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render;
constexpr std::int32_t kColumns = 5;
constexpr float kFadeSeconds = 0.2f;
constexpr float kReplacementFadeSeconds = 0.25f;

bool isOrdinarySet(const xuiNode* node) { return node && node->isA(kelNodeType::EyeSpySet); }
bool isInteractiveSet(const xuiNode* node) { return node && node->isA(kelNodeType::InteractiveSet); }

// Random positions of a group change places among themselves.
template <class Swap>
void shuffleGroup(const std::vector<std::int32_t>& group, Swap swap) {
    // Each position draws a partner between itself and the end, so places already drawn stay put:
    // with four entries and i = 1, c is 1, 2 or 3. A group of none or one makes no draw.
    const auto n = static_cast<std::int32_t>(group.size());
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const std::int32_t c = i + crtRand() % (n - i);
        if (c != i) swap(group[static_cast<std::size_t>(i)], group[static_cast<std::size_t>(c)]);
    }
}

}  // namespace

kelEyeSpyPlaylist::kelEyeSpyPlaylist() : kelNode<xuiContainer>(kelNodeType::EyeSpyPlaylist) {}

void kelEyeSpyPlaylist::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                       xuiXMLNodeCache&) {
    px = xuiGetIntAttribute(attributes, u"px", u"0");
    py = xuiGetIntAttribute(attributes, u"py", u"0");
    pw = xuiGetIntAttribute(attributes, u"pw", u"0");
    ph = xuiGetIntAttribute(attributes, u"ph", u"0");
}

kelEyeSpySet* kelEyeSpyPlaylist::setAt(std::int32_t index) const {
    xuiControl* child = childAt(index);
    // The cast relies on both node types being kelEyeSpySet or derived from it; a child of another
    // type gives null.
    return isOrdinarySet(child) || isInteractiveSet(child) ? static_cast<kelEyeSpySet*>(child) : nullptr;
}

void kelEyeSpyPlaylist::seedRandom() {
    if (searchArea) searchArea->seedRandom();
    else crtSrandFromTime();
}

void kelEyeSpyPlaylist::fill(bool unlimited, bool miniGameScene) {
    for (std::int32_t k = kSlotCount - 1; k >= 0; --k) {
        kelEyeSpySet* set = slots[static_cast<std::size_t>(k)];
        // Ordinary sets of the previous list are hidden and their pieces stop updating and taking
        // events; interactive sets leave their cell unchanged.
        if (isOrdinarySet(set)) {
            set->setFlags(xuiNodeFlags::Visible, false);
            set->disablePieces();
        }
        slots[static_cast<std::size_t>(k)] = nullptr;
    }
    // Zeroed before the shuffle because shuffleAll leaves it alone, which sends unlimited play
    // into the plain branch below.
    interactiveCount = 0;
    if (cursor == 0) {
        seedRandom();
        if (unlimited) shuffleAll();
        else shuffleGrouped(miniGameScene);
    }
    if (interactiveCount == 0) {
        for (std::int32_t k = 0; k < kSlotCount; ++k) slots[static_cast<std::size_t>(k)] = setAt(k);
    } else {
        slots[0] = setAt(0);
        // One interactive set is listed and the others are skipped: with three of them, cell 0
        // takes child 0 and cells 1 to 9 take children 3 to 11. This relies on the interactive
        // sets being the first children, since the shuffle keeps each group on its own positions.
        for (std::int32_t k = 1; k < kSlotCount; ++k)
            slots[static_cast<std::size_t>(k)] = setAt(interactiveCount + k - 1);
        // The interactive set moves from cell 0 to a random cell, or stays when 0 is drawn.
        const std::int32_t k = crtRand() % kSlotCount;
        if (k != 0) std::swap(slots[0], slots[static_cast<std::size_t>(k)]);
    }
    layoutSlots(true);
    cursor += kSlotCount;
    // Past the last child the cursor falls back to just behind the interactive sets. Without any
    // that is zero, so a fill that follows directly shuffles again.
    if (cursor > childCount()) cursor = interactiveCount;
}

void kelEyeSpyPlaylist::shuffleAll() {
    const std::int32_t n = childCount();
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const std::int32_t r = crtRand() % (n - i);
        if (r != 0) swapChildren(i, i + r);
    }
}

void kelEyeSpyPlaylist::shuffleGrouped(bool miniGameScene) {
    std::vector<std::int32_t> interactive;
    std::vector<std::int32_t> ordinary;
    for (std::int32_t i = 0; i < childCount(); ++i) {
        // The interactive test comes first, so a set that answers to both types is counted once.
        if (isInteractiveSet(childAt(i))) interactive.push_back(i);
        else if (isOrdinarySet(childAt(i))) ordinary.push_back(i);
    }
    interactiveCount = static_cast<std::int32_t>(interactive.size());
    // Exchanging two children moves no other child, so the collected positions stay valid through
    // all the swaps.
    auto swap = [this](std::int32_t a, std::int32_t b) { swapChildren(a, b); };
    shuffleGroup(interactive, swap);
    shuffleGroup(ordinary, swap);

    // The clue set is listed at once in the mini-game's scene and held back
    // from the first list elsewhere. Positions count among the ordinary sets,
    // of which nine are listed beside an interactive set, else ten.
    const auto count = static_cast<std::int32_t>(ordinary.size());
    std::int32_t clue = 0;
    while (clue < count && !setAt(ordinary[static_cast<std::size_t>(clue)])->hasCluePiece()) ++clue;
    // No ordinary set holds a clue piece, so the shuffled order stands.
    if (clue == count) return;
    const std::int32_t listed = std::min(interactiveCount > 0 ? kSlotCount - 1 : kSlotCount, count);
    // Three interactive and fourteen ordinary sets give listed = 9: the mini-game draws e from 0
    // to 8, while elsewhere a clue at 4 moves to one of 9 to 13. When all ordinary sets fit in the
    // first list there is no place to hold it back, and it stays.
    std::int32_t e = clue;
    if (miniGameScene) e = crtRand() % listed;
    else if (clue < listed && count > listed) e = listed + crtRand() % (count - listed);
    if (e != clue) swapChildren(ordinary[static_cast<std::size_t>(clue)], ordinary[static_cast<std::size_t>(e)]);
}

void kelEyeSpyPlaylist::layoutSlots(bool fresh) {
    for (std::int32_t k = 0; k < kSlotCount; ++k) {
        kelEyeSpySet* set = slots[static_cast<std::size_t>(k)];
        if (!set) continue;
        set->objectList = this;
        set->area = searchArea;
        set->slot = k;
        set->setFlags(kShown, true);
        // Outside a fresh layout, a set already resting crossed off is put back to 0.5 by its next
        // state step, which the Update flag set above lets run again.
        set->alpha = set->crossedOff ? 0.0f : 1.0f;
        if (!fresh) continue;
        const std::int32_t column = k % kColumns;
        const std::int32_t row = k / kColumns;
        // Cells lie one pixel apart: with px = 10 and pw = 100, slot 7 is column 2 of row 1 and
        // starts at x = 10 + 101 * 2 = 212.
        set->setRect(px + (pw + 1) * column, py + (ph + 1) * row, pw, ph, true);
        set->showPieces(true);
        set->alpha = 0.0f;
        set->duration = kFadeSeconds;
        set->elapsed = 0.0f;
        // A delay drawn for each set spreads the fades out; elapsed restarts at zero because the
        // state step measures the delay from it.
        set->delay = 0.125f + 0.4f * rand01();
        set->lineImage = searchArea ? searchArea->lineImage(k) : nullptr;
        if (set->lineImage) set->lineImage->setFlags(xuiNodeFlags::Visible, false);
    }
}

void kelEyeSpyPlaylist::replaceSet(kelEyeSpySet* set) {
    if (!set || !set->replacement) return;
    for (kelEyeSpySet*& entry : slots) {
        if (entry != set) continue;
        kelEyeSpySet* next = set->replacement;
        entry = next;
        // The line must be handed over before startListFade, which resets it for the new name. The
        // position comes from the old set because layoutSlots(false) places nothing.
        next->lineImage = set->lineImage;
        next->showPieces(false);
        next->setFlags(kShown, true);
        next->slot = set->slot;
        const xuiRect r = set->getRect(false);
        next->setRect(r.x, r.y, pw, ph, true);
        next->startListFade(kReplacementFadeSeconds);
        next->objectList = this;
        next->area = searchArea;
    }
    layoutSlots(false);
}

void kelEyeSpyPlaylist::restoreFromPickedList(const std::vector<std::u16string>& entries, bool unlimited) {
    if (!searchArea) return;
    for (const std::u16string& entry : entries) {
        // An entry is a piece id, a colon and a slot. The last colon splits it, so the id may hold
        // colons itself: a:b:7 is piece a:b in cell 7.
        const std::size_t colon = entry.rfind(u':');
        if (colon == std::u16string::npos) continue;
        const std::int32_t slot = crtWtoi(std::u16string_view(entry).substr(colon + 1));
        if (slot < 0 || slot >= kSlotCount) continue;
        kelEyeSpySet* set = searchArea->findSetOfPiece(entry.substr(0, colon));
        if (!set) continue;
        slots[static_cast<std::size_t>(slot)] = set;
        set->showPieces(true);
    }
    if (unlimited && entries.size() < static_cast<std::size_t>(kSlotCount)) {
        for (std::int32_t k = kSlotCount - 1; k >= 0; --k) {
            kelEyeSpySet* set = slots[static_cast<std::size_t>(k)];
            if (!set || !set->crossedOff || countWaitingSets() == 0) continue;
            set->replacement = nextWaitingSet();
            // nextWaitingSet can still return null here: it passes over sets whose pieces are all
            // found, while countWaitingSets leaves out those whose pieces are all done. The queued
            // mark keeps the next cell from getting the same replacement.
            if (set->replacement) set->replacement->queued = true;
        }
    }
    layoutSlots(true);
}

void kelEyeSpyPlaylist::putSetInSlot(std::int32_t slot, kelEyeSpySet* set) {
    if (slot < 0 || slot >= kSlotCount || !set) return;
    slots[static_cast<std::size_t>(slot)] = set;
    set->crossedOff = set->complete = set->allPiecesDone();
}

bool kelEyeSpyPlaylist::slotReady(const kelEyeSpySet* set) const {
    if (!set) return true;
    if (!set->crossedOff) return set->alpha >= 1.0f;
    // A crossed-off name rests at half alpha, and its line must be back in Plain mode, which the
    // Striking state waits for too.
    return set->alpha >= 0.5f && set->lineImage && set->lineImage->mode == kelImageMode::Plain;
}

void kelEyeSpyPlaylist::update(float dt) {
    xuiContainer::update(dt);
    if (!searchArea || searchArea->sceneState != kelSceneState::Filling) return;
    // One cell that is not ready keeps the scene Filling until a later update; empty cells do not
    // hold it up.
    for (const kelEyeSpySet* set : slots)
        if (!slotReady(set)) return;
    searchArea->sceneState = kelSceneState::Playing;
    if (kelPlayEvents* events = kelPlayEvents::of(searchArea->getApplication())) events->showHowToPlayEyeSpyOnce();
}

void kelEyeSpyPlaylist::setListHidden(bool hidden) {
    for (kelEyeSpySet* set : slots) {
        if (!set) continue;
        if (set->lineImage && set->lineImage->hasFlags(xuiNodeFlags::Events)) set->lineImage->setFlags(kShown, !hidden);
        set->setFlags(kShown, !hidden);
    }
}

void kelEyeSpyPlaylist::onSetCrossedOff(kelEyeSpySet* set) {
    if (!searchArea) return;
    // The pick is counted before the end test, which reads the profile afterwards. The set must
    // already be marked crossedOff, or the last one would not complete the list.
    searchArea->countPickAndAwardAchievements(set);
    const kelPlayerProfile* profile = searchArea->profile;
    if (allSlotsCrossedOff() || (profile && profile->objects == 0)) searchArea->sceneCompletePending = true;
}

bool kelEyeSpyPlaylist::allSlotsCrossedOff() const {
    return std::all_of(slots.begin(), slots.end(), [](const kelEyeSpySet* s) { return !s || s->crossedOff; });
}

bool kelEyeSpyPlaylist::isListed(const kelEyeSpySet* set) const {
    return set && std::find(slots.begin(), slots.end(), set) != slots.end();
}

std::int32_t kelEyeSpyPlaylist::countWaitingSets() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < childCount(); ++i) {
        const kelEyeSpySet* set = setAt(i);
        if (set && !set->queued && !set->allPiecesDone() && !isListed(set)) ++n;
    }
    return n;
}

kelEyeSpySet* kelEyeSpyPlaylist::nextWaitingSet() {
    const std::int32_t n = childCount();
    for (std::int32_t walked = 0; walked < n; ++walked) {
        // The cursor wraps to the first child and is left one past the set returned, so the next
        // call goes on from there.
        if (cursor >= n || cursor < 0) cursor = 0;
        kelEyeSpySet* set = setAt(cursor++);
        if (set && !set->queued && !set->isComplete() && !isListed(set)) return set;
    }
    return nullptr;
}

}  // namespace kel
