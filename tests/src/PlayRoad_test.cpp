// The adventure's road as a player meets it on screen: a newcomer who starts
// from the menu's adventure button and clicks what the screen offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiRenderContext.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelPlayerFile.h"
#include "src/kelQuitButton.h"
#include "src/kelScore.h"
#include "src/kelSceneButton.h"
#include "tests/support/GameKit.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestPictures.h"

using namespace kel;
using kel::test::GameKit;
using kel::test::opaquePoint;

namespace {

// Drives the running game through simulated presses, clicks and timed advances, then judges it by
// screen pixels, dialog states, live objects and the player's file on disk. The helpers build on
// each other: toPlayingHarbor starts with toMap, and findListedSet needs the search that
// toPlayingHarbor leaves in play. Their ASSERTs end just the helper itself, so a test has to look
// at HasFatalFailure before it goes on. The later tests depend on timing: they leave or quit in
// the gap between a set being complete and being crossed off, and compare the saved counts with
// those read beforehand.
class PlayRoad : public kel::test::SampleDisplayTest {
protected:
    // Whether the drawn screen's pixel is that colour within a few levels.
    bool screenNear(int x, int y, std::uint32_t rgb) {
        // Compares the three low bytes one at a time and ignores the top byte. A difference of 6
        // still passes: against 0x3d5a80 a pixel of 0x3d5a86 is near, while 0x3d5a87 is not.
        const std::uint32_t p = test::texturePixel(game.app.screenTexture->getTexture(), x, y);
        for (int s = 0; s <= 16; s += 8)
            if (std::abs(int((p >> s) & 0xff) - int((rgb >> s) & 0xff)) > 6) return false;
        return true;
    }

    // The first visit's map, its mission dialog closed and the buttons in.
    void toMap() {
        kelMirelune& app = game.app;
        attachDisplay(app);
        ASSERT_TRUE(test::startToMainMenu(game));
        ASSERT_TRUE(test::createPlayerFromMenu(game, "Ada"));
        // Set before the adventure starts, so that this player no longer counts as a newcomer. The
        // wait below needs every dialog gone after the mission one, and nothing here would close a
        // how-to-play dialog.
        app.profile->gamesplayed = 1;
        ASSERT_TRUE(game.pressButton(u"adventureBtn"));
        ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState == 2; }));
        ASSERT_TRUE(game.press(u"startmissiondlg"));
        // Both conditions matter: the dialog has to be gone and the map has to have come to rest
        // before a scene button is pressed.
        ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState == 0 && app.map->state == kelMapState::Idle; }));
        game.advance(30);
    }

    // From the map into the harbor's search, its instructions already read.
    void toPlayingHarbor() {
        toMap();
        // A failed ASSERT inside toMap returns from toMap alone. Without this check the harbor
        // would be pressed on a map that was never reached.
        if (HasFatalFailure()) return;
        kelMirelune& app = game.app;
        // Has to be cleared before the scene is entered, since the wait for Playing below closes
        // no instructions on its way.
        app.profile->isfirsttimeeyespy = false;
        ASSERT_TRUE(game.press(u"scenebutton_harbor"));
        ASSERT_TRUE(test::runUntil(game, [&] { return app.activeScene == 4 && !app.fadeInProgress; }));
        // Arriving in scene 4 with the fade over is not enough: clicks on pieces are meant for the
        // Playing state, which may come later.
        ASSERT_TRUE(test::runUntil(game, [&] { return app.searchArea->sceneState == kelSceneState::Playing; }));
    }

    // Every piece of a listed set clicked: the set is found and its found
    // animation runs.
    kelEyeSpySet* findListedSet(std::size_t slot = 0) {
        // Failures are reported with EXPECT and a null return, because ASSERT macros can't be used
        // in a function that returns a value. The slot must hold a set; an empty one counts as a
        // failure here.
        kelEyeSpySet* set = game.app.searchArea->objectList->slots[slot];
        EXPECT_NE(set, nullptr);
        if (!set) return nullptr;
        for (kelEyeSpyImage* piece : set->pieces) {
            // The click goes to a point where the piece's picture is solid, as the corner of its
            // rectangle may be transparent.
            const std::optional<xuiPoint> p = opaquePoint(*piece);
            EXPECT_TRUE(p);
            if (!p) return nullptr;
            game.app.dispatchEvent(test::down(p->x, p->y));
            game.app.dispatchEvent(test::up(p->x, p->y));
        }
        // A single advance keeps the set in the state the callers need: complete, but with
        // crossedOff still false. A long run here would let the animation finish and leave nothing
        // to test.
        game.advance();
        EXPECT_TRUE(set->isComplete());
        EXPECT_FALSE(set->crossedOff) << "its found animation still runs";
        return set;
    }

    // The current player's file as it was saved.
    kelPlayerFileContents savedPlayer() const {
        // Reads back from disk rather than from app.profile, so a test sees what was really
        // written. The profile in the result can be null, which callers check before using it.
        const std::filesystem::path file = game.saveFolder() / toUtf8(game.app.profile->filename);
        return kelPlayerFile::load(fromUtf8(file.string()));
    }

    // The test framework builds a new fixture for each test, so players, scores and saved files do
    // not carry over from one test to the next.
    GameKit game;
};

// Goes the long way instead of through toMap: no player exists and gamesplayed is left alone, so
// both the name dialog and the how-to-play dialog have to appear in their turn.
TEST_F(PlayRoad, TheMissionsBeginButtonClosesItsDialogAndTheFirstStepsFollow) {
    kelMirelune& app = game.app;
    attachDisplay(app);
    ASSERT_TRUE(test::startToMainMenu(game));
    // Nobody plays yet: the adventure asks for a name first.
    ASSERT_TRUE(game.pressButton(u"adventureBtn"));
    game.advance(12);
    game.type("Ada");
    ASSERT_TRUE(game.pressButton(u"newPlayerOkBtn"));
    ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState == 2 && app.activeScene == 2; }));
    ASSERT_EQ(GameKit::dialogState(app.startMissionDlg), kelDialogOpenState::Open);

    ASSERT_TRUE(game.pressButton(u"beginMissionOkBtn"));
    ASSERT_TRUE(test::runUntil(game, [&] { return GameKit::dialogState(app.startMissionDlg) == kelDialogOpenState::Closed; }));
    // Its veil goes with it: the map's sky shows undimmed above the frame.
    game.advance(2);
    // The point lies close to the screen's corner, clear of the dialog. A veil would darken it
    // well past the tolerance: at half strength the blue would drop from 128 to 64, where six
    // levels are allowed.
    EXPECT_TRUE(screenNear(5, 5, 0x3d5a80));
    ASSERT_TRUE(test::runUntil(game, [&] { return GameKit::dialogState(app.howToPlayGameDlg) == kelDialogOpenState::Open; }))
        << "a newcomer is shown how to play";
}

TEST_F(PlayRoad, ALocationsNameAndCountSitCentredOnItsButton) {
    toMap();
    if (HasFatalFailure()) return;
    kelSceneButton* harbor = game.app.map->findSceneButton(u"harbor");
    ASSERT_NE(harbor, nullptr);
    const xuiRect r = harbor->getRect(true);
    // The light ink of the caption within the button's rows.
    int left = r.x + r.w, right = r.x - 1;
    // Looks 60 pixels beyond both sides of the button, so a caption that spills over is measured
    // at its full width instead of being cut off at the edge.
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x - 60; x < r.x + r.w + 60; ++x) {
            const std::uint32_t p = test::texturePixel(game.app.screenTexture->getTexture(), x, y);
            // Ink counts as light only when red, green and blue all reach 200; a bright but
            // coloured pixel is skipped.
            if (((p >> 16) & 0xff) < 200 || ((p >> 8) & 0xff) < 200 || (p & 0xff) < 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_LE(left, right) << "the caption is drawn on the button";
    EXPECT_GE(left, r.x);
    EXPECT_LT(right, r.x + r.w);
    // Ink from 105 to 135 on a button at 100, 40 wide, has its middle at 120, the same as the
    // button's. Up to three pixels of drift are accepted.
    EXPECT_NEAR((left + right) / 2.0, r.x + r.w / 2.0, 3.0);
}

TEST_F(PlayRoad, ThePanelsShownCountersDoNotOverlap) {
    toMap();
    if (HasFatalFailure()) return;
    // A label's own flag is not enough: one hidden ancestor keeps it off the screen, so the walk
    // goes up to the root. A null label counts as not drawn.
    auto drawn = [](const xuiNode* n) {
        if (!n) return false;
        for (; n; n = n->getParent())
            if (!n->hasFlags(xuiNodeFlags::Render)) return false;
        return true;
    };
    const auto check = [&](const char* where) {
        xuiLabel* const* labels = game.app.pda->valueLabels;
        // Starting j after i visits each pair once and never compares a label with itself.
        for (int i = 0; i < kelPdaValueLabel::Count; ++i)
            for (int j = i + 1; j < kelPdaValueLabel::Count; ++j) {
                if (!drawn(labels[i]) || !drawn(labels[j])) continue;
                const xuiRect a = labels[i]->getRect(true), b = labels[j]->getRect(true);
                // Touching edges count as apart. A label at x 10 and 20 wide ends at 30, so a
                // neighbour that begins at 30 does not overlap it.
                const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << where << ": value labels " << i << " and " << j;
            }
    };
    check("the map");
    ASSERT_TRUE(game.press(u"scenebutton_harbor"));
    ASSERT_TRUE(test::runUntil(game, [&] { return game.app.activeScene == 4 && !game.app.fadeInProgress; }));
    check("the search");
}

TEST_F(PlayRoad, EveryNameOnTheObjectListFitsItsCell) {
    toMap();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.press(u"scenebutton_harbor"));
    ASSERT_TRUE(test::runUntil(game, [&] { return game.app.activeScene == 4 && !game.app.fadeInProgress; }));
    kelEyeSpyArea* area = game.app.searchArea;
    ASSERT_NE(area->objectList, nullptr);
    // Used for measuring text only; nothing is drawn through it.
    xuiRenderContext context(game.app.screenTexture.get());
    int listed = 0;
    for (kelEyeSpySet* set : area->objectList->slots) {
        if (!set) continue;
        ++listed;
        const std::u16string name = set->currentName();
        std::int32_t w = 0, h = 0;
        // A name too wide for the list's font is written in the small one.
        context.setFont(area->font1);
        context.measureText(name, w, h);
        // A name of exactly 130 keeps the first font and then needs a cell at least 138 wide. At
        // 131 it is measured again in the second font, and that smaller width is the one judged.
        if (w > 130) {
            context.setFont(area->font2);
            context.measureText(name, w, h);
        }
        EXPECT_LE(w + 8, set->getRect(false).w) << std::string(name.begin(), name.end()) << " leaves no gap to its neighbours";
    }
    // Guards the loop above, which would pass without checking anything if the slots were all
    // empty.
    EXPECT_EQ(listed, 10);
}

TEST_F(PlayRoad, TheFirstFindsEarnNoRankYet) {
    toPlayingHarbor();
    if (HasFatalFailure()) return;
    kelMirelune& app = game.app;
    // The anchor's shaft, then the compass.
    for (const xuiPoint p : {xuiPoint(150, 562), xuiPoint(672, 532)}) {
        app.dispatchEvent(test::down(p.x, p.y));
        app.dispatchEvent(test::up(p.x, p.y));
        game.advance(10);
    }
    // Without points scored, the rank checks below would hold for the trivial reason that nothing
    // was found.
    ASSERT_GT(app.score->total, 0) << "the objects were found";
    bool rankShown = false;
    for (int i = 0; i < 150; ++i) {
        game.advance();
        // Once true it stays true, so a dialog that opens and closes again within the 150 advances
        // is still noticed.
        rankShown = rankShown || GameKit::dialogState(app.rankUpDlg) == kelDialogOpenState::Open;
    }
    EXPECT_LE(app.profile->rank, 0);
    EXPECT_FALSE(rankShown) << "no new rank after the first finds";
}

TEST_F(PlayRoad, ALevelWithoutAPuzzleEndsWhenItsSearchIsSolved) {
    toPlayingHarbor();
    if (HasFatalFailure()) return;
    kelMirelune& app = game.app;
    ASSERT_TRUE(app.currentLevel->minigame.empty()) << "the sample's first level has no puzzle";
    // Every listed piece clicked where its picture is solid.
    for (kelEyeSpySet* set : app.searchArea->objectList->slots) {
        // The conditional yields a vector of its own, a copy of the pieces or an empty one for a
        // null slot, so clicks that alter the set do not disturb this loop.
        for (kelEyeSpyImage* piece : set ? set->pieces : std::vector<kelEyeSpyImage*>{}) {
            const xuiTexture* t = piece->getTexture();
            const xuiRect r = piece->getRect(true);
            bool clicked = false;
            // Scans row by row for the first pixel that is not fully transparent. The limits are
            // the smaller of picture and rectangle, so neither the pixel read nor the click falls
            // outside, and a piece without a texture is skipped.
            for (int y = 0; t && !clicked && y < std::min(t->height(), r.h); ++y)
                for (int x = 0; !clicked && x < std::min(t->width(), r.w); ++x) {
                    if (t->pixelAlpha(x, y) == 0) continue;
                    app.dispatchEvent(test::down(r.x + x, r.y + y));
                    app.dispatchEvent(test::up(r.x + x, r.y + y));
                    clicked = true;
                }
            game.advance(3);
        }
    }
    ASSERT_TRUE(test::runUntil(game, [&] { return GameKit::dialogState(app.itemsPickedSolvePuzzleDlg) == kelDialogOpenState::Open; }));
    // The dialog being Open does not by itself mean that the game has settled, so dialogState is
    // awaited too before the button is pressed.
    ASSERT_TRUE(test::runUntil(game, [&] { return app.dialogState == 2; }));
    ASSERT_TRUE(game.pressButton(u"itemsPickedSolvePuzzleBtn"));
    EXPECT_TRUE(test::runUntil(game, [&] { return app.profile->level == 2; })) << "the level is complete";
    EXPECT_TRUE(test::runUntil(game, [&] {
        return GameKit::dialogState(app.clueFoundDlg) == kelDialogOpenState::Open ||
               GameKit::dialogState(app.levelSummaryDlg) == kelDialogOpenState::Open;
    })) << "its end is shown";
    // The clue first, then the summary over the veil it leaves, undimmed.
    ASSERT_EQ(GameKit::dialogState(app.clueFoundDlg), kelDialogOpenState::Open);
    game.advance(30);
    ASSERT_TRUE(game.pressButton(u"clueFoundBtnOk"));
    ASSERT_TRUE(test::runUntil(game, [&] {
        return GameKit::dialogState(app.levelSummaryDlg) == kelDialogOpenState::Open && app.dialogState == 2;
    }));
    // A veil still up is drawn under the summary's panel, not over it.
    xuiControl* veil = xuiControl::fromNode(game.find(u"clueFoundDlg_veil"));
    xuiControl* panel = xuiControl::fromNode(game.find(u"levelSummaryDlg_panel"));
    ASSERT_TRUE(veil && panel);
    auto* parent = xuiContainer::fromNode(panel->getParent());
    // Child positions can be compared only within one container, so a shared parent is established
    // first.
    ASSERT_TRUE(parent && veil->getParent() == panel->getParent());
    // A hidden veil cannot dim anything, so its position matters only while it is rendered.
    if (veil->hasFlags(xuiNodeFlags::Render)) {
        EXPECT_LT(parent->indexOfChild(veil), parent->indexOfChild(panel));
    }
}

TEST_F(PlayRoad, QuittingWhileAFoundSetStillStrikesThroughSavesItOnceAsPicked) {
    toPlayingHarbor();
    if (HasFatalFailure()) return;
    kelMirelune& app = game.app;
    kelMirelunePlayerProfile& player = *app.profile;
    // Copied by value before the find, because the live profile changes as the set is picked. The
    // checks further down are relative to these two numbers.
    const std::int32_t objects = player.objects;
    const std::int32_t picked = player.pickedobjectslevels;
    kelEyeSpySet* set = nullptr;
    ASSERT_NO_FATAL_FAILURE(set = findListedSet());
    // Taken after the find but before quitting, so it already lacks the found set even though its
    // animation still runs.
    const kelTextList stillListed = app.searchArea->buildPickedList();

    // The menu is not on screen in a scene, so its quit button is clicked directly.
    auto* quit = dynamic_cast<kelQuitButton*>(game.find(u"quitbutton"));
    ASSERT_NE(quit, nullptr);
    quit->onClick();
    const kelPlayerFileContents saved = savedPlayer();
    ASSERT_NE(saved.profile, nullptr);
    EXPECT_EQ(saved.profile->objects, objects - 1);
    EXPECT_EQ(saved.profile->pickedobjectslevels, picked + 1);
    EXPECT_EQ(saved.profile->pickedList(u"harbor", false), stillListed) << "the found set is off the list";

    // Frames that still run once its strike-through ends count it no more.
    ASSERT_TRUE(test::runUntil(game, [&] { return set->crossedOff; }));
    EXPECT_EQ(player.objects, objects - 1);
    EXPECT_EQ(player.pickedobjectslevels, picked + 1);
}

// Unlike quitting, this way out runs frames through two dialogs and a scene change, so the set
// could be counted both on leaving and when its animation ends.
TEST_F(PlayRoad, LeavingForTheMenuWhileAFoundSetStillStrikesThroughSavesItOnceAsPicked) {
    toPlayingHarbor();
    if (HasFatalFailure()) return;
    kelMirelune& app = game.app;
    const std::int32_t picked = app.profile->pickedobjectslevels;
    kelEyeSpySet* set = nullptr;
    ASSERT_NO_FATAL_FAILURE(set = findListedSet());
    const kelTextList stillListed = app.searchArea->buildPickedList();

    // Waits for the given dialog to be Open and for dialogState to reach 2, so that the next
    // button press finds it ready.
    auto standing = [&](const kelLeaveDialog* dialog) {
        return test::runUntil(game, [&] { return GameKit::dialogState(dialog) == kelDialogOpenState::Open && app.dialogState == 2; });
    };
    ASSERT_TRUE(game.pressButton(u"pdaMenuBtn"));
    ASSERT_TRUE(standing(app.menuDialog));
    ASSERT_TRUE(game.pressButton(u"menuMainMenuBtn"));
    ASSERT_TRUE(standing(app.leaveGameDlg));
    // Proves the timing: had the animation ended during the dialogs, the test would no longer
    // cover a set caught halfway.
    ASSERT_FALSE(set->crossedOff) << "its found animation still runs as the scene is left";
    ASSERT_TRUE(game.pressButton(u"leaveGameYesBtn"));
    ASSERT_TRUE(test::runUntil(game, [&] { return app.activeScene == 1; }));
    const kelPlayerFileContents saved = savedPlayer();
    ASSERT_NE(saved.profile, nullptr);
    EXPECT_EQ(saved.profile->pickedobjectslevels, picked + 1);
    // The live profile is compared as well as the file, so a second count made after saving would
    // show up here.
    EXPECT_EQ(app.profile->pickedobjectslevels, picked + 1);
    EXPECT_EQ(saved.profile->pickedList(u"harbor", false), stillListed);
}

TEST_F(PlayRoad, QuittingWhileTheLevelsLastSetsStrikeThroughSavesItsSearchAsDone) {
    toPlayingHarbor();
    if (HasFatalFailure()) return;
    kelMirelune& app = game.app;
    // With a single scene, its objects make up the whole level, which is why the saved count below
    // can be compared with kObjectsPerScene directly.
    ASSERT_EQ(app.currentLevel->scenes.size(), 1u) << "the sample's first level is the harbor alone";
    const auto& slots = app.searchArea->objectList->slots;
    // slots is a reference to the live list, so each slot is looked at as it stands when its turn
    // comes, and empty ones are passed over.
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (slots[k]) {
            ASSERT_NO_FATAL_FAILURE(findListedSet(k));
        }
    }
    // A total of zero would make the levelscore comparison below pass even if no score had been
    // saved.
    ASSERT_NE(app.score->total, 0);

    auto* quit = dynamic_cast<kelQuitButton*>(game.find(u"quitbutton"));
    ASSERT_NE(quit, nullptr);
    quit->onClick();
    const kelPlayerFileContents saved = savedPlayer();
    ASSERT_NE(saved.profile, nullptr);
    EXPECT_EQ(saved.profile->objects, 0);
    EXPECT_EQ(saved.profile->pickedobjectslevels, kelLevel::kObjectsPerScene);
    EXPECT_EQ(saved.profile->levelscore, app.score->total);
    EXPECT_EQ(saved.profile->minigamescore, 0);
    // The flag is expected even though the search was solved only moments before and its last
    // animations have not ended.
    EXPECT_TRUE(saved.profile->isminigame);
}

}  // namespace
