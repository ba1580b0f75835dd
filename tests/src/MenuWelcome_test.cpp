// The menu's welcome as the screen shows it: players of short and long names
// made from the menu, the gender picture found beside the drawn line.
#include <gtest/gtest.h>

#include <string>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "src/kelMainMenu.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// Makes a player from the menu under a short and a long name, each in a game of its own, and
// checks that the gender picture keeps close to the welcome text as its width changes.
class MenuWelcome : public kel::test::SampleDisplayTest {};

TEST_F(MenuWelcome, TheGenderPictureStandsJustLeftOfTheWelcomeLine) {
    for (const char* name : {"Al", "Bartholomew"}) {
        SCOPED_TRACE(name);
        GameKit game;
        toMainMenu(game);
        ASSERT_TRUE(test::createPlayerFromMenu(game, name));
        kelMainMenu* menu = game.app.mainMenu;
        ASSERT_NE(menu, nullptr);
        xuiLabel* line = menu->playerName;
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->hasFlags(xuiNodeFlags::Render));
        xuiImage* picture = nullptr;
        // Entries may be null, and only the shown picture counts.
        for (xuiImage* p : menu->genderPictures)
            if (p && p->hasFlags(xuiNodeFlags::Render)) picture = p;
        ASSERT_NE(picture, nullptr);
        // Used only to measure the text in the label's own font.
        xuiRenderContext measure(nullptr);
        measure.setFont(line->getFont());
        const xuiRect r = line->getRect(true);
        // The text is centred in its label: at x 100, 300 wide, a 120 wide text starts at 190, so
        // the picture must end between 170 and 190.
        const int textLeft = r.x + (r.w - measure.textWidth(line->getText())) / 2;
        const xuiRect p = picture->getRect(true);
        EXPECT_LE(p.x + p.w, textLeft) << "left of the text";
        EXPECT_GE(p.x + p.w, textLeft - 20) << "and close to it";
    }
}

}  // namespace
