/*
 * Draws a scrolling column of rows and turns keys, clicks and calls into one selected row. Arrow
 * keys and scroll set move and run applySelection, a click sets selected first, and selectRow
 * repeats the step until its row is reached. applySelection clamps the selection, adjusts offset
 * and marks the row. Drawing, hit testing and scrolling each work out row positions from offset,
 * so a change to the row geometry has to be made in render, clickAt, lastVisibleRow and
 * applySelection together.
 */
#include "src/kelListBox.h"

#include <algorithm>

#include "engine/xuiButton.h"
#include "engine/xuiEvent.h"
#include "engine/xuiFont.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelAllButton.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Reads the size from the texture, so callers check it for null first.
void drawWhole(xuiRenderContext& context, xuiTexture* texture, std::int32_t x, std::int32_t y) {
    context.blit(xuiRect(0, 0, texture->width(), texture->height()), texture, x, y);
}

bool isPressed(const xuiEvent& event) { return (event.key.state & 1) != 0; }

}  // namespace

kelListBox::kelListBox() : kelNode<xuiControl>(kelNodeType::ListBox) {}

void kelListBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    font = xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font);
    highlight = texture(u"highlight");
    // The order is the one kelListRow::icon counts in; render indexes the array with it, so
    // swapping two of these lines swaps the pictures.
    icons[0] = texture(u"generic");
    icons[1] = texture(u"male");
    icons[2] = texture(u"female");
    offset = xuiGetIntAttribute(a, u"offset");
    downArrow = xuiGetReference<kelAllButton>(a, u"downarrow", cache, kelNodeType::AllButton);
    upArrow = xuiGetReference<kelAllButton>(a, u"uparrow", cache, kelNodeType::AllButton);
    invalidate();
}

void kelListBox::addRow(const std::u16string& text, std::int32_t value, std::int32_t icon) {
    rows.push_back(kelListRow{text, value, false, icon});
}

void kelListBox::removeRow(std::int32_t index) {
    if (index < 0 || index >= rowCount()) return;
    rows.erase(rows.begin() + index);
    invalidate();
}

// The comparison is exact, and of several rows with equal text the topmost is found.
std::int32_t kelListBox::findRow(const std::u16string& text) const {
    for (std::int32_t i = 0; i < rowCount(); ++i)
        if (rows[static_cast<std::size_t>(i)].text == text) return i;
    return -1;
}

std::u16string kelListBox::getSelectedText() const {
    // selected is -1 before a choice and can point past the end after removeRow, which leaves it
    // as it was.
    if (selected < 0 || selected >= rowCount()) return {};
    return rows[static_cast<std::size_t>(selected)].text;
}

std::int32_t kelListBox::bottomLimit() const { return rect_.y + rect_.h - 4; }

std::int32_t kelListBox::lastVisibleRow() const {
    const std::int32_t first = firstVisibleRow();
    // removeRow does not clamp offset, so the first row may lie past the end; -1 then keeps
    // render's loop from running.
    if (first >= rowCount()) return -1;
    // Rounds up, so a row cut off by the limit still counts. With a height of 100 the limit is 96
    // pixels down: offset 0 gives (96 + 27) / 28 = 4 rows, offset 20 gives (96 + 20 + 27) / 28 =
    // 5.
    const std::int32_t rowsToLimit = (bottomLimit() - rect_.y + offset % kRowHeight + kRowHeight - 1) / kRowHeight;
    return std::min(first + std::max(rowsToLimit, 1) - 1, rowCount() - 1);
}

void kelListBox::clampOffset() {
    // An offset past the last row goes back to the top, not to the last row; an empty list ends at
    // 0 too.
    if (offset < 0 || offset / kRowHeight >= rowCount()) offset = 0;
}

void kelListBox::highlightOnly(std::int32_t index) {
    for (std::int32_t i = 0; i < rowCount(); ++i) rows[static_cast<std::size_t>(i)].highlighted = i == index;
}

void kelListBox::applySelection() {
    const std::int32_t oldFirst = firstVisibleRow();
    if (move == kelListMove::Up) --selected;
    if (move == kelListMove::Down) ++selected;
    // The lower bound comes first, so that an empty list ends at -1 and not at a row that does not
    // exist.
    if (selected < 0) selected = 0;
    if (selected >= rowCount()) selected = rowCount() - 1;

    // Just above the view: back to the top of the row the view began in, or
    // one whole row up when it began on a row boundary.
    if (oldFirst == selected + 1) offset -= offset % kRowHeight == 0 ? kRowHeight : offset % kRowHeight;
    clampOffset();

    if (!walking_) highlightOnly(selected);
    // The bottoms run 2 pixels below the drawn ones, so a row whose last
    // pixels touch the limit scrolls in whole.
    const std::int32_t limit = bottomLimit();
    std::int32_t bottom = rect_.y - offset % kRowHeight + kRowHeight + 2;
    for (std::int32_t i = firstVisibleRow(); i < rowCount(); ++i) {
        // Rows past the limit all get the limit itself as their bottom, so one call cannot tell
        // how far below the view a row lies and scrolls by one row height. That is why selectRow
        // walks instead of jumping.
        if (i > firstVisibleRow()) bottom = std::min(bottom + kRowHeight, limit);
        if (i != selected) continue;
        // With y 0, height 100 and offset 0 the bottoms are 30, 58, 86 and 96: row 2 stays put,
        // row 3 meets the limit and adds 28. A bottom beyond the limit occurs for the first
        // visible row alone, in a list too low to hold it.
        if (bottom >= limit) offset += bottom == limit ? kRowHeight : bottom - limit;
        break;
    }
    clampOffset();
    if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) events->setPlayerListButtonsEnabled(true);
}

void kelListBox::selectRow(std::int32_t index) {
    // This check also makes the walk below end: applySelection stops at the last row, so an index
    // beyond it would never be reached.
    if (index < 0 || index >= rowCount()) return;
    move = kelListMove::Down;
    selected = 0;
    // The walk down scrolls row by row; the rows are highlighted once, at its end.
    walking_ = true;
    while (selected != index) applySelection();
    walking_ = false;
    move = kelListMove::None;
    highlightOnly(index);
}

void kelListBox::scroll(std::int32_t direction) {
    move = direction;
    focus = 1;
    applySelection();
    invalidate();
    // The move must not outlast this step, because a later click runs applySelection as well and
    // would land one row beside the clicked one.
    move = kelListMove::None;
}

void kelListBox::updateArrows(bool flag) {
    // With no row or a single one neither arrow has anywhere to go, whatever selected holds.
    const bool fewRows = rowCount() < 2;
    if (upArrow)
        upArrow->setState(flag && (fewRows || selected == 0) ? xuiButtonState::Disabled : xuiButtonState::Normal);
    if (downArrow)
        downArrow->setState(flag && (fewRows || selected == rowCount() - 1) ? xuiButtonState::Disabled
                                                                               : xuiButtonState::Normal);
}

void kelListBox::clickAt(std::int32_t px, std::int32_t py) {
    // The geometry is taken once, before applySelection can change offset, so the rest of the loop
    // still tests the rows where they stood when the click came.
    const std::int32_t first = firstVisibleRow();
    const std::int32_t limit = bottomLimit();
    const bool inColumn = px >= rect_.x + 2 && px <= rect_.x + rect_.w - 2;
    std::int32_t start = rect_.y + 2;
    std::int32_t end = std::min(start - offset % kRowHeight + kRowHeight, limit);
    for (std::int32_t i = first; i < rowCount(); ++i) {
        if (i > first) {
            start = end;
            end = std::min(end + kRowHeight, limit);
        }
        kelListRow& row = rows[static_cast<std::size_t>(i)];
        // Both ends count, so a point on the edge between two rows matches both; the lower row is
        // handled last and keeps the selection.
        if (inColumn && py >= start && py <= end) {
            row.highlighted = true;
            selected = i;
            applySelection();
            // The first row invites a new player; a player row makes the dialog's buttons usable.
            if (kelPlayEvents* events = kelPlayEvents::of(getApplication())) {
                // Comes after applySelection, which has already enabled the buttons, so for the
                // first row this call has the last word.
                if (i == 0) events->resetNewPlayerEntry(true);
                else events->setPlayerListButtonsEnabled(true);
            }
        } else {
            row.highlighted = false;
        }
        if (end >= limit) break;
    }
}

void kelListBox::render(xuiRenderContext& context) {
    const std::int32_t first = firstVisibleRow();
    const std::int32_t scrolled = offset % kRowHeight;
    const std::int32_t limit = bottomLimit();
    const std::int32_t textX = rect_.x + 4;
    std::int32_t top = rect_.y;
    std::int32_t bottom = std::min(rect_.y - scrolled + kRowHeight, limit);
    // With y 100 and offset 40, row 1 comes first: textY is 94 and its label is 16 high, the part
    // left in view. Row 2 follows at 122 with the full 28, if the limit allows.
    std::int32_t textY = rect_.y - scrolled + 6;
    xuiLabel label;
    label.setFont(font);
    label.setHAlign(xuiHAlign::Left);
    label.setVAlign(xuiVAlign::Middle);
    const std::int32_t last = lastVisibleRow();
    for (std::int32_t i = first; i <= last; ++i) {
        if (i > first) {
            top = bottom;
            bottom = std::min(bottom + kRowHeight, limit);
            textY += kRowHeight;
        }
        const kelListRow& row = rows[static_cast<std::size_t>(i)];
        std::int32_t highlightX = textX;
        // The first row has no icon whatever its value says, and an icon number outside the array
        // is passed over. The highlight moves right by the icon's width plus 2, while the text
        // keeps its fixed indent of 26.
        if (i != 0 && row.icon >= 0 && row.icon < 3 && icons[row.icon]) {
            drawWhole(context, icons[row.icon], textX, textY);
            highlightX = textX + icons[row.icon]->width() + 2;
        }
        if (row.highlighted && highlight) drawWhole(context, highlight, highlightX, textY);
        label.setRect(i == 0 ? textX : textX + 26, textY, rect_.w, bottom - top, false);
        label.setText(row.text);
        label.render(context);
    }
}

bool kelListBox::handleEvent(const xuiEvent& event) {
    switch (event.type) {
        case xuiEventType::KeyDown:
            if (focus != 1 || !isPressed(event)) return false;
            if (event.key.sym == xuiKey::Up) move = kelListMove::Up;
            else if (event.key.sym == xuiKey::Down) move = kelListMove::Down;
            else return false;
            applySelection();
            invalidate();
            return true;
        case xuiEventType::KeyUp: {
            // While the list has the keys it consumes each key release, even one that leaves move
            // alone; an unrelated key press is passed on.
            if (focus != 1) return false;
            const std::int32_t sym = event.key.sym;
            if (sym == xuiKey::Up || sym == xuiKey::Down || (sym >= xuiKey::RightShift && sym <= xuiKey::LeftCtrl))
                move = kelListMove::None;
            invalidate();
            return true;
        }
        case xuiEventType::MouseButtonDown:
            if (event.button.button != 1 || !rect_.contains(event.button.x, event.button.y)) return false;
            focus = 1;
            clickAt(event.button.x, event.button.y);
            invalidate();
            return true;
        case xuiEventType::MouseButtonUp:
            // Only a release beside the list, to its left, takes the keys away.
            if (event.button.button != 1 || focus != 1 || event.button.x >= rect_.x || event.button.y < rect_.y ||
                event.button.y >= rect_.y + rect_.h)
                return false;
            focus = 0;
            invalidate();
            return true;
        default:
            return false;
    }
}

}  // namespace kel
