// The search area's press rules, feedback, hint and the checks of a scene it binds.
#include "src/kelEyeSpyArea.h"

#include <gtest/gtest.h>

#include "engine/Exception.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelSpecialItem1.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/SearchSceneTree.h"

using namespace kel;
using kel::test::SearchSceneTree;

namespace {

// A search scene tied to a player whose three counts differ, so that the find log's prefix
// (harbor:3,2,5) shows which count stands where.
class SearchArea : public ::testing::Test {
protected:
    void SetUp() override {
        profile.gamesplayed = 3;
        profile.levels = 2;
        profile.level = 5;
        tree.area.profile = &profile;
        tree.area.setSceneKey(u"harbor", false);
    }
    bool press(int x, int y, int button = 1) { return tree.area.handleEvent(test::down(x, y, button)); }

    // Declared before the tree, whose area keeps a pointer to it, so the profile is destroyed
    // last.
    kelMirelunePlayerProfile profile;
    SearchSceneTree tree;
};

TEST_F(SearchArea, PressesOutsideThePlayRectangleOrNotLeftAreIgnored) {
    struct Case {
        int x, y, button;
        bool taken;
    };
    // The rectangle starts at (10, 20) and is 100 by 50, so x 10 to 109 and y 20 to 69 are inside;
    // 110 and 70 are the first values outside.
    const Case cases[] = {{10, 20, 1, true},   {109, 69, 1, true},  {110, 20, 1, false},
                          {10, 70, 1, false},  {9, 30, 1, false},   {50, 40, 3, false}};
    for (const Case& c : cases) {
        // Each case needs its own scene, since the clicked flag and a running animation would
        // carry over from the case before.
        SearchSceneTree fresh;
        fresh.area.px = 10;
        fresh.area.py = 20;
        fresh.area.pw = 100;
        fresh.area.ph = 50;
        EXPECT_EQ(fresh.area.handleEvent(test::down(c.x, c.y, c.button)), c.taken) << c.x << "," << c.y;
        EXPECT_EQ(fresh.area.clicked, c.taken);
        EXPECT_EQ(fresh.area.runningAnimations(), c.taken ? 1u : 0u);  // a miss plays the wrong animation
    }
}

TEST_F(SearchArea, AHitNeedsAnOpaquePixelAndFindsOverlappingPiecesOfOneSetOnly) {
    kelEyeSpyImage* a = tree.addPiece(u"obj_a", 100, 100, 20, 20);
    // lastPicture() is the picture of the piece added last, so this must come before b is added.
    tree.lastPicture().set(0, 0, 0x00000000u);  // a transparent corner
    kelEyeSpyImage* b = tree.addPiece(u"obj_b", 105, 105);
    kelEyeSpyImage* c = tree.addPiece(u"obj_c", 108, 108);
    tree.addSet(u"ab", {a, b});
    tree.addSet(u"c", {c});
    // With the two sets above, this fills ten list slots.
    tree.addSets(8);
    tree.listInOrder();

    // The transparent corner of a: a miss.
    EXPECT_TRUE(press(100, 100));
    EXPECT_FALSE(a->found);
    EXPECT_FALSE(c->found);
    EXPECT_EQ(tree.area.runningAnimations(), 1u);

    // Where a, b and c overlap, the first slot's two pieces are found, not c.
    EXPECT_FALSE(press(109, 109));
    EXPECT_TRUE(a->found);
    EXPECT_TRUE(b->found);
    EXPECT_FALSE(c->found);
    EXPECT_EQ(a->getParent(), &tree.area);  // drawn above the scene while it pulses
    // The animation of the earlier miss still runs, and each of the two found pieces adds one.
    EXPECT_EQ(tree.area.runningAnimations(), 3u);
    const kelFindLog expected = {u"(harbor:3,2,5):0['obj_a']", u"(harbor:3,2,5):0['obj_b']"};
    EXPECT_EQ(tree.area.findLog(false), expected);
    EXPECT_TRUE(tree.area.findLog(true).empty());
    // Two pieces were found but they belong to one set, which counts once.
    EXPECT_EQ(tree.area.countFoundSetsNotCrossedOff(), 1);
    EXPECT_EQ(tree.area.countOpenListSlots(), 10);  // found, but still pulsing
}

TEST_F(SearchArea, ACarriedItemTakesThePressAndALaterStepWaitsForItsFirst) {
    kelEyeSpyImage* a = tree.addPiece(u"obj_a", 100, 100);
    // Builds a 10 by 10 item at height 200 and hands it to the holder, which owns it from then on.
    // The raw pointer returned is for the checks only.
    auto pickUp = [&](const std::u16string& id, int x) {
        auto item = std::make_unique<kelInteractiveStartItem>();
        item->setId(id);
        item->setTexture(tree.picture(10, 10));
        item->setRect(x, 200, 10, 10, false);
        kelInteractiveStartItem* raw = item.get();
        tree.holder->addChild(std::move(item));
        return raw;
    };
    kelInteractiveStartItem* key = pickUp(u"key", 300);
    kelInteractiveStartItem* lever = pickUp(u"lever", 400);
    kelInteractiveStartItem* lid = pickUp(u"lid", 500);
    // The order of adding is the order of the slots: a comes before the key's set, which the last
    // check relies on. The chest lists the lever before the lid, and that makes the lever its
    // first step.
    tree.addSet(u"a", {a});
    tree.addSet<kelInteractiveSet>(u"keyset", {key});
    auto* chest = tree.addSet<kelInteractiveSet>(u"chest", {lever, lid});
    chest->isMultiStep = true;
    tree.addSets(7);
    tree.listInOrder();

    // The lid is the chest's second step: nothing happens before the lever.
    EXPECT_FALSE(press(505, 205));
    EXPECT_FALSE(lid->taken);
    EXPECT_EQ(tree.area.runningAnimations(), 0u);

    key->taken = true;  // on the cursor
    // None of the items placed above lies at this point, so without a carried item the press would
    // be a miss with its animation.
    EXPECT_FALSE(press(700, 300)) << "the carried key gets the press";
    EXPECT_EQ(tree.area.runningAnimations(), 0u) << "no miss";
    EXPECT_FALSE(press(105, 105));
    EXPECT_TRUE(a->found) << "a set listed before the key's is still found";
}

TEST_F(SearchArea, FeedbackIsCentredOnItsRectangleOrPoint) {
    // Halves are whole numbers: 31 / 2 gives 15 and 11 / 2 gives 5. The further 2 taken off is
    // half the size of the copy, which puts its middle on the point.
    tree.area.playSuccessAnimation(xuiRect(10, 20, 31, 11));
    tree.area.playWrongAnimation(7, 9);
    tree.area.playPdaAnimation(7, 9);
    std::vector<xuiPoint> at;
    std::vector<kelEyeSpyAnimation*> copies;
    // The copies put under the root have no id, which tells them from the animations they were
    // made from. Child order is the order in which they were played.
    for (std::int32_t i = 0; i < tree.root->childCount(); ++i)
        if (tree.root->childAt(i)->getId().empty() && tree.root->childAt(i)->isA(kelNodeType::EyeSpyAnimation)) {
            copies.push_back(static_cast<kelEyeSpyAnimation*>(tree.root->childAt(i)));
            at.push_back(xuiPoint(copies.back()->getRect(false).x, copies.back()->getRect(false).y));
        }
    // (10 + 15 - 2, 20 + 5 - 2), (7 - 2, 9 - 2), 2 further right.
    EXPECT_EQ(at, (std::vector<xuiPoint>{xuiPoint(23, 23), xuiPoint(5, 7), xuiPoint(7, 7)}));
    // A copy plays its two frames once, hides, and is reaped with the area's next update.
    copies[0]->update(0.07f);
    tree.area.update(0.0f);
    EXPECT_EQ(tree.area.runningAnimations(), 3u);
    copies[0]->update(0.07f);
    EXPECT_TRUE(copies[0]->finished);
    EXPECT_FALSE(copies[0]->hasFlags(xuiNodeFlags::Render));
    tree.area.update(0.0f);
    EXPECT_EQ(tree.area.runningAnimations(), 2u);
}

TEST_F(SearchArea, AHintWithEveryListedSetCompleteShowsNothing) {
    tree.addSets(10);
    tree.listInOrder();
    // Marking the one piece of each set completes all ten, which leaves the hint nothing to point
    // at. The call still sets both flags.
    for (kelEyeSpySet* set : tree.list->slots) set->pieces[0]->found = true;
    tree.area.showHint();
    EXPECT_EQ(tree.area.runningAnimations(), 0u);
    EXPECT_TRUE(tree.area.clicked);
    EXPECT_TRUE(tree.area.hintActive);

    tree.list->slots[6]->pieces[0]->found = false;
    tree.area.showHint();
    ASSERT_EQ(tree.area.runningAnimations(), 1u);
    const xuiRect piece = tree.list->slots[6]->pieces[0]->getRect(false);
    // The newest copy is the root's last child. It is centred on the piece: half of 10 is 5, less
    // 2 for the copy's own half.
    const xuiRect shown = tree.root->childAt(tree.root->childCount() - 1)->getRect(false);
    EXPECT_EQ(xuiPoint(shown.x, shown.y), xuiPoint(piece.x + 5 - 2, piece.y + 5 - 2));

    profile.playingUnlimited = true;
    tree.area.showHint();
    // The first hint had set this flag, so the call has to clear it, not merely leave it alone.
    EXPECT_FALSE(tree.area.hintActive);  // unlimited play spoils nothing
}

TEST_F(SearchArea, TheSceneIsRejectedWhenIdsRepeatSetsLackPiecesOrALineIsMissing) {
    tree.addSets(10);
    EXPECT_NO_THROW(tree.area.buildPieceIndex());
    EXPECT_EQ(tree.area.findSetOfPiece(u"obj4"), tree.list->setAt(4));
    // A piece is found by its whole id; a common beginning such as obj matches nothing.
    EXPECT_EQ(tree.area.findSetOfPiece(u"obj"), nullptr);
    {
        SearchSceneTree twice;
        // Both pieces carry the same id but sit in different sets, so the index could not say
        // which set the id belongs to.
        twice.addSet(u"a", {twice.addPiece(u"obj_x", 0, 0)});
        twice.addSet(u"b", {twice.addPiece(u"obj_x", 0, 0)});
        EXPECT_THROW(twice.area.buildPieceIndex(), ArgumentException);
    }
    {
        SearchSceneTree empty;
        empty.addSet(u"a", {});
        EXPECT_THROW(empty.area.buildPieceIndex(), ArgumentException);
    }
    // The removed image stays owned by this variable until the test ends, so nothing is left
    // pointing at a destroyed one. The same tree passed the check above, which leaves the missing
    // line as the only cause of the exception.
    std::unique_ptr<xuiControl> line = tree.area.removeChild(tree.area.lineImage(7));
    EXPECT_THROW(tree.area.buildPieceIndex(), ArgumentException);
}

TEST_F(SearchArea, ThePickedListNamesEachOpenSetByItsCurrentPiece) {
    const std::u16string longId = u"obj_" + std::u16string(200, u'x');
    kelEyeSpyImage* first = tree.addPiece(u"obj_first", 0, 0);
    kelEyeSpyImage* second = tree.addPiece(u"obj_second", 50, 0);
    tree.addSet(u"pair", {first, second}, {u"First", u"Second"});
    tree.addSet(u"long", {tree.addPiece(longId, 100, 0)});
    tree.addSets(8);
    tree.listInOrder();
    first->found = first->done = true;
    // The returned name is not used. The call comes after the first piece is done and before the
    // list is built, so that the set has moved on to obj_second.
    tree.list->slots[0]->currentName();
    tree.list->slots[2]->pieces[0]->found = true;
    const std::vector<kelPickedListEntry> entries = tree.area.buildPickedList();
    // Ten slots less the one whose piece is found leave nine entries. The number after the colon
    // is the slot, not the place among the entries: slot 2 is skipped, so entry 2 reads obj1:3.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0], u"obj_second:0");
    EXPECT_EQ(entries[1], longId + u":1");  // never cut
    EXPECT_EQ(entries[2], u"obj1:3");
}

TEST_F(SearchArea, CompletionWaitsForTheLastCopyAndForNoDialog) {
    test::RecordingApplication game;
    tree.area.setApplication(&game);
    tree.area.sceneState = kelSceneState::Playing;
    // Puts one copy in play, which must hold back the completion requested on the next line.
    tree.area.playWrongAnimation(5, 5);
    tree.area.sceneCompletePending = true;
    tree.area.update(0.0f);
    EXPECT_EQ(game.scenesCompleted, 0);  // a copy still plays
    // Ends the copy by hand instead of letting time pass. The test for an empty id leaves the
    // scene's own animations alone.
    for (std::int32_t i = 0; i < tree.root->childCount(); ++i)
        if (auto* copy = dynamic_cast<kelEyeSpyAnimation*>(tree.root->childAt(i)); copy && copy->getId().empty())
            copy->onAnimationEnd();
    game.dialogState = 1;
    // This update clears away the ended copy, so from here on only the open dialog holds the
    // completion back.
    tree.area.update(0.0f);
    EXPECT_EQ(game.scenesCompleted, 0);  // a dialog is open
    EXPECT_EQ(tree.area.runningAnimations(), 0u);
    game.dialogState = 0;
    tree.area.update(0.0f);
    EXPECT_EQ(game.scenesCompleted, 1);
    tree.area.update(0.0f);
    EXPECT_EQ(game.scenesCompleted, 1);  // reported once
    EXPECT_FALSE(tree.area.sceneCompletePending);
}

TEST_F(SearchArea, CrossedOffSetsCountTowardsTheAchievements) {
    test::RecordingApplication game;
    tree.area.setApplication(&game);
    tree.addSets(1);
    kelEyeSpySet* set = tree.list->setAt(0);
    struct Case {
        std::int32_t before;
        std::vector<std::int32_t> unlocked;
    };
    // The count is raised before it is compared: 499 becomes 500 and unlocks 6, while 999 becomes
    // 1000 and unlocks 7. Later picks ask for the unlock again, and from 1000 on only 7 is asked
    // for, not both.
    for (const Case& c : {Case{498, {}}, Case{499, {6}}, Case{998, {6}}, Case{999, {7}}, Case{1500, {7}}}) {
        profile.totalpickeditems = c.before;
        game.achievements.clear();
        tree.area.countPickAndAwardAchievements(set);
        EXPECT_EQ(profile.totalpickeditems, c.before + 1);
        EXPECT_EQ(game.achievements, c.unlocked) << c.before;
    }
    // Unlike the achievements, this record is not cleared between cases, so it holds the set once
    // for each of the five.
    EXPECT_EQ(game.doneSets, std::vector<kelEyeSpySet*>(5, set));
}

TEST_F(SearchArea, SuspendingHidesTheListAndFreezesTheSpecialItems) {
    tree.addSets(10);
    tree.listInOrder();
    auto charm = std::make_unique<kelSpecialItem1>();
    kelSpecialItem1* item = charm.get();
    tree.holder->addChild(std::move(charm));
    kelImage* line = tree.list->slots[2]->lineImage;
    // Gives the suspension a visible line to hide and the resumption one to bring back.
    line->setFlags(xuiNodeFlags::Visible, true);  // a struck-through cell

    tree.area.setSceneSuspended(true);
    EXPECT_FALSE(tree.list->slots[0]->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(line->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(item->hasFlags(xuiNodeFlags::Update));
    EXPECT_FALSE(item->hasFlags(xuiNodeFlags::Events));
    EXPECT_TRUE(item->hasFlags(xuiNodeFlags::Render));  // frozen, still drawn

    tree.area.setSceneSuspended(false);
    EXPECT_TRUE(tree.list->slots[0]->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(line->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(item->hasFlags(xuiNodeFlags::Visible));
}

TEST(SearchAreaReading, ElementsReadTheirListsPiecesAndLinks) {
    // In the object list, area is no picture and nothing names no element, so both are skipped and
    // two pieces remain. The names keep their empty middle entry and are still three: the two
    // lists are read independently of each other.
    auto doc = test::loadGameDocument(
        "<font id=\"f1\"/><sfx id=\"found\"/>"
        "<mir:eyespyarea id=\"area\" px=\"1\" py=\"2\" pw=\"3\" ph=\"4\" font1=\"f1\" font2=\"found\" foundsfx=\"found\"/>"
        "<mir:eyespyimage id=\"obj_a\" isclue=\"true\"/><mir:eyespyimage id=\"obj_b\" isclue=\"TRUE\"/>"
        "<mir:eyespyplaylist id=\"list\" px=\"5\" ph=\"9\">"
        "<mir:eyespyset id=\"set\" objects=\"obj_a,area,obj_b,nothing\" itemnamelist=\"One,,Three\"/>"
        "</mir:eyespyplaylist>");
    ASSERT_NE(doc, nullptr);
    auto* area = test::findGameNode<kelEyeSpyArea>(doc.get(), kelNodeType::EyeSpyArea, u"area");
    auto* set = test::findGameNode<kelEyeSpySet>(doc.get(), kelNodeType::EyeSpySet, u"set");
    auto* list = test::findGameNode<kelEyeSpyPlaylist>(doc.get(), kelNodeType::EyeSpyPlaylist, u"list");
    ASSERT_TRUE(area && set && list);
    EXPECT_EQ(xuiRect(area->px, area->py, area->pw, area->ph), xuiRect(1, 2, 3, 4));
    EXPECT_NE(area->font1, nullptr);
    EXPECT_EQ(area->font2, nullptr);  // a sound is not a font
    EXPECT_NE(area->sounds[kelSceneSound::Found], nullptr);
    // The attributes py and pw are absent from the markup and read as 0.
    EXPECT_EQ(xuiRect(list->px, list->py, list->pw, list->ph), xuiRect(5, 0, 0, 9));
    ASSERT_EQ(set->pieces.size(), 2u);
    EXPECT_EQ(set->pieces[0]->set, set);
    EXPECT_TRUE(set->pieces[0]->isClue);
    // The value is compared with its case, so TRUE does not count as true.
    EXPECT_FALSE(set->pieces[1]->isClue);
    EXPECT_EQ(set->names, (std::vector<std::u16string>{u"One", u"", u"Three"}));
}

}  // namespace
