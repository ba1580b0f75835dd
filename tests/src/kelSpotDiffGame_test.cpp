// Spot the difference on a small level of two layouts: new and restored
// rounds, clicks on either picture, misses, the found animation, the hint,
// skip and completion once the feedback has ended.
#include "src/kelSpotDiffGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xuiDocument.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelNodeTypes.h"
#include "src/kelSpotDiffObject.h"
#include "src/kelSpotDiffObjects.h"
#include "tests/support/FakePicture.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/ScriptedRandom.h"

using namespace kel;
using kel::test::FakePicture;
using kel::test::ScriptedRandom;

namespace {

// Counts the two calls the game makes to its application. The tests compare exact counts, so a
// difference reported twice or a level completed twice fails as surely as one not reported at all.
class Application : public test::RecordingApplication {
public:
    void onDifferenceFound() override { ++differencesFound; }
    void requestLevelComplete() override { ++completions; }
    int differencesFound = 0;
    int completions = 0;
};

// Four pairs "p0".."p3" 20 pixels square in the layout "left" and "q0".."q3"
// in "right"; the right picture starts 512 pixels right of the left one.
std::string side(const char* layout, const char* picture, int x0, const char* sideText = nullptr) {
    // The picture names the container and its two images, while sideText, when given, decides only
    // the side written on the pieces. A right picture whose pieces claim to be on the left can be
    // built this way for the level check at the end.
    const bool left = std::string(sideText ? sideText : picture) == "left";
    std::string s = std::string("<container id=\"") + picture + "side\"><image id=\"foreground" + picture +
                    "\" flags=\"traverse\"/><image id=\"background" + picture + "\" flags=\"traverse\"/>";
    // The lefts run 10, 60, 110, 160 from x0. With x0 = 0, p2 covers x 110 to 129 and y 10 to 29;
    // its twin in the right picture, x0 = 512, starts at 622.
    for (int i = 0; i < 4; ++i)
        s += std::string("<mir:spotdiffobject id=\"") + layout + std::to_string(i) + "\" side=\"" +
             (left ? "left" : "right") + "\" x=\"" + std::to_string(x0 + 10 + 50 * i) + "\" y=\"10\" w=\"20\" h=\"20\"/>";
    return s + "</container>";
}

// Both layouts have the same geometry and differ in the first letter of their piece ids, so a test
// can tell from "p" or "q" which one is being played.
std::string level() {
    return "<mir:spotdiffobjects id=\"level\">"
           "<container id=\"left\">" + side("p", "left", 0) + side("p", "right", 512) + "</container>"
           "<container id=\"right\">" + side("q", "left", 0) + side("q", "right", 512) + "</container>"
           "</mir:spotdiffobjects>";
}

// Holds a loaded document, its fake pictures and a game driven by scripted random draws and a
// pointer the test sets. Most tests deal a round, click and run frames, then look at the game's
// fields and at the pieces in the tree.
class SpotDiff : public ::testing::Test {
protected:
    // One test calls this again for each of its cases. That replaces doc and with it the whole
    // tree, so game and any piece fetched earlier must not be used afterwards.
    void SetUp() override {
        doc = test::loadGameDocument(
            "<mir:spotdiffgame id=\"game\" sidewidth=\"512\" rightx=\"511\" px=\"0\" py=\"0\" pw=\"1024\" ph=\"600\">"
            "<container id=\"holder\">" + level() +
            "<image id=\"crosshairs\" flags=\"traverse\"/>"
            "<mir:eyespyanimation id=\"eyespyanimhint\" w=\"4\" h=\"4\" flags=\"traverse\"/>"
            "<mir:eyespyanimation id=\"eyespyanimsucess\" w=\"4\" h=\"4\" flags=\"traverse\"/>"
            "<mir:eyespyanimation id=\"eyespyanimwrong\" w=\"4\" h=\"4\" flags=\"traverse\"/>"
            "</container></mir:spotdiffgame>");
        ASSERT_TRUE(doc);
        game = test::findGameNode<kelSpotDiffGame>(doc.get(), kelNodeType::SpotDiffGame, u"game");
        ASSERT_TRUE(game);
        // The pieces get their pictures before anything else does, which makes the first entry of
        // pictures belong to the first piece in the document. The test with a transparent pixel
        // depends on this order.
        for (auto* node : all(kelNodeType::SpotDiffObject)) static_cast<kelSpotDiffObject*>(node)->setTexture(picture(20, 20));
        for (auto* node : all(kelNodeType::EyeSpyAnimation)) {
            auto* t = static_cast<kelEyeSpyAnimation*>(node);
            t->setTexture(picture(8, 4));  // two frames
            t->setFrameSize(4, 4);
        }
        test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"crosshairs")->setTexture(picture(16, 16));
        game->setApplication(&app);
        game->setLevelData(xuiNodeSearchTraversal::findById(doc.get(), kelNodeType::SpotDiffObjects, u"level"));
        game->bindAnimations();
        // Draws come from script, and the pointer is read from the member at the time of the call,
        // so a test changes either by assigning to it without touching the game again.
        game->random = script.source();
        game->pointer = [this] { return pointer; };
    }

    std::vector<xuiNode*> all(std::int32_t type) {
        std::vector<xuiNode*> nodes;
        xuiNodeSearchTraversal::findAllOfType(nodes, doc.get(), type);
        return nodes;
    }
    // The texture keeps the address of the fake picture's record, so both live behind unique_ptr:
    // growing the vectors moves the pointers but not the objects they own.
    xuiTexture* picture(int w, int h) {
        pictures.push_back(std::make_unique<FakePicture>(w, h));
        textures.push_back(std::make_unique<xuiTexture>(&pictures.back()->record));
        return textures.back().get();
    }
    // The copy of that id on the left (or right) picture of the layout played.
    kelSpotDiffObject* piece(const char16_t* id, bool left) {
        // The same id stands on both sides of a layout, so the search narrows to the layout, then
        // to the side, before it looks for the piece. The layout follows game->layoutSide, so the
        // answer for "p0" holds only while the left layout is played.
        xuiNode* layout = xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Container,
                                                           game->layoutSide == 1 ? u"right" : u"left");
        xuiNode* s = xuiNodeSearchTraversal::findById(layout, xuiNodeType::Container, left ? u"leftside" : u"rightside");
        return kelSpotDiffObject::fromNode(xuiNodeSearchTraversal::findById(s, kelNodeType::SpotDiffObject, id));
    }
    static bool drawn(const xuiNode* n) { return n->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render); }
    static bool hidden(const xuiNode* n) { return (n->getFlags() & xuiNodeFlags::Visible) == 0; }
    // Gives back the game's own answer: true when the press found a difference, false for a miss
    // or a press that was not taken.
    bool click(int x, int y, int button = 1) { return game->handleEvent(test::down(x, y, button)); }
    // Frames of the game and of everything it shows.
    void frames(int n, float dt = 0.033f) {
        // Each pass starts at the game and goes down its tree, so pieces, feedback copies and the
        // hint advance along with the game itself.
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(dt).traverse(game);
    }
    // Deals p0 on the left, p1 on the right, p2 on the left; p3 stays on both.
    void dealThree() {
        // One draw per dealt pair picks the picture that keeps its copy: below one half is the
        // left. So 0.2, 0.7 and 0.4 give left, right, left.
        script.units = {0.2f, 0.7f, 0.4f};
        game->newRound(3, 0);
        // A new round waits and takes no clicks. The tests have no instructions to close, so they
        // start play by setting the state.
        game->state = kelSpotDiffGame::Playing;
    }

    Application app;
    ScriptedRandom script;
    xuiPoint pointer{100, 200};
    // Declared before doc, and so destroyed after it: the nodes in the document point at these
    // textures, and the textures at these pictures.
    std::vector<std::unique_ptr<FakePicture>> pictures;
    std::vector<std::unique_ptr<xuiTexture>> textures;
    std::unique_ptr<xuiDocument> doc;
    kelSpotDiffGame* game = nullptr;
};

// A dealt pair loses one of its two copies, which is the difference to find. The pair that was not
// dealt keeps both and must look the same on either side.
TEST_F(SpotDiff, ANewRoundHidesOneCopyOfEachDealtPairAndWaits) {
    dealThree();
    ASSERT_EQ(game->differences.size(), 3u);
    EXPECT_EQ(game->layoutSide, 0);
    EXPECT_EQ(game->pairCount, 4);
    EXPECT_EQ(game->differencesLeft(), 3);
    const struct {
        const char16_t* id;
        bool left, right;
    } shown[] = {{u"p0", true, false}, {u"p1", false, true}, {u"p2", true, false}, {u"p3", true, true}};
    for (const auto& s : shown) {
        EXPECT_EQ(drawn(piece(s.id, true)), s.left) << int(s.id[1] - u'0');
        EXPECT_EQ(drawn(piece(s.id, false)), s.right) << int(s.id[1] - u'0');
    }
    // The list holds the copy that stays shown, not the hidden one. For p1 that is the right copy,
    // since its draw was 0.7.
    EXPECT_EQ(game->differences[1], piece(u"p1", false));
    // The twins are linked both ways, so either copy leads to the other without a search by id.
    EXPECT_EQ(piece(u"p1", true)->rightTwin, piece(u"p1", false));
    EXPECT_EQ(piece(u"p1", false)->leftTwin, piece(u"p1", true));
    EXPECT_TRUE(drawn(game->leftForeground) && drawn(game->rightForeground));

    // Waiting for the instructions: no clicks, no crosshair tracking; the
    // crosshair sits mirrored under the pointer and fades in.
    game->newRound(3, 0);
    EXPECT_EQ(game->state, kelSpotDiffGame::Waiting);
    EXPECT_FALSE(click(15, 15));
    EXPECT_FLOAT_EQ(game->crosshair->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(game->crosshair->targetAlpha, 1.0f);
    // The pointer at x 100 is on the left picture, so its mirror is 100 + 512 = 612. The crosshair
    // is 16 pixels square and is centred by taking off 8.
    EXPECT_EQ(game->crosshair->getRect(false).x, 612 - 8);
    EXPECT_EQ(game->crosshair->getRect(false).y, 200 - 8);
}

TEST_F(SpotDiff, TheCountAndLayoutOfARound) {
    // A count of 9 is cut to the four pairs there are. Choices 0 and 1 fix the layout, while 2
    // draws it: 0.3 gives the right one and 0.6 the left.
    const struct {
        int count, choice;
        float draw;
        int differences, layout;
    } cases[] = {{9, 0, 0.0f, 4, 0}, {0, 0, 0.0f, 0, 0}, {2, 1, 0.0f, 2, 1}, {2, 2, 0.3f, 2, 1}, {2, 2, 0.6f, 2, 0}};
    for (const auto& c : cases) {
        script.units = {c.draw};
        // The count of draws is the script's reading position, so it goes back to zero for the
        // case's own draw to be the first one taken.
        script.unitsDrawn = 0;
        game->newRound(c.count, c.choice);
        EXPECT_EQ(game->differencesLeft(), c.differences) << c.count << " " << c.choice;
        EXPECT_EQ(game->layoutSide, c.layout);
        // The round of zero has no first difference to look at. In the other rounds its first
        // letter shows which layout the pieces were taken from.
        if (c.differences) EXPECT_EQ(game->differences[0]->getId()[0], c.layout == 1 ? u'q' : u'p');
        // The other layout is not drawn.
        for (const char16_t* id : {u"left", u"right"})
            EXPECT_EQ(drawn(xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Container, id)),
                      (id[0] == u'r') == (c.layout == 1));
    }
    game->setLevelData(nullptr);
    game->newRound(3, 0);
    EXPECT_EQ(game->differencesLeft(), 0) << "no level data, no round";
}

TEST_F(SpotDiff, EitherPictureFindsADifferenceAtTheMirroredPlace) {
    // The right picture's x values less 512 fall on the same pieces: 527 becomes 15, inside p0,
    // and 577 becomes 65, inside p1. The values 29 and 129 are the last row of p1 and the last
    // column of p2, as a piece 20 wide at 110 ends at 129.
    const struct {
        const char* where;
        int x, y;
        const char16_t* found;
    } cases[] = {
        {"the shown copy on the left", 15, 15, u"p0"},
        {"the empty place on the right", 527, 15, u"p0"},
        {"the empty place on the left", 65, 15, u"p1"},
        {"the shown copy on the right", 577, 29, u"p1"},
        {"the right edge of a piece", 129, 10, u"p2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A found piece is marked and lifted out of its picture, so each case needs a fresh tree
        // for its click to be the first.
        SetUp();
        dealThree();
        EXPECT_TRUE(click(c.x, c.y));
        // Checks the whole list and not just the expected piece, so a click that marked a second
        // difference as well would fail.
        for (kelSpotDiffObject* p : game->differences) EXPECT_EQ(p->found, p->getId() == c.found);
        EXPECT_EQ(game->feedback.size(), 2u) << "a success on both pictures";
    }
}

TEST_F(SpotDiff, MissesPlayTheWrongAnimationAndFindNothing) {
    dealThree();
    pictures.front()->set(5, 5, 0x00000000u);  // a transparent pixel of p0's left copy, the first piece made
    // The click at 165 falls on p3, which was not dealt and so is no difference. The transparent
    // case hits p0 at 15 - 10 = 5 in both directions, the pixel just cleared. The point (20, 20)
    // is on p0 too, so the button alone is what makes that press fail.
    const struct {
        const char* what;
        int x, y, button;
        bool wrongShown;
    } cases[] = {
        {"nothing there", 300, 300, 1, true},
        {"a pair both pictures show", 165, 15, 1, true},
        {"a transparent pixel", 15, 15, 1, true},
        {"outside the play area", 1024, 15, 1, false},
        {"the right button", 20, 20, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one round and no frames run between them, so the wrong animations pile
        // up. The size before the click is what tells whether this one added another.
        const std::size_t before = game->feedback.size();
        EXPECT_FALSE(click(c.x, c.y, c.button));
        EXPECT_EQ(game->feedback.size(), before + (c.wrongShown ? 1 : 0));
        for (kelSpotDiffObject* p : game->differences) EXPECT_FALSE(p->found);
    }
}

TEST_F(SpotDiff, AFoundPiecePulsesAboveThePicturesThenGoesBackHiddenAndCounts) {
    dealThree();
    kelSpotDiffObject* p1 = piece(u"p1", false);
    xuiNode* home = p1->getParent();
    // The place among the siblings decides what is drawn over what, so the piece has to return to
    // the same index and not merely to the same parent.
    const std::int32_t index = static_cast<xuiContainer*>(home)->indexOfChild(p1);
    ASSERT_TRUE(click(577, 15));
    EXPECT_EQ(p1->getParent(), game) << "drawn above both pictures";
    // The piece is marked found at the first click, before its animation ends. Without that, one
    // difference could be clicked twice and counted twice.
    EXPECT_FALSE(click(577, 15)) << "a second click on it is a miss";
    EXPECT_EQ(game->differencesLeft(), 3) << "not counted while it pulses";

    // Two pulses of eight updates each end exactly here, and the fade starts. The difference is
    // still not reported to the application.
    frames(16);
    EXPECT_EQ(p1->pulse.phase, kelSpotDiffPulse::Fading);
    EXPECT_EQ(app.differencesFound, 0);
    // Seven frames are 0.231 s, just short of the quarter second the fade takes, so the piece must
    // still be faintly visible.
    frames(7);
    EXPECT_EQ(app.differencesFound, 0);
    EXPECT_GT(p1->getAlpha(), 0.0f);
    frames(1);  // 8 frames of 33 ms: a quarter second has passed
    EXPECT_EQ(app.differencesFound, 1);
    EXPECT_EQ(p1->getParent(), home);
    EXPECT_EQ(static_cast<xuiContainer*>(home)->indexOfChild(p1), index);
    EXPECT_TRUE(hidden(p1));
    EXPECT_EQ(game->differencesLeft(), 2);
    EXPECT_FALSE(drawn(piece(u"p1", true))) << "both pictures now lack it";
}

TEST_F(SpotDiff, TheRoundCompletesOnceEveryPieceAndEveryFeedbackCopyHasEnded) {
    dealThree();
    ASSERT_TRUE(click(15, 15));
    ASSERT_TRUE(click(577, 15));
    ASSERT_TRUE(click(115, 15));
    // The miss adds a wrong animation to the feedback, so completion has to wait for that as well
    // as for the success copies.
    ASSERT_TRUE(click(300, 300) == false);
    // The pieces need 24 frames, 16 to pulse and 8 to fade; the six left over let the game see
    // that the last feedback has ended.
    frames(30);
    EXPECT_EQ(game->differencesLeft(), 0);
    EXPECT_EQ(app.differencesFound, 3);
    // The feedback copies played out meanwhile.
    EXPECT_EQ(app.completions, 1);
    // Going back to waiting is what keeps the next frames from completing the same round again.
    EXPECT_EQ(game->state, kelSpotDiffGame::Waiting);
    frames(5);
    EXPECT_EQ(app.completions, 1) << "once";

    dealThree();
    ASSERT_TRUE(click(15, 15));
    ASSERT_TRUE(click(577, 15));
    ASSERT_TRUE(click(115, 15));
    // Pieces and game are updated by hand here instead of through frames(), so the feedback copies
    // get no updates of their own. After 16 + 8 = 24 rounds every piece is done, and the copies
    // are all that holds completion back.
    for (int i = 0; i < 24; ++i) {
        for (kelSpotDiffObject* p : game->differences) p->update(0.033f);
        game->update(0.033f);
    }
    EXPECT_EQ(game->differencesLeft(), 0);
    EXPECT_EQ(app.completions, 1) << "the success copies have not played";
    // Marks the copies as played out. The next update of the game must then both drop them and
    // complete the level.
    for (kelEyeSpyAnimation* copy : game->feedback) copy->finished = true;
    game->update(0.033f);
    EXPECT_EQ(app.completions, 2);
    EXPECT_TRUE(game->feedback.empty());
}

// An empty round and no round are different things: the first has nothing left to find and
// completes once it plays, the second must never complete by itself.
TEST_F(SpotDiff, ARoundOfNoDifferencesCompletesAsSoonAsItPlays) {
    game->newRound(0, 0);
    game->update(0.033f);
    EXPECT_EQ(app.completions, 0) << "waiting";
    game->state = kelSpotDiffGame::Playing;
    game->update(0.033f);
    EXPECT_EQ(app.completions, 1);

    // Without level data there is no round at all, and nothing ends by itself.
    game->setLevelData(nullptr);
    game->newRound(3, 0);
    game->state = kelSpotDiffGame::Playing;
    game->update(0.033f);
    // The number of differences left is zero in both cases, so hasRound() is what tells them
    // apart.
    EXPECT_FALSE(game->hasRound());
    EXPECT_EQ(app.completions, 1);
}

TEST_F(SpotDiff, ARestoredRoundShowsTheSameDifferencesFound) {
    // An entry reads id, colon, side, comma, then 1 if found. Three of the six are passed over:
    // one without a colon, one whose id is not in the layout and one with the comma ahead of the
    // colon. The rest keep their order.
    game->restoreRound(0, {u"p0:left,1", u"p1:right,0", u"broken", u"zz:left,0", u"p2:left,0", u"p3,left:1"});
    ASSERT_EQ(game->differences.size(), 3u);
    EXPECT_EQ(game->differencesLeft(), 2) << "p0 was found";
    // A difference already found is gone from both pictures, while one still to be found shows on
    // the side its entry names.
    EXPECT_FALSE(drawn(piece(u"p0", true)));
    EXPECT_FALSE(drawn(piece(u"p0", false)));
    EXPECT_FALSE(drawn(piece(u"p1", true)));
    EXPECT_TRUE(drawn(piece(u"p1", false)));
    EXPECT_TRUE(drawn(piece(u"p2", true)));
    EXPECT_TRUE(drawn(piece(u"p3", true)) && drawn(piece(u"p3", false)));
    const std::vector<kelStdObject> saved = game->savedObjects();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].id, u"p0");
    EXPECT_EQ(saved[0].side, 0);
    EXPECT_TRUE(saved[0].found);
    EXPECT_EQ(saved[1].id, u"p1");
    EXPECT_EQ(saved[1].side, 1);
    EXPECT_FALSE(saved[1].found);

    // What a round saves, restored, is the same round.
    kelMirelunePlayerProfile profile;
    // Goes through the profile's stored form and back, so writer and reader are checked against
    // each other and not just against the literals above.
    profile.storeStdList(saved, u"key", false);
    game->restoreRound(0, profile.stdList(u"key", false));
    EXPECT_EQ(game->savedObjects().size(), 3u);
    EXPECT_EQ(game->differencesLeft(), 2);
    EXPECT_TRUE(drawn(piece(u"p1", false)));
    EXPECT_FALSE(drawn(piece(u"p1", true)));
}

TEST_F(SpotDiff, LeavingDuringAFoundAnimationFinishesItFirst) {
    dealThree();
    kelSpotDiffObject* p0 = piece(u"p0", true);
    xuiNode* home = p0->getParent();
    ASSERT_TRUE(click(15, 15));
    frames(3);
    // Three frames are well inside the first pulse. The game must finish the piece at once,
    // because a round saved now has to list it as found and the tree must have it back in its
    // picture.
    game->finishFoundAnimations();
    const std::vector<kelStdObject> saved = game->savedObjects();
    EXPECT_EQ(app.differencesFound, 1);
    EXPECT_EQ(p0->getParent(), home);
    EXPECT_TRUE(hidden(p0));
    EXPECT_FLOAT_EQ(p0->getAlpha(), 1.0f) << "ready to be shown by a later round";
    EXPECT_TRUE(saved[0].found);
    EXPECT_EQ(game->differencesLeft(), 2);

    ASSERT_TRUE(click(577, 15));
    // Clearing finishes a running animation by itself: p1 is reported and put back in its picture
    // before the list is emptied. Were the list dropped first, the piece would stay outside its
    // picture.
    game->clearObjects();
    EXPECT_EQ(app.differencesFound, 2);
    EXPECT_TRUE(game->differences.empty());
    EXPECT_EQ(game->differencesLeft(), 0) << "no round is set up";
    EXPECT_FALSE(game->hasRound());
    EXPECT_EQ(piece(u"p1", false)->getParent()->getId(), u"rightside");
}

TEST_F(SpotDiff, TheHintMarksADifferenceNotYetFound) {
    dealThree();
    ASSERT_TRUE(click(15, 15));
    // p0 is marked found by the click although it has not finished pulsing, so the choice is
    // between p1 and p2, and index 1 is p2.
    script.numbers = {1};  // the second of p1 and p2
    game->showHint();
    kelEyeSpyAnimation* hint = game->templates[kelSpotDiffGame::Hint];
    EXPECT_TRUE(game->hintShowing);
    EXPECT_TRUE(drawn(hint));
    // The left of p2 plus half its width, less half of the 4 pixel frame: 110 + 10 - 2 = 118.
    EXPECT_EQ(hint->getRect(false).x, 110 + 10 - 2) << "centred on p2";
    EXPECT_EQ(hint->getRect(false).y, 10 + 10 - 2);
    EXPECT_EQ(hint->getPlayType(), xuiPlayType::SingleShot);

    game->clearObjects();
    // Reset by hand so that the check below shows what the second call does and not what the first
    // one left.
    game->hintShowing = false;
    game->showHint();
    EXPECT_FALSE(game->hintShowing) << "nothing to point at";
}

TEST_F(SpotDiff, SkipEndsTheLevelAtOnce) {
    dealThree();
    // Three differences are still unfound, so completion here comes from the skip alone. The state
    // then goes back to waiting, which is why the click on p0 below is refused.
    game->skip();
    EXPECT_EQ(app.completions, 1);
    EXPECT_EQ(game->state, kelSpotDiffGame::Waiting);
    EXPECT_FALSE(click(15, 15));
}

TEST_F(SpotDiff, TheCrosshairFollowsThePointerOnTheOtherPicture) {
    dealThree();
    // The left picture ends at x 511, so 511 still moves right, to 1023. From 600 the other
    // picture is to the left: 600 - 512 = 88. The y stays as it is.
    const struct {
        int x, y, crossX;
    } cases[] = {{100, 200, 612}, {511, 50, 1023}, {600, 300, 88}};
    for (const auto& c : cases) {
        pointer = {c.x, c.y};
        game->update(0.033f);
        EXPECT_EQ(game->crosshair->getRect(false).x, c.crossX - 8) << c.x;
        EXPECT_EQ(game->crosshair->getRect(false).y, c.y - 8);
    }
}

TEST_F(SpotDiff, AReleasedLevelLeavesNoRoundBehind) {
    dealThree();
    ASSERT_TRUE(click(15, 15));
    // Puts p0 back among its siblings before the level goes away.
    game->finishFoundAnimations();
    game->setLevelData(nullptr);
    EXPECT_EQ(game->differencesLeft(), 0);
    EXPECT_TRUE(game->savedObjects().empty());
    // Clearing must also work when the level is already gone, since the differences it would tidy
    // up belonged to that level.
    game->clearObjects();
    EXPECT_TRUE(game->differences.empty());
}

TEST(kelSpotDiffObjects, ALevelWhoseTwinsDisagreeIsNamed) {
    // The side is read through this function, which the check calls for the pieces of the type it
    // is given.
    auto sideOf = [](xuiNode* n) { return static_cast<kelSpotDiffObject*>(n)->side; };
    // The layouts are checked in order, left first and completely. Three of these levels have no
    // right layout, yet only the one whose left layout is sound reports that; the others name the
    // trouble on the left. In the fourth case the ids differ at the same place, in the fifth they
    // agree but the right copy says it is on the left.
    const struct {
        std::string body;
        const char16_t* problem;
    } cases[] = {
        {level(), u""},
        {"<mir:spotdiffobjects id=\"level\"><container id=\"left\">" + side("p", "left", 0) + side("p", "right", 512) +
             "</container></mir:spotdiffobjects>",
         u"no layout \"right\""},
        {"<mir:spotdiffobjects id=\"level\"><container id=\"left\">" + side("p", "left", 0) +
             "</container><container id=\"right\"/></mir:spotdiffobjects>",
         u"layout \"left\" lacks \"leftside\" or \"rightside\""},
        {"<mir:spotdiffobjects id=\"level\"><container id=\"left\">" + side("p", "left", 0) + side("q", "right", 512) +
             "</container></mir:spotdiffobjects>",
         u"layout \"left\": \"p0\" on the left stands where \"q0\" stands on the right"},
        {"<mir:spotdiffobjects id=\"level\"><container id=\"left\">" + side("p", "left", 0) + side("p", "right", 512, "left") +
             "</container></mir:spotdiffobjects>",
         u"layout \"left\": \"p0\" has the wrong side on a picture"},
    };
    for (const auto& c : cases) {
        auto doc = test::loadGameDocument(c.body);
        ASSERT_TRUE(doc);
        xuiNode* data = xuiNodeSearchTraversal::findById(doc.get(), kelNodeType::SpotDiffObjects, u"level");
        EXPECT_EQ(kelTwinPicturesProblem(data, kelNodeType::SpotDiffObject, true, sideOf), c.problem);
    }
    EXPECT_EQ(kelTwinPicturesProblem(nullptr, kelNodeType::SpotDiffObject, true, sideOf), u"no level data");
}

}  // namespace
