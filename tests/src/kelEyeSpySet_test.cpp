// A set's name per stage, its font by width, and its strike-through timing.
#include "src/kelEyeSpySet.h"

#include <gtest/gtest.h>

#include "engine/xuiFont.h"
#include "engine/xuiRenderContext.h"
#include "tests/support/SearchSceneTree.h"

using namespace kel;
using kel::test::SearchSceneTree;

namespace {

// The name's index is the number of done pieces, held at the last name: 0, 1, 2 and 3 done give A,
// B, C and C again.
TEST(kelEyeSpySet, ShowsTheNameOfTheStageReached) {
    SearchSceneTree tree;
    std::vector<kelEyeSpyImage*> pieces = {tree.addPiece(u"obj_1", 0, 0), tree.addPiece(u"obj_2", 20, 0),
                                           tree.addPiece(u"obj_3", 40, 0)};
    kelEyeSpySet* set = tree.addSet(u"abc", pieces, {u"A", u"B", u"C"});
    std::vector<std::u16string> shown = {set->currentName()};
    // Whichever pieces are done, the count picks the name.
    for (std::size_t i : {2u, 0u, 1u}) {
        pieces[i]->done = true;
        shown.push_back(set->currentName());
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"A", u"B", u"C", u"C"}));
    set->names = {u"Only"};  // fewer names than pieces: the last one stands
    // Two pieces are still done here, a count well past the single name.
    pieces[1]->done = false;
    EXPECT_EQ(set->currentName(), u"Only");
}

TEST(kelEyeSpySet, NamesWiderThan130PixelsTakeTheSecondFont) {
    SearchSceneTree tree;
    kelEyeSpySet* set = tree.addSet(u"s", {tree.addPiece(u"obj", 0, 0)});
    // The set isn't in the list here, so it is given by hand the area whose two fonts it chooses
    // between.
    set->area = &tree.area;
    xuiFont wide;
    xuiFont narrow;
    xuiCharInfo x;
    x.character = u'x';
    // One pixel per character makes a name's length its width, which the measurement below
    // confirms before the choice is tested.
    x.width = 1;
    wide.addCharInfo(x);
    wide.setTexture(tree.picture(8, 8));
    wide.setSpacing(1.0f);
    tree.area.font1 = &wide;
    tree.area.font2 = &narrow;
    xuiRenderContext context(tree.picture(4, 4));
    // 130 pixels still fit the first font; 131 is the first width that doesn't.
    for (const auto& [length, font] : {std::pair<std::size_t, xuiFont*>{130, &wide}, {131, &narrow}}) {
        const std::u16string name(length, u'x');
        std::int32_t w = 0, h = 0;
        context.setFont(&wide);
        context.measureText(name, w, h);
        ASSERT_EQ(w, static_cast<std::int32_t>(length));
        EXPECT_EQ(set->nameFont(context, name), font) << length;
    }
    // The width is kept for the name as it stands: a change of the font measures it again.
    const std::u16string name(100, u'x');
    EXPECT_EQ(set->nameFont(context, name), &wide);
    // The text is the same 100 characters, but the wider spacing takes it past 130 pixels, so a
    // width remembered by text alone would give the wrong font.
    wide.setSpacing(2.0f);
    EXPECT_EQ(set->nameFont(context, name), &narrow);
    // Without a second font a wide name gets null, not the first font, so callers must be ready
    // for it.
    tree.area.font2 = nullptr;
    EXPECT_EQ(set->nameFont(context, std::u16string(131, u'x')), nullptr);
}

// Alpha falls from 1 to 0.5 over 0.12 s, so half that time gives 0.75. The set in slot 3 then
// takes the area's line image 3.
TEST(kelEyeSpySet, DimsIn012SecondsThenTheLineGrowsForASecond) {
    SearchSceneTree tree;
    tree.addSets(10);
    tree.listInOrder();
    tree.area.sceneState = kelSceneState::Playing;
    kelEyeSpySet* set = tree.list->slots[3];
    // Marks the piece finished directly, so its own animation needn't run first.
    set->pieces[0]->found = set->pieces[0]->done = true;
    set->startCrossOff();
    ASSERT_EQ(set->listState, kelListState::Dimming);
    set->update(0.06f);
    EXPECT_NEAR(set->alpha, 0.75f, 1e-4);
    set->update(0.06f);
    EXPECT_EQ(set->listState, kelListState::Striking);
    ASSERT_NE(set->lineImage, nullptr);
    EXPECT_EQ(set->lineImage, tree.area.lineImage(3));
    EXPECT_TRUE(set->lineImage->hasFlags(xuiNodeFlags::Visible));
    for (int i = 0; i < 3; ++i) {
        // The line runs on its own clock and is updated before the set, which looks at how far the
        // line has come.
        set->lineImage->update(0.25f);
        set->update(0.25f);
    }
    EXPECT_FALSE(set->crossedOff);  // 0.75 s of the line's second
    set->lineImage->update(0.25f);
    // A step of no time is enough to finish, as it is the line's progress and not the set's own
    // time that counts.
    set->update(0.0f);
    EXPECT_TRUE(set->crossedOff);
    EXPECT_EQ(set->listState, kelListState::CrossedOff);
    // One more update in the crossed-off state, after which the set must have stopped asking for
    // updates.
    set->update(0.0f);
    EXPECT_FLOAT_EQ(set->alpha, 0.5f);
    EXPECT_FALSE(set->hasFlags(xuiNodeFlags::Update));  // stays drawn, half alpha, with its line
    EXPECT_TRUE(set->hasFlags(xuiNodeFlags::Render));
}

}  // namespace
