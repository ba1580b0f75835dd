// Object placement on a small level: the tray's slots, picking, drops inside
// and outside the window, the flight back, solve, the hint and completion.
#include "src/kelPlaceGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xuiDocument.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlaceGameObject.h"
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

// Counts the two notifications the game sends, so a test can tell a placement made by the player
// from one made by solve, and can see that completion is reported once.
class Application : public test::RecordingApplication {
public:
    void onDifferenceFound() override { ++placed; }
    void requestLevelComplete() override { ++completions; }
    int placed = 0;
    int completions = 0;
};

// n objects "o0".. 40 pixels square in a row on each picture (the right
// twins 512 pixels further on), then wide ones "w0"..; the tray strip is
// 600 wide at (212, 640), so its slots are 60 wide.
std::string level(int n, int wide = 0, int rightShift = 512) {
    // Both sides are written by the same loop, so twins share an id and a place in the order. With
    // the default shift, "o3" stands at (46, 160) on the left and at (558, 160) on the right.
    // Neighbours are 12 pixels apart but 40 wide, so their targets overlap.
    auto objects = [&](int x0, const char* sideText) {
        std::string s;
        for (int i = 0; i < n + wide; ++i) {
            // The wide objects are 700 pixels across, more than the whole 600 pixel strip, which
            // keeps their copies out of the tray.
            const bool isWide = i >= n;
            const std::string id = isWide ? "w" + std::to_string(i - n) : "o" + std::to_string(i);
            s += "<mir:placegameobject id=\"" + id + "\" side=\"" + sideText + "\" x=\"" + std::to_string(x0 + 12 * i) +
                 "\" y=\"" + std::to_string(100 + 20 * i) + "\" w=\"" + (isWide ? "700" : "40") + "\" h=\"40\"/>";
        }
        return s;
    };
    return "<mir:placegameobjects id=\"level\"><container id=\"left\">"
           "<container id=\"leftside\"><image id=\"foregroundleft\" flags=\"traverse\"/>" + objects(10, "left") + "</container>"
           "<container id=\"rightside\"><image id=\"foregroundright\" flags=\"traverse\"/>" +
           objects(10 + rightShift, "right") + "</container></container></mir:placegameobjects>";
}

// Holds a loaded document, the game inside it and everything the game borrows. Tests call build
// first, then setUp on the game, and drive it with pointer events and frames.
class Place : public ::testing::Test {
protected:
    // May be called again within a test. The old document is destroyed then, so any node pointer
    // taken before, copies included, must be fetched anew.
    void build(int n, int wide = 0, int rightShift = 512) {
        doc = test::loadGameDocument(
            "<mir:placegame id=\"game\" px=\"212\" py=\"640\" pw=\"600\" ph=\"50\"><container id=\"holder\">" +
            level(n, wide, rightShift) +
            "<container id=\"poguicontainer\" x=\"0\" y=\"0\" w=\"1024\" h=\"768\"/>"
            "<image id=\"pog_doorleftside\" x=\"9\" y=\"9\" flags=\"traverse\"/><image id=\"pog_doorrightseam\" flags=\"traverse\"/>"
            "<mir:eyespyanimation id=\"eyespyanimhint\" w=\"4\" h=\"4\" flags=\"traverse\"/>"
            "<mir:eyespyanimation id=\"eyespyanimsucess\" w=\"4\" h=\"4\" flags=\"traverse\"/>"
            "<mir:eyespyanimation id=\"eyespyanimwrong\" w=\"4\" h=\"4\" flags=\"traverse\"/>"
            "</container></mir:placegame>");
        ASSERT_TRUE(doc);
        game = test::findGameNode<kelPlaceGame>(doc.get(), kelNodeType::PlaceGame, u"game");
        ASSERT_TRUE(game);
        std::vector<xuiNode*> nodes;
        xuiNodeSearchTraversal::findAllOfType(nodes, doc.get(), kelNodeType::PlaceGameObject);
        for (xuiNode* node : nodes) {
            auto* object = static_cast<kelPlaceGameObject*>(node);
            object->setTexture(picture(object->getRect(false).w, 40));
        }
        xuiNodeSearchTraversal::findAllOfType(nodes, doc.get(), kelNodeType::EyeSpyAnimation);
        for (xuiNode* node : nodes) {
            auto* t = static_cast<kelEyeSpyAnimation*>(node);
            // An 8x4 picture cut into 4x4 frames gives two frames, which keeps the animations
            // short enough to end within a few updates.
            t->setTexture(picture(8, 4));
            t->setFrameSize(4, 4);
        }
        // All of this has to be in place before a test calls setUp: the level data supplies the
        // objects, and the scripted source replaces the random draws that choose the missing twin,
        // so results are repeatable.
        game->setApplication(&app);
        game->setLevelData(xuiNodeSearchTraversal::findById(doc.get(), kelNodeType::PlaceGameObjects, u"level"));
        game->bindAnimations();
        game->random = script.source();
    }
    // The texture keeps a pointer to the picture's record. Both live on the heap behind
    // unique_ptr, so their addresses hold while the vectors grow, and the game can keep the raw
    // pointer returned here.
    xuiTexture* picture(int w, int h) {
        pictures.push_back(std::make_unique<FakePicture>(w, h));
        textures.push_back(std::make_unique<xuiTexture>(&pictures.back()->record));
        return textures.back().get();
    }
    // Twins carry the same id, so a search of the whole document could return either one.
    // Narrowing to the side's container first makes the result definite.
    kelPlaceGameObject* object(const char16_t* id, bool left) {
        xuiNode* s = xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Container, left ? u"leftside" : u"rightside");
        return kelPlaceGameObject::fromNode(xuiNodeSearchTraversal::findById(s, kelNodeType::PlaceGameObject, id));
    }
    static bool shown(const xuiNode* n) { return n->hasFlags(xuiNodeFlags::Visible); }
    // Presses the copy in the tray, then drops it at (x, y).
    bool carry(kelPlaceGameObject* copy, int x, int y) {
        // The position is read at the moment of pressing, because copies shift whenever the tray
        // is centred again. One pixel inside the corner is enough to hit. The drop is a second
        // press, not a release, and a result of false means that the press or the drop was not
        // taken.
        const xuiRect r = copy->getRect(false);
        if (!game->handleEvent(test::down(r.x + 1, r.y + 1))) return false;
        game->handleEvent(test::motion(x, y));
        return game->handleEvent(test::down(x, y));
    }
    // Runs the traversal from the game node rather than calling its update directly. At the
    // default step 15 frames make 0.495 s and 16 make 0.528 s, which matters for flights of half a
    // second.
    void frames(int n, float dt = 0.033f) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(dt).traverse(game);
    }

    // Order matters here: members are destroyed from last to first, so the document goes before
    // the textures, pictures, script and application its nodes may still point to.
    Application app;
    ScriptedRandom script;
    std::vector<std::unique_ptr<FakePicture>> pictures;
    std::vector<std::unique_ptr<xuiTexture>> textures;
    std::unique_ptr<xuiDocument> doc;
    kelPlaceGame* game = nullptr;
};

TEST_F(Place, TheTrayHoldsTenCopiesCentredAndEachPlacementLetsTheNextIn) {
    build(12);
    game->setUp(12);
    EXPECT_EQ(game->state, kelPlaceGame::Playing);
    ASSERT_EQ(game->objectCount(), 12);
    ASSERT_EQ(game->trayCount(), 10) << "ten slots of 60 in 600";
    for (int i = 0; i < 10; ++i) {
        const xuiRect r = game->tray[static_cast<std::size_t>(i)]->getRect(false);
        // Ten slots fill the strip, so the first starts at 212. A 40 pixel picture in a slot of
        // 60x50 leaves margins of 10 across and 5 down, hence x 222 for the first copy and y 645
        // for all.
        EXPECT_EQ(r.x, 212 + 60 * i + 10) << i;
        EXPECT_EQ(r.y, 645);
    }
    // Every object went missing on the left (the draws are 0), its copy in the tray.
    for (kelPlaceGameObject* copy : game->copies) {
        EXPECT_FALSE(shown(copy->missingObject));
        EXPECT_EQ(copy->missingObject->getParent()->getId(), u"leftside");
    }
    EXPECT_TRUE(shown(object(u"o0", false))) << "its twin stays on the other picture";
    EXPECT_TRUE(shown(game->doors[kelPlaceGame::LeftSide]));
    // The layout puts this door at x 9, so 503 is a position set by the game.
    EXPECT_EQ(game->doors[kelPlaceGame::LeftSide]->getRect(false).x, 503);
    EXPECT_EQ(game->doors[kelPlaceGame::RightSeam]->getRect(false).x, 507);

    for (int placed = 1; placed <= 3; ++placed) {
        // The front copy is fetched anew each round, since a placement takes it out of the tray
        // list. The copy itself outlives that and can still be inspected.
        kelPlaceGameObject* copy = game->tray.front();
        ASSERT_TRUE(carry(copy, copy->target.x, copy->target.y));
        EXPECT_TRUE(copy->placed);
        EXPECT_TRUE(shown(copy->missingObject));
        EXPECT_EQ(app.placed, placed);
        // Two copies wait outside at first, so the tray holds 10, 10 and then 9. With nine, 540
        // pixels are used and the first slot moves to 212 + 30 = 242, which puts its picture at
        // 252.
        const int inTray = std::min(10, 12 - placed);
        ASSERT_EQ(game->trayCount(), inTray);
        EXPECT_EQ(game->tray.front()->getRect(false).x, 212 + (600 - 60 * inTray) / 2 + 10) << "centred again";
    }
}

TEST_F(Place, ADropWithinFivePixelsOfTheTargetPlacesTheCopy) {
    const struct {
        int dx, dy;
        bool right;
    } cases[] = {{-5, 0, true}, {-6, 0, false}, {40 + 4, 0, true}, {40 + 5, 0, false},
                 {0, -5, true},  {0, 45, false}, {20, 20, true}};
    // The target is 40 pixels square, so offsets from -5 to 44 count on either axis. The level is
    // rebuilt for each case because a right drop changes the tray.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        build(3);
        game->setUp(3);
        kelPlaceGameObject* copy = game->tray.back();
        const xuiRect t = copy->target;
        // A wrong drop is also reported as handled: the result says that the game used the press,
        // not that the place was right.
        ASSERT_TRUE(carry(copy, t.x + c.dx, t.y + c.dy));
        EXPECT_EQ(copy->placed, c.right);
        EXPECT_EQ(copy->flight.flying, !c.right);
        // Two copies are still to be placed even after a right drop, so play goes on in both
        // outcomes.
        EXPECT_EQ(game->state, kelPlaceGame::Playing);
        EXPECT_EQ(game->feedback.size(), c.right ? 2u : 0u) << "a success on both pictures";
        if (c.right) EXPECT_EQ(game->feedback[1]->getRect(false).x, game->feedback[0]->getRect(false).x + 512);
    }
}

TEST_F(Place, AWrongDropFliesBackToItsSlotAndAPickUpInFlightStopsIt) {
    build(3);
    game->setUp(3);
    kelPlaceGameObject* copy = game->tray[1];
    const xuiPoint slot = copy->traySlot;
    ASSERT_TRUE(carry(copy, 700, 300));
    // The flight has started but no frame has run, so the copy is still where it was dropped: 700
    // less half its width of 40.
    EXPECT_EQ(copy->getRect(false).x, 700 - 20) << "held by its middle";
    EXPECT_FALSE(copy->placed);
    // Eight frames are 0.264 s, about halfway; the next eight bring the total to 0.528 s, past the
    // half second, and the copy must land exactly on its stored slot.
    frames(8);
    EXPECT_TRUE(copy->flight.flying);
    frames(8);
    EXPECT_FALSE(copy->flight.flying);
    EXPECT_EQ(copy->getRect(false).x, slot.x);
    EXPECT_EQ(copy->getRect(false).y, slot.y);

    // Dropped on the strip itself, it can be caught on its way.
    ASSERT_TRUE(carry(copy, 700, 660));
    // Presses are picked up only inside the strip, and y 660 lies within its 640 to 690. After
    // 0.165 s the copy is about a third of the way back and clear of its neighbours, so the press
    // can hit nothing else.
    frames(5);
    const xuiRect midway = copy->getRect(false);
    ASSERT_TRUE(game->handleEvent(test::down(midway.x + 1, midway.y + 1)));
    EXPECT_FALSE(copy->flight.flying);
    EXPECT_EQ(game->held, copy);
    // Had the flight gone on, ten more frames would have moved the copy visibly towards its slot.
    frames(10);
    EXPECT_EQ(copy->getRect(false).x, midway.x) << "it no longer flies";
}

TEST_F(Place, WhileHoldingOtherButtonsNeitherPlaceNorDrop) {
    build(3);
    game->setUp(3);
    kelPlaceGameObject* copy = game->tray[0];
    const xuiRect r = copy->getRect(false);
    ASSERT_TRUE(game->handleEvent(test::down(r.x + 1, r.y + 1)));
    EXPECT_EQ(game->state, kelPlaceGame::Holding);
    // The last argument is the button. Another button is swallowed while a copy is held, even
    // right over the target, but does not drop it.
    EXPECT_TRUE(game->handleEvent(test::down(copy->target.x, copy->target.y, 3)));
    EXPECT_EQ(game->state, kelPlaceGame::Holding);
    EXPECT_FALSE(copy->placed);
    // A release is not handled and leaves the copy in hand, since carrying goes from press to
    // press.
    EXPECT_FALSE(game->handleEvent(test::up(copy->target.x, copy->target.y)));
    EXPECT_EQ(game->held, copy);
}

TEST_F(Place, PickingReadsTheTrayFromTheLastCopyAndOnlyInsideTheStrip) {
    build(3);
    game->setUp(3);
    kelPlaceGameObject* first = game->tray[0];
    kelPlaceGameObject* last = game->tray[2];
    const xuiRect r = first->getRect(false);
    // Laying the last copy exactly over the first makes both match the press, so the result
    // depends on search order alone.
    last->setPosition(r.x, r.y);
    ASSERT_TRUE(game->handleEvent(test::down(r.x + 2, r.y + 2)));
    EXPECT_EQ(game->held, last);

    build(3);
    game->setUp(3);
    EXPECT_FALSE(game->handleEvent(test::down(211, 650))) << "left of the strip";
    // Three copies are centred with their pictures at 432, 492 and 552. The last ends at 592, so x
    // 600 is inside the strip but beyond every picture.
    EXPECT_FALSE(game->handleEvent(test::down(600, 650))) << "an empty slot";
    EXPECT_EQ(game->held, nullptr);
}

TEST_F(Place, SolvePlacesEveryCopyAlsoThoseWaitingOutsideTheTray) {
    build(12, 1);
    game->setUp(13);
    ASSERT_EQ(game->objectCount(), 13);
    ASSERT_EQ(game->trayCount(), 10);
    kelPlaceGameObject* wide = nullptr;
    // The copy is recognised by the object it stands for, which avoids relying on the order of the
    // copies.
    for (kelPlaceGameObject* copy : game->copies)
        if (copy->missingObject->getId() == u"w0") wide = copy;
    ASSERT_TRUE(wide);
    EXPECT_EQ(std::count(game->tray.begin(), game->tray.end(), wide), 0) << "wider than the tray, it never goes in";
    const xuiRect r = game->tray[0]->getRect(false);
    // A copy is in hand when solve is called, to show that solve lets go of it as well.
    ASSERT_TRUE(game->handleEvent(test::down(r.x + 1, r.y + 1)));

    game->solve();
    EXPECT_EQ(game->state, kelPlaceGame::AllPlaced);
    EXPECT_EQ(game->held, nullptr);
    // Placing swaps what is seen: the missing object appears in the picture and its copy is
    // hidden. This holds for the tray's copies, the two waiting for a slot and the wide one alike.
    for (kelPlaceGameObject* copy : game->copies) {
        EXPECT_TRUE(copy->placed) << copy->target.x;
        EXPECT_TRUE(shown(copy->missingObject));
        EXPECT_FALSE(shown(copy));
    }
    EXPECT_EQ(app.placed, 0) << "no score, sound or count for a solve";
    EXPECT_TRUE(game->feedback.empty());
    // Solve itself reports nothing; the next update does, as no feedback is playing. The state
    // then becomes Idle, which keeps later updates from reporting again.
    game->update(0.033f);
    EXPECT_EQ(app.completions, 1);
    EXPECT_EQ(game->state, kelPlaceGame::Idle);
    game->update(0.033f);
    EXPECT_EQ(app.completions, 1) << "once";
}

TEST_F(Place, TheLastPlacementCompletesOnceItsAnimationsHaveEnded) {
    build(2);
    game->setUp(2);
    ASSERT_TRUE(carry(game->tray[0], game->tray[0]->target.x, game->tray[0]->target.y));
    // The first placement has moved the remaining copy to the front, so index 0 now names the
    // other one.
    ASSERT_TRUE(carry(game->tray[0], game->tray[0]->target.x, game->tray[0]->target.y));
    EXPECT_EQ(game->state, kelPlaceGame::AllPlaced);
    game->update(0.033f);
    EXPECT_EQ(app.completions, 0) << "the success animations still play";
    // Completion waits until the feedback list is empty. Ten frames give the two-frame success
    // animations time to end and be removed.
    frames(10);
    EXPECT_EQ(app.completions, 1);
    EXPECT_TRUE(game->feedback.empty());
}

TEST_F(Place, AnObjectWhoseRightTwinLiesLeftOfTheMiddleGoesMissingOnTheLeft) {
    // With no shift the right twins stand at x 10, 22 and 34, left of 512, so they force the left
    // side although a draw of 0.9 would choose the right.
    build(3, 0, 0);
    script.units = {0.9f};
    game->setUp(3);
    for (kelPlaceGameObject* copy : game->copies) EXPECT_EQ(copy->missingObject->getParent()->getId(), u"leftside");
    build(3);
    script.units = {0.9f};
    // The script outlives the rebuild, so its count of draws is reset to read 0.9 from the start.
    // The right twins are now at 522 and beyond, and the draw decides.
    script.unitsDrawn = 0;
    game->setUp(3);
    for (kelPlaceGameObject* copy : game->copies) EXPECT_EQ(copy->missingObject->getParent()->getId(), u"rightside");
}

TEST_F(Place, TheHintShowsWhereACopyOfTheTrayBelongs) {
    build(3);
    game->setUp(3);
    script.numbers = {4};  // 4 modulo 3: the second copy
    game->showHint();
    const xuiRect t = game->tray[1]->target;
    kelEyeSpyAnimation* hint = game->templates[kelPlaceGame::Hint];
    EXPECT_TRUE(game->hintShowing);
    EXPECT_TRUE(shown(hint));
    // The hint is centred on the target: half of the object's 40 is added and half of the hint's 4
    // taken away.
    EXPECT_EQ(hint->getRect(false).x, t.x + 20 - 2);
    EXPECT_EQ(hint->getRect(false).y, t.y + 20 - 2);
    // A target far off the screen puts the hint at the integer limits.
    game->tray[1]->target = {INT32_MAX - 10, INT32_MIN, 100, 40};
    script.numbers = {4};
    game->showHint();
    // The middle, INT32_MAX - 10 + 50, would overflow. It is held at INT32_MAX before the hint's
    // half width of 2 is subtracted, and y likewise stops at the lower limit instead of wrapping
    // round.
    EXPECT_EQ(hint->getRect(false).x, INT32_MAX - 2);
    EXPECT_EQ(hint->getRect(false).y, INT32_MIN);
}

TEST_F(Place, ReleasingDeletesTheCopiesAndMissingDataLeavesTheGameAsItWas) {
    build(3);
    game->setUp(3);
    // The copies are children of this container, one for each object. Releasing must remove them
    // there as well as from the game's own lists, while the container stays.
    xuiContainer* tray = game->trayContainer;
    ASSERT_EQ(tray->childCount(), 3);
    game->releaseObjects();
    EXPECT_EQ(tray->childCount(), 0);
    EXPECT_EQ(game->objectCount(), 0);
    EXPECT_EQ(game->trayCount(), 0);

    // The state is put to Idle by hand so that the check after setUp shows that a call without
    // level data does not start play. The call is still counted, hence 2.
    game->state = kelPlaceGame::Idle;
    game->setLevelData(nullptr);
    game->setUp(3);
    EXPECT_EQ(game->state, kelPlaceGame::Idle);
    EXPECT_EQ(game->setUpCount(), 2);
}

TEST_F(Place, ALevelWhoseTwinsDisagreeIsNamed) {
    build(3);
    // The checker learns an object's side through this function. The cast holds because it is used
    // with the PlaceGameObject type.
    auto sideOf = [](xuiNode* n) { return static_cast<kelPlaceGameObject*>(n)->side; };
    EXPECT_EQ(kelTwinPicturesProblem(game->getLevelData(), kelNodeType::PlaceGameObject, false, sideOf), u"");
    // Twins are compared by their place in the order, so renaming the second right object pairs
    // "o1" with "x1". The message names the layout container and both ids; a level in agreement
    // gives an empty text.
    object(u"o1", false)->setId(u"x1");
    EXPECT_EQ(kelTwinPicturesProblem(game->getLevelData(), kelNodeType::PlaceGameObject, false, sideOf),
              u"layout \"left\": \"o1\" on the left stands where \"x1\" stands on the right");
}

}  // namespace
