#include "src/kelSpecialItem1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelHiddenItem.h"
#include "src/kelHomePlace.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelSpecialItem2.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PlayRecorder.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// A search area at (0, 30) with the scene's objects at (10, 20) inside it and
// one item of each kind in them.
const char* const kScene =
    "<mir:eyespyarea id=\"area\" x=\"0\" y=\"30\" w=\"1024\" h=\"600\">"
    "<container id=\"objects\" x=\"10\" y=\"20\" w=\"500\" h=\"400\">"
    "<image id=\"before\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
    "<mir:specialitem1 id=\"s1\" x=\"100\" y=\"50\" w=\"20\" h=\"20\"/>"
    "<mir:specialitem2 id=\"s2\" x=\"200\" y=\"50\" w=\"20\" h=\"20\"/>"
    "<mir:hiddenitem id=\"h\" x=\"300\" y=\"50\" w=\"20\" h=\"20\"/>"
    "<image id=\"after\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
    "</container></mir:eyespyarea>";

// Each test gets a fresh scene whose three items share one picture, one recorder and one target.
class Items : public ::testing::Test {
protected:
    // Runs once for the suite, ahead of SetUp, which creates and locks a texture.
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }

    void SetUp() override {
        // 20 by 20, opaque but for a transparent top-left corner of 5 by 5.
        picture = std::make_unique<xuiTexture>(gfCreateTexture(20, 20));
        gfTexture* raw = picture->getTexture();
        ASSERT_NE(raw, nullptr);
        gfLockTexture(raw);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(raw->pixels) + y * raw->pitch)[x] =
                    x < 5 && y < 5 ? 0x00000000u : 0xff00ff00u;
        gfUnlockTexture(raw);
        doc = test::loadGameDocument(kScene);
        ASSERT_NE(doc, nullptr);
        area = test::findGameNode<xuiContainer>(doc.get(), kelNodeType::EyeSpyArea, u"area");
        objects = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"objects");
        ASSERT_TRUE(area && objects);
        for (const char16_t* id : {u"s1", u"s2", u"h"}) {
            // All three kinds are reached as kelSpecialItem1, so the same code can set up and
            // press any of them.
            auto* item = test::findGameNode<kelSpecialItem1>(doc.get(), xuiNodeType::Control, id);
            ASSERT_NE(item, nullptr);
            item->setTexture(picture.get());
            item->setApplication(&app);
            item->collectTarget = xuiRect(600, 700, 40, 10);
        }
    }
    kelSpecialItem1* item(const char16_t* id) {
        return test::findGameNode<kelSpecialItem1>(doc.get(), xuiNodeType::Control, id);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.033f).traverse(doc.get());
    }

    // Declared before the document so that it is destroyed after it; the items are given only a
    // plain pointer to this texture.
    std::unique_ptr<xuiTexture> picture;
    std::unique_ptr<xuiDocument> doc;
    xuiContainer* area = nullptr;
    xuiContainer* objects = nullptr;
    test::PlayRecorder app;
    kelMirelunePlayerProfile profile;
};

TEST_F(Items, APressOnAnOpaquePixelLiftsTheItemOntoTheArea) {
    kelSpecialItem1* s1 = item(u"s1");
    // Presses are in the space of the item's parent: 102,52 is pixel 2,2 of the item at 100,50 and
    // falls in the 5 by 5 clear corner. The right edge, 100 + 20, no longer belongs to it.
    EXPECT_FALSE(s1->handleEvent(test::down(102, 52))) << "the transparent corner";
    EXPECT_FALSE(s1->handleEvent(test::down(120, 60))) << "the right edge is outside";
    EXPECT_FALSE(s1->handleEvent(test::down(110, 60, 3)));
    EXPECT_EQ(s1->getParent(), objects);

    ASSERT_TRUE(s1->handleEvent(test::down(110, 60)));
    EXPECT_EQ(app.events, std::vector<std::string>{"special1 target 110,60"});
    EXPECT_EQ(s1->getParent(), area);
    EXPECT_EQ(area->childAt(area->childCount() - 1), s1) << "on top of the scene";
    EXPECT_EQ(s1->homeContainer, objects);
    EXPECT_EQ(s1->homeIndex, 1);
    // The container's offset of 10,20 is added to 100,50 when the parent changes, giving 110,70 in
    // the area.
    EXPECT_EQ(s1->getRect(false), xuiRect(110, 70, 20, 20)) << "the same place on screen";
    EXPECT_EQ(objects->childCount(), 5) << "its place at home keeps the others' indices";
    EXPECT_TRUE(s1->collecting);
    EXPECT_FALSE(s1->handleEvent(test::down(115, 30))) << "a busy item ignores presses";
}

TEST_F(Items, PulsesTwiceThenFliesOntoItsTargetAndFadesOut) {
    kelSpecialItem1* s1 = item(u"s1");
    ASSERT_TRUE(s1->handleEvent(test::down(110, 60)));
    // Collects the scale after each frame. Steps that would overshoot are cut at the limits: from
    // 1.2033 the fifth step of about 0.1008 would reach 1.3041, so the item stops at 1.25 and
    // turns round.
    std::vector<float> scales;
    while (s1->phase == kelCollectPhase::Growing || s1->phase == kelCollectPhase::Shrinking) {
        frames(1);
        scales.push_back(s1->scale);
        // Ends the loop with a failure if the pulses never finish.
        ASSERT_LT(scales.size(), 40u);
    }
    // The first rise starts at 1/48 a frame, the later moves at a share of
    // the 0.4 s; each step grows by 0.02 a frame.
    const std::vector<float> expected = {1.0208f, 1.0617f, 1.1225f, 1.2033f, 1.25f,  // up
                                         1.2306f, 1.1913f, 1.1319f, 1.0525f, 1.0f,   // down
                                         1.0194f, 1.0588f, 1.1181f, 1.1975f, 1.25f,  // up
                                         1.2306f, 1.1913f, 1.1319f, 1.0525f, 1.0f};  // down
    ASSERT_EQ(scales.size(), expected.size()) << "two pulses of five frames up and five down";
    for (std::size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], expected[i], 0.0005f) << "frame " << i;
    EXPECT_EQ(s1->phase, kelCollectPhase::Flying);
    // The target is 40 by 10 and the picture 20 by 20, so the item is stretched to double width
    // and half height.
    EXPECT_FLOAT_EQ(s1->endScaleX, 2.0f);
    EXPECT_FLOAT_EQ(s1->endScaleY, 0.5f);

    frames(25);  // 0.825 s: not there yet
    EXPECT_EQ(s1->phase, kelCollectPhase::Flying);
    EXPECT_GT(s1->getAlpha(), 0.0f);
    frames(1);
    EXPECT_EQ(s1->phase, kelCollectPhase::Collected);
    // The target is given as 600,700 on screen; the area starts at y 30, so the item must rest at
    // 670 within it.
    const xuiRect r = s1->getRect(false);
    EXPECT_EQ(xuiPoint(r.x, r.y), xuiPoint(600, 670)) << "the screen target in the area's space";
    ASSERT_NE(s1->getDerivedTexture(), nullptr);
    EXPECT_EQ(s1->getDerivedTexture()->width(), 40);
    EXPECT_EQ(s1->getDerivedTexture()->height(), 10);
    EXPECT_FLOAT_EQ(s1->getAlpha(), 0.0f);
    EXPECT_FALSE(s1->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(app.events.back(), "special1 found 1");
    EXPECT_TRUE(s1->collecting);
}

TEST_F(Items, EachKindTellsTheApplicationItsOwnThings) {
    ASSERT_TRUE(item(u"s2")->handleEvent(test::down(210, 60)));
    ASSERT_TRUE(item(u"h")->handleEvent(test::down(310, 60)));
    // The pulses take 20 frames and the flight 26, so 60 frames see both items through to the end.
    frames(60);
    EXPECT_EQ(app.events, (std::vector<std::string>{"special2 click 210,60", "hidden award 310,60", "special2 found 1"}))
        << "a hidden item ends unreported without a player";

    app.events.clear();
    app.profile = &profile;
    kelSpecialItem1* h = item(u"h");
    // Puts the collected item back into a state that accepts a press. It still lies on the area,
    // so the position and the press below are in the area's space.
    h->phase = kelCollectPhase::Idle;
    h->setFlags(xuiNodeFlags::Visible, true);
    h->setPosition(100, 100);
    ASSERT_TRUE(h->handleEvent(test::down(110, 110)));
    frames(60);
    EXPECT_EQ(app.events, (std::vector<std::string>{"hidden award 110,110", "hidden found 1"}));
    // The profile is declared after the recorder and so destroyed before it; clearing the pointer
    // keeps the recorder from holding a dead one.
    app.profile = nullptr;
}

TEST_F(Items, ReleasingTheSceneMidFlightTakesTheItemsAlong) {
    const std::int32_t before = area->childCount();
    ASSERT_TRUE(item(u"s1")->handleEvent(test::down(110, 60)));
    ASSERT_TRUE(item(u"h")->handleEvent(test::down(310, 60)));
    // 20 frames of pulsing and two of flight.
    frames(22);  // the first in its flight, both on the area
    EXPECT_EQ(area->childCount(), before + 2);
    // Destroying the container must also remove the two lifted items, which are no longer its
    // children. The area thus loses three nodes from before + 2 and ends at before - 1.
    area->removeChild(objects).reset();
    EXPECT_EQ(area->childCount(), before - 1) << "nothing of the scene is left on the area";
    EXPECT_EQ(item(u"s1"), nullptr);
    // Long enough for the flights to have ended, so an update that still reached a destroyed item
    // could show here.
    frames(40);
}

TEST(kelHomePlace, BringsTheItemBackToItsIndex) {
    xuiContainer home, away;
    for (int i = 0; i < 3; ++i) home.addChild(std::make_unique<xuiControl>());
    xuiControl* middle = home.childAt(1);
    // The place takes over index 1 in the old home; a null result means that nothing was moved.
    kelHomePlace* place = kelHomePlace::sendAway(middle, &away);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(middle->getParent(), &away);
    EXPECT_EQ(home.childAt(1), place);
    EXPECT_EQ(kelHomePlace::sendAway(middle, &away), nullptr) << "already there";
    EXPECT_TRUE(place->bringHome());
    EXPECT_EQ(home.childAt(1), middle);
    // Still three children, so the place gave up its slot when the item came back.
    EXPECT_EQ(home.childCount(), 3);
    EXPECT_EQ(away.childCount(), 0);
}

TEST(kelHomePlace, AnItemBackHomeAnotherWayGoesWithItsHome) {
    xuiContainer away;
    auto home = std::make_unique<xuiContainer>();
    home->addChild(std::make_unique<xuiControl>());
    xuiControl* item = home->childAt(0);
    ASSERT_NE(kelHomePlace::sendAway(item, &away), nullptr);
    // The item returns without bringHome, so its home now holds both the item and its place.
    // Destroying the home must cope with the place's item being a child of the same container.
    home->addChild(away.removeChild(item));  // as a piece's own way home does
    home.reset();                            // the place and the item go together
    EXPECT_EQ(away.childCount(), 0);
}

}  // namespace
