// A one-line text entry box (the new player's name). Keys change the text at
// once; caret moves, clicks and drags wait as a pending action for the next
// draw, where the font can measure them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiCursor;
class xuiFont;
class xuiTexture;

struct kelEditFocus {
    enum : std::int32_t { None = 0, Focused = 2, Selecting = 3 };
};

struct kelEditAction {
    enum : std::int32_t {
        None = 0,
        Delete = 1,
        Left = 3,
        Right = 4,
        Up = 5,
        Down = 6,
        Home = 7,
        End = 8,
        SelectRight = 11,
        SelectLeft = 12,
        SelectDown = 13,
        SelectUp = 14,
        SelectHome = 15,
        SelectEnd = 16,
        Click = 19,
        Drag = 20,
        Typed = 22,
    };
};

class kelEditBox : public kelNode<xuiControl>, public kelApplicationLink {
public:
    kelEditBox();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;
    // The pointer is over the box: the I-beam; true.
    virtual bool onMouseOver(xuiCursor* cursor);

    const std::u16string& getText() const { return text; }
    // Replaces the text (not cut to the maximum); the caret stays within it
    // and the selection goes.
    void setText(const std::u16string& value);
    bool hasSelection() const { return anchor >= 0; }

    std::int32_t focus = kelEditFocus::Focused;
    xuiFont* font = nullptr;
    std::u16string text;
    std::u16string shownText;
    std::int32_t pending = kelEditAction::None;
    float blinkInterval = 0.55f;
    float blinkElapsed = 0.0f;
    bool caretOn = false;
    std::int32_t caret = 0;  // characters before the caret
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    std::int32_t anchor = -1;  // where the selection began; -1 for none
    xuiTexture* caretPicture = nullptr;
    std::int32_t maxLength = 12;

private:
    bool handleKey(const xuiEvent& event);
    // The character a key gives the text, or 0 for none.
    static char16_t typedCharacter(const xuiEvent& event);
    void typeCharacter(char16_t c);
    void deleteSelection();
    void runPending();
    // The caret before the character under a pointer x of the parent's space.
    std::int32_t caretAt(std::int32_t x) const;
    std::int32_t length() const { return static_cast<std::int32_t>(text.size()); }
    // Width of the text's first n characters in the box's font.
    std::int32_t prefixWidth(std::int32_t n) const;
    void startSelection();
};

}  // namespace kel
