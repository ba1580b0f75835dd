// The jigsaw's tray: which pieces it shows, its arrows, scrolling, a piece
// taken from it into the game's hand, and clearing it.
#include "src/kelJigSawGameScrollBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xuiButton.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelAllButton.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// The fixture sets by hand the links that the tray and its pieces work with: owner, shadow,
// savedParent, size and the inTray mark. Children alternate shadow and piece, so p0 is child 1, p1
// is child 3 and so on, and firstEntry and countVisible() use these child indexes. A test calls
// layout() before it relies on what is shown.
struct JigSawTray : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }

    void SetUp() override {
        // Six 40 x 30 pieces in a tray of 100 x 202 at (800, 110), each after its shadow.
        std::string pairs;
        for (int i = 0; i < 6; ++i)
            pairs += "<image id=\"s" + std::to_string(i) + "\"/><mir:jswgamepiece id=\"p" + std::to_string(i) + "\"/>";
        doc = test::loadGameDocument(
            "<mir:jswgame id=\"game\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\"><container id=\"pieces\"/>"
            "<mir:jswgamescrollbox id=\"tray\" x=\"800\" y=\"110\" w=\"100\" h=\"202\" arrowup=\"up\" arrowdown=\"down\">" +
            pairs + "</mir:jswgamescrollbox><mir:allbutton id=\"up\"/><mir:allbutton id=\"down\"/></mir:jswgame>");
        ASSERT_NE(doc, nullptr);
        game = test::findGameNode<kelJigSawGame>(doc.get(), kelNodeType::JigSawGame, u"game");
        tray = test::findGameNode<kelJigSawGameScrollBox>(doc.get(), kelNodeType::JigSawGameScrollBox, u"tray");
        home = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"pieces");
        ASSERT_TRUE(game && tray && home);
        game->setApplication(&app);
        // Dragging makes the game ask for a cursor by name; the empty callback gives it something
        // to call.
        game->setCursor = [](const char16_t*) {};
        tray->owner = game;
        for (int i = 0; i < 6; ++i) {
            kelJigSawGamePiece* p = piece(i);
            p->setCutTexture(test::solidTexture(40, 30, 0xffffffffu));
            p->setRect(0, 0, 40, 30, false);
            p->owner = game;
            p->inTray = true;
            p->shadow = test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"s" + std::u16string(1, char16_t(u'0' + i)));
            // The container that clear() sends the piece and its shadow to.
            p->savedParent = home;
            // Render starts off, so a piece that has it afterwards was turned on by the tray.
            p->setFlags(xuiNodeFlags::Render, false);
        }
    }
    // The id is built from a single digit, so i must stay within 0 to 9.
    kelJigSawGamePiece* piece(int i) const {
        return test::findGameNode<kelJigSawGamePiece>(doc.get(), kelNodeType::JigSawGamePiece,
                                                      u"p" + std::u16string(1, char16_t(u'0' + i)));
    }
    std::int32_t arrowState(kelAllButton* b) const { return b->state; }

    // Declared before doc, so it outlives the game that is given its address.
    test::RecordingApplication app;
    std::unique_ptr<xuiDocument> doc;
    kelJigSawGame* game = nullptr;
    kelJigSawGameScrollBox* tray = nullptr;
    xuiContainer* home = nullptr;
};

TEST_F(JigSawTray, ShowsFourPiecesCentredAndScrollsByOne) {
    tray->layout();
    ASSERT_EQ(tray->shownCount, 4);
    for (int i = 0; i < 4; ++i) {
        // Across, (100 - 40) / 2 = 30; down, (50 - 30) / 2 = 10 within the slot. The tops are
        // therefore 11, 61, 111 and 161.
        EXPECT_EQ(tray->shown[std::size_t(i)], piece(i));
        // Slots of (202 - 2) / 4 = 50 from row 1, each piece centred in its slot.
        EXPECT_EQ(piece(i)->getRect(false), xuiRect(30, 1 + 50 * i + 10, 40, 30)) << i;
        EXPECT_TRUE(piece(i)->hasFlags(xuiNodeFlags::Render));
        EXPECT_EQ(piece(i)->shadow->getRect(false).y, 1 + 50 * i + 10);
    }
    EXPECT_FALSE(piece(4)->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(arrowState(tray->arrowUp), xuiButtonState::Disabled);
    EXPECT_EQ(arrowState(tray->arrowDown), xuiButtonState::Normal);
    // One step passes a whole shadow and piece pair, so the entry goes from 1 to 3.
    tray->scrollDown();
    EXPECT_EQ(tray->firstEntry, 3);
    EXPECT_EQ(tray->shown.front(), piece(1));
    EXPECT_FALSE(piece(0)->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(arrowState(tray->arrowUp), xuiButtonState::Normal);
    tray->scrollDown();
    // With six pieces and four slots, piece 2 is the last that may stand first. It is child 2 * 2
    // + 1 = 5, and there the down arrow is disabled.
    EXPECT_EQ(tray->firstEntry, 5);
    EXPECT_EQ(arrowState(tray->arrowDown), xuiButtonState::Disabled);
    tray->scrollDown();
    EXPECT_EQ(tray->firstEntry, 5) << "the last pieces are in view";
    // Three calls from 5 give 3, 1 and 1 again: the first piece is the lower limit.
    tray->scrollUp();
    tray->scrollUp();
    tray->scrollUp();
    EXPECT_EQ(tray->firstEntry, 1);
    // The count is of pieces, not children, and stops at the four that fit. From child 9 just
    // pieces 4 and 5 are left, and 13 is past the twelve children.
    EXPECT_EQ(tray->countVisible(1), 4);
    EXPECT_EQ(tray->countVisible(9), 2);
    EXPECT_EQ(tray->countVisible(13), 0);
}

TEST_F(JigSawTray, APieceTakenGrowsIntoTheGamesHandAndClearingSendsTheRestHome) {
    tray->layout();
    // The second shown piece, in the tray's own space from (800, 110).
    EXPECT_FALSE(tray->handleEvent(test::down(805, 115))) << "between pieces nothing is taken";
    // The press maps to (35, 66) in the tray, inside piece 1, which covers 30 to 70 by 61 to 91.
    ASSERT_TRUE(tray->handleEvent(test::down(800 + 35, 110 + 61 + 5)));
    kelJigSawGamePiece* taken = piece(1);
    EXPECT_EQ(tray->takenPiece, taken);
    EXPECT_FALSE(taken->inTray);
    EXPECT_EQ(game->draggedPiece(), taken);
    EXPECT_EQ(taken->getParent(), game);
    EXPECT_EQ(taken->state(), kelJigSawPieceState::Growing);
    EXPECT_EQ(tray->shownCount, 4) << "the next piece moves up";
    EXPECT_EQ(tray->shown[1], piece(2));
    // The point (35, 16) lies on piece 0, so it is the piece already in hand that makes the tray
    // refuse.
    EXPECT_FALSE(tray->handleEvent(test::down(800 + 35, 110 + 11 + 5))) << "one piece at a time";
    // Eight frames are 0.264 s, enough for the growing to end.
    for (int i = 0; i < 8; ++i) xuiUpdateTraversal(0.033f).traverse(doc.get());
    EXPECT_EQ(taken->state(), kelJigSawPieceState::Dragged);
    tray->clear();
    EXPECT_EQ(tray->childCount(), 0);
    EXPECT_EQ(tray->takenPiece, nullptr);
    // Of the twelve children the taken piece and its shadow have already left the tray, so
    // clearing it moves ten.
    EXPECT_EQ(home->childCount(), 10) << "five pieces and their shadows";
    EXPECT_FALSE(piece(0)->inTray);
}

}  // namespace
