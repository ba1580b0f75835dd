/*
 * Keeps the finale's loose items in a row of up to seven slots, scrolls them and hands one at a
 * time to the pointer. The children own the items, while the ring holds the scroll order and the
 * shown list holds what the last layout placed. Items come in through addItem, and shuffleItems
 * then fills the ring and lays it out. A click takes an item out of the children but leaves it in
 * the ring, marked by away_ and busy, so its slot stays reserved. The take ends with returnItem,
 * which puts it back, or removeItem, which drops it from the ring; reset gives the remaining
 * children to their former parents.
 */
#include "src/kelFinalPuzzleScrollItemBox.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiButton.h"
#include "engine/xuiEvent.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// These values index the arrows array.
enum Arrow : std::size_t { Up = 0, Down = 1, Left = 2, Right = 3 };

// A finale object or a silhouette object (which answers only to its own type).
kelFinalPuzzleObject* asObject(xuiNode* node) { return dynamic_cast<kelFinalPuzzleObject*>(node); }

}  // namespace

kelFinalPuzzleScrollItemBox::kelFinalPuzzleScrollItemBox() : kelNode<xuiContainer>(kelNodeType::FinalPuzzleScrollItemBox) {}

void kelFinalPuzzleScrollItemBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                                 xuiXMLNodeCache& cache) {
    // The order must match the Arrow values, since the loop stores each button under the index of
    // its name.
    const char16_t* names[] = {u"arrowup", u"arrowdown", u"arrowleft", u"arrowright"};
    for (std::size_t i = 0; i < arrows.size(); ++i)
        arrows[i] = xuiGetReference<xuiButton>(a, names[i], cache, kelNodeType::AllButton);
}

// Moves ownership from the item's container to the strip. An item whose parent is no container is
// left as it was. The item stays hidden and out of the ring until shuffleItems runs.
void kelFinalPuzzleScrollItemBox::addItem(kelFinalPuzzleObject* item) {
    if (!item) return;
    std::unique_ptr<xuiControl> owned;
    if (auto* parent = xuiContainer::fromNode(item->getParent())) {
        // Parent and index have to be noted before the removal, while the item is still a child
        // there.
        item->previousParent = parent;
        item->oldIndex = parent->indexOfChild(item);
        owned = parent->removeChild(item);
    }
    if (!owned) return;
    addChild(std::move(owned));
    item->setTextureState(kelFinalObjectTexture::Item);
    item->setFlags(xuiNodeFlags::Visible, false);
    item->state = kelFinalObjectState::InStrip;
}

// Mixes the children, then fills the ring from them. The ring is appended to and not cleared, so
// it must be empty on entry, as reset leaves it.
void kelFinalPuzzleScrollItemBox::shuffleItems() {
    const std::int32_t n = childCount();
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        // Draws from the part not yet settled: with 4 children, step 0 picks from 0 to 3 and step
        // 1 from 1 to 3. The loop stops before the last child, so the divisor is at least 2.
        const std::int32_t j = i + crtRand() % (n - i);
        if (j != i) swapChildren(i, j);
    }
    for (std::int32_t i = 0; i < n; ++i)
        if (kelFinalPuzzleObject* item = asObject(childAt(i)); item && !item->placed) ring.push_back(item);
    layout();
    busy = Idle;
    away_ = nullptr;
}

// Works in two passes: the first picks and scales items from the front of the ring, the second
// places them once the width in use is known. That centres a short row: in a strip 700 wide with 3
// items, the slots are 100 wide, 300 is used and the row starts at 200.
void kelFinalPuzzleScrollItemBox::layout() {
    // Hiding comes first, because an item that still has Render set is passed over when the ring
    // is walked below.
    for (kelFinalPuzzleObject* item : shown)
        if (item != away_) item->setFlags(xuiNodeFlags::Visible, false);
    shown.clear();
    const xuiRect r = getRect(false);
    // Whole pixels only: a width of 705 gives slots of 100, and the 5 pixels left over go into the
    // centring.
    const std::int32_t slot = r.w / kSlots;
    std::int32_t used = 0;
    std::vector<kelFinalPuzzleObject*> laid;
    for (kelFinalPuzzleObject* item : ring) {
        if (static_cast<std::int32_t>(laid.size()) >= kSlots || used >= r.w) break;
        // The item being carried keeps its place in the ring and stays where it is.
        if (item == away_) {
            laid.push_back(item);
            used += slot;
            continue;
        }
        if (item->placed || item->hasFlags(xuiNodeFlags::Render)) continue;
        const std::int32_t fw = item->frameWidth, fh = item->frameHeight;
        // The smaller ratio wins, which keeps the proportions: a 200 by 150 frame in a slot of 100
        // by 120 gives 0.5 and 0.8, so 0.5 is used. A frame size of zero counts as fitting and is
        // kept out of the division.
        if ((fw > 0 && slot < fw) || (fh > 0 && r.h < fh)) {
            const float s = std::min(fw > 0 ? static_cast<float>(slot) / static_cast<float>(fw) : 1.0f,
                                     fh > 0 ? static_cast<float>(r.h) / static_cast<float>(fh) : 1.0f);
            item->stripScale = s;
            item->setScale(s, s);
            item->xuiImage::setRotation(0.0f);
        }
        // Clicks are resolved by takeItemAt from the rectangles, so the item takes no events
        // itself while it lies in the strip.
        item->setFlags(xuiNodeFlags::Events, false);
        item->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        item->invalidate();
        used += slot;
        laid.push_back(item);
    }
    std::int32_t offset = static_cast<std::int32_t>(static_cast<float>(r.w - used) * 0.5f);
    for (kelFinalPuzzleObject* item : laid) {
        if (item != away_) {
            // After setScale this can be the scaled copy, so its size, and not the frame size, is
            // what must be centred in the slot.
            xuiTexture* t = item->displayedTexture();
            const std::int32_t tw = t ? t->width() : 0, th = t ? t->height() : 0;
            const std::int32_t dx = static_cast<std::int32_t>(static_cast<float>(slot - tw) * 0.5f);
            const std::int32_t dy = static_cast<std::int32_t>(static_cast<float>(r.h - th) * 0.5f);
            item->setRect(offset + dx, dy, tw, th, true);
            // The child rectangle above is relative to the strip; stripSlot and home add the
            // strip's origin, because a taken item hangs outside the strip.
            item->stripSlot = {r.x + offset + dx, r.y + dy, tw, th};
            item->home = {r.x + offset + dx, r.y + dy};
        }
        shown.push_back(item);
        offset += slot;
    }
    updateArrows();
}

// With exactly seven items the arrows stay enabled. A carried item still counts, as it remains in
// the ring.
void kelFinalPuzzleScrollItemBox::updateArrows() {
    const bool few = static_cast<std::int32_t>(ring.size()) < kSlots;
    for (xuiButton* arrow : arrows)
        if (arrow) arrow->setState(few ? xuiButtonState::Disabled : xuiButtonState::Normal);
}

// Makes the item a child of the strip again, hidden and at its old slot. If no parent gives it up,
// nothing changes.
void kelFinalPuzzleScrollItemBox::putBack(kelFinalPuzzleObject* item) {
    std::unique_ptr<xuiControl> owned;
    if (auto* parent = xuiContainer::fromNode(item->getParent())) owned = parent->removeChild(item);
    if (!owned) return;
    // The inner test appends the item when there was no usable index or when the insertion failed
    // and left the pointer filled.
    if (shown.empty() || item->oldStripIndex == -1 || !insertChild(std::move(owned), item->oldStripIndex))
        if (owned) addChild(std::move(owned));
    item->setTextureState(kelFinalObjectTexture::Item);
    item->setFlags(xuiNodeFlags::Visible, false);
    item->state = kelFinalObjectState::InStrip;
    const xuiRect r = getRect(false);
    item->setPosition(item->stripSlot[0] - r.x, item->stripSlot[1] - r.y);
}

void kelFinalPuzzleScrollItemBox::returnItem(kelFinalPuzzleObject* item) {
    if (!item) return;
    putBack(item);
    item->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    busy = Idle;
    away_ = nullptr;
    // Laid out again from the ring: the returned item is rendered, so make room for it.
    item->setFlags(xuiNodeFlags::Render, false);
    // away_ has to be null by now, or the item would be treated as still carried and get an empty
    // slot.
    layout();
}

// Ends the item's time in the strip by forgetting the pointers to it; its place in the node tree
// and its ownership are untouched. The row closes up at once.
void kelFinalPuzzleScrollItemBox::removeItem(kelFinalPuzzleObject* item) {
    auto at = std::find(ring.begin(), ring.end(), item);
    if (at != ring.end()) ring.erase(at);
    shown.erase(std::remove(shown.begin(), shown.end(), item), shown.end());
    if (item == away_) away_ = nullptr;
    layout();
    busy = Idle;
}

// Moves the front item to the back: A B C becomes B C A. Without a right arrow the strip doesn't
// scroll this way.
void kelFinalPuzzleScrollItemBox::scrollRight() {
    if (!arrows[Right] || ring.empty()) return;
    ring.push_back(ring.front());
    ring.pop_front();
    layout();
}

// The reverse of scrollRight: A B C becomes C A B.
void kelFinalPuzzleScrollItemBox::scrollLeft() {
    if (!arrows[Left] || ring.empty()) return;
    ring.push_front(ring.back());
    ring.pop_back();
    layout();
}

void kelFinalPuzzleScrollItemBox::reset() {
    // Runs from the last child down, since a removal shifts the indexes behind it.
    for (std::int32_t i = childCount() - 1; i >= 0; --i) {
        kelFinalPuzzleObject* item = asObject(childAt(i));
        if (!item) continue;
        std::unique_ptr<xuiControl> owned = removeChildAt(i);
        item->setFlags(xuiNodeFlags::Visible, false);
        if (item->previousParent && item->oldIndex != -1) {
            if (!item->previousParent->insertChild(std::move(owned), item->oldIndex) && owned)
                item->previousParent->addChild(std::move(owned));
        } else if (item->previousParent) {
            item->previousParent->addChild(std::move(owned));
        }
    }
    // The ring and the shown list hold plain pointers to items that now belong to other parents,
    // so they are emptied with them.
    ring.clear();
    shown.clear();
    away_ = nullptr;
    busy = Idle;
}

bool kelFinalPuzzleScrollItemBox::handleEvent(const xuiEvent& e) {
    // While an item is out, further clicks are refused, so there is at most one carried item for
    // away_ to track.
    if (busy != Idle) return false;
    return takeItemAt(e);
}

// Reads a left press in the strip and starts the carrying. The search goes backwards, so where
// rectangles overlap the item laid last wins.
bool kelFinalPuzzleScrollItemBox::takeItemAt(const xuiEvent& e) {
    if (e.type != xuiEventType::MouseButtonDown || e.button.button != gfButtonLeft) return false;
    const xuiRect r = getRect(false);
    if (!r.contains(e.button.x, e.button.y)) return false;
    const xuiRect absolute = getRect(true);
    // The pointer comes in the coordinates of the strip's parent, and the items are tested on the
    // screen. A strip at x 50 in its parent and 250 on the screen adds 200.
    const std::int32_t ax = e.button.x + absolute.x - r.x, ay = e.button.y + absolute.y - r.y;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        kelFinalPuzzleObject* item = *it;
        if (item->placed || !item->takeable || item->getParent() != this || !item->getRect(true).contains(ax, ay)) continue;
        // putBack needs this index, and it can be read only while the item is still a child.
        item->oldStripIndex = indexOfChild(item);
        // The owner raises the item into the puzzle; it leaves the strip's children first.
        std::unique_ptr<xuiControl> owned = removeChild(item);
        // Both are set before take() passes control to the owner, so the strip already counts the
        // item as out.
        busy = ItemOut;
        away_ = item;
        if (auto* parent = xuiContainer::fromNode(getParent())) {
            // Held by the strip's parent until the owner raises it, at the same place on the screen.
            item->setPosition(item->stripSlot[0], item->stripSlot[1]);
            parent->addChild(std::move(owned));
        }
        item->take();
        // Must follow take(), which changes the picture and can undo the strip's scale: the centre
        // depends on the size drawn now.
        item->moveCentreTo(e.button.x, e.button.y);
        item->invalidate();
        return true;
    }
    return false;
}

}  // namespace kel
