/*
 * Builds the system cursors from text pictures and draws an optional texture cursor at the
 * pointer. The rows of a picture become a data and a mask bitmap, from which the display library
 * makes a cursor; the constructor makes all three and the destructor frees them. setSystemCursor()
 * chooses among them by name. Separately, update() places the control at the pointer less the hot
 * spot and queues a redraw, and render() then draws the current shape there.
 */
#include "engine/xuiCursor.h"

#include <cstdio>
#include <cstring>

#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"

namespace kel {

// Rows not listed are blank.
const xuiCursorPicture xuiArrowCursorPicture = {
    {
        "X",
        "XX",
        "X.X",
        "X..X",
        "X...X",
        "X....X",
        "X.....X",
        "X......X",
        "X.......X",
        "X........X",
        "X.........X",
        "X......XXXXX",
        "X...X..X",
        "X..XX..X",
        "X.X  X..X",
        "XX   X..X",
        "X     X..X",
        "      X..X",
        "       X..X",
        "       X..X",
        "        XX",
    },
    "0,0",
};

// The hot spot 6,0 is the first black pixel of the fingertip in the top row.
const xuiCursorPicture xuiHandCursorPicture = {
    {
        "      XX",
        "     X..X",
        "     X..X",
        "     X..X",
        "     X..X",
        "     X..XXX",
        "     X..X..XXX",
        "     X..X..X..XX",
        "     X..X..X..X.X",
        " XXX X..X..X..X..X",
        " X..XX........X..X",
        " X...X...........X",
        "  X..X...........X",
        "   X.X...........X",
        "   X.............X",
        "    X............X",
        "    X...........X",
        "     X..........X",
        "     X..........X",
        "      X........X",
        "      X........X",
        "      XXXXXXXXXX",
    },
    "6,0",
};

// The hot spot 6,14 lies in the white stem, halfway between rows 1 and 27, the first and last
// drawn ones.
const xuiCursorPicture xuiIBeamCursorPicture = {
    {
        "",
        " XXXX  XXXX",
        " X...XX...X",
        " XXXX..XXXX",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        "    X..X",
        " XXXX..XXXX",
        " X...XX...X",
        " XXXX  XXXX",
    },
    "6,14",
};

xuiCursorBitmaps xuiCursorBitmapsFromRows(const char* const rows[32]) {
    // Starts all zero, so blanks and missing rows need no writes.
    xuiCursorBitmaps b{};
    for (int row = 0; row < 32; ++row) {
        const char* text = rows[row];
        // Rows left out of a picture's initialiser are null pointers.
        if (!text) continue;
        for (int col = 0; col < 32 && text[col]; ++col) {
            // Row 2, column 9 gives byte 2 * 4 + 1 = 9 and bit 0x80 >> 1 = 0x40.
            const int byte = row * 4 + col / 8;
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (col % 8));
            if (text[col] == 'X') {
                b.data[byte] |= bit;
                b.mask[byte] |= bit;
            } else if (text[col] == '.') {
                b.mask[byte] |= bit;
            }
        }
    }
    return b;
}

gfCursor* xuiCreateCursorFromPicture(const char* const rows[32], const char* hotspot) {
    const xuiCursorBitmaps b = xuiCursorBitmapsFromRows(rows);
    int hx = 0, hy = 0;
    // A number that cannot be read leaves its coordinate at 0, as does a null hotspot.
    if (hotspot) std::sscanf(hotspot, "%d,%d", &hx, &hy);
    // The caller owns the result and releases it with gfFreeCursor.
    return gfCreateCursor(b.data, b.mask, hx, hy);
}

xuiCursorShape::xuiCursorShape() : xuiNode(xuiNodeType::CursorShape) {}

xuiCursor::xuiCursor() : xuiControl(xuiNodeType::Cursor) {
    arrow_ = xuiCreateCursorFromPicture(xuiArrowCursorPicture.rows, xuiArrowCursorPicture.hotspot);
    hand_ = xuiCreateCursorFromPicture(xuiHandCursorPicture.rows, xuiHandCursorPicture.hotspot);
    ibeam_ = xuiCreateCursorFromPicture(xuiIBeamCursorPicture.rows, xuiIBeamCursorPicture.hotspot);
}

xuiCursor::~xuiCursor() {
    if (arrow_) gfFreeCursor(arrow_);
    if (hand_) gfFreeCursor(hand_);
    if (ibeam_) gfFreeCursor(ibeam_);
}

void xuiCursor::setSystemCursor(const std::u16string& name) {
    gfCursor* chosen = name == u"hand" ? hand_ : name == u"ibeam" ? ibeam_ : arrow_;
    // When the chosen cursor could not be made, the one in use stays; there is no fallback to
    // another.
    if (chosen) gfSetCursor(chosen);
}

void xuiCursor::addShape(const std::u16string& name, const xuiPoint& hotspot, xuiTexture* texture) {
    shapes_.push_back({name, texture, hotspot.x, hotspot.y});
    if (!currentShapeName_.empty()) setSystemCursor(currentShapeName_);
}

// Null while no shape has been added, as index 0 then names nothing. The pointer goes into
// shapes_, so do not keep it across addShape(), which may move the elements. The negative test
// must precede the cast to an unsigned size.
const xuiCursor::Shape* xuiCursor::current() const {
    if (currentShape_ < 0 || static_cast<std::size_t>(currentShape_) >= shapes_.size()) return nullptr;
    return &shapes_[static_cast<std::size_t>(currentShape_)];
}

xuiPoint xuiCursor::toHotspot(std::int32_t x, std::int32_t y) const {
    const Shape* s = current();
    if (!s) return xuiPoint(x, y);
    // A pointer at 100, 80 with hot spot 6, 14 puts the picture's corner at 94, 66.
    return xuiPoint(x - s->hotspotX, y - s->hotspotY);
}

void xuiCursor::update(float) {
    const xuiPoint mouse = xuiGetMousePosition();
    const xuiPoint p = toHotspot(mouse.x, mouse.y);
    const xuiRect before = getRect(false);
    // setPosition() dirties the document and notifies the parent even for an unchanged position,
    // so a resting pointer skips it.
    if (p.x != before.x || p.y != before.y) setPosition(p.x, p.y);
    // Redrawn every frame, moved or not: whatever is drawn under it changes.
    addPaintRegion(xuiRectList::fromRect(before));
}

void xuiCursor::render(xuiRenderContext& context) {
    const Shape* s = current();
    if (!s || !s->texture) return;
    context.pushClip();
    // The texture is drawn under a clip of the whole screen; the push and pop keep this from
    // outlasting the blit.
    context.setClipRect(xuiRect(0, 0, xuiScreenWidth, xuiScreenHeight));
    context.blit(xuiRect(0, 0, s->texture->width(), s->texture->height()), s->texture, rect_.x, rect_.y);
    context.popClip();
}

xuiPoint xuiGetMousePosition() {
    std::int32_t x = 0, y = 0;
    gfGetMouseState(&x, &y);
    return xuiPoint(x, y);
}

}  // namespace kel
