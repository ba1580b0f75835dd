/*
 * Follows items from being found to being dropped, together with the sets that list their names.
 * onFound() lifts an item out of its container into the search area, motion centres it on the
 * pointer, and a press can drop it on its target or send it home. Update frames then finish the
 * fade or the flight. The set's list state follows: blinking while the item is carried, shown
 * again when it turns back, dimming once it has finished. Events go straight to the item in the
 * area's coordinates, not through the document.
 */
#include "src/kelInteractiveSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveStartItem.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// A search area at (0, 30), the scene's objects at (10, 20) in it: a key to
// carry to a door, a hidden lever and a chest lid for a two-step set, and
// three stones that share one name.
const char* const kScene =
    "<mir:eyespyarea id=\"area\" x=\"0\" y=\"30\" w=\"1024\" h=\"600\">"
    "<container id=\"objects\" x=\"10\" y=\"20\" w=\"600\" h=\"400\">"
    "<image id=\"first\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
    "<mir:interactiveend id=\"door\" x=\"300\" y=\"100\" w=\"40\" h=\"40\" flags=\"traverse\"/>"
    "<mir:interactiveend id=\"gap\" x=\"400\" y=\"100\" w=\"40\" h=\"40\" onactivedisplayon=\"false\"/>"
    "<mir:interactivestart id=\"key\" x=\"100\" y=\"50\" w=\"20\" h=\"20\" refers=\"door\"/>"
    "<mir:interactivestart id=\"lever\" x=\"150\" y=\"50\" w=\"20\" h=\"20\" refers=\"gap\"/>"
    "<mir:interactivestart id=\"lid\" x=\"200\" y=\"50\" w=\"20\" h=\"20\" refers=\"first\"/>"
    "<mir:interactivestart id=\"s1\"/><mir:interactivestart id=\"s2\"/><mir:interactivestart id=\"s3\"/>"
    "</container></mir:eyespyarea>"
    "<mir:interactiveset id=\"keyset\" objects=\"key\" itemnamelist=\"Key\"/>"
    "<mir:interactiveset id=\"chest\" ismultistep=\"true\" objects=\"lever,missing,first,lid\" itemnamelist=\"Lever,Lid\"/>"
    "<mir:interactiveset id=\"stones\" objects=\"s1,s2,s3\" itemnamelist=\"Stone\" issequencestep=\"true\"/>";

class Carrying : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }

    void SetUp() override {
        picture = std::make_unique<xuiTexture>(gfCreateTexture(20, 20));
        doc = test::loadGameDocument(kScene);
        ASSERT_NE(doc, nullptr);
        area = test::findGameNode<kelEyeSpyArea>(doc.get(), kelNodeType::EyeSpyArea, u"area");
        objects = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"objects");
        key = start(u"key");
        door = test::findGameNode<kelInteractiveEndItem>(doc.get(), kelNodeType::InteractiveEndItem, u"door");
        keySet = set(u"keyset");
        ASSERT_TRUE(area && objects && key && door && keySet);
        key->setTexture(picture.get());
    }
    kelInteractiveStartItem* start(const char16_t* id) {
        return test::findGameNode<kelInteractiveStartItem>(doc.get(), kelNodeType::InteractiveStartItem, id);
    }
    kelInteractiveSet* set(const char16_t* id) {
        return test::findGameNode<kelInteractiveSet>(doc.get(), kelNodeType::InteractiveSet, id);
    }
    void frames(int n) {
        // Of the three sets just keySet is advanced here; the tests change the others through
        // direct calls and their items' events.
        for (int i = 0; i < n; ++i) {
            xuiUpdateTraversal(0.033f).traverse(doc.get());
            keySet->update(0.033f);  // sets live in the object list, not in the scene
        }
    }

    // Declared before doc and so destroyed after it, since the key is given a bare pointer to this
    // texture.
    std::unique_ptr<xuiTexture> picture;
    std::unique_ptr<xuiDocument> doc;
    kelEyeSpyArea* area = nullptr;
    xuiContainer* objects = nullptr;
    kelInteractiveStartItem* key = nullptr;
    kelInteractiveEndItem* door = nullptr;
    kelInteractiveSet* keySet = nullptr;
};

TEST_F(Carrying, ReadsItsSetsItemsAndTargets) {
    EXPECT_EQ(key->target, door);
    EXPECT_EQ(start(u"lid")->target, nullptr) << "an image is no target";
    EXPECT_FALSE(test::findGameNode<kelInteractiveEndItem>(doc.get(), kelNodeType::InteractiveEndItem, u"gap")
                     ->onActiveDisplayOn);
    kelInteractiveSet* chest = set(u"chest");
    // The list reads lever, missing, first, lid. The unknown id and the plain image are passed
    // over, which leaves two pieces for the two names.
    ASSERT_EQ(chest->pieces.size(), 2u) << "only interactive starts join";
    EXPECT_TRUE(chest->isMultiStep);
    EXPECT_FALSE(chest->isSequenceStep);
    EXPECT_EQ(chest->names, (std::vector<std::u16string>{u"Lever", u"Lid"}));
    kelInteractiveSet* stones = set(u"stones");
    EXPECT_TRUE(stones->isSequenceStep);
    // A single name given for three objects is repeated, so there is one name per piece.
    EXPECT_EQ(stones->names, (std::vector<std::u16string>{u"Stone", u"Stone", u"Stone"}));
    EXPECT_EQ(start(u"s2")->set, stones);
    EXPECT_FALSE(stones->isStepFound(0));
    // An index past the last piece is answered with false.
    EXPECT_FALSE(stones->isStepFound(7));
}

TEST_F(Carrying, TheKeyGoesOnTheCursorAndFliesHomeFromAPressElsewhere) {
    const std::int32_t areaChildren = area->childCount();
    key->onFound(area);
    EXPECT_EQ(key->getParent(), area);
    EXPECT_EQ(key->itemState, kelCarryState::Carried);
    // The key's (100, 50) plus the container's own (10, 20). The item changes parent, so its home
    // has to be kept in the new parent's coordinates.
    EXPECT_EQ(key->homeRect, xuiRect(110, 70, 20, 20)) << "its place in the area's space";
    EXPECT_EQ(keySet->listState, kelListState::Blinking);
    frames(8);
    EXPECT_LT(keySet->alpha, 1.0f) << "the name blinks";

    key->handleEvent(test::motion(400, 300));
    EXPECT_EQ(key->getRect(false), xuiRect(390, 290, 20, 20)) << "centred on the pointer";
    // Home spans 110 to 130 by 70 to 90 with both ends counted, unlike the target, whose right
    // edge is left out. A press here neither drops the key nor sends it back.
    EXPECT_FALSE(key->handleEvent(test::down(130, 90))) << "its home's corner, edges included";
    EXPECT_EQ(key->itemState, kelCarryState::Carried);

    key->handleEvent(test::down(500, 500));
    EXPECT_EQ(key->itemState, kelCarryState::FlyingHome);
    EXPECT_EQ(keySet->listState, kelListState::Shown);
    EXPECT_FLOAT_EQ(keySet->alpha, 1.0f);
    // Four frames are 0.132 s, part of the flight, so x lies strictly between the start 390 and
    // the home 110.
    frames(4);
    const xuiRect midway = key->getRect(false);
    EXPECT_LT(midway.x, 390);
    EXPECT_GT(midway.x, 110);
    frames(4);  // 0.264 s
    EXPECT_EQ(key->itemState, kelCarryState::Idle);
    EXPECT_EQ(key->getParent(), objects);
    // The container's children begin first, door, gap, key, so the key belongs at index 3.
    // Appending it instead would change what it is drawn over.
    EXPECT_EQ(objects->indexOfChild(key), 3) << "back at its own depth";
    EXPECT_EQ(key->getRect(false), xuiRect(100, 50, 20, 20));
    EXPECT_EQ(area->childCount(), areaChildren);
    EXPECT_FALSE(key->found);
}

TEST_F(Carrying, DroppedOnItsTargetTheDoorFadesInAndTheKeyFadesOut) {
    key->onFound(area);
    key->handleEvent(test::motion(320, 130));
    // The door's (300, 100) in its container is (310, 120) in the area, and it is 40 wide, so x
    // 310 to 349 counts as over it.
    EXPECT_TRUE(key->isOverTarget(310, 120));
    EXPECT_FALSE(key->isOverTarget(350, 120)) << "the right edge is outside";
    key->handleEvent(test::down(320, 130));
    EXPECT_EQ(key->itemState, kelCarryState::Dropped);
    EXPECT_TRUE(key->found);
    EXPECT_TRUE(door->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    EXPECT_FLOAT_EQ(door->getAlpha(), 0.0f);
    // The press settles the drop at once, found included, but the key is still fading out. The set
    // leaves Blinking when the key reaches Finished.
    EXPECT_EQ(keySet->listState, kelListState::Blinking) << "a drop does not end the blinking";
    frames(4);
    EXPECT_EQ(key->itemState, kelCarryState::Finished);
    EXPECT_FALSE(key->hasFlags(xuiNodeFlags::Render));
    EXPECT_FLOAT_EQ(door->getAlpha(), 1.0f);
    EXPECT_EQ(keySet->listState, kelListState::Dimming) << "the strike-through starts";
}

TEST_F(Carrying, AMultiStepSetShowsItsSecondStepOnceTheFirstIsDropped) {
    kelInteractiveSet* chest = set(u"chest");
    kelInteractiveStartItem* lever = start(u"lever");
    kelInteractiveStartItem* lid = start(u"lid");
    chest->showPieces(false);
    EXPECT_TRUE(lever->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(lid->hasFlags(xuiNodeFlags::Render));
    lever->onFound(area);
    const xuiRect gap = test::findGameNode<kelInteractiveEndItem>(doc.get(), kelNodeType::InteractiveEndItem, u"gap")
                            ->getRect(true);
    // getRect(true) includes the area's own origin, while the item expects area coordinates. The
    // gap's y is 30 + 20 + 100 = 150 there, so 30 is taken off to give 120.
    lever->handleEvent(test::down(gap.x + 5, gap.y - 30 + 5));
    EXPECT_TRUE(lever->found);
    EXPECT_TRUE(lid->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(test::findGameNode<kelInteractiveEndItem>(doc.get(), kelNodeType::InteractiveEndItem, u"gap")
                     ->hasFlags(xuiNodeFlags::Render))
        << "a target that vanishes at the drop";
    EXPECT_TRUE(chest->isStepFound(0));

    chest->showAllTargets();
    EXPECT_FALSE(lever->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(lid->hasFlags(xuiNodeFlags::Render));

    // A replayed drop goes straight to its end.
    lid->setDone(true);
    EXPECT_EQ(lid->itemState, kelCarryState::Finished);
    EXPECT_TRUE(lid->found);
}

TEST_F(Carrying, AnOutOfOrderItemOnItsTargetGoesHomeLikeAPressElsewhere) {
    key->onFound(area);
    key->outOfOrder = true;
    // This point is a good drop for the key in the test above; outOfOrder turns it into a return.
    key->handleEvent(test::down(320, 130));
    EXPECT_EQ(key->itemState, kelCarryState::FlyingHome);
    EXPECT_FALSE(key->found);
}

TEST_F(Carrying, ReleasingTheSceneWhileTheKeyIsCarriedLeavesNothingOnTheArea) {
    const std::int32_t before = area->childCount();
    key->onFound(area);
    start(u"lever")->onFound(area);
    start(u"lever")->handleEvent(test::down(900, 500));  // flying home
    frames(2);
    // Both items are now children of the area rather than of their container, one carried and one
    // in flight.
    EXPECT_EQ(area->childCount(), before + 2);
    // Letting go of the container must also take those two off the area: before + 2 less three
    // children gives before - 1. The frames that follow still walk the document and update keySet,
    // so neither may reach for the released items.
    area->removeChild(objects).reset();
    EXPECT_EQ(area->childCount(), before - 1);
    frames(10);
}

}  // namespace
