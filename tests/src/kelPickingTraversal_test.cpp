#include "src/kelPickingTraversal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Utf.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiImage.h"
#include "engine/xuiSlider.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelFloatingPoints.h"
#include "src/kelImage.h"
#include "tests/support/FakePicture.h"

using namespace kel;

namespace {

template <class T>
T* add(xuiContainer& parent, const char16_t* id, const xuiRect& r) {
    auto node = std::make_unique<T>();
    node->setId(id);
    node->setRect(r.x, r.y, r.w, r.h, false);
    T* raw = node.get();
    parent.addChild(std::move(node));
    return raw;
}

// screen > back (opaque 100 x 100), scene image and game image (4 x 4 with a
// transparent pixel at 1,1), a bare button, a checkbox and a slider, then
// the object list and a floating text over everything.
struct Picking : ::testing::Test {
    Picking() {
        auto s = std::make_unique<xuiContainer>();
        screen = s.get();
        for (int i = 0; i < 4; ++i) screen->setAutoSize(i, 0);
        screen->setRect(0, 0, 1024, 768, false);
        doc.addChild(std::move(s));
        holed.set(1, 1, 0x00ffffffu);
        checkOff.set(0, 0, 0x00000000u);
        knob.set(0, 0, 0xff000000u);
        add<xuiImage>(*screen, u"back", xuiRect(0, 0, 100, 100))->setTexture(&opaqueTexture);
        add<xuiImage>(*screen, u"scene", xuiRect(10, 10, 4, 4))->setTexture(&holedTexture);
        add<kelImage>(*screen, u"gameimage", xuiRect(20, 10, 4, 4))->setTexture(&holedTexture);
        add<xuiButton>(*screen, u"button", xuiRect(30, 10, 10, 10));
        auto* box = add<xuiCheckbox>(*screen, u"check", xuiRect(50, 10, 2, 2));
        box->setTexture(0, &checkOffTexture);
        auto* slider = add<xuiSlider>(*screen, u"slider", xuiRect(60, 10, 8, 2));
        slider->setBarTexture(&barTexture);
        slider->setKnobTexture(0, &knobTexture);
        auto* list = add<kelEyeSpyPlaylist>(*screen, u"list", xuiRect(0, 60, 100, 40));
        for (int i = 0; i < 4; ++i) list->setAutoSize(i, 0);
        list->setRect(0, 60, 100, 40, false);
        add<xuiButton>(*list, u"listbutton", xuiRect(0, 0, 100, 40));
        add<kelFloatingPoints>(*screen, u"points", xuiRect(0, 80, 100, 20));
    }
    std::string pick(int x, int y) {
        xuiControl* found = kelPickingTraversal().pick(-1, &doc, x, y);
        return found ? toUtf8(found->getId()) : "none";
    }

    test::FakePicture opaque{100, 100}, holed{4, 4}, checkOff{2, 2, 0xff000000u}, bar{4, 2, 0x00000000u}, knob{2, 2, 0};
    xuiTexture opaqueTexture{&opaque.record}, holedTexture{&holed.record}, checkOffTexture{&checkOff.record},
        barTexture{&bar.record}, knobTexture{&knob.record};
    xuiDocument doc;
    xuiContainer* screen = nullptr;
};

TEST_F(Picking, PicturesAreHitOnlyWhereOpaqueButtonsAnywhere) {
    struct Case {
        int x, y;
        const char* found;
    } cases[] = {
        {10, 10, "scene"},  {11, 11, "back"},  // the transparent pixel shows the picture below
        {13, 13, "scene"},  {14, 14, "back"},  {21, 11, "back"}, {20, 10, "gameimage"},
        {39, 19, "button"}, {50, 10, "back"},  {51, 11, "check"}, {60, 10, "slider"},  // the knob's pixel
        {63, 11, "back"},   // neither bar nor knob is opaque there
        {50, 70, "back"},   {50, 90, "back"},  // the object list and the floating text are never hit
        {200, 200, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(pick(c.x, c.y), c.found) << c.x << "," << c.y;
}

TEST_F(Picking, UndrawnNodesAndImagesWithoutPicturesAreNeverHit) {
    xuiImage* back = static_cast<xuiImage*>(screen->childAt(0));
    back->setFlags(xuiNodeFlags::Render, false);
    EXPECT_EQ(pick(50, 50), "none");
    back->setFlags(xuiNodeFlags::Render, true);
    back->setTexture(nullptr);
    EXPECT_EQ(pick(50, 50), "none");
}

// Each node is sorted among the hit tests by its own class: nodes that come
// and go under a still pointer are each tested as what they are.
TEST_F(Picking, NodesArrivingUnderAStillPointerAreTestedAsWhatTheyAre) {
    EXPECT_EQ(pick(90, 40), "back");
    xuiButton* button = add<xuiButton>(*screen, u"newbutton", xuiRect(85, 35, 10, 10));
    EXPECT_EQ(pick(90, 40), "newbutton");
    auto* image = add<kelImage>(*screen, u"newimage", xuiRect(88, 38, 4, 4));
    image->setTexture(&holedTexture);
    EXPECT_EQ(pick(90, 40), "newimage");
    EXPECT_EQ(pick(89, 39), "newbutton");  // the image's transparent pixel
    std::unique_ptr<xuiControl> gone = screen->removeChild(image);
    std::unique_ptr<xuiControl> goneToo = screen->removeChild(button);
    EXPECT_EQ(pick(90, 40), "back");
    auto* list = add<kelEyeSpyPlaylist>(*screen, u"newlist", xuiRect(80, 30, 20, 20));
    for (int i = 0; i < 4; ++i) list->setAutoSize(i, 0);
    list->setRect(80, 30, 20, 20, false);
    add<xuiButton>(*list, u"inlist", xuiRect(0, 0, 20, 20));
    EXPECT_EQ(pick(90, 40), "back");
}

}  // namespace
