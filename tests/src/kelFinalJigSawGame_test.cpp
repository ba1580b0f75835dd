// The finale's jigsaw on three pieces, and the readers of the jigsaw's
// elements.
#include "src/kelFinalJigSawGame.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/xuiImage.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelFinalJigSawGamePiece.h"
#include "src/kelJigSawGamePuzzle.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelJigSawImageInfo.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// One opaque colour per picture, so a single pixel read back tells which picture was drawn there.
constexpr std::uint32_t kUp = 0xff00ff00u, kDown = 0xffff0000u, kShadow = 0xff0000ffu, kGlow = 0xffffffffu;

// Three 40 x 30 pieces whose homes lie side by side from (400, 100), on a
// board from (100, 50) to (900, 550).
std::string finale() {
    std::string pieces, infos;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        // A piece keeps its imageinfo as an id, so it can name an info that stands later in the
        // document.
        pieces += "<mir:finaljswgamepiece id=\"p" + n + "\" imageinfo=\"i" + n +
                  "\" texup=\"up\" texdown=\"down\" texhighlight=\"glow\" texshadow=\"shadow\"/>";
        // Homes are one piece width apart: 360 + 40 * i gives x 400, 440 and 480.
        infos += "<mir:jswimageinfo id=\"i" + n + "\" x=\"" + std::to_string(360 + 40 * i) + "\" y=\"100\"/>";
    }
    return "<texture id=\"up\"/><texture id=\"down\"/><texture id=\"glow\"/><texture id=\"shadow\"/>"
           "<mir:finaljswgame id=\"game\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\" areax=\"100\" areay=\"50\""
           " areaw=\"800\" areah=\"500\">"
           "<mir:jswgamepuzzle id=\"puzzle\">"
           "<image id=\"puzzleback\" x=\"400\" y=\"100\" w=\"120\" h=\"30\" tex=\"down\"/>"
           "<image id=\"finale1_background2\" flags=\"traverse\"/>"
           "<container id=\"pieces\">" + pieces + "</container><container id=\"completed\"/>"
           "</mir:jswgamepuzzle></mir:finaljswgame>"
           "<container id=\"imageinfos\">" + infos + "</container>";
}

// The document's texture elements carry only ids, so each gets a surface of its own here, filled
// with one colour. The id must exist, as the node found is used at once.
void fill(xuiNode* root, const char16_t* id, int w, int h, std::uint32_t argb) {
    auto* t = test::findGameNode<xuiTexture>(root, xuiNodeType::Texture, id);
    t->setTexture(gfCreateTexture(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) test::texturePixel(t->getTexture(), x, y) = argb;
}

// Builds the finale afresh for each test, up to a board ready to play. The display library is
// started once for the suite, before any surface is made. Pictures, application, profile and the
// scripted random numbers are all in place before the game's setUp, which lays out the pieces.
struct FinalJigSaw : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }

    void SetUp() override {
        doc = test::loadGameDocument(finale());
        ASSERT_NE(doc, nullptr);
        fill(doc.get(), u"up", 40, 30, kUp);
        fill(doc.get(), u"down", 40, 30, kDown);
        fill(doc.get(), u"glow", 40, 30, kGlow);
        fill(doc.get(), u"shadow", 40, 30, kShadow);
        game = test::findGameNode<kelFinalJigSawGame>(doc.get(), kelNodeType::FinalJigSawGame, u"game");
        ASSERT_NE(game, nullptr);
        game->setLevelData(xuiNodeSearchTraversal::findById(doc.get(), kelNodeType::JigSawGamePuzzle, u"puzzle"));
        game->setApplication(&app);
        // Cursor changes have no use here, so they go to an empty function.
        game->setCursor = [](const char16_t*) {};
        // Each piece, last first: no turn, then its corner: p3 (10, 50), p2 (110, 250), p1 (210, 450).
        auto draws = std::make_shared<std::deque<float>>(
            std::deque<float>{0.1f, 0.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0.1f, 1.0f, 1.0f});
        game->random = [draws] {
            // Once the nine numbers are used up, every draw is 0.1, which as a turn means none, so
            // a second layout works too.
            const float v = draws->empty() ? 0.1f : draws->front();
            if (!draws->empty()) draws->pop_front();
            return v;
        };
        app.profile = &profile;
        profile.isminigame = profile.isfinaljigsaw = true;
        game->setUp(doc.get(), nullptr);
    }

    // The id is built from one character, so n must be a single digit.
    kelFinalJigSawGamePiece* piece(int n) const {
        return test::findGameNode<kelFinalJigSawGamePiece>(doc.get(), kelNodeType::FinalJigSawGamePiece,
                                                           u"p" + std::u16string(1, char16_t(u'0' + n)));
    }
    // Walks the whole document, not just the game, in frames of 0.033 s. The tests below count on
    // this: 15 frames make 0.495 s and 16 make 0.528 s.
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) xuiUpdateTraversal(0.033f).traverse(doc.get());
    }
    // Presses one pixel inside the piece's present corner, so it works wherever the piece lies,
    // provided no other piece covers that point.
    bool take(kelJigSawGamePiece* p) {
        const xuiRect r = p->getRect(false);
        return game->handleEvent(test::down(r.x + 1, r.y + 1));
    }
    // The pointer to where the piece's corner would be (x, y).
    bool moveCorner(kelJigSawGamePiece* p, int x, int y) {
        // A held piece is centred on the pointer, so half its size is added: corner (470, 100) of
        // a 40 x 30 piece needs the pointer at (490, 115). The point is kept so that a drop can be
        // made at the same spot. False means the game refused the move.
        at = {x + p->width() / 2, y + p->height() / 2};
        return game->handleEvent(test::motion(at.x, at.y));
    }
    // Takes the piece, carries it to 5 pixels right of and below its home, and drops it with a
    // second press, not a release. The drop must still count as placed, so this also tests that
    // near is good enough. The steps stop at the first that fails.
    bool place(int n) {
        kelFinalJigSawGamePiece* p = piece(n);
        return take(p) && moveCorner(p, p->motion.home.x + 5, p->motion.home.y + 5) &&
               game->handleEvent(test::down(at.x, at.y)) && p->state() == kelJigSawPieceState::Placed;
    }

    // Declared before the document and so destroyed after it, because the game inside the document
    // holds a pointer to the application.
    test::RecordingApplication app;
    kelMirelunePlayerProfile profile;
    std::unique_ptr<xuiDocument> doc;
    kelFinalJigSawGame* game = nullptr;
    xuiPoint at;
};

// The scatter starts at x 10, left of the board's edge at 100, so the limits on dragging don't
// apply to it. Placing in the order 3, 1, 2 must still leave the completed pieces as 1, 2, 3,
// which keeps their drawing order independent of play.
TEST_F(FinalJigSaw, ScattersAtTheLeftAndStacksPlacedPiecesInFileOrder) {
    EXPECT_EQ(game->state(), kelJigSawGameState::Playing);
    EXPECT_EQ(piece(3)->getRect(false), xuiRect(10, 50, 40, 30));
    EXPECT_EQ(piece(2)->getRect(false), xuiRect(110, 250, 40, 30));
    EXPECT_EQ(piece(1)->getRect(false), xuiRect(210, 450, 40, 30));
    EXPECT_EQ(piece(1)->motion.home, xuiPoint(400, 100));
    for (int n : {3, 1, 2}) ASSERT_TRUE(place(n)) << n;
    xuiContainer* done = game->completedPieces();
    ASSERT_EQ(done->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(done->childAt(i), piece(i + 1));
}

TEST_F(FinalJigSaw, WrongDropsStayAndDragsStopAtTheBoardsEdge) {
    kelFinalJigSawGamePiece* p = piece(2);
    ASSERT_TRUE(take(p));
    // While held, the piece is a child of the game itself; the drop hands it back to the loose
    // pieces.
    EXPECT_EQ(p->getParent(), game);
    // Over the picture, not home: it stays where it was dropped.
    ASSERT_TRUE(moveCorner(p, 470, 100));
    ASSERT_TRUE(game->handleEvent(test::down(at.x, at.y)));
    EXPECT_EQ(p->state(), kelJigSawPieceState::Loose);
    EXPECT_EQ(p->getParent(), game->loosePieces());
    // Time for any glide to show itself: the piece must not drift back.
    tick(15);
    EXPECT_EQ(p->getRect(false).x, 470);
    // Toward the left edge: the corner stops at the last place inside the board.
    ASSERT_TRUE(take(p));
    EXPECT_TRUE(moveCorner(p, 100, 300));
    // The board starts at x 100, and that column still belongs to it. One pixel further the move
    // is refused as a whole, and the piece keeps its last good place.
    EXPECT_FALSE(moveCorner(p, 99, 300));
    EXPECT_EQ(p->getRect(false).x, 100);
    EXPECT_FALSE(game->handleEvent(test::motion(900, 300)));  // the pointer past the right edge
    EXPECT_EQ(p->getRect(false).x, 100);
}

TEST_F(FinalJigSaw, TheHighlightPulsesInHalfSecondLegs) {
    kelFinalJigSawGamePiece* p = piece(3);
    ASSERT_TRUE(take(p));
    EXPECT_EQ(p->pulse.value, 0.0f);
    tick(15);  // 0.495 s
    // A leg takes 0.5 s, so 0.495 s gives 0.99.
    EXPECT_NEAR(p->pulse.value, 0.99f, 0.001f);
    tick();
    // The 16th frame reaches 0.528 s, but the value stops at exactly 1. The 0.028 s left over
    // isn't carried into the way down, or the value after 16 more frames would have passed 0 and
    // be rising again.
    EXPECT_EQ(p->pulse.value, 1.0f);
    tick(16);
    EXPECT_EQ(p->pulse.value, 0.0f);
}

TEST_F(FinalJigSaw, APlacedPieceShowsItsDownPictureOverItsShadow) {
    auto target = test::solidTexture(60, 40, 0xff000000u);
    // Draws the piece alone on a black ground and returns two pixels. It is moved to the corner
    // for this, so the sample points hold wherever it lies, and is then put back. Pixel (5, 5) is
    // inside the 40 x 30 picture; (40, 31) is just outside it, where only the shadow reaches.
    auto drawn = [&](kelJigSawGamePiece* p) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) test::texturePixel(target->getTexture(), x, y) = 0xff000000u;
        xuiRenderContext context(target.get());
        context.setClipRect(xuiRect(0, 0, 60, 40));
        const xuiRect r = p->getRect(false);
        p->setPosition(0, 0);
        p->render(context);
        p->setPosition(r.x, r.y);
        return std::pair(test::texturePixel(target->getTexture(), 5, 5), test::texturePixel(target->getTexture(), 40, 31));
    };
    kelFinalJigSawGamePiece* p = piece(1);
    EXPECT_EQ(drawn(p), std::pair(kUp, kShadow));
    ASSERT_TRUE(place(1));
    // Placing changes the face from the up picture to the down one and leaves the shadow as it
    // was.
    EXPECT_EQ(drawn(p), std::pair(kDown, kShadow));
}

TEST_F(FinalJigSaw, CompletionTakesNoMoreInputThenHandsOverOnce) {
    for (int n : {1, 2, 3}) ASSERT_TRUE(place(n)) << n;
    EXPECT_EQ(game->state(), kelJigSawGameState::Completed);
    EXPECT_FALSE(game->hasFlags(xuiNodeFlags::Events));
    auto* back = test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"finale1_background2");
    // The first frame only enters the waiting state, and the other 15 fall just short of its 0.5
    // s.
    tick(16);  // 0.495 s of waiting after the step into it
    EXPECT_FALSE(back->hasFlags(xuiNodeFlags::Render));
    tick();  // the sound, and the background fading in from 0 over 0.2 s
    EXPECT_TRUE(back->hasFlags(xuiNodeFlags::Render));
    EXPECT_LT(back->getAlpha(), 0.2f);
    EXPECT_TRUE(profile.isfinaljigsaw);
    // The fade is over by now, but the handover waits for the eighth frame, at 0.264 s. Until then
    // the profile must still say that the jigsaw is running.
    tick(7);  // 0.231 s of the 0.25 s wait
    EXPECT_EQ(back->getAlpha(), 1.0f);
    EXPECT_TRUE(profile.isfinaljigsaw);
    tick();
    EXPECT_FALSE(profile.isminigame);
    EXPECT_FALSE(profile.isfinaljigsaw);
    EXPECT_TRUE(profile.isfinalpuzzle);
    EXPECT_EQ(profile.finalpuzzle, 1);
    EXPECT_EQ(app.clicks, std::vector<std::u16string>{u"finalJigSawGameCompleteBtn"});
    // Nearly two more seconds must bring no second click, since the game has gone idle.
    tick(60);
    EXPECT_EQ(app.clicks.size(), 1u);
    EXPECT_EQ(game->state(), kelJigSawGameState::Idle);
}

TEST_F(FinalJigSaw, StartingOverUnplacesTheMovablePieces) {
    for (int n : {1, 2}) ASSERT_TRUE(place(n)) << n;
    // The pieces are reset before the new setUp, which must then find all three loose, the two
    // placed ones included.
    game->resetPieces();
    game->setUp(doc.get(), nullptr);
    EXPECT_EQ(game->completedPieces()->childCount(), 0);
    EXPECT_EQ(game->loosePieces()->childCount(), 3);
    EXPECT_TRUE(game->hasFlags(xuiNodeFlags::Events));
    for (int n : {1, 2, 3}) EXPECT_EQ(piece(n)->state(), kelJigSawPieceState::Loose);
}

TEST(kelJigSawReaders, ReadTheirAttributes) {
    // A reference is kept only if the element it names is of the right kind: m and e are textures,
    // s is an image and up is a button. Several attributes are wrong on purpose, to show what the
    // readers fall back to.
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<texture id=\"m\"/><texture id=\"e\"/><image id=\"s\"/><mir:allbutton id=\"up\"/>"
        "<mir:jswgamepuzzle id=\"pz\" maskxoff=\"2\" maskyoff=\"3\" xoff=\"100\" yoff=\"-7\" originxoff=\"x\"/>"
        "<mir:jswimageinfo id=\"a\" x=\"12\" y=\"34\" alpha=\"m\" emboss=\"e\" highlight=\"s\" shadow=\"s\""
        " shadow2=\"m\" shadowright=\"e\" margin=\"1,2,3,4\" isfixed=\"true\"/>"
        "<mir:jswimageinfo id=\"b\" margin=\"1,2,3\" isfixed=\"True\"/>"
        "<mir:jswgamepiece id=\"p\" imageinfo=\"a\"/>"
        "<mir:jswgamescrollbox id=\"tray\" arrowup=\"up\" arrowdown=\"m\"/>");
    ASSERT_NE(doc, nullptr);
    auto* pz = test::findGameNode<kelJigSawGamePuzzle>(doc.get(), kelNodeType::JigSawGamePuzzle, u"pz");
    ASSERT_NE(pz, nullptr);
    EXPECT_EQ(pz->maskxoff, 2);
    EXPECT_EQ(pz->maskyoff, 3);
    EXPECT_EQ(pz->xoff, 100);
    EXPECT_EQ(pz->yoff, -7);
    // Text that isn't a number reads as 0.
    EXPECT_EQ(pz->originxoff, 0);
    auto* a = test::findGameNode<kelJigSawImageInfo>(doc.get(), kelNodeType::JigSawImageInfo, u"a");
    auto* b = test::findGameNode<kelJigSawImageInfo>(doc.get(), kelNodeType::JigSawImageInfo, u"b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->x, 12);
    EXPECT_EQ(a->getRect(false).y, 34);
    EXPECT_NE(a->alpha, nullptr);
    EXPECT_NE(a->emboss, nullptr);
    EXPECT_EQ(a->highlight, nullptr);  // an image, not a texture
    EXPECT_NE(a->shadow, nullptr);
    EXPECT_EQ(a->shadow2, nullptr);    // a texture, not an image
    // The shadowright texture goes into the last of the side shadows, index 3.
    EXPECT_NE(a->shadowTextures[3], nullptr);
    EXPECT_EQ(a->margin[3], 4);
    EXPECT_TRUE(a->isfixed);
    EXPECT_EQ(b->margin[0], 0);  // kept only with four values
    // Only the lower-case word counts as true; "True" doesn't.
    EXPECT_FALSE(b->isfixed);
    auto* p = test::findGameNode<kelJigSawGamePiece>(doc.get(), kelNodeType::JigSawGamePiece, u"p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->imageInfoId, u"a");
    auto* tray = test::findGameNode<kelJigSawGameScrollBox>(doc.get(), kelNodeType::JigSawGameScrollBox, u"tray");
    ASSERT_NE(tray, nullptr);
    EXPECT_NE(tray->arrowUp, nullptr);
    // Here m is a texture where a button is needed, so the arrow stays null.
    EXPECT_EQ(tray->arrowDown, nullptr);
}

}  // namespace
