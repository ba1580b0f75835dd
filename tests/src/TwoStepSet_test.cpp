// The library's two-step object played in the real game by the pointer: the
// door key carried to the door brings the blue book into the scene, and the
// book goes to its gap on the shelf. Leaving between the steps, the hint and
// a set found in an earlier adventure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveSet.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/SceneFinds.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;

// A null node counts as not drawn, so a false answer alone doesn't prove that the node exists. The
// last test therefore asserts that its two items are there before it asks whether they are hidden.
bool drawn(const xuiNode* node) { return node && node->hasFlags(xuiNodeFlags::Render); }

// The first level searches the library alone.
const std::string kLevels =
    "<xui xmlns:mir=\"urn:mirelune\"><mir:levels id=\"levels1\" mode=\"seekfind\">"
    "<mir:level id=\"level1\" scenes=\"library\" mapbg=\"1\" clue=\"1\" time=\"600\"/>"
    "<mir:level id=\"level2\" scenes=\"harbor\" mapbg=\"1\" clue=\"2\" time=\"600\"/>"
    "</mir:levels></xui>";

class TwoStepSet : public kel::test::SampleDisplayTest {
protected:
    // A skip in the base class returns from its own SetUp and not from this one, so IsSkipped()
    // has to be asked before the game is built. The steps after that depend on their order: the
    // display is attached first, then the menu is reached, then a player is made, and then the
    // adventure starts.
    void SetUp() override {
        SampleDisplayTest::SetUp();
        if (IsSkipped()) return;
        GameKit::Setup setup;
        setup.entries = {{u"levels1.xui", {kLevels.begin(), kLevels.end()}, false}};
        game.emplace(setup);
        attachDisplay(app());
        ASSERT_TRUE(test::startToMainMenu(*game));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Tam"));
        ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    }

    kelMirelune& app() { return game->app; }
    kelEyeSpyArea& area() { return *app().searchArea; }
    // An open dialog is not enough, because a fade may still be running and input sent during a
    // fade is lost. The button is pressed once the dialog state is set and the fade has ended.
    bool standing(kelLeaveDialog* dialog) {
        return GameKit::dialogState(dialog) == kelDialogOpenState::Open && app().dialogState != 0 &&
               !app().fadeInProgress;
    }

    // One frame; a notice or the mission standing open is closed as a player would.
    void frame() {
        // Time moves first and the notices are looked at afterwards, so a notice opened by this
        // frame can be closed in the same call.
        game->advance(1);
        if (app().fadeInProgress) return;
        const struct {
            kelLeaveDialog* dialog;
            const char16_t* button;
        } notices[] = {{app().howToPlayGameDlg, u"howToPlayMapOkBtn"},
                       {app().howToPlayISpyDlg, u"howToPlayISpyOkBtn"},
                       {app().eyeSpyHintDlg, u"eyeSpyHintOkBtn"},
                       {app().findHiddenSpecialItemsDlg, u"findHiddenSpecialItemsOkBtn"},
                       {app().randomClickingDlg, u"randomClickingOkBtn"}};
        // One notice is closed in a call. The return leaves a second one for the next frame, after
        // the game has reacted to the first press.
        for (const auto& n : notices)
            if (standing(n.dialog)) {
                ASSERT_TRUE(game->pressButton(n.button)) << toUtf8(n.button);
                return;
            }
        // The mission dialog is pressed itself, as it has no button here. The achievement panel is
        // closed when no dialog is up, and that press isn't asserted, so a miss is tried again on
        // the next frame.
        if (standing(app().startMissionDlg)) ASSERT_TRUE(game->press(u"startmissiondlg"));
        else if (app().achievementPanelShown && app().dialogState == 0) game->pressButton(u"achievementUnlockedContinueBtn");
    }
    // Plays frames until the condition holds or the count runs out. The condition is tested before
    // each frame, so one that already holds costs no frame, and once more after the last.
    template <class Done>
    bool playUntil(Done done, int frames = 1800) {
        for (int i = 0; i < frames && !done(); ++i) {
            frame();
            // A failed assertion inside frame() returns from frame() alone. Without this test the
            // loop would go on for all its remaining frames.
            if (HasFatalFailure()) return false;
        }
        return done();
    }

    // Scene 4 is the search scene. Its own state must be Playing too, so that a press is not made
    // while the scene is still starting or ending.
    bool searching() {
        return app().activeScene == 4 && !app().fadeInProgress && app().dialogState == 0 &&
               area().sceneState == kelSceneState::Playing;
    }
    // Scene 2 is the map. The Events flag is tested as well, because a scene button pressed on a
    // map that takes no input would do nothing.
    bool mapIdle() {
        return app().activeScene == 2 && !app().fadeInProgress && app().dialogState == 0 &&
               app().map->state == kelMapState::Idle && !app().achievementPanelShown &&
               app().map->hasFlags(xuiNodeFlags::Events);
    }
    // The ASSERT macros need a function without a result, so this one reports through the test's
    // failure state. Callers wrap it in ASSERT_NO_FATAL_FAILURE in order to stop with it.
    void enterLibrary() {
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        ASSERT_TRUE(game->press(u"scenebutton_library"));
        ASSERT_TRUE(playUntil([&] { return searching(); }));
    }
    void leaveToMap() {
        ASSERT_TRUE(game->pressButton(u"pdaMapBtn"));
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    }

    // The listed two-step set (the scene's only interactive set is always listed).
    kelInteractiveSet* steps() {
        // An empty slot gives null from the cast and is passed over like a set of another type.
        // The list is searched on each call, so no pointer is kept across a visit to the map. Null
        // means that the set isn't listed, which the last test expects.
        for (kelEyeSpySet* set : area().objectList->slots)
            if (auto* s = dynamic_cast<kelInteractiveSet*>(set); s && s->isMultiStep) return s;
        return nullptr;
    }
    kelInteractiveStartItem* step(std::size_t i) {
        kelInteractiveSet* s = steps();
        return s ? dynamic_cast<kelInteractiveStartItem*>(s->pieceAt(i)) : nullptr;
    }
    // The carry runs its frames through frame(), so a notice that opens on the way is closed and
    // doesn't hold up the item.
    bool carry(std::size_t i) {
        kelInteractiveStartItem* item = step(i);
        return item && test::carryToTarget(app(), *item, [&] { frame(); });
    }
    // Every listed set but the two-step one found.
    void findTheOthers() {
        // Empty slots are skipped, and steps() is asked again on each pass because the finds may
        // change the list. The wait afterwards lets the last find settle before the caller presses
        // anything.
        for (kelEyeSpySet* set : area().objectList->slots)
            if (set && set != steps()) ASSERT_TRUE(test::findSetByPointer(app(), *set, [&] { frame(); }));
        ASSERT_TRUE(playUntil([&] { return searching(); }));
    }

    // The hint's marks now playing, by where they stand.
    std::vector<xuiRect> hintMarks() {
        // The image with this id serves as the pattern. The marks are its siblings that share its
        // texture, and the pattern itself is left out of the result. If it isn't found, the result
        // is empty.
        auto* hint = dynamic_cast<xuiImage*>(game->find(u"eyespyanimhint"));
        std::vector<xuiRect> marks;
        auto* parent = hint ? xuiContainer::fromNode(hint->getParent()) : nullptr;
        for (std::int32_t i = 0; parent && i < parent->childCount(); ++i) {
            auto* image = dynamic_cast<xuiImage*>(parent->childAt(i));
            if (image && image != hint && image->getTexture() == hint->getTexture()) marks.push_back(image->getRect(true));
        }
        return marks;
    }
    // One pixel of difference is allowed because halves are cut to whole pixels. A mark at x 100
    // with width 31 has its centre at 115, a control at x 96 with width 40 has it at 116, and the
    // two count as centred.
    static bool centredOver(const xuiRect& mark, const xuiRect& r) {
        return std::abs(mark.x + mark.w / 2 - (r.x + r.w / 2)) <= 1 && std::abs(mark.y + mark.h / 2 - (r.y + r.h / 2)) <= 1;
    }
    // Pressed, the hint marks these two and nothing else, and costs its penalty once.
    void expectHintOver(std::vector<xuiControl*> over) {
        // The total is read before the press, as the penalty is taken from it while the frames
        // below run.
        const std::int32_t before = app().score->total;
        ASSERT_TRUE(game->press(u"hintbutton"));
        game->advance(3);
        const std::vector<xuiRect> marks = hintMarks();
        // The count rules out extra marks and the loop rules out missing ones, so both are needed
        // to show that exactly these controls are marked.
        EXPECT_EQ(marks.size(), over.size());
        for (xuiControl* c : over) {
            bool marked = false;
            for (const xuiRect& m : marks) marked = marked || centredOver(m, c->getRect(true));
            EXPECT_TRUE(marked) << toUtf8(c->getId());
        }
        // The total stops at zero: a player with fewer points than the penalty ends with 0 and not
        // with a negative score.
        EXPECT_EQ(app().score->total, std::max(0, before - app().score->constants.kHintPenalty));
    }

    // Built in SetUp after the skip check, so a skipped test never starts a game.
    std::optional<GameKit> game;
};

// Plays both steps in order. The name shown in the list follows the step that is open, and the
// second item isn't drawn until the first has reached its target.
TEST_F(TwoStepSet, TheDoorKeyBringsTheBookWhichGoesToTheShelfAndTheSetIsFound) {
    ASSERT_NO_FATAL_FAILURE(enterLibrary());
    ASSERT_NE(steps(), nullptr);
    EXPECT_FALSE(drawn(step(1))) << "the book waits behind the door";
    EXPECT_EQ(steps()->currentName(), u"Door key");
    ASSERT_TRUE(carry(0));
    EXPECT_TRUE(drawn(step(0)->target)) << "the door stands open";
    EXPECT_TRUE(drawn(step(1)));
    EXPECT_EQ(steps()->currentName(), u"Blue book");
    ASSERT_TRUE(carry(1));
    EXPECT_TRUE(drawn(step(1)->target));
    // The finished set is still in the list right after its last step, so steps() can be asked
    // here without a null check.
    EXPECT_TRUE(steps()->isComplete());
}

TEST_F(TwoStepSet, LeftBetweenItsStepsTheBookIsBackOnReturnAndTheSceneCompletes) {
    ASSERT_NO_FATAL_FAILURE(enterLibrary());
    ASSERT_TRUE(carry(0));
    ASSERT_NO_FATAL_FAILURE(leaveToMap());
    ASSERT_NO_FATAL_FAILURE(enterLibrary());
    ASSERT_NE(steps(), nullptr) << "still listed";
    // The pieces are looked up anew after the return. The finished step must be remembered as
    // found, with its item gone and its target still shown.
    EXPECT_TRUE(step(0)->found);
    EXPECT_FALSE(drawn(step(0)));
    EXPECT_TRUE(drawn(step(0)->target)) << "the door stays open";
    ASSERT_TRUE(drawn(step(1))) << "the book is in the doorway again";
    EXPECT_EQ(steps()->currentName(), u"Blue book");
    ASSERT_TRUE(carry(1));
    ASSERT_NO_FATAL_FAILURE(findTheOthers());
    // This dialog isn't among those that frame() closes, so it stays open long enough for the
    // condition to see it.
    EXPECT_TRUE(playUntil([&] { return standing(app().itemsPickedSolvePuzzleDlg); })) << "the scene completes";
}

TEST_F(TwoStepSet, TheHintMarksTheStepToDoAndItsTargetAndNeverTheCarriedItem) {
    ASSERT_NO_FATAL_FAILURE(enterLibrary());
    app().options.unlimitedhints = true;  // one hint after another, without the wait
    ASSERT_NO_FATAL_FAILURE(findTheOthers());
    // Only the two-step set is open: every hint falls on it.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(expectHintOver({step(0), step(0)->target}));
        // The old marks must be gone before the next hint, or the count in expectHintOver would
        // take them in.
        ASSERT_TRUE(playUntil([&] { return hintMarks().empty(); }));
    }
    // Taken up, the key is not marked; its door is.
    ASSERT_TRUE(test::opaquePoint(*step(0)));
    // The point was asserted above because an empty result must not be dereferenced. The click
    // picks the key up without carrying it anywhere.
    test::clickScene(app(), *test::opaquePoint(*step(0)));
    frame();
    ASSERT_TRUE(step(0)->taken);
    ASSERT_NO_FATAL_FAILURE(expectHintOver({step(0)->target}));
    // No further click is made in the scene. The key has to be back at rest and the search running
    // again before carry(0) can take it up from the start.
    ASSERT_TRUE(playUntil([&] { return hintMarks().empty() && step(0)->itemState == kelCarryState::Idle && searching(); }));
    ASSERT_TRUE(carry(0));
    ASSERT_TRUE(playUntil([&] { return hintMarks().empty(); }));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(expectHintOver({step(1), step(1)->target}));
        ASSERT_TRUE(playUntil([&] { return hintMarks().empty(); }));
    }
}

TEST_F(TwoStepSet, FoundInAnEarlierAdventureItLeavesTheSceneWithItsLastTargetShown) {
    ASSERT_NO_FATAL_FAILURE(enterLibrary());
    ASSERT_TRUE(carry(0));
    ASSERT_TRUE(carry(1));
    // As a finished adventure leaves it: the finds belong to an earlier play-through.
    app().profile->gamesplayed += 1;
    // The scene is left and entered again so that it is set up after the play count has changed.
    // The finds made above then belong to an earlier count.
    ASSERT_NO_FATAL_FAILURE(leaveToMap());
    ASSERT_NO_FATAL_FAILURE(enterLibrary());
    EXPECT_EQ(steps(), nullptr) << "a set found before leaves the list";
    // The set is no longer listed, so step() would give null. The two items are still in the
    // document and are looked up by their ids.
    auto* key = dynamic_cast<kelInteractiveStartItem*>(game->find(u"obj_doorkey"));
    auto* book = dynamic_cast<kelInteractiveStartItem*>(game->find(u"obj_bluebook"));
    ASSERT_NE(key, nullptr);
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(drawn(key));
    EXPECT_FALSE(drawn(book));
    EXPECT_FALSE(drawn(key->target)) << "a first step's target goes";
    EXPECT_TRUE(drawn(book->target)) << "the book stands on the shelf";
}

}  // namespace
