// What the player sees of the menu's dialogs: the real game drawn headless
// on the sample data, its screen compared with the pictures the dialogs'
// fades captured of their panels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "src/kelLeaveDialog.h"
#include "src/kelListBox.h"
#include "tests/support/GameKit.h"
#include "tests/support/TestPictures.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class DialogPictures : public kel::test::SampleDisplayTest {
protected:
    static void toMainMenu(GameKit& game) {
        attachDisplay(game.app);
        game.app.loadOptions();
        ASSERT_TRUE(game.app.start());
        for (int i = 0; i < 1800 && (game.app.activeScene != 1 || game.app.fadeInProgress); ++i) game.advance();
        ASSERT_EQ(game.app.activeScene, 1);
    }

    // Of the panel's opaque pixels in the fade's picture, the share the
    // screen shows within a few levels per channel.
    static double panelShown(GameKit& game, xuiControl* panel) {
        gfTexture* screen = game.app.screenTexture ? game.app.screenTexture->getTexture() : nullptr;
        gfTexture* alone = game.app.dialogFade.carried.picture.getTexture();
        if (!screen || !alone || !panel) return 0.0;
        const xuiRect r = panel->getRect(true);
        int opaque = 0, same = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const std::uint32_t want = test::texturePixel(alone, x, y);
                if (want >> 24 != 0xff) continue;
                const std::uint32_t got = test::texturePixel(screen, x, y);
                bool near = true;
                for (int s = 0; s <= 16; s += 8)
                    near = near && std::abs(int((got >> s) & 0xff) - int((want >> s) & 0xff)) <= 6;
                ++opaque;
                same += near;
            }
        return opaque ? double(same) / opaque : 0.0;
    }
};

TEST_F(DialogPictures, TheNewPlayerPanelShowsAsItFadedInOverTheMenuAndOverThePlayerList) {
    for (const bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "from the player list" : "from the menu");
        GameKit game;
        kelMirelune& app = game.app;
        toMainMenu(game);
        if (fromList) {
            ASSERT_TRUE(game.pressButton(u"createPlayerBtn"));
            game.advance(12);
            game.type("Ann");
            ASSERT_TRUE(game.pressButton(u"newPlayerOkBtn"));
            game.advance(12);
            ASSERT_TRUE(game.pressButton(u"selectPlayerBtn"));
            game.advance(12);
            ASSERT_NE(app.listBox, nullptr);
            app.listBox->selectRow(0);
            ASSERT_TRUE(game.pressButton(u"selectPlayerOkBtn"));
        } else {
            ASSERT_TRUE(game.pressButton(u"createPlayerBtn"));
        }
        xuiControl* panel = app.newPlayerDlg ? app.newPlayerDlg->fadeControl() : nullptr;
        ASSERT_NE(panel, nullptr);
        // Well after the fade: the whole panel drawn again, then a typed
        // name drawing its box again.
        game.advance(40);
        ASSERT_EQ(GameKit::dialogState(app.newPlayerDlg), kelDialogOpenState::Open);
        ASSERT_EQ(app.dialogState, 2);
        EXPECT_GT(panelShown(game, panel), 0.97);
        game.type("Bo");
        game.advance(5);
        EXPECT_GT(panelShown(game, panel), 0.97);
    }
}

}  // namespace
