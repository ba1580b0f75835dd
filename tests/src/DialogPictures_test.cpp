// What the player sees of the menu's dialogs: the real game drawn headless
// on the sample data, its screen compared with the pictures the dialogs'
// fades captured of their panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/Utf.h"

#include "engine/xuiButton.h"
#include "engine/xuiControl.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelLeaveDialog.h"
#include "src/kelListBox.h"
#include "src/kelMainMenu.h"
#include "src/kelNodeTypes.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestPictures.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class DialogPictures : public kel::test::SampleDisplayTest {
protected:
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

    // Whether the screen pixel is part of the light text on a dark panel.
    static bool inked(GameKit& game, int x, int y) {
        const std::uint32_t p = test::texturePixel(game.app.screenTexture->getTexture(), x, y);
        return ((p >> 16) & 0xff) > 150 && ((p >> 8) & 0xff) > 150;
    }
    // The screen rectangle of the node with that id, empty when there is none.
    static xuiRect screenRect(GameKit& game, const char16_t* id) {
        xuiControl* c = xuiControl::fromNode(game.find(id));
        return c ? c->getRect(true) : xuiRect{};
    }
    // A player named from the menu's create button, the dialogs' fades run out.
    static void createFromMenu(GameKit& game, const char* name) {
        ASSERT_TRUE(game.pressButton(u"createPlayerBtn"));
        game.advance(12);
        game.type(name);
        ASSERT_TRUE(game.pressButton(u"newPlayerOkBtn"));
        game.advance(12);
    }
    // From the start, frames until a screen fade of that screen and mode has
    // moved for that many seconds.
    static void startUntilFade(GameKit& game, kelScreenId screen, std::int32_t mode, float seconds) {
        kelMirelune& app = game.app;
        attachDisplay(app);
        app.loadOptions();
        ASSERT_TRUE(app.start());
        auto there = [&] {
            return app.currentScreen == screen && app.fadeInProgress && app.screenFade.mode == mode &&
                   app.fadeDelay <= 0.0f && app.screenFade.elapsed >= seconds;
        };
        for (int i = 0; i < 1800 && !there(); ++i) game.advance();
        ASSERT_TRUE(there());
    }
    // The brightest channel of the screen in r, leaving out the part in skip.
    static int brightestIn(GameKit& game, const xuiRect& r, const xuiRect& skip = {}) {
        gfTexture* screen = game.app.screenTexture->getTexture();
        int most = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                if (skip.contains(x, y)) continue;
                const std::uint32_t p = test::texturePixel(screen, x, y);
                for (int s = 0; s <= 16; s += 8) most = std::max(most, int((p >> s) & 0xff));
            }
        return most;
    }
    // From the start to the menu, then the menu's button of that value and its dialog's fade.
    static void openFromMenu(GameKit& game, const char16_t* value) {
        toMainMenu(game);
        ASSERT_TRUE(game.pressButton(value));
        game.advance(12);
    }
};

TEST_F(DialogPictures, TheNewPlayerPanelShowsAsItFadedInOverTheMenuAndOverThePlayerList) {
    for (const bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "from the player list" : "from the menu");
        GameKit game;
        kelMirelune& app = game.app;
        toMainMenu(game);
        if (fromList) {
            createFromMenu(game, "Ann");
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

TEST_F(DialogPictures, TheLinesOfADialogTextStandApart) {
    GameKit game;
    openFromMenu(game, u"instructionsBtn1");
    const xuiRect r = screenRect(game, u"mainOverlayDlg1_body");
    ASSERT_GT(r.w, 0);
    // Runs of inked rows, each line of the text one run, with blank rows between.
    int runs = 0;
    bool before = false;
    for (int y = r.y; y < r.y + r.h; ++y) {
        bool ink = false;
        for (int x = r.x; x < r.x + r.w && !ink; ++x) ink = inked(game, x, y);
        runs += ink && !before;
        before = ink;
    }
    EXPECT_EQ(runs, 3);
}

TEST_F(DialogPictures, HighScoreValuesStandUnderTheirHeadingsInsideThePanel) {
    GameKit game;
    openFromMenu(game, u"viewHighScoresBtn");
    const xuiRect panel = screenRect(game, u"highScoreDlg_panel");
    const xuiRect table = screenRect(game, u"hscoretable");
    ASSERT_GT(panel.w, 0);
    ASSERT_GT(table.w, 0);
    // The first inked column in a band of rows, from x on.
    auto firstInk = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (inked(game, x, y)) return x;
        return -1;
    };
    const int rowTop = table.y, rowBottom = table.y + 28;
    for (const char16_t* id : {u"labelname", u"labelscore", u"labeltime", u"labelspecialitem1", u"labellevel",
                               u"labelachievementsunlocked"}) {
        SCOPED_TRACE(kel::toUtf8(id));
        const xuiRect head = screenRect(game, id);
        ASSERT_GT(head.w, 0);
        const int headAt = firstInk(head.x, head.x + head.w, head.y, head.y + head.h);
        const int rowAt = firstInk(head.x, head.x + head.w, rowTop, rowBottom);
        ASSERT_GE(headAt, 0);
        ASSERT_GE(rowAt, 0);
        EXPECT_NEAR(rowAt, headAt, 3);
    }
    // The gender pictures keep clear of the panel's border.
    const xuiRect gender = screenRect(game, u"imagegender");
    EXPECT_GE(gender.x, panel.x + 14);
}

TEST_F(DialogPictures, TheMenuWelcomesACreatedPlayerAndNobodyOnceTheyAreDeleted) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);
    const xuiRect line = screenRect(game, u"mmplayername");
    ASSERT_GT(line.w, 0);
    auto inkedIn = [&](const xuiRect& r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += inked(game, x, y);
        return n;
    };
    auto pictureShown = [&](const char16_t* id) {
        xuiNode* node = game.find(id);
        return node && node->hasFlags(xuiNodeFlags::Render);
    };
    const int empty = inkedIn(line);

    ASSERT_TRUE(game.pressButton(u"createPlayerBtn"));
    game.advance(12);
    game.type("Ann");
    ASSERT_TRUE(game.press(u"gendermale"));
    ASSERT_TRUE(game.pressButton(u"newPlayerOkBtn"));
    game.advance(12);
    ASSERT_NE(app.profile, nullptr);
    EXPECT_EQ(game.caption(u"mmplayername"), u"Welcome, Ann!");
    EXPECT_GT(inkedIn(line), empty + 50);
    EXPECT_TRUE(pictureShown(u"mmmale"));
    EXPECT_FALSE(pictureShown(u"mmgeneric"));

    ASSERT_TRUE(game.pressButton(u"selectPlayerBtn"));
    game.advance(12);
    app.listBox->selectRow(1);
    ASSERT_TRUE(game.pressButton(u"selectPlayerDeleteBtn"));
    game.advance(12);
    ASSERT_TRUE(game.pressButton(u"deletePlayerYesBtn"));
    game.advance(12);
    ASSERT_TRUE(game.pressButton(u"selectPlayerCancelBtn"));
    game.advance(12);
    ASSERT_EQ(app.profile, nullptr);
    EXPECT_LE(inkedIn(line), empty);
    EXPECT_FALSE(pictureShown(u"mmmale"));
}

TEST_F(DialogPictures, TheTitleSinksIntoBlackWhole) {
    GameKit game;
    // Halfway through the title's fade-out (2.75 s, after it has stood).
    startUntilFade(game, 5, 2, 1.375f);
    // Nothing of the title is left standing bright; the version number in
    // its corner is drawn over every frame.
    EXPECT_LT(brightestIn(game, xuiRect{0, 0, 1024, 768}, xuiRect{900, 740, 124, 28}), 40);
}

TEST_F(DialogPictures, ThePlayerListsArrowsGreyWhereTheSelectionCannotMove) {
    GameKit game;
    kelMirelune& app = game.app;
    toMainMenu(game);
    createFromMenu(game, "Ann");
    // Ann's row, the last of two, is chosen as the list opens.
    ASSERT_TRUE(game.pressButton(u"selectPlayerBtn"));
    game.advance(12);
    ASSERT_EQ(app.listBox->getSelected(), 1);
    auto state = [&](const char16_t* id) {
        auto* button = dynamic_cast<xuiButton*>(game.find(id));
        return button ? button->getState() : -1;
    };
    EXPECT_EQ(state(u"listboxuparrow"), xuiButtonState::Normal);
    EXPECT_EQ(state(u"listboxdownarrow"), xuiButtonState::Disabled);
}

TEST_F(DialogPictures, TheMenuRisesFromBlackWithoutItsButtonsCaptions) {
    GameKit game;
    startUntilFade(game, 6, 1, 0.6f);
    // The buttons come with the menu's own fade once it stands: until then
    // a button's place looks like the background beside it. The menu is
    // carried by the fade, out of the screen's tree.
    auto* adventure = dynamic_cast<xuiControl*>(
        xuiNodeSearchTraversal::findById(game.app.mainMenu, kelNodeType::AllButton, u"mainbtn"));
    ASSERT_NE(adventure, nullptr);
    const xuiRect button = adventure->getRect(true);
    const xuiRect beside{button.x - button.w - 20, button.y, button.w, button.h};
    EXPECT_LE(brightestIn(game, button), brightestIn(game, beside) + 16);
}

TEST_F(DialogPictures, AMenuButtonsTipShowsOneText) {
    GameKit game;
    toMainMenu(game);
    // The pointer comes over the first button and stays.
    const xuiRect button = screenRect(game, u"mainbtn");
    for (int dx = -30; dx <= 0; dx += 10) game.app.dispatchEvent(test::motion(button.x + button.w / 2 + dx, button.y + 20));
    game.advance(30);
    auto* tip = dynamic_cast<xuiLabel*>(game.find(u"levelsstart_tip"));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->hasFlags(xuiNodeFlags::Render));
    xuiRenderContext measure(nullptr);
    measure.setFont(tip->getFont());
    const int width = measure.textWidth(tip->getText());
    // The inked columns of the middle of the tip's line (the menu's corner
    // pictures left out) span that one text.
    const xuiRect line = tip->getRect(true);
    int first = -1, last = -1;
    for (int x = line.x + line.w / 4; x < line.x + line.w * 3 / 4; ++x)
        for (int y = line.y; y < line.y + line.h; ++y)
            if (inked(game, x, y)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, width, 4);
}

}  // namespace
