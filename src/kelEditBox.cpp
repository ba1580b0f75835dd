/*
 * Turns keys and mouse presses into edits of one line of text, its caret and its selection.
 * handleEvent changes the focus and leaves at most one pending action, with the pointer's place
 * for clicks and drags; render carries it out through runPending just before drawing, and a newer
 * action replaces one still waiting. Typed characters and Backspace edit the text at once, while
 * Delete waits like the caret moves. The selection is the span between anchor and caret, whichever
 * comes first.
 */
#include "src/kelEditBox.h"

#include <algorithm>

#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiFont.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelPlayEvents.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Measures with a context of its own, so a width can be asked for outside a draw, as typeCharacter
// does when a key arrives.
std::int32_t textWidth(xuiFont* font, const std::u16string& text) {
    xuiRenderContext measuring(nullptr);
    measuring.setFont(font);
    std::int32_t width = 0, height = 0;
    measuring.measureText(text, width, height);
    return width;
}

// The pending action of a key with Shift held, or None.
std::int32_t shiftedAction(std::int32_t sym) {
    switch (sym) {
        case xuiKey::Left: return kelEditAction::SelectLeft;
        case xuiKey::Right: return kelEditAction::SelectRight;
        case xuiKey::Up: return kelEditAction::SelectUp;
        case xuiKey::Down: return kelEditAction::SelectDown;
        case xuiKey::Home: return kelEditAction::SelectHome;
        case xuiKey::End: return kelEditAction::SelectEnd;
        default: return kelEditAction::None;
    }
}

std::int32_t plainAction(std::int32_t sym) {
    switch (sym) {
        case xuiKey::Left: return kelEditAction::Left;
        case xuiKey::Right: return kelEditAction::Right;
        case xuiKey::Up: return kelEditAction::Up;
        case xuiKey::Down: return kelEditAction::Down;
        case xuiKey::Delete: return kelEditAction::Delete;
        case xuiKey::Home: return kelEditAction::Home;
        case xuiKey::End: return kelEditAction::End;
        default: return kelEditAction::None;
    }
}

}  // namespace

kelEditBox::kelEditBox() : kelNode<xuiControl>(kelNodeType::EditBox) {}

void kelEditBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    font = xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font);
    if (a.hasAttribute(u"caption")) setText(xmlGetAttribute(u"", a, u"caption"));
    caretPicture = xuiGetReference<xuiTexture>(a, u"caretcursor", cache, xuiNodeType::Texture);
}

// The text is assigned before the clamp, which reads the new length: a caret at 8 moves to 4 when
// the new text is "Anna".
void kelEditBox::setText(const std::u16string& value) {
    text = value;
    caret = std::clamp(caret, 0, length());
    anchor = -1;
    invalidate();
}

bool kelEditBox::onMouseOver(xuiCursor* cursor) {
    if (cursor) cursor->setSystemCursor(u"ibeam");
    return true;
}

// An interval of zero or less stops the blinking and leaves caretOn as it stands. Time beyond the
// interval is dropped at a flip: with 0.55 and steps of 0.2 the caret flips on the third call, and
// counting starts again from zero.
void kelEditBox::update(float dt) {
    if (blinkInterval <= 0.0f) return;
    blinkElapsed += dt;
    if (blinkElapsed < blinkInterval) return;
    caretOn = !caretOn;
    blinkElapsed = 0.0f;
    invalidate();
}

// The clamp keeps a count outside the text from reaching substr, which throws when its start lies
// past the end and would take a negative count as a huge one.
std::int32_t kelEditBox::prefixWidth(std::int32_t n) const {
    return textWidth(font, text.substr(0, static_cast<std::size_t>(std::clamp(n, 0, length()))));
}

// Finds the first prefix that reaches x and steps back one character. With the box at 100 and
// three letters of 10 pixels, x = 115 passes 110, stops at 120 with n = 2 and gives 1; x beyond
// 130 gives the end, 3.
std::int32_t kelEditBox::caretAt(std::int32_t x) const {
    if (text.empty() || x <= rect_.x) return 0;
    if (x > rect_.x + prefixWidth(length())) return length();
    std::int32_t n = 1;
    while (n < length() && rect_.x + prefixWidth(n) < x) ++n;
    return n - 1;
}

// Needs a selection: with anchor at -1 the start would be negative and erase would throw. The
// anchor is cut to the length because the text may have become shorter since it was set. Anchor 5
// and caret 2 remove characters 2 to 4 and leave the caret at 2, the same as anchor 2 and caret 5.
void kelEditBox::deleteSelection() {
    const std::int32_t end = std::min(anchor, length());
    const std::int32_t from = std::min(end, caret);
    const std::int32_t to = std::max(end, caret);
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    caret = from;
    anchor = -1;
}

// An anchor already set is kept, so repeated Shift steps stretch one selection from its first
// place.
void kelEditBox::startSelection() {
    if (anchor < 0) anchor = caret;
}

// Cases may step the caret past either end, since the clamp after the switch brings it back: Left
// at 0 gives -1 and then 0 again. The Shift cases set the anchor before they move the caret, so
// the selection starts where the caret stood.
void kelEditBox::runPending() {
    switch (pending) {
        case kelEditAction::Delete:
            if (hasSelection()) deleteSelection();
            else if (caret < length()) text.erase(static_cast<std::size_t>(caret), 1);
            break;
        case kelEditAction::Left:
        case kelEditAction::Right:
            caret += pending == kelEditAction::Left ? -1 : 1;
            anchor = -1;
            break;
        case kelEditAction::Home:
        case kelEditAction::End:
            caret = pending == kelEditAction::Home ? 0 : length();
            anchor = -1;
            break;
        case kelEditAction::SelectRight:
        case kelEditAction::SelectLeft:
            startSelection();
            caret += pending == kelEditAction::SelectLeft ? -1 : 1;
            break;
        case kelEditAction::SelectDown:
            // A one-line box: Shift+Down selects towards the start, one step.
            if (!hasSelection() && caret > 0) anchor = caret;
            if (caret > 0) --caret;
            break;
        case kelEditAction::SelectHome:
        case kelEditAction::SelectEnd:
            startSelection();
            caret = pending == kelEditAction::SelectHome ? 0 : length();
            break;
        case kelEditAction::Click:
            caret = caretAt(pointerX);
            anchor = -1;
            break;
        case kelEditAction::Drag:
            // Here the caret moves first: the first drag step starts the selection under the
            // pointer, and later steps move the caret alone.
            caret = caretAt(pointerX);
            startSelection();
            break;
        case kelEditAction::Typed:
            anchor = -1;
            break;
        default:
            break;
    }
    caret = std::clamp(caret, 0, length());
    pending = kelEditAction::None;
}

void kelEditBox::render(xuiRenderContext& context) {
    context.setFont(font);
    // Typing refuses what would not fit; a caption that does not fit loses
    // its last character at each draw until it does.
    if (!text.empty() && textWidth(font, text) > rect_.w - 2) {
        text.pop_back();
        caret = std::min(caret, length());
    } else {
        // Updated on a draw where the text fits. A caption three characters too long loses one on
        // each of three draws and is shown on the fourth.
        shownText = text;
    }
    // Runs before the caret is drawn, so a click made since the last draw already places it in
    // this one.
    runPending();

    xuiLabel label;
    label.setFont(font);
    label.setHAlign(xuiHAlign::Left);
    label.setVAlign(xuiVAlign::Middle);
    label.setRect(rect_.x + 2, rect_.y, rect_.w, rect_.h, false);
    label.setText(shownText);
    label.render(context);

    // With 30 pixels of letters before the caret the picture starts 33 pixels into the box, and at
    // caret 0 it starts 4 pixels in.
    if (caretPicture && focus == kelEditFocus::Focused && caretOn) {
        // After the letters, which start 2 pixels in, with a pixel between; centred on the line as they are.
        const std::int32_t c = caret == 0 ? 4 : 2 + prefixWidth(caret) + 1;
        context.blit(xuiRect(0, 0, caretPicture->width(), caretPicture->height()), caretPicture, rect_.x + c,
                     rect_.y + (rect_.h - caretPicture->height()) / 2);
    }
}

char16_t kelEditBox::typedCharacter(const xuiEvent& event) {
    // Keypad digits are told by their key code, as an offset from Keypad0, so the ten codes must
    // follow one another.
    if (event.key.sym >= xuiKey::Keypad0 && event.key.sym <= xuiKey::Keypad9)
        return static_cast<char16_t>(u'0' + (event.key.sym - xuiKey::Keypad0));
    const std::uint8_t c = event.key.character;
    // Codes 32 to 122 run from the blank to "z"; braces, the bar, the tilde and bytes from 128 up
    // give 0, which handleKey takes as no character.
    return c >= 32 && c <= 122 ? static_cast<char16_t>(c) : 0;
}

void kelEditBox::typeCharacter(char16_t c) {
    pending = kelEditAction::Typed;
    if (length() >= maxLength) return;
    // The edit is tried on a copy, so a refusal leaves text and caret alone. Typing x into "Anna"
    // with anchor 1 and caret 3 makes "Aa", then "Axa", with the caret at 2.
    std::u16string typed = text;
    std::int32_t at = caret;
    if (hasSelection()) {
        const std::int32_t end = std::min(anchor, length());
        at = std::min(end, caret);
        typed.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(std::max(end, caret) - at));
    }
    at = std::min(at, static_cast<std::int32_t>(typed.size()));
    typed.insert(typed.begin() + at, c);
    // Too wide for the box: the character is refused and the text stays whole.
    if (textWidth(font, typed) > rect_.w - 2) return;
    text = std::move(typed);
    caret = at + 1;
    anchor = -1;
}

bool kelEditBox::handleKey(const xuiEvent& event) {
    if (focus != kelEditFocus::Focused || (event.key.state & 1) == 0) return false;
    const std::int32_t sym = event.key.sym;
    // A shifted letter carries a character and passes on to the typing below; this branch is for
    // keys without one, such as the arrows.
    if ((event.key.mod & xuiKey::ModShift) != 0 && event.key.character == 0) {
        const std::int32_t action = shiftedAction(sym);
        if (action == kelEditAction::None) return false;
        pending = action;
        invalidate();
        return true;
    }
    kelPlayEvents* events = kelPlayEvents::of(getApplication());
    // Enter does not return here; it goes on through the tests below like any other key.
    if ((sym == xuiKey::Return || sym == xuiKey::KeypadEnter) && events) events->onButtonClicked(u"newPlayerOkBtn");
    if (const std::int32_t action = plainAction(sym); action != kelEditAction::None) {
        pending = action;
    } else if (sym == xuiKey::Backspace) {
        if (!hasSelection() && caret > 0 && caret <= length()) {
            text.erase(static_cast<std::size_t>(caret - 1), 1);
            --caret;
        }
    } else if (const char16_t c = typedCharacter(event)) {
        typeCharacter(c);
    } else {
        return false;
    }
    invalidate();
    return true;
}

bool kelEditBox::handleEvent(const xuiEvent& event) {
    switch (event.type) {
        case xuiEventType::KeyDown:
            return handleKey(event);
        case xuiEventType::MouseMotion:
            // Focused and Selecting both pass this test, so a drag can start and go on. Motion
            // outside the box is ignored and the selection keeps its last end.
            if (event.motion.buttons == 0 || focus < kelEditFocus::Focused ||
                !rect_.contains(event.motion.x, event.motion.y))
                return false;
            // While Selecting, handleKey refuses keys, so the text can't be typed into in the
            // middle of a drag.
            focus = kelEditFocus::Selecting;
            pointerX = event.motion.x;
            pointerY = event.motion.y;
            pending = kelEditAction::Drag;
            invalidate();
            return true;
        case xuiEventType::MouseButtonDown: {
            if (event.button.button != 1) return false;
            const bool inside = rect_.contains(event.button.x, event.button.y);
            if (inside && (focus == kelEditFocus::None || focus == kelEditFocus::Focused)) {
                focus = kelEditFocus::Focused;
                anchor = -1;
                pointerX = event.button.x;
                pointerY = event.button.y;
                pending = kelEditAction::Click;
            } else if (!inside && focus == kelEditFocus::Focused) {
                anchor = -1;
                focus = kelEditFocus::None;
            } else {
                return false;
            }
            invalidate();
            return true;
        }
        case xuiEventType::MouseButtonUp: {
            if (event.button.button != 1) return false;
            const std::int32_t px = event.button.x, py = event.button.y;
            if (focus == kelEditFocus::Selecting) {
                // A drag let go outside the box gives up the focus, and with it the keys.
                focus = rect_.contains(px, py) ? kelEditFocus::Focused : kelEditFocus::None;
            } else if (focus == kelEditFocus::Focused && px < rect_.x && py >= rect_.y && py < rect_.y + rect_.h) {
                // Only a release beside the box, to its left, takes the focus away.
                focus = kelEditFocus::None;
            } else {
                return false;
            }
            invalidate();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kel
