/*
 * Lays out a scrolling column of pieces and turns a left press on one into a drag by the game.
 * layout rebuilds shown and shownCount from firstEntry, and the arrows, the scrolling and
 * handleEvent all rely on those values, so it has to run after the children or firstEntry change.
 * takenPiece blocks further presses while it is set.
 */
#include "src/kelJigSawGameScrollBox.h"

#include <algorithm>

#include "engine/xuiButton.h"
#include "engine/xuiEvent.h"
#include "src/kelAllButton.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawGameScrollBox::kelJigSawGameScrollBox() : kelNode<xuiContainer>(kelNodeType::JigSawGameScrollBox) {}

void kelJigSawGameScrollBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                            xuiXMLNodeCache& cache) {
    arrowUp = xuiGetReference<kelAllButton>(a, u"arrowup", cache, kelNodeType::AllButton);
    arrowDown = xuiGetReference<kelAllButton>(a, u"arrowdown", cache, kelNodeType::AllButton);
}

// Two children make one piece, and the count is at least 1 so that the division holds for an empty
// tray. A height of 402 with ten children and visibleCount 4 gives 4 slots, 400 / 4 = 100 apart.
void kelJigSawGameScrollBox::slots(std::int32_t& count, std::int32_t& step) const {
    const std::int32_t h = const_cast<kelJigSawGameScrollBox*>(this)->getRect(false).h;
    count = std::max(std::min(visibleCount, childCount() / 2), 1);
    step = (h - 2) / count;
}

void kelJigSawGameScrollBox::layout() {
    // What was shown last time is hidden first, so a piece scrolled out of view does not stay
    // drawn.
    for (kelJigSawGamePiece* piece : shown) {
        for (xuiImage* n : {static_cast<xuiImage*>(piece), piece->shadow, piece->shadow2})
            if (n) {
                n->setFlags(xuiNodeFlags::Render, false);
                n->invalidate();
            }
    }
    shown.clear();
    shownCount = 0;
    const xuiRect box = getRect(false);
    std::int32_t count = 0, step = 0;
    slots(count, step);
    // firstEntry is the index of a piece, not of its shadow, hence the start at 1 and the steps of
    // 2. An entry that is no piece ends the run.
    std::int32_t index = firstEntry, pos = 1;
    while (shownCount < count && pos < box.h - 1 && index >= 0 && index < childCount()) {
        auto* piece = dynamic_cast<kelJigSawGamePiece*>(childAt(index));
        if (!piece || step + pos - 2 >= box.h - 1) break;
        if (pieceScale != 1.0f) piece->setScale(pieceScale);
        for (xuiImage* n : {static_cast<xuiImage*>(piece), piece->shadow, piece->shadow2})
            if (n) n->setFlags(xuiNodeFlags::Render, true);
        piece->invalidate();
        shown.push_back(piece);
        ++shownCount;
        pos += step;
        index += 2;
    }
    if (shownCount > 0) {
        // Spacing never exceeds one slot of a full tray, so a few pieces sit together in the
        // middle. At height 402 with two shown it is 100 and the first slot starts at 101; a piece
        // 60 high lands at y 121.
        const std::int32_t spacing = std::min((box.h - 2) / visibleCount, (box.h - 2) / shownCount);
        std::int32_t top = static_cast<std::int32_t>((box.h - shownCount * spacing) * 0.5f);
        for (kelJigSawGamePiece* piece : shown) {
            const std::int32_t x = static_cast<std::int32_t>((box.w - piece->width()) * 0.5f);
            const std::int32_t y = top + static_cast<std::int32_t>((spacing - piece->height()) * 0.5f);
            piece->moveTo(x, y);
            top += spacing;
        }
    }
    if (arrowUp) {
        // An arrow is set back to Normal only from Disabled, so any other state it has survives
        // the layout.
        if (firstEntry < 2) arrowUp->setState(xuiButtonState::Disabled);
        else if (arrowUp->state == xuiButtonState::Disabled) arrowUp->setState(xuiButtonState::Normal);
    }
    if (arrowDown) {
        // With ten entries and four shown the limit is 10 - 8 = 2: entry 1 can still scroll, entry
        // 3 already shows the last piece.
        if (firstEntry >= childCount() - 2 * shownCount) arrowDown->setState(xuiButtonState::Disabled);
        else if (arrowDown->state == xuiButtonState::Disabled) arrowDown->setState(xuiButtonState::Normal);
    }
}

// Unlike layout it steps over entries that are no piece instead of stopping there.
std::int32_t kelJigSawGameScrollBox::countVisible(std::int32_t startEntry) const {
    const std::int32_t h = const_cast<kelJigSawGameScrollBox*>(this)->getRect(false).h;
    std::int32_t count = 0, step = 0;
    slots(count, step);
    std::int32_t found = 0;
    for (std::int32_t i = std::max(startEntry, 0); i < childCount() && found < count; i += 2) {
        if (!dynamic_cast<kelJigSawGamePiece*>(childAt(i))) continue;
        if ((found + 1) * step - 2 >= h - 1) break;
        ++found;
    }
    return found;
}

void kelJigSawGameScrollBox::scrollDown() {
    if (!arrowDown || firstEntry >= childCount() - 2 * shownCount) return;
    firstEntry += 2;
    layout();
}

void kelJigSawGameScrollBox::scrollUp() {
    if (!arrowUp || firstEntry <= 1) return;
    firstEntry -= 2;
    layout();
}

void kelJigSawGameScrollBox::takePiece(kelJigSawGamePiece* piece) {
    takenPiece = piece;
    piece->inTray = false;
    piece->returnToOrigin(this);
}

bool kelJigSawGameScrollBox::handleEvent(const xuiEvent& event) {
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != gfButtonLeft || takenPiece) return false;
    const xuiRect box = getRect(false);
    const std::int32_t x = event.button.x, y = event.button.y;
    if (x < box.x || y < box.y || x >= box.x + box.w || y >= box.y + box.h) return false;
    // The pieces lie in the tray's own space.
    const std::int32_t lx = x - box.x, ly = y - box.y;
    // Transparent pixels do not count, so a press beside the outline of one piece can still reach
    // another.
    auto it = std::find_if(shown.begin(), shown.end(), [&](kelJigSawGamePiece* p) {
        return p->state() != kelJigSawPieceState::Dragged && p->hitsPixel(lx, ly);
    });
    if (it == shown.end()) return false;
    kelJigSawGamePiece* piece = *it;
    // Removed from shown before layout runs, which would otherwise switch off the drawing of the
    // piece just handed out.
    shown.erase(it);
    // Read while the piece is still a child; takePiece moves it away.
    const std::int32_t index = indexOfChild(piece);
    takePiece(piece);
    // A scrolled view steps back one pair to fill the gap. With ten entries, firstEntry 3 and four
    // shown, taking entry 5 leaves eight; 5 > 8 - 8, and four still fit from entry 1, so
    // firstEntry becomes 1.
    if (firstEntry > 1) {
        if (index > childCount() - 2 * shownCount) {
            if (countVisible(firstEntry - 2) >= shownCount) firstEntry -= 2;
        } else {
            firstEntry -= 2;
        }
    }
    if (owner)
        owner->startDragFromTray(piece, static_cast<std::int32_t>(x - piece->frameWidth * 0.5f),
                                 static_cast<std::int32_t>(y - piece->frameHeight * 0.5f));
    layout();
    return true;
}

void kelJigSawGameScrollBox::clear() {
    // From the back, so that removals do not shift the entries still to be visited.
    for (std::int32_t i = childCount() - 1; i >= 0; --i)
        if (auto* piece = dynamic_cast<kelJigSawGamePiece*>(childAt(i))) piece->returnToOrigin(this);
    // Whatever else lies here has no container to go back to; the tray owns it.
    (void)removeAllChildren();
    shown.clear();
    takenPiece = nullptr;
}

}  // namespace kel
