// The jigsaw game on a 2 by 2 puzzle: cutting, dragging, turning, dropping,
// the finished picture and the one report to the application, driven by
// pointer events and frames of the game's own delays.
#include "src/kelJigSawGame.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelJigSawGamePuzzle.h"
#include "src/kelJigSawImageInfo.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelScore.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Picture 80 x 60 at (400, 100) cut into four 40 x 30 pieces; the loose ones
// are scattered in the strip x 0..200, y 41..541 left of it.
std::string level(bool fixedFirst = false) {
    // Pieces and infos are built side by side and joined by id. A shadow goes before its piece,
    // which gives the pieces container eight children.
    std::string pieces, infos;
    const int at[4][2] = {{0, 0}, {40, 0}, {0, 30}, {40, 30}};
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        pieces += "<image id=\"shadow" + n + "\"/><mir:jswgamepiece id=\"p" + n + "\" imageinfo=\"i" + n + "\"/>";
        infos += "<mir:jswimageinfo id=\"i" + n + "\" x=\"" + std::to_string(at[i - 1][0]) + "\" y=\"" +
                 std::to_string(at[i - 1][1]) + "\" alpha=\"mask\" shadow=\"shadow" + n + "\"" +
                 (fixedFirst && i == 1 ? " isfixed=\"true\"" : "") + "/>";
    }
    return "<texture id=\"pic\"/><texture id=\"mask\"/><mir:score id=\"score\"/>"
           "<mir:jswgame id=\"game\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\" scorekeeper=\"score\" areax=\"0\" areay=\"41\""
           " areaw=\"1024\" areah=\"579\" lx=\"0\" ly=\"41\" lw=\"200\" lh=\"500\">"
           "<mir:jswgamepuzzle id=\"puzzle\" xoff=\"400\" yoff=\"100\">"
           "<image id=\"minigame_lvl\" x=\"400\" y=\"100\" w=\"80\" h=\"60\" tex=\"pic\"/>"
           "<container id=\"pieces\">" + pieces + "</container><container id=\"completed\"/>"
           "</mir:jswgamepuzzle></mir:jswgame>"
           "<container id=\"imageinfos\">" + infos + "</container>";
}

// Picture pixel (x, y): red x, green y, blue 0x40, opaque.
std::uint32_t picturePixel(int x, int y) { return 0xff000040u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8; }

// Sets up one game whose outside inputs come from the fixture: random draws, pointer position,
// cursor calls and the doors. A test that plays calls startPlay() first, then moves pieces with
// dragTo() and drop() and lets time pass with tick().
struct JigSaw : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }

    void SetUp() override { load(false); }

    // Can be called again within a test, as the fixed-piece test does. The new document replaces
    // the old one and the node pointers are looked up again, while app, doors and the pointer
    // position carry over.
    void load(bool fixedFirst) {
        doc = test::loadGameDocument(level(fixedFirst));
        ASSERT_NE(doc, nullptr);
        game = test::findGameNode<kelJigSawGame>(doc.get(), kelNodeType::JigSawGame, u"game");
        ASSERT_NE(game, nullptr);
        auto* pic = test::findGameNode<xuiTexture>(doc.get(), xuiNodeType::Texture, u"pic");
        auto* mask = test::findGameNode<xuiTexture>(doc.get(), xuiNodeType::Texture, u"mask");
        // The colour of a pixel tells its position, so a piece cut from the wrong place shows
        // wrong values.
        pic->setTexture(gfCreateTexture(80, 60));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) test::texturePixel(pic->getTexture(), x, y) = picturePixel(x, y);
        // A fully opaque mask the size of one piece, so the cut keeps the whole 40 x 30 rectangle
        // with alpha 255.
        mask->setTexture(gfCreateTexture(40, 30));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) test::texturePixel(mask->getTexture(), x, y) = 0xffffffffu;
        score = test::findGameNode<kelScore>(doc.get(), kelNodeType::Score, u"score");
        score->constants.kJigsawPieceInPlace = 100;
        game->setLevelData(xuiNodeSearchTraversal::findById(doc.get(), kelNodeType::JigSawGamePuzzle, u"puzzle"));
        game->setApplication(&app);
        game->setCursor = [this](const char16_t* name) { cursor = name; };
        // Every draw 0.1: no turn, every loose piece at (20, 91).
        game->random = [] { return 0.1f; };
        // Inside the lambda, pointer is the fixture's member, so the game reads the position as it
        // stands at the time of the call.
        game->pointer = [this] { return pointer; };
        // The game reaches the doors through the application, so a test steers it by changing
        // doors.state.
        app.miniGameDoors = &doors;
        // Comes last: when it returns, the pieces are cut and scattered, so the pixels, the level
        // data and the random source must be in place before it.
        game->setUp(doc.get(), u"lvl", nullptr);
    }

    kelJigSawGamePiece* piece(int n) const {
        return test::findGameNode<kelJigSawGamePiece>(doc.get(), kelNodeType::JigSawGamePiece,
                                                      u"p" + std::u16string(1, char16_t(u'0' + n)));
    }
    // Frames of 33 ms through the update walk.
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) xuiUpdateTraversal(0.033f).traverse(doc.get());
    }
    // Takes the piece at its centre and moves the pointer so that its
    // corner lands at (x, y); true when both were taken.
    bool dragTo(kelJigSawGamePiece* p, int x, int y) {
        // A loose piece at (20, 91) is pressed at (40, 106). To bring its corner to (445, 135) the
        // pointer goes to (465, 150), because a held piece is centred on the pointer. Where pieces
        // overlap, the press takes the top one, which need not be p.
        const xuiRect r = p->getRect(false);
        // A refused press ends here and leaves pointer where it was.
        if (!game->handleEvent(test::down(r.x + r.w / 2, r.y + r.h / 2))) return false;
        pointer = {x + p->width() / 2, y + p->height() / 2};
        return game->handleEvent(test::motion(pointer.x, pointer.y));
    }
    // Letting go is a second press at the place where the pointer was left, not the release of a
    // button.
    bool drop() { return game->handleEvent(test::down(pointer.x, pointer.y)); }
    void startPlay() {
        // The game stays in WaitingForDoors until a frame finds the doors in this state, hence the
        // single tick.
        doors.state = 3;
        tick();
        ASSERT_EQ(game->state(), kelJigSawGameState::Playing);
    }

    // app and doors are declared before doc, so they outlive the game that uses them.
    test::CountingApplication app;
    kelMiniGameDoors doors;
    std::unique_ptr<xuiDocument> doc;
    kelJigSawGame* game = nullptr;
    kelScore* score = nullptr;
    std::u16string cursor;
    xuiPoint pointer;
};

TEST_F(JigSaw, CutsEveryPieceAtItsPlaceInThePictureAndScattersItOffThePicture) {
    EXPECT_EQ(game->state(), kelJigSawGameState::WaitingForDoors);
    const xuiPoint corners[4] = {{0, 0}, {40, 0}, {0, 30}, {40, 30}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        kelJigSawGamePiece* p = piece(n);
        ASSERT_NE(p->cutTexture(), nullptr);
        gfTexture* t = p->cutTexture()->getTexture();
        ASSERT_EQ(t->width, 40);
        ASSERT_EQ(t->height, 30);
        for (const xuiPoint at : {xuiPoint(0, 0), xuiPoint(39, 29), xuiPoint(17, 11)}) {
            const std::uint32_t want = picturePixel(corners[n - 1].x + at.x, corners[n - 1].y + at.y);
            // For piece 4 at (17, 11) the picture pixel is (57, 41), which is 0xff392940, while
            // the piece holds 0xff402939: red and blue change places.
            const std::uint32_t got = test::texturePixel(t, at.x, at.y);  // bytes red, green, blue, alpha
            EXPECT_EQ(got & 0xffu, (want >> 16) & 0xffu);
            EXPECT_EQ((got >> 8) & 0xffu, (want >> 8) & 0xffu);
            EXPECT_EQ((got >> 16) & 0xffu, want & 0xffu);
            EXPECT_EQ(got >> 24, 0xffu);
        }
        // Home is in board coordinates: the puzzle's offset (400, 100) plus the piece's corner in
        // the picture.
        EXPECT_EQ(p->motion.home, xuiPoint(400 + corners[n - 1].x, 100 + corners[n - 1].y));
        // A draw of 0.1 on the strip of 200 x 500 from (0, 41) gives 20 and 41 + 50 = 91. It is
        // the same for the four pieces, so they lie stacked.
        EXPECT_EQ(p->getRect(false), xuiRect(20, 91, 40, 30));
        EXPECT_EQ(p->shadow->getRect(false).x, 20);
        EXPECT_EQ(p->state(), kelJigSawPieceState::Loose);
    }
    // Play waits for the doors.
    tick(30);
    EXPECT_EQ(game->state(), kelJigSawGameState::WaitingForDoors);
    startPlay();
}

TEST_F(JigSaw, TwoByTwoWonByDragsWithTheClosingDelays) {
    startPlay();
    // The pieces lie on one another with the last child on top, and a press takes the top one.
    // Counting down from 4 makes piece n the one that is taken.
    for (int n = 4; n >= 1; --n) {
        SCOPED_TRACE(n);
        kelJigSawGamePiece* p = piece(n);
        // Five pixels off in both directions is close enough for the drop to snap the piece to its
        // home.
        ASSERT_TRUE(dragTo(p, p->motion.home.x + 5, p->motion.home.y + 5));
        EXPECT_EQ(p->state(), kelJigSawPieceState::Dragged);
        EXPECT_EQ(p->getParent(), game);  // on top of everything while dragged
        EXPECT_EQ(cursor, u"hand");
        ASSERT_TRUE(drop());
        EXPECT_EQ(p->state(), kelJigSawPieceState::Placed);
        EXPECT_EQ(p->getRect(false).x, p->motion.home.x);
        EXPECT_EQ(p->getParent(), game->completedPieces());
        EXPECT_EQ(p->shadow->getParent(), game->completedPieces());
        EXPECT_EQ(cursor, u"arrow");
        // Points are given once per placed piece: 100 after piece 4, 400 after piece 1.
        EXPECT_EQ(score->total, 100 * (5 - n));
    }
    EXPECT_EQ(game->loosePieces()->childCount(), 0);
    EXPECT_EQ(game->state(), kelJigSawGameState::Completed);
    // 3 -> 4 on the next frame; then more than 0.5 s (16 frames) before the pieces fade.
    tick();
    // Fifteen frames come to 0.495 s, still short of the delay; the sixteenth makes 0.528 s and
    // passes it.
    tick(15);
    EXPECT_EQ(game->state(), kelJigSawGameState::ShowingPicture);
    EXPECT_EQ(piece(1)->fadeDuration, 0.0f);
    tick();
    EXPECT_EQ(game->state(), kelJigSawGameState::Finishing);
    EXPECT_FLOAT_EQ(game->levelPicture()->getAlpha(), 0.95f);
    EXPECT_EQ(piece(1)->shadow->getFlags() & xuiNodeFlags::Render, 0u);
    // The pieces are gone after 0.5 s; the application hears after more than 0.53 s, once.
    tick(15);
    EXPECT_EQ(piece(2)->getAlpha(), 0.0f);
    // Sixteen frames in Finishing come to 0.528 s, just under 0.53. The next one makes 0.561 s and
    // sends the report.
    tick();
    EXPECT_EQ(app.completions, 0);
    tick();
    EXPECT_EQ(app.completions, 1);
    EXPECT_EQ(game->state(), kelJigSawGameState::Idle);
    // Almost two more seconds in Idle must not bring a second report.
    tick(60);
    EXPECT_EQ(app.completions, 1);
}

TEST_F(JigSaw, TurnedPiecesDoNotSnapUntilTurnedBack) {
    startPlay();
    kelJigSawGamePiece* p = piece(4);
    ASSERT_TRUE(dragTo(p, p->motion.home.x + 5, p->motion.home.y + 5));
    // The right button turns the held piece without letting go of it.
    EXPECT_TRUE(game->handleEvent(test::down(pointer.x, pointer.y, gfButtonRight)));
    EXPECT_EQ(p->state(), kelJigSawPieceState::Rotating);
    EXPECT_FALSE(drop()) << "a turning piece cannot be dropped";
    // Ten frames, 0.33 s, outlast one turn. A turn takes off 90 degrees, with 0 going round to
    // 270, so the three turns below pass 180 and 90 and end at 0.
    tick(10);
    EXPECT_EQ(p->motion.angle, 270.0f);
    EXPECT_EQ(p->state(), kelJigSawPieceState::Dragged);
    // The pointer is worked out again from the present width() and height(), which holds whether
    // or not a turn swaps them.
    pointer = {p->motion.home.x + 5 + p->width() / 2, p->motion.home.y + 5 + p->height() / 2};
    game->handleEvent(test::motion(pointer.x, pointer.y));
    // The corner is asked to the same 5 pixels from home that snap an unturned piece, so it is the
    // angle that keeps this one from fitting.
    EXPECT_FALSE(p->fitsHome());
    for (int turn = 0; turn < 3; ++turn) {
        game->handleEvent(test::down(pointer.x, pointer.y, gfButtonRight));
        tick(10);
    }
    EXPECT_EQ(p->motion.angle, 0.0f);
    pointer = {p->motion.home.x + 5 + p->width() / 2, p->motion.home.y + 5 + p->height() / 2};
    game->handleEvent(test::motion(pointer.x, pointer.y));
    ASSERT_TRUE(drop());
    EXPECT_EQ(p->state(), kelJigSawPieceState::Placed);
}

TEST_F(JigSaw, WrongDropsStayInTheStripOrFlyBackFromThePicture) {
    startPlay();
    kelJigSawGamePiece* p = piece(4);
    // In the strip, off the picture: it stays.
    ASSERT_TRUE(dragTo(p, 100, 300));
    ASSERT_TRUE(drop());
    EXPECT_EQ(p->state(), kelJigSawPieceState::Loose);
    EXPECT_EQ(p->getParent(), game->loosePieces());
    // Half a second of frames shows that no flight starts after this drop.
    tick(15);
    EXPECT_EQ(p->getRect(false).x, 100);
    // Over the picture but not home: it flies back to where it was scattered.
    ASSERT_TRUE(dragTo(p, 420, 110));
    ASSERT_TRUE(drop());
    EXPECT_EQ(p->state(), kelJigSawPieceState::FlyingBack);
    tick(10);
    EXPECT_EQ(p->state(), kelJigSawPieceState::Loose);
    // The flight ends at the place of the first scattering, (20, 91), not at (100, 300), where the
    // piece lay before this drag.
    EXPECT_EQ(p->getRect(false).x, 20);
    EXPECT_EQ(p->shadow->getRect(false).y, 91);
    // Off the board the press is swallowed and the piece stays in hand; it
    // never follows the pointer into the top rows.
    ASSERT_TRUE(dragTo(p, 100, 300));
    // Centred on this pointer the piece would have its top at 50 - 15 = 35, above row 41, where
    // the play area begins. The motion is refused and the piece keeps its last position.
    EXPECT_FALSE(game->handleEvent(test::motion(120, 50)));
    EXPECT_EQ(p->getRect(false).y, 300);
    // With the board's top moved down to 200, the press at (20, 60) falls outside it. The true
    // result means that the press is used up although nothing is dropped.
    game->board = {0, 200, 1024, 400};
    EXPECT_TRUE(game->handleEvent(test::down(20, 60)));
    EXPECT_EQ(p->state(), kelJigSawPieceState::Dragged);
    EXPECT_EQ(game->draggedPiece(), p);
}

TEST_F(JigSaw, FixedPiecesStartPlacedAndSkipFliesTheRestHome) {
    // SetUp() has already loaded the level without a fixed piece; this replaces it.
    load(true);
    EXPECT_EQ(piece(1)->state(), kelJigSawPieceState::Placed);
    EXPECT_EQ(piece(1)->getParent(), game->completedPieces());
    EXPECT_EQ(piece(1)->getRect(false).x, 400);
    startPlay();
    // Clicking the fixed piece takes nothing.
    EXPECT_FALSE(game->handleEvent(test::down(410, 110)));
    game->solve();
    // A skip passes over Completed and shows the picture at once, while the loose pieces are still
    // on their way home.
    EXPECT_EQ(game->state(), kelJigSawGameState::ShowingPicture);
    EXPECT_EQ(piece(4)->state(), kelJigSawPieceState::FlyingHome);
    tick(10);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(piece(n)->state(), kelJigSawPieceState::Placed);
        EXPECT_EQ(piece(n)->getRect(false).x, piece(n)->motion.home.x);
    }
    game->solve();  // a second skip changes nothing
    // With the ten frames above this makes 46 since the first skip, more than the 16 + 17 that the
    // two closing delays take, so a doubled report would show up here.
    tick(36);
    EXPECT_EQ(app.completions, 1);
    // Neither a fixed piece nor one flown home by the skip earns points.
    EXPECT_EQ(score->total, 0);
}

TEST_F(JigSaw, ReleaseAndResetPutThePiecesBack) {
    startPlay();
    kelJigSawGamePiece* p = piece(4);
    ASSERT_TRUE(dragTo(p, p->motion.home.x + 5, p->motion.home.y + 5));
    ASSERT_TRUE(drop());
    ASSERT_EQ(p->state(), kelJigSawPieceState::Placed);
    kelJigSawGamePiece* held = piece(3);
    ASSERT_TRUE(dragTo(held, 100, 300));
    // Called with one piece placed and another in hand, so the reset has to cope with both.
    game->resetPieces();
    EXPECT_EQ(p->state(), kelJigSawPieceState::Loose);
    EXPECT_EQ(p->getParent(), game->loosePieces());
    // Kept beforehand, because loosePieces() answers null after releasePieces().
    xuiContainer* loose = game->loosePieces();
    game->releasePieces();
    EXPECT_EQ(game->draggedPiece(), nullptr);
    EXPECT_EQ(held->getParent(), loose);
    // The four pieces and their four shadows, brought together from the board and from the hand.
    EXPECT_EQ(loose->childCount(), 8);
    EXPECT_EQ(game->loosePieces(), nullptr);
}

}  // namespace
