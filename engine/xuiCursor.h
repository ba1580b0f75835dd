// The mouse cursor: three system cursors (arrow, hand, I-beam) switched by
// name, and an optional texture cursor that follows the pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiControl.h"
#include "engine/xuiRect.h"

namespace kel {

class xuiTexture;

// A named cursor picture as read from its document.
class xuiCursorShape : public xuiNode {
public:
    xuiCursorShape();  // type 13
    xuiCursorShape(const xuiCursorShape&) = default;
    xuiCursorShape& operator=(const xuiCursorShape&) = default;

    std::u16string name;
    xuiTexture* texture = nullptr;  // not owned
    std::int32_t hotspotX = 0;
    std::int32_t hotspotY = 0;
};

// Built-in 32 by 32 pictures: "X" black, "." white, anything else transparent.
struct xuiCursorPicture {
    const char* rows[32];
    const char* hotspot;  // "x,y"
};
extern const xuiCursorPicture xuiArrowCursorPicture;
extern const xuiCursorPicture xuiHandCursorPicture;
extern const xuiCursorPicture xuiIBeamCursorPicture;

// The two bitmaps the display library takes: 32 rows of 4 bytes, leftmost
// pixel in the top bit. data: 1 for "X"; mask: 1 for "X" and ".".
struct xuiCursorBitmaps {
    std::uint8_t data[128];
    std::uint8_t mask[128];
};
// Short or missing rows count as blanks.
xuiCursorBitmaps xuiCursorBitmapsFromRows(const char* const rows[32]);

// Null without the display library.
gfCursor* xuiCreateCursorFromPicture(const char* const rows[32], const char* hotspot);

class xuiCursor : public xuiControl {
public:
    struct Shape {
        std::u16string name;
        xuiTexture* texture = nullptr;  // not owned
        std::int32_t hotspotX = 0;
        std::int32_t hotspotY = 0;
    };

    xuiCursor();  // type 12; builds the three system cursors
    xuiCursor(const xuiCursor&) = delete;
    xuiCursor& operator=(const xuiCursor&) = delete;
    ~xuiCursor() override;

    // "hand" the hand, "ibeam" the I-beam, any other name the arrow; names
    // are compared exactly.
    void setSystemCursor(const std::u16string& name);
    // Appends a shape, then re-selects the current shape name when it is set.
    void addShape(const std::u16string& name, const xuiPoint& hotspot, xuiTexture* texture);
    // The point moved by minus the current shape's hot spot; unchanged when
    // the current shape index names no shape.
    xuiPoint toHotspot(std::int32_t x, std::int32_t y) const;

    // Follows the pointer and keeps its own area dirty every frame.
    void update(float dt) override;
    // Draws the current shape's texture whole at the cursor's position.
    void render(xuiRenderContext& context) override;

    const std::vector<Shape>& shapes() const { return shapes_; }
    std::int32_t currentShape() const { return currentShape_; }
    gfCursor* arrowCursor() const { return arrow_; }
    gfCursor* handCursor() const { return hand_; }
    gfCursor* ibeamCursor() const { return ibeam_; }

private:
    const Shape* current() const;

    std::vector<Shape> shapes_;
    std::int32_t currentShape_ = 0;
    std::u16string currentShapeName_;
    gfCursor* arrow_ = nullptr;
    gfCursor* hand_ = nullptr;
    gfCursor* ibeam_ = nullptr;
};

// The pointer position from the display library; 0, 0 without it.
xuiPoint xuiGetMousePosition();

}  // namespace kel
