// The caret of the new player's name, as the screen shows it: a name typed
// from the menu's create button, the caret found by its colour on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/xuiControl.h"
#include "engine/xuiRect.h"
#include "tests/support/GameKit.h"
#include "tests/support/TestPictures.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// Types a name into the edit box and reads the drawn frame back pixel by pixel to check where the
// caret stands. Frames are advanced until one shows the caret's colour, and the name's right edge
// is taken from that same frame. The gap and the height are then judged from those pixels, so the
// test needs a display and is skipped without one.
class EditBoxCaret : public kel::test::SampleDisplayTest {};

constexpr std::uint32_t kCaretColour = 0xffd166;

TEST_F(EditBoxCaret, TheCaretStandsBesideTheLastLetterCentredOnTheLine) {
    GameKit game;
    toMainMenu(game);
    if (!game.app.screenTexture) GTEST_SKIP() << "no display";
    ASSERT_TRUE(game.pressButton(u"createPlayerBtn"));
    game.advance(12);
    game.type("Mira");
    xuiControl* box = xuiControl::fromNode(game.find(u"playernameedit"));
    ASSERT_NE(box, nullptr);
    const xuiRect r = box->getRect(true);
    gfTexture* screen = game.app.screenTexture->getTexture();
    int caretLeft = -1, caretTop = -1, caretBottom = -1, textRight = -1;
    for (int frame = 0; frame < 60 && caretLeft < 0; ++frame) {
        game.advance();
        // Forgets the edge found in a frame without the caret, where the scan ran across the whole
        // box.
        textRight = -1;
        // Columns run left to right, so once the caret is met, nothing to its right can count as
        // text.
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int y = r.y; y < r.y + r.h; ++y) {
                const std::uint32_t p = test::texturePixel(screen, x, y) & 0xffffff;
                if (p == kCaretColour) {
                    if (caretLeft < 0) caretLeft = x;
                    if (caretTop < 0 || y < caretTop) caretTop = y;
                    caretBottom = std::max(caretBottom, y);
                } else if (caretLeft < 0 && ((p >> 16) & 0xff) > 150 && ((p >> 8) & 0xff) > 150) {
                    textRight = x;
                }
            }
    }
    ASSERT_GE(caretLeft, 0) << "the caret blinks on";
    ASSERT_GE(textRight, 0) << "the name is drawn";
    EXPECT_GT(caretLeft, textRight + 1) << "a gap between the name and the caret";
    // With the last letter ending at column 40, the caret may start at 42, 43 or 44.
    EXPECT_LE(caretLeft, textRight + 4) << "and the caret right after it";
    const int middle = r.y + r.h / 2;
    // Both halvings round down, hence the one pixel of tolerance.
    EXPECT_LE(std::abs((caretTop + caretBottom) / 2 - middle), 1) << "centred on the line";
}

}  // namespace
