/*
 * Plays the finale's puzzle nodes much as a player would: small documents in the game's markup are
 * loaded, presses and moves go straight to the nodes, and update passes run by hand so that fades
 * and flights advance by known times. The fixtures give the objects pictures before a stage is
 * entered, since entering it lays items out in the strip. Helpers then take an item from the
 * strip, carry it as a child of the stage and drop it, and the tests read the nodes' fields
 * directly. Calls into the application are counted, which shows that they come and come once.
 * Single objects are also tested without a document.
 */
#include "src/kelFinalPuzzle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiButton.h"
#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelFinalSilhouettePuzzleObject.h"
#include "src/kelScore.h"
#include "tests/support/FakePicture.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"

namespace kel {
namespace {

using O = kelFinaleObject;

// Counts the finale's calls into the application.
class FinaleApplication : public test::RecordingApplication {
public:
    // The overrides only count, so a test can tell one call from two; none of them passes the call
    // on to the base class.
    void completeAdventure() override { ++completed; }
    void showEndMissionDialog() override { ++endDialogs; }
    void hidePdaForFinale() override { ++handOvers; }
    int completed = 0;
    int endDialogs = 0;
    int handOvers = 0;
};

// Side in pixels of the one picture the objects share. It matches the 40 x 40 places in the
// markup, and the drop helpers rely on it when they aim 20 pixels in, at the centre of a place.
constexpr int kSide = 40;

// Every object at a place of its own: object i's place is a 40 x 40 image at (60 i, 100).
std::string balloonStage() {
    // The ids come from kelFinaleObjectId, so index i here and the object the puzzle stores under
    // i are the same. With i = 2 the place p_<id> lies at (120, 100) and the object itself starts
    // at (120, 300).
    std::string places, objects;
    for (std::int32_t i = 0; i < O::Count; ++i) {
        const std::string id = toUtf8(kelFinaleObjectId(i));
        places += "<image id=\"p_" + id + "\" x=\"" + std::to_string(60 * i) + "\" y=\"100\" w=\"40\" h=\"40\"/>";
        // The basket and the cap are only clicked. They get no placed image and never enter the
        // strip, so drag() must not be called with them: it reads placedImage without a check.
        const bool clickable = i == O::Basket || i == O::Cap;
        objects += "<mir:finalpuzzleobject id=\"" + id + "\" x=\"" + std::to_string(60 * i) + "\" y=\"300\" " +
                   (clickable ? "isclickable=\"true\"" : "isitem=\"true\" placed=\"p_" + id + "\"") + "/>";
    }
    // The strip stands outside the puzzle node, as its sibling, so a drag really moves the item
    // from one parent to another. It is 700 pixels wide and names both arrows, without which it
    // would not scroll.
    return "<container id=\"root\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\">"
           "<mir:score id=\"score\"/><mir:allbutton id=\"al\"/><mir:allbutton id=\"ar\"/>"
           "<mir:allbutton id=\"finalestage3closebtn\"/>"
           "<mir:finalpuzzle id=\"finalpuzzle\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\" scorekeeper=\"score\">"
           "<container id=\"stage2\" x=\"0\" y=\"0\" w=\"1024\" h=\"500\">" +
           places +
           "<image id=\"door\"/><image id=\"balloon\"/><image id=\"basketsmoke\"/><image id=\"basketsmokewithcompass\"/>"
           "<image id=\"motoroff\"/><image id=\"oldmotor\"/><image id=\"gauge\"/><image id=\"gascap\"/>"
           "<image id=\"completedcompass\"/><container id=\"basketinsert\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
           "<container id=\"objects\" x=\"0\" y=\"0\" w=\"1024\" h=\"500\">" +
           objects +
           "</container></container></mir:finalpuzzle>"
           "<mir:finalpuzzlescrollitembox id=\"finalpuzzlescrollitembox\" x=\"0\" y=\"520\" w=\"700\" h=\"90\" "
           "arrowleft=\"al\" arrowright=\"ar\"/></container>";
}

// Holds the balloon stage already entered. The node pointers are borrowed from the document and
// stay valid as long as doc does.
struct BalloonStage : ::testing::Test {
    void SetUp() override {
        doc = test::loadGameDocument(balloonStage());
        ASSERT_TRUE(doc);
        root = doc.get();
        puzzle = test::findGameNode<kelFinalPuzzle>(root, kelNodeType::FinalPuzzle, u"finalpuzzle");
        ASSERT_TRUE(puzzle);
        puzzle->setApplication(&app);
        score = test::findGameNode<kelScore>(root, kelNodeType::Score, u"score");
        ASSERT_TRUE(score);
        // A round value set by the test, so that a total of exactly 5000 later proves the finale's
        // score was added once and nothing else was.
        score->constants.kFinalePuzzle = 5000;
        // Looking up every index also checks that each object id in the markup was turned into a
        // node of the right type. The markup gives the objects no width or height, so the pictures
        // have to be there before the stage lays them out.
        for (std::int32_t i = 0; i < O::Count; ++i) {
            auto* o = test::findGameNode<kelFinalPuzzleObject>(root, kelNodeType::FinalPuzzleObject, kelFinaleObjectId(i));
            ASSERT_TRUE(o) << i;
            o->textures.fill(&texture);
        }
        // Stages count from zero, so 1 enters the container with the id stage2. This call also
        // binds the strip, which is why strip is read only afterwards.
        puzzle->setStage(1);
        strip = puzzle->strip;
        ASSERT_TRUE(strip);
    }

    // Reads the puzzle's own table, which is filled when the stage is entered; the index must be
    // below O::Count.
    kelFinalPuzzleObject* object(std::int32_t which) const { return puzzle->named[static_cast<std::size_t>(which)]; }
    // One frame is 0.05 s, so frames(10) lets half a second pass. The walk starts at the root and
    // so reaches the strip as well as the puzzle.
    void frames(int n) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.05f).traverse(root);
    }
    // The item taken out of the strip (scrolled into view) and dropped on
    // its place; true when the stage kept it.
    bool drag(std::int32_t which) {
        // Takes the whole path of a drag: scroll, press on the strip, move, press on the place.
        // Afterwards the item is either fitted or back in the strip, so the next drag can start at
        // once.
        kelFinalPuzzleObject* o = object(which);
        // The count of turns is bounded by the size of the ring. An item that is not in the ring,
        // or a strip that does not scroll, then fails at the press below instead of looping
        // forever.
        for (std::size_t turns = 0; turns <= strip->ring.size(); ++turns) {
            if (std::find(strip->shown.begin(), strip->shown.end(), o) != strip->shown.end()) break;
            strip->scrollRight();
        }
        // Read only after the scrolling, because a layout moves the items and an earlier rectangle
        // would aim the press at a different one.
        const xuiRect r = o->getRect(true);
        // The press goes to the strip, not to the item. The strip hands the item over to the
        // puzzle in the state Carried, and from here on the item handles its own events.
        EXPECT_TRUE(strip->handleEvent(test::down(r.x + r.w / 2, r.y + r.h / 2))) << which;
        EXPECT_EQ(o->state, kelFinalObjectState::Carried) << which;
        EXPECT_EQ(o->getParent(), puzzle);
        const xuiRect place = o->placedImage->getRect(true);
        (void)o->handleEvent(test::motion(place.x + 20, place.y + 20));
        // A second press drops the item, not a release. The centre of the place is used, so that a
        // refusal can only come from the rules and not from a near miss.
        EXPECT_TRUE(o->handleEvent(test::down(place.x + 20, place.y + 20)));
        // The verdict falls within the press itself, so no frame is needed to read it. Only a
        // refused item needs time, for its way home.
        if (o->isFitted()) return true;
        frames(8);  // the flight back
        EXPECT_EQ(o->getParent(), strip) << which;
        return false;
    }
    // Calls the puzzle's click handler directly, without hit testing. Ten frames are half a
    // second, enough for the fade to end and the state to return to Playing, which the drags that
    // follow depend on.
    void openBasket() {
        puzzle->onObjectClicked(object(O::Basket), 0, 0);
        frames(10);
        ASSERT_TRUE(puzzle->basketViewOpen);
        ASSERT_EQ(puzzle->state, kelFinalPuzzleState::Playing);
    }
    // Also waits half a second, so that the view is really gone before the caller checks for a win
    // or clicks again.
    void closeBasket() {
        puzzle->closeBasketView();
        frames(10);
        ASSERT_FALSE(puzzle->basketViewOpen);
    }

    // The order of these members matters. They are destroyed from the bottom up, so the document
    // and its nodes go first, while the application, the picture and the texture they point to
    // still exist.
    FinaleApplication app;
    test::FakePicture picture{kSide, kSide};
    xuiTexture texture{&picture.record};
    std::unique_ptr<xuiDocument> doc;
    xuiNode* root = nullptr;
    kelFinalPuzzle* puzzle = nullptr;
    kelFinalPuzzleScrollItemBox* strip = nullptr;
    kelScore* score = nullptr;
};

TEST_F(BalloonStage, DragsFollowEveryRowAndTheWinComesOnce) {
    // There are 15 objects; without the basket and the cap, which are clicked and not carried, 13
    // items remain.
    ASSERT_EQ(strip->ring.size(), 13u);
    // Out of the basket view: its four parts go back, so does the tank.
    for (std::int32_t o : {O::Wrench, O::Compass, O::Motor, O::FuelCan, O::Tank}) EXPECT_FALSE(drag(o)) << o;
    // Two of the three parts of the door fit in any order but leave it shut. The crank is the
    // third and opens it.
    for (std::int32_t o : {O::Key, O::Gear}) EXPECT_TRUE(drag(o));
    EXPECT_FALSE(puzzle->doorOpen);
    EXPECT_TRUE(drag(O::Crank));
    // The door is read after two frames, so the test does not ask for it to open within the drop
    // itself.
    frames(2);
    EXPECT_TRUE(puzzle->doorOpen);
    EXPECT_FALSE(drag(O::Tank));  // the crowbar is not in yet
    // The order within this list counts: the crowbar has to be in before the tank is tried, as the
    // refusal just above shows.
    for (std::int32_t o : {O::Crowbar, O::Tank, O::Propeller, O::Hook, O::Battery}) EXPECT_TRUE(drag(o)) << o;
    EXPECT_TRUE(test::findGameNode<xuiImage>(root, xuiNodeType::Image, u"basketsmoke")->hasFlags(xuiNodeFlags::Render));

    openBasket();
    for (std::int32_t o : {O::Motor, O::FuelCan}) EXPECT_FALSE(drag(o)) << o;  // no wrench, the cap closed
    // The wrench goes first because the motor is refused without it. The same motor was refused
    // one step earlier, so the wrench alone makes the difference.
    EXPECT_TRUE(drag(O::Wrench));
    EXPECT_TRUE(drag(O::Motor));
    EXPECT_TRUE(drag(O::Compass));
    // The cap is opened by a click. The fuel can dropped afterwards fits two objects at once,
    // itself and the cap, which is why the cap is fitted without ever having been dragged.
    puzzle->onObjectClicked(object(O::Cap), 0, 0);
    EXPECT_TRUE(puzzle->gasCapOpen);
    EXPECT_TRUE(drag(O::FuelCan));
    EXPECT_TRUE(object(O::Cap)->isFitted());
    // Everything is in, but the view is still open: no win yet.
    frames(30);
    // Thirty frames are 1.5 s, so the win is held back by the open view and not merely late.
    EXPECT_EQ(app.completed, 0);
    closeBasket();
    // With its parts complete the basket can no longer be clicked, so the view cannot be opened
    // again on the way to the win.
    EXPECT_TRUE(object(O::Basket)->disabled);
    // Two seconds leave room for a second win. A total of 5000 and counts of one show that later
    // frames did not repeat it.
    frames(40);
    EXPECT_EQ(score->total, 5000);
    EXPECT_EQ(app.completed, 1);
    EXPECT_EQ(app.endDialogs, 1);
    EXPECT_EQ(puzzle->state, kelFinalPuzzleState::Finished);
    EXPECT_EQ(strip->ring.size(), 1u);  // the tape plays no part
}

TEST_F(BalloonStage, ClosingDuringTheFadeInStillReturnsToPlay) {
    puzzle->onObjectClicked(object(O::Basket), 0, 0);
    // One frame is 0.05 s, which leaves the fade in half done; the assertion below makes sure the
    // close really falls into it. Were the close lost or the state left in between, the puzzle
    // would not be back in Playing 0.6 s later.
    frames(1);
    ASSERT_EQ(puzzle->state, kelFinalPuzzleState::BasketFadingIn);
    puzzle->closeBasketView();
    frames(12);
    EXPECT_EQ(puzzle->state, kelFinalPuzzleState::Playing);
    EXPECT_FALSE(puzzle->basketViewOpen);
    EXPECT_FALSE(object(O::Basket)->disabled);  // not complete: it opens again
}

TEST_F(BalloonStage, TheStripIsDeafWhileAnItemIsOutAndALayoutLeavesItAlone) {
    // The first and the last item in view are two different ones, so the second press below is
    // refused for being busy and not for hitting an empty slot.
    kelFinalPuzzleObject* first = strip->shown.front();
    const xuiRect r = first->getRect(true);
    ASSERT_TRUE(strip->handleEvent(test::down(r.x + 5, r.y + 5)));
    ASSERT_TRUE(strip->isBusy());
    kelFinalPuzzleObject* other = strip->shown.back();
    const xuiRect o = other->getRect(true);
    EXPECT_FALSE(strip->handleEvent(test::down(o.x + 5, o.y + 5)));
    (void)first->handleEvent(test::motion(900, 30));
    // The carried item's own position is noted after the move. If the scroll laid it out in a slot
    // again, its x would change, and the checks on its events and state would catch a strip that
    // treated it as resting.
    const xuiRect carried = first->getRect(false);
    strip->scrollRight();
    EXPECT_EQ(first->getRect(false).x, carried.x);
    EXPECT_TRUE(first->hasFlags(xuiNodeFlags::Events));
    EXPECT_EQ(first->state, kelFinalObjectState::Carried);
    frames(3);
    EXPECT_EQ(puzzle->state, kelFinalPuzzleState::Playing);  // never won while busy
}

TEST_F(BalloonStage, LeavingPutsEveryObjectBack) {
    kelFinalPuzzleObject* first = strip->shown.front();
    const xuiRect r = first->getRect(true);
    // One item is out of the strip when the stage is left. The reset therefore has to collect
    // objects from two parents, the strip and the puzzle.
    ASSERT_TRUE(strip->handleEvent(test::down(r.x + 5, r.y + 5)));
    puzzle->resetStage3();
    auto* objects = test::findGameNode<xuiContainer>(root, xuiNodeType::Container, u"objects");
    // All 15 are counted, the two clickable ones included. An object left in the strip or under
    // the puzzle would make the sum too small.
    EXPECT_EQ(objects->childCount(), O::Count);
    EXPECT_EQ(strip->childCount(), 0);
    EXPECT_TRUE(strip->ring.empty());
    // The stages go with the screen; entering one afterwards finds none and touches nothing gone.
    (void)puzzle->removeAllChildren();
    // Another stage is asked for first, so that the second call is a real change back. The two
    // frames then update a puzzle that has no stage at all.
    puzzle->setStage(2);
    puzzle->setStage(1);
    frames(2);
    EXPECT_EQ(puzzle->currentStage, nullptr);
}

// A strip of items of 40 x 40 in a 700-pixel strip: 100-pixel slots.
struct Strip : ::testing::Test {
    // Builds a strip without any puzzle around it and does by hand what a stage would do: add the
    // items, fill the ring, lay it out. Without arrows the two buttons still exist in the
    // document, but the strip does not name them.
    void make(int items, bool arrows = true) {
        std::string body = "<container id=\"root\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\"><mir:allbutton id=\"al\"/>"
                           "<mir:allbutton id=\"ar\"/><container id=\"objects\" x=\"0\" y=\"0\" w=\"1024\" h=\"400\">";
        for (int i = 0; i < items; ++i)
            body += "<mir:finalpuzzleobject id=\"i" + std::to_string(i + 1) + "\" isitem=\"true\"/>";
        body += std::string("</container><mir:finalpuzzlescrollitembox id=\"strip\" x=\"0\" y=\"500\" w=\"700\" h=\"90\" ") +
                (arrows ? "arrowleft=\"al\" arrowright=\"ar\"" : "") + "/></container>";
        doc = test::loadGameDocument(body);
        ASSERT_TRUE(doc);
        strip = test::findGameNode<kelFinalPuzzleScrollItemBox>(doc.get(), kelNodeType::FinalPuzzleScrollItemBox, u"strip");
        for (int i = 0; i < items; ++i) {
            auto* o = test::findGameNode<kelFinalPuzzleObject>(doc.get(), kelNodeType::FinalPuzzleObject,
                                                               fromUtf8("i" + std::to_string(i + 1)));
            // The picture is set before the item is added, because it is what gives the item its
            // 40 x 40 size; the markup names none.
            o->textures.fill(&texture);
            strip->addItem(o);
        }
        // In file order, so the numbers read as the ring's order.
        for (int i = 0; i < strip->childCount(); ++i)
            strip->ring.push_back(dynamic_cast<kelFinalPuzzleObject*>(strip->childAt(i)));
        // Needed because the ring was filled directly. The layout is what works out which items
        // are shown and where they stand.
        strip->layout();
    }
    // Drops the leading letter of each id and puts a space after each number, so items i1 and i2
    // read as "1 2 " and expected strings end in a space.
    std::string shownIds() const {
        std::string ids;
        for (kelFinalPuzzleObject* o : strip->shown) ids += toUtf8(o->getId()).substr(1) + " ";
        return ids;
    }
    test::FakePicture picture{kSide, kSide};
    xuiTexture texture{&picture.record};
    std::unique_ptr<xuiDocument> doc;
    kelFinalPuzzleScrollItemBox* strip = nullptr;
};

TEST_F(Strip, EightItemsScrollRightToTwoToEightAndBack) {
    // Eight items are one more than the seven slots, the smallest number that can scroll. One step
    // to the right drops item 1 and brings in item 8; the step back undoes it.
    make(8);
    EXPECT_EQ(shownIds(), "1 2 3 4 5 6 7 ");
    strip->scrollRight();
    EXPECT_EQ(shownIds(), "2 3 4 5 6 7 8 ");
    strip->scrollLeft();
    EXPECT_EQ(shownIds(), "1 2 3 4 5 6 7 ");
    // With more items than slots the arrows stay usable.
    EXPECT_EQ(strip->arrows[2]->state, xuiButtonState::Normal);
}

TEST_F(Strip, FewItemsAreCentredAndDisableTheArrows) {
    make(3);
    // Slots of 100 from 200; each 40-pixel item centred in its slot.
    ASSERT_EQ(strip->shown.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Three slots take 300 of the 700 pixels, so 400 are left over and the row starts at 200.
        // An item 40 wide in a slot of 100 has 30 on either side, which puts the second one at
        // 330.
        EXPECT_EQ(strip->shown[static_cast<std::size_t>(i)]->getRect(false).x, 200 + 100 * i + 30);
        // The strip is 90 tall and starts at 500, so an item of 40 sits (90 - 40) / 2 = 25 below
        // its top. It is read from home, the place the item returns to.
        EXPECT_EQ(strip->shown[static_cast<std::size_t>(i)]->home[1], 500 + 25);
    }
    EXPECT_EQ(strip->arrows[2]->state, xuiButtonState::Disabled);
    EXPECT_EQ(strip->arrows[3]->state, xuiButtonState::Disabled);
}

TEST_F(Strip, NoArrowNoScroll) {
    make(8, false);
    // Eight items would be enough to scroll, so only the missing arrows can keep the window where
    // it is.
    strip->scrollRight();
    EXPECT_EQ(shownIds(), "1 2 3 4 5 6 7 ");
}

TEST(FinalPuzzleObject, ReadsItsAttributesAndTheLastStateFlagWins) {
    auto doc = test::loadGameDocument(
        "<image id=\"p\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"
        "<mir:finalpuzzleobject id=\"o\" placed=\"p\" x=\"7\" y=\"8\" hx=\"1\" hy=\"2\" hw=\"3\" hh=\"4\" fw=\"5\" fh=\"6\" "
        "value=\"go\" isjigsaw=\"true\" isclickable=\"true\" isbutton=\"true\"/>"
        "<mir:finalpuzzleobject id=\"plain\"/>");
    ASSERT_TRUE(doc);
    auto* o = test::findGameNode<kelFinalPuzzleObject>(doc.get(), kelNodeType::FinalPuzzleObject, u"o");
    ASSERT_TRUE(o);
    // The attribute holds an id; the object keeps the image node found under it, here one that
    // comes earlier in the document.
    EXPECT_EQ(o->placedImage, test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"p"));
    EXPECT_EQ(o->home, (std::array<std::int32_t, 2>{7, 8}));
    EXPECT_EQ(o->hot, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(o->carriedSize, (std::array<std::int32_t, 2>{5, 6}));
    EXPECT_EQ(o->value, u"go");
    EXPECT_TRUE(o->jigsaw);
    // Both isclickable and isbutton set the state, and the button flag wins. What the losing flag
    // set besides the state stays, so the object is takeable and a button at once.
    EXPECT_TRUE(o->takeable);
    EXPECT_EQ(o->state, kelFinalObjectState::Button);
    // The hot area starts at (1, 2) and is 3 x 4, so x runs from 1 to 3 and y from 2 to 5. The far
    // edge, x = 4, is outside. The object's own position (7, 8) plays no part.
    EXPECT_TRUE(o->isInHotRect(3, 5));
    EXPECT_FALSE(o->isInHotRect(4, 5));
    auto* plain = test::findGameNode<kelFinalPuzzleObject>(doc.get(), kelNodeType::FinalPuzzleObject, u"plain");
    // Without attributes nothing marks the object as item or button, and these defaults remain.
    EXPECT_EQ(plain->state, kelFinalObjectState::Idle);
    EXPECT_EQ(plain->shownTexture, kelFinalObjectTexture::Own);
}

TEST(FinalPuzzleObject, ARightClickTurnsACarriedJigsawObjectThroughThreeSixty) {
    kelFinalPuzzleObject o(kelNodeType::FinalPuzzleObject);
    // The object has neither a document nor an owner. The three fields set by hand are those of a
    // jigsaw piece taken up and being carried.
    o.jigsaw = true;
    o.carriedByTake = true;
    o.state = kelFinalObjectState::Carried;
    EXPECT_TRUE(o.handleEvent(test::down(0, 0, gfButtonRight)));
    EXPECT_EQ(o.state, kelFinalObjectState::Turning);
    EXPECT_FALSE(o.handleEvent(test::down(0, 0)));  // no clicks while turning
    // Ten updates of 0.05 s give the turn half a second, enough to finish and fall back to
    // Carried.
    for (int i = 0; i < 10; ++i) o.update(0.05f);
    EXPECT_EQ(o.state, kelFinalObjectState::Carried);
    // One click ends at 270, a quarter turn below 360, and not at -90: the angle is brought round
    // instead of going negative.
    EXPECT_FLOAT_EQ(o.angle, 270.0f);
}

TEST(FinalPuzzleObject, APlaceableObjectReportsItsPlacementOnce) {
    struct Counting : kelFinalPuzzle {
        Counting() : kelFinalPuzzle(kelNodeType::FinalPuzzle) {}
        // Counts the report and answers that the object was kept. The comma makes both fit in one
        // return.
        bool onObjectDropped(kelFinalPuzzleObject*) override { return ++drops, true; }
        int drops = 0;
    } owner;
    kelFinalPuzzleObject o(kelNodeType::FinalPuzzleObject);
    o.owner = &owner;
    // Set up as an object just put down and still fully transparent, so the updates below start
    // with its appearing. They go on for 0.15 s, and a report repeated on later updates would
    // raise the count above one.
    o.placeable = true;
    o.state = kelFinalObjectState::Placed;
    o.setAlpha(0.0f);
    for (int i = 0; i < 5; ++i) o.update(0.03f);
    EXPECT_EQ(owner.drops, 1);
}

TEST(FinalPuzzleObject, AHeldButtonSendsItsNameOnThePressOnly) {
    test::FakePicture picture{20, 20};
    xuiTexture alpha{&picture.record};
    test::RecordingApplication app;
    kelFinalPuzzle owner(kelNodeType::FinalPuzzle);
    owner.setApplication(&app);
    kelFinalPuzzleObject button(kelNodeType::FinalPuzzleObject);
    button.owner = &owner;
    button.state = kelFinalObjectState::Button;
    button.value = u"finalPuzzleArrowRight";
    // The button needs this picture to react at all, as the last part of the test shows by taking
    // it away.
    button.textures[kelFinalObjectTexture::Alpha] = &alpha;
    button.setRect(0, 0, 20, 20, false);
    std::uint32_t held = 1;
    std::int32_t px = 5;
    // Stands in for the polled mouse. It reads held and px by reference, so changing those
    // variables between updates is all it takes to press, release or move.
    button.pointer = [&](std::int32_t* x, std::int32_t* y) {
        *x = px, *y = 5;
        return held;
    };
    for (int i = 0; i < 30; ++i) button.update(0.033f);
    EXPECT_EQ(app.clicks.size(), 1u) << "a second of holding is one press";
    // The release has to be seen by an update of its own. Setting held to 0 and back to 1 without
    // one would look like the same long press, and no second click would come.
    held = 0;
    button.update(0.033f);
    held = 1;
    button.update(0.033f);
    EXPECT_EQ(app.clicks.size(), 2u);
    held = 0;
    button.update(0.033f);
    held = 1;
    // The button is 20 wide, so x = 40 misses it. The pointer then comes back to 5 while the
    // button is disabled; neither update adds to the two clicks.
    px = 40;  // off the button
    button.update(0.033f);
    button.disabled = true;
    px = 5;
    button.update(0.033f);
    EXPECT_EQ(app.clicks.size(), 2u);
    // Without its alpha picture the button never reacts.
    button.disabled = false;
    // The button is enabled again and gets a full release and press, the sequence that counted
    // before. Only the missing picture can keep the count at two.
    button.textures[kelFinalObjectTexture::Alpha] = nullptr;
    held = 0;
    button.update(0.033f);
    held = 1;
    button.update(0.033f);
    EXPECT_EQ(app.clicks.size(), 2u);
}

// The three stages side by side: the first and the third with a button of
// their own and one object, the balloon stage with one item.
struct ThreeStages : ::testing::Test {
    // Each stage holds a container called objects, so that id occurs three times in the document.
    // The middle stage is built without a button, and its one object is an item for the strip.
    void SetUp() override {
        auto stage = [](const char* id, const char* button, const char* object) {
            std::string s = std::string("<container id=\"") + id + "\" x=\"0\" y=\"0\" w=\"1024\" h=\"500\" flags=\"traverse\">";
            if (button)
                s += std::string("<mir:finalpuzzleobject id=\"") + button +
                     "\" isbutton=\"true\" x=\"100\" y=\"100\" w=\"40\" h=\"40\" value=\"finalPuzzleCompleteStage1Btn\"/>";
            s += std::string("<container id=\"objects\" x=\"0\" y=\"0\" w=\"1024\" h=\"500\"><mir:finalpuzzleobject id=\"") +
                 object + "\" x=\"300\" y=\"300\"" + (button ? "" : " isitem=\"true\"") + "/></container></container>";
            return s;
        };
        doc = test::loadGameDocument(
            "<container id=\"root\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\">"
            "<mir:finalpuzzle id=\"finalpuzzle\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\">" +
            stage("stage1", "go1", "first") + stage("stage2", nullptr, "battery") + stage("stage3", "go3", "third") +
            "</mir:finalpuzzle><mir:finalpuzzlescrollitembox id=\"finalpuzzlescrollitembox\" x=\"0\" y=\"520\" "
            "w=\"700\" h=\"90\"/></container>");
        ASSERT_TRUE(doc);
        puzzle = test::findGameNode<kelFinalPuzzle>(doc.get(), kelNodeType::FinalPuzzle, u"finalpuzzle");
        ASSERT_TRUE(puzzle);
        puzzle->setApplication(&app);
        // Buttons and objects alike get their pictures before any stage is entered, as each test
        // enters its own.
        for (const char16_t* id : {u"go1", u"go3", u"first", u"battery", u"third"}) node(id)->textures.fill(&texture);
    }
    kelFinalPuzzleObject* node(const char16_t* id) const {
        return test::findGameNode<kelFinalPuzzleObject>(doc.get(), kelNodeType::FinalPuzzleObject, id);
    }
    // The order of the ids follows the stage numbers, so a stage constant can be used as the
    // index; only 0 to 2 are valid.
    xuiContainer* stageNode(std::int32_t index) const {
        static const char16_t* const ids[] = {u"stage1", u"stage2", u"stage3"};
        return test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, ids[index]);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.05f).traverse(doc.get());
    }
    FinaleApplication app;
    test::FakePicture picture{kSide, kSide};
    xuiTexture texture{&picture.record};
    std::unique_ptr<xuiDocument> doc;
    kelFinalPuzzle* puzzle = nullptr;
};

// The stage entered is live; the one left no longer draws or answers below it.
TEST_F(ThreeStages, TheStageEnteredIsLiveAndTheOneLeftIsHidden) {
    namespace S = kelFinalPuzzleStage;
    // A from of -1 means that no stage was entered before. The other pairs go forwards, backwards
    // and across the middle stage.
    const struct {
        std::int32_t from, to;
    } cases[] = {{-1, S::Stage1}, {S::Stage1, S::Stage2}, {S::Stage3, S::Stage2}, {S::Stage2, S::Stage3},
                 {S::Stage1, S::Stage3}, {S::Stage3, S::Stage1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // The cases share one document, so each must start with no stage entered and all three
        // hidden. Otherwise a stage shown by an earlier case could pass for one shown by this one.
        puzzle->resetStages();
        for (std::int32_t i = 0; i < 3; ++i) stageNode(i)->setFlags(xuiNodeFlags::Visible, false);
        if (c.from >= 0) puzzle->setStage(c.from);
        puzzle->setStage(c.to);
        for (std::int32_t i = 0; i < 3; ++i)
            if (i == c.to) EXPECT_TRUE(stageNode(i)->hasFlags(xuiNodeFlags::Visible)) << i;
            else EXPECT_FALSE(stageNode(i)->hasFlags(xuiNodeFlags::Render)) << i;
        EXPECT_EQ(puzzle->currentStage, stageNode(c.to));
    }
}

TEST_F(ThreeStages, TheFirstAndThirdStagesPrepareTheirObjectsAndOwnTheirButtons) {
    puzzle->setStage(kelFinalPuzzleStage::Stage1);
    // Reached through the object and not by its id, since a search for objects could end in
    // another stage's container.
    auto* objects = xuiContainer::fromNode(node(u"first")->getParent());
    EXPECT_FALSE(objects->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(node(u"first")->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(node(u"first")->owner, puzzle);
    EXPECT_EQ(node(u"go1")->owner, puzzle);
    EXPECT_EQ(puzzle->state, kelFinalPuzzleState::Playing);

    puzzle->setStage(kelFinalPuzzleStage::Stage3);
    kelFinalPuzzleObject* third = node(u"third");
    // The third stage hides its object differently from the first. It is transparent and takes no
    // events, but it is still updated and drawn, so raising its alpha is enough to bring it into
    // view.
    EXPECT_EQ(third->getAlpha(), 0.0f);
    EXPECT_FALSE(third->hasFlags(xuiNodeFlags::Events));
    EXPECT_TRUE(third->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    EXPECT_EQ(third->owner, puzzle);
    EXPECT_EQ(node(u"go3")->owner, puzzle);
}

// A stage's button held sends its name once; nothing of the balloon is bound
// there, so nothing is read through it and nothing is won.
TEST_F(ThreeStages, AStageButtonSendsItsNameOnceAndNothingIsWonThere) {
    for (std::int32_t index : {kelFinalPuzzleStage::Stage1, kelFinalPuzzleStage::Stage3}) {
        SCOPED_TRACE(index);
        // The application outlives a round of the loop, so the clicks of the first stage would
        // otherwise count in the second.
        app.clicks.clear();
        puzzle->resetStages();
        puzzle->setStage(index);
        kelFinalPuzzleObject* button = node(index == kelFinalPuzzleStage::Stage1 ? u"go1" : u"go3");
        std::uint32_t held = 1;
        // The point (110, 110) lies inside the button, which covers 40 pixels from (100, 100).
        button->pointer = [&](std::int32_t* x, std::int32_t* y) {
            *x = 110, *y = 110;
            return held;
        };
        // Holding for 1.5 s still gives one entry. Both stages expect the same name because the
        // markup gives both buttons the same value.
        frames(30);
        EXPECT_EQ(app.clicks, std::vector<std::u16string>{u"finalPuzzleCompleteStage1Btn"});
        held = 0;
        frames(2);
        EXPECT_EQ(puzzle->state, kelFinalPuzzleState::Playing);
        EXPECT_EQ(app.completed, 0);
        // A click on an object the balloon stage does not know has no effect, and a drop of one is
        // accepted, so the object is not sent back.
        puzzle->onObjectClicked(button, 0, 0);
        EXPECT_TRUE(puzzle->onObjectDropped(node(index == kelFinalPuzzleStage::Stage1 ? u"first" : u"third")));
        frames(2);
        EXPECT_EQ(app.completed, 0);
        // The function set above refers to a variable of this round, while the button lives on in
        // the document. Left in place, it would read a dead variable on the next frame.
        button->pointer = nullptr;
    }
}

// Nine silhouette objects, each with its silhouette at (50 i, 100).
struct Silhouettes : ::testing::Test {
    // Nine objects are one more than the eight that complete the stage, so one is left for a drop
    // after the end. Both arrow attributes name the same button, as no test here looks at the
    // arrows.
    void SetUp() override {
        std::string body = "<container id=\"root\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\">"
                           "<mir:allbutton id=\"arrow\"/><mir:finalsilhouettepuzzle id=\"stage\" x=\"0\" y=\"0\" w=\"1024\" h=\"500\">";
        for (int i = 0; i < 9; ++i)
            body += "<image id=\"s" + std::to_string(i) + "\" x=\"" + std::to_string(50 * i) + "\" y=\"100\" w=\"40\" h=\"40\"/>";
        body += "<container id=\"objects\" x=\"0\" y=\"0\" w=\"1024\" h=\"500\">";
        for (int i = 0; i < 9; ++i)
            body += "<mir:finalsilhouettepuzzleobject id=\"o" + std::to_string(i) + "\" isitem=\"true\" placed=\"s" +
                    std::to_string(i) + "\" itemparts=\"x\"/>";
        body += "</container></mir:finalsilhouettepuzzle><mir:finalpuzzlescrollitembox "
                "id=\"finalsilhouettepuzzlescrollitembox\" x=\"0\" y=\"520\" w=\"700\" h=\"90\" arrowleft=\"arrow\" "
                "arrowright=\"arrow\"/></container>";
        doc = test::loadGameDocument(body);
        ASSERT_TRUE(doc);
        stage = test::findGameNode<kelFinalSilhouettePuzzle>(doc.get(), kelNodeType::FinalSilhouettePuzzle, u"stage");
        ASSERT_TRUE(stage);
        stage->setApplication(&app);
        for (int i = 0; i < 9; ++i) object(i)->textures.fill(&texture);
        // Called directly, without a puzzle to enter the stage. It binds the strip and fills it,
        // so the pictures have to be set before.
        stage->setUp(nullptr);
        ASSERT_TRUE(stage->strip);
    }
    // Searches from the document down, so the object is found whether it is in the strip, under
    // the stage or back in its container.
    kelFinalSilhouettePuzzleObject* object(int i) const {
        return test::findGameNode<kelFinalSilhouettePuzzleObject>(doc.get(), kelNodeType::FinalSilhouettePuzzleObject,
                                                                  fromUtf8("o" + std::to_string(i)));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.05f).traverse(doc.get());
    }
    // Out of the strip and dropped on silhouette `on`.
    void drop(int i, int on) {
        kelFinalSilhouettePuzzleObject* o = object(i);
        kelFinalPuzzleScrollItemBox* strip = stage->strip;
        for (std::size_t turns = 0; turns <= strip->ring.size(); ++turns) {
            if (std::find(strip->shown.begin(), strip->shown.end(), o) != strip->shown.end()) break;
            strip->scrollRight();
        }
        const xuiRect r = o->getRect(true);
        ASSERT_TRUE(strip->handleEvent(test::down(r.x + 5, r.y + 5))) << i;
        ASSERT_EQ(o->getParent(), stage);
        EXPECT_TRUE(o->handleEvent(test::down(50 * on + 20, 120)));
    }
    FinaleApplication app;
    test::FakePicture picture{kSide, kSide};
    xuiTexture texture{&picture.record};
    std::unique_ptr<xuiDocument> doc;
    kelFinalSilhouettePuzzle* stage = nullptr;
};

TEST_F(Silhouettes, EightDropsGiveOneHandOverAfterTheFades) {
    // Object 0 belongs on silhouette 0, so a free silhouette that is not its own refuses it.
    drop(0, 5);  // a miss: back into the strip
    frames(8);
    EXPECT_EQ(object(0)->getParent(), stage->strip);
    EXPECT_EQ(stage->strip->ring.size(), 9u);
    // Object 0 is dropped again here, now on its own silhouette: the miss has not spoiled it.
    // Seven placed are one short, and half a second later nothing has been handed over.
    for (int i = 0; i < 7; ++i) drop(i, i);
    frames(10);
    EXPECT_EQ(app.handOvers, 0);
    drop(7, 7);
    // The state changes within the last drop, but the hand-over waits for the fades, so the two
    // are checked apart.
    EXPECT_EQ(stage->silhouetteState, kelFinalSilhouettePuzzle::AllPlaced);
    frames(1);
    EXPECT_EQ(app.handOvers, 0);  // the last silhouette is still fading in
    frames(10);
    EXPECT_EQ(app.handOvers, 1);
    // A ninth object can still be placed, but it must not start the hand-over again.
    drop(8, 8);
    frames(10);
    EXPECT_EQ(app.handOvers, 1);
    // A placed object is out of play: it is disabled and takes no more events, so it cannot be
    // picked up again.
    EXPECT_TRUE(object(3)->disabled);
    EXPECT_FALSE(object(3)->hasFlags(xuiNodeFlags::Events));
}

TEST_F(Silhouettes, LeavingPutsThemAllBack) {
    drop(0, 0);
    // Eight objects are in the strip and one is on its silhouette; both kinds have to return to
    // the container.
    stage->returnObjects();
    auto* objects = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"objects");
    EXPECT_EQ(objects->childCount(), 9);
    EXPECT_FALSE(object(0)->placed);
    // Setting the stage up again puts all nine in the strip, which works only if the placed mark
    // of object 0 was cleared.
    stage->setUp(nullptr);
    EXPECT_EQ(stage->strip->ring.size(), 9u);
}

}  // namespace
}  // namespace kel
