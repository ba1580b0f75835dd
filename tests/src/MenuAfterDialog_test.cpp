// A press on a main-menu button right after a dialog closed. The pointer's
// moves during the dialog's fade are dropped with the rest of the input, so
// the button under the pointer must take its hover when the fade ends.
#include <gtest/gtest.h>

#include "engine/gf.h"
#include "engine/xuiButton.h"
#include "src/kelAllButton.h"
#include "src/kelLeaveDialog.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class MenuAfterDialog : public kel::test::SampleDisplayTest {};

// The high scores closed, the pointer goes to the menu's button while the
// fade runs, and the press is the next input after the frame the fade
// ended, or comes a frame later.
TEST_F(MenuAfterDialog, APressRightAfterTheFadeIsTaken) {
    for (int late : {0, 1}) {
        SCOPED_TRACE(late);
        GameKit game;
        kelMirelune& app = game.app;
        attachDisplay(app);
        ASSERT_TRUE(test::startToMainMenu(game));
        auto* again = dynamic_cast<kelAllButton*>(game.find(u"mmhighscores"));
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(game.pressButton(u"viewHighScoresBtn"));
        ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState != 0 && !app.fadeInProgress; }));
        ASSERT_TRUE(game.pressButton(u"highScoreCloseBtn"));
        const xuiRect r = again->getRect(true);
        const int x = r.x + r.w / 2, y = r.y + r.h / 2;
        for (int i = 0; i < 10 && !app.fadeInProgress; ++i) game.advance();
        ASSERT_TRUE(app.fadeInProgress) << "the dialog fades out";
        gfMoveMouse(x, y);
        app.dispatchEvent(test::motion(x, y));
        ASSERT_TRUE(test::runUntil(game, [&] { return !app.fadeInProgress; }));
        ASSERT_NE(GameKit::dialogState(app.highScoreDlg), kelDialogOpenState::Open);
        game.advance(late);
        app.dispatchEvent(test::down(x, y));
        app.dispatchEvent(test::up(x, y));
        game.advance(2);
        EXPECT_EQ(GameKit::dialogState(app.highScoreDlg), kelDialogOpenState::Open) << "the press opened the high scores again";
    }
}

}  // namespace
