// The finale's jigsaw in the real game on the sample data: reached from the
// menu by a player whose campaign is through, partly played by drags,
// started over as a lost finale starts it, then played to its end.
#include <gtest/gtest.h>

#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalJigSawGamePiece.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "tests/support/GameKit.h"
#include "tests/support/JigsawDrags.h"
#include "tests/support/MenuSteps.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class FinaleJigsaw : public kel::test::SampleDisplayTest {
protected:
    kelMirelune& app() { return game.app; }
    bool standing(kelLeaveDialog* dialog) {
        return GameKit::dialogState(dialog) == kelDialogOpenState::Open &&
               (app().dialogState == 1 || app().dialogState == 2) && !app().fadeInProgress;
    }
    // One frame; the finale's instructions are closed by their button.
    void step() {
        game.advance();
        if (standing(app().howToPlayFinalJigSawDlg)) ASSERT_TRUE(game.pressButton(u"howToPlayFinalJigSawOkBtn"));
    }
    template <class Done>
    bool playUntil(Done done) {
        for (int i = 0; i < 1800 && !done(); ++i) step();
        return done();
    }
    int placedPieces() {
        xuiContainer* done = app().finalJigSawGame->completedPieces();
        return done ? done->childCount() : -1;
    }

    GameKit game;
};

TEST_F(FinaleJigsaw, StartedOverItsPiecesAreLooseAgainAndItPlaysToTheEnd) {
    attachDisplay(app());
    ASSERT_TRUE(test::startToMainMenu(game));
    ASSERT_TRUE(test::createPlayerFromMenu(game, "Mira"));
    app().profile->isfinalpuzzle = true;  // the campaign is through
    ASSERT_TRUE(game.pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalJigsaw && !app().fadeInProgress; }));
    kelFinalJigSawGame* jigsaw = app().finalJigSawGame;
    ASSERT_NE(jigsaw, nullptr);
    ASSERT_NE(jigsaw->loosePieces(), nullptr) << "jigsaw.fjs gave its pieces";
    EXPECT_EQ(jigsaw->loosePieces()->childCount(), 12);
    EXPECT_TRUE(app().profile->isfinaljigsaw);

    const std::int32_t before = app().score->total;
    ASSERT_EQ(test::playJigsawByDrags(app(), *jigsaw, [&] { step(); }, 3), "");
    EXPECT_EQ(placedPieces(), 3);
    // Each placed piece scores, quick ones with the speed bonus.
    EXPECT_GE(app().score->total - before, 3 * app().score->constants.kJigsawPieceInPlace);
    EXPECT_LE(app().score->total - before,
              3 * (app().score->constants.kJigsawPieceInPlace + app().score->constants.kJigsawSpeedBonus));

    // A lost finale starts over at its jigsaw.
    app().restartFinalJigsaw();
    ASSERT_TRUE(playUntil([&] { return !app().fadeInProgress; }));
    EXPECT_EQ(placedPieces(), 0);
    EXPECT_EQ(jigsaw->loosePieces()->childCount(), 12);
    EXPECT_EQ(app().profile->finalpuzzle, 0);

    ASSERT_EQ(test::playJigsawByDrags(app(), *jigsaw, [&] { step(); }), "");
    EXPECT_EQ(placedPieces(), 12);
    ASSERT_TRUE(playUntil([&] { return standing(app().finalJigSawGameCompleteDlg); }));
    EXPECT_FALSE(app().profile->isfinaljigsaw);
    EXPECT_TRUE(app().profile->isfinalpuzzle);
    EXPECT_FALSE(app().profile->isminigame);
    // Placed pieces lie in the file's order, whatever the order of placing.
    xuiContainer* done = jigsaw->completedPieces();
    for (std::int32_t i = 1; i < done->childCount(); ++i)
        EXPECT_LT(static_cast<kelFinalJigSawGamePiece*>(done->childAt(i - 1))->buildIndex,
                  static_cast<kelFinalJigSawGamePiece*>(done->childAt(i))->buildIndex);
    ASSERT_TRUE(game.pressButton(u"finalJigSawGameCompleteBtn"));
    ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalPuzzle; }));
}

}  // namespace
