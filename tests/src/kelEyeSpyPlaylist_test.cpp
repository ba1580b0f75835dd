// The object list: its cells, the fill and shuffles with the clue rule, the
// fade-in that makes the scene playable, and the waiting sets.
#include "src/kelEyeSpyPlaylist.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/nblPath.h"
#include "tests/support/SearchSceneTree.h"

using namespace kel;
using kel::test::SearchSceneTree;

namespace {

// Gives the index of the first child with this id, or -1 when no child has it.
std::int32_t positionOf(const kelEyeSpyPlaylist& list, const std::u16string& id) {
    for (std::int32_t i = 0; i < list.childCount(); ++i)
        if (list.childAt(i)->getId() == id) return i;
    return -1;
}

// With pw 120 and ph 30 the cells lie one pixel apart. Columns step by 121, so slot 4 is at 10 + 4
// * 121 = 494, and rows step by 31, so slot 5 starts again at x 10 with y 631.
TEST(kelEyeSpyPlaylist, CellsLieInTwoRowsOfFive) {
    SearchSceneTree tree;  // px 10, py 600, pw 120, ph 30
    tree.addSets(10);
    tree.listInOrder();
    const std::pair<int, xuiPoint> cells[] = {{0, xuiPoint(10, 600)}, {4, xuiPoint(494, 600)},
                                              {5, xuiPoint(10, 631)}, {9, xuiPoint(494, 631)}};
    for (const auto& [slot, at] : cells) {
        const xuiRect r = tree.list->slots[static_cast<std::size_t>(slot)]->getRect(false);
        EXPECT_EQ(r, xuiRect(at.x, at.y, 120, 30)) << slot;
    }
}

TEST(kelEyeSpyPlaylist, NamesFadeInAfterTheirDelayAndOnlyThenIsTheScenePlayed) {
    SearchSceneTree tree;
    tree.addSets(10);
    tree.listInOrder();
    tree.area.sceneState = kelSceneState::Filling;
    for (kelEyeSpySet* set : tree.list->slots) {
        EXPECT_GE(set->delay, 0.125f);
        EXPECT_LE(set->delay, 0.525f);
        EXPECT_FLOAT_EQ(set->duration, 0.2f);
    }
    float t = 0.0f;
    const float step = 0.025f;
    // The 2 s limit ends the loop if the scene never starts.
    while (tree.area.sceneState != kelSceneState::Playing && t < 2.0f) {
        // The sets move before the list, so the list judges the alphas of this same step.
        for (kelEyeSpySet* set : tree.list->slots) set->update(step);
        tree.list->update(step);
        t += step;
        // Leaves before the check below, which holds only while the scene isn't yet playable:
        // until then at least one name must be short of full alpha.
        if (tree.area.sceneState == kelSceneState::Playing) break;
        EXPECT_FALSE(std::all_of(tree.list->slots.begin(), tree.list->slots.end(),
                                 [](const kelEyeSpySet* s) { return s->alpha >= 1.0f; }));
    }
    EXPECT_EQ(tree.area.sceneState, kelSceneState::Playing);
    // The slowest name may wait 0.525 s and fade for 0.2 s, ending at 0.725 s; one step more
    // allows for the 0.025 s grid.
    EXPECT_LE(t, 0.525f + 0.2f + step);
}

TEST(kelEyeSpyPlaylist, TheClueSetIsHeldBackOrBroughtForwardByTheScene) {
    struct Case {
        bool miniGameScene;
        int cluePosition;
        int interactive;
    };
    // Beside interactive sets nine ordinary sets are listed, else ten.
    const Case cases[] = {{false, 4, 0}, {true, 15, 0}, {false, 10, 1}, {true, 15, 2}};
    // Position 4 starts among the listed sets and must be moved out, while 15 starts beyond them
    // and must be moved in. Position 10 beside one interactive set is the first place past the
    // list, since child 0 and the nine after it fill ten slots.
    for (const Case& c : cases) {
        // Each seed gets a fresh tree, so a shuffle never starts from the order an earlier one
        // left.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << c.miniGameScene << " " << c.cluePosition << " seed " << seed);
            SearchSceneTree tree;
            for (int i = 0; i < c.interactive; ++i)
                tree.addSet<kelInteractiveSet>(u"i" + SearchSceneTree::fromNumber(i), {});
            for (int i = c.interactive; i < 20; ++i) {
                kelEyeSpyImage* piece = tree.addPiece(u"obj" + SearchSceneTree::fromNumber(i), 0, 0);
                piece->isClue = i == c.cluePosition;
                tree.addSet(u"s" + SearchSceneTree::fromNumber(i), {piece});
            }
            crtSrand(seed);
            tree.list->shuffleGrouped(c.miniGameScene);
            EXPECT_EQ(tree.list->interactiveCount, c.interactive);
            const std::int32_t at = positionOf(*tree.list, u"s" + SearchSceneTree::fromNumber(c.cluePosition));
            // For two interactive sets this is 2 + 9 = 11: both stand at the front of the
            // children, though only some are shown.
            const std::int32_t listedEnd = c.interactive + (c.interactive > 0 ? 9 : 10);
            EXPECT_EQ(at < listedEnd, c.miniGameScene) << at;
            for (int i = 0; i < c.interactive; ++i) EXPECT_TRUE(tree.list->childAt(i)->isA(kelNodeType::InteractiveSet));
        }
    }
}

TEST(kelEyeSpyPlaylist, ACampaignFillListsOneInteractiveSetAndTheFirstNineOrdinaryOnes) {
    SearchSceneTree tree;
    tree.addSet<kelInteractiveSet>(u"i0", {});
    tree.addSet<kelInteractiveSet>(u"i1", {});
    tree.addSets(12);
    tree.list->fill(false, false);
    // Child 1, the second interactive set, is passed over, so the ordinary ones listed are
    // children 2 to 10. They are compared as sets because the order within the slots is free.
    std::set<xuiNode*> expected = {tree.list->childAt(0)};
    for (std::int32_t i = 2; i <= 10; ++i) expected.insert(tree.list->childAt(i));
    const std::set<xuiNode*> listed(tree.list->slots.begin(), tree.list->slots.end());
    EXPECT_EQ(listed, expected);
    for (std::int32_t k = 0; k < 10; ++k) EXPECT_EQ(tree.list->slots[static_cast<std::size_t>(k)]->slot, k);
    EXPECT_EQ(tree.list->cursor, 10);
}

// Ten of the twelve sets are listed, which leaves children 10 and 11 waiting. Marking a set queued
// takes it out of both the count and the walk.
TEST(kelEyeSpyPlaylist, WaitingSetsAreWalkedOnceFromTheCursor) {
    SearchSceneTree tree;
    tree.addSets(12);
    tree.listInOrder();
    EXPECT_EQ(tree.list->countWaitingSets(), 2);
    tree.list->cursor = 11;
    EXPECT_EQ(tree.list->nextWaitingSet(), tree.list->setAt(11));
    tree.list->setAt(11)->queued = true;
    EXPECT_EQ(tree.list->nextWaitingSet(), tree.list->setAt(10));  // wrapped past the end
    tree.list->setAt(10)->queued = true;
    EXPECT_EQ(tree.list->countWaitingSets(), 0);
    EXPECT_EQ(tree.list->nextWaitingSet(), nullptr);
}

}  // namespace
