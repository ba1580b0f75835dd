// The finale played in the running sample game as a player plays it: the
// final jigsaw by drags, then the finale's stages by presses and drags, up
// to the end-of-adventure dialog. The instructions and notices that open on
// the way are answered by their OK buttons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/Utf.h"
#include "engine/gf.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelLeaveDialog.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/GameKit.h"
#include "tests/support/JigsawDrags.h"
#include "tests/support/PointerEvents.h"

namespace kel::test {

class FinalePlayer {
public:
    using A = kelApplication;
    explicit FinalePlayer(GameKit& game) : game(game) {}

    kelApplication& app() { return game.app; }

    bool standing(kelLeaveDialog* A::*dialog) { return dialogStanding(app(), dialog); }
    // One frame; a notice standing on its own is answered.
    void step() {
        static const NoticeAnswer kNotices[] = {
            {&A::howToPlayFinalJigSawDlg, u"howToPlayFinalJigSawOkBtn"},
            {&A::howToPlayFinalPuzzleDlg2, u"howToPlayFinalPuzzle2OkBtn"},
            {&A::howToPlayFinalPuzzleDlg3, u"howToPlayFinalPuzzle3OkBtn"},
            {&A::beginLevelDlg, u"beginLevelOkBtn"},
            {&A::timeWarningDlg, u"timeWarningOkBtn"},
        };
        game.advance(1, 33);
        if (app().fadeInProgress) return;
        for (const NoticeAnswer& n : kNotices)
            if (standing(n.dialog)) {
                ASSERT_TRUE(game.pressButton(n.button)) << toUtf8(n.button);
                return;
            }
    }
    template <class Done>
    bool playUntil(Done done, int frames = 1800) {
        return stepUntil([&] { step(); }, done, frames);
    }
    void answer(kelLeaveDialog* A::*dialog, const char16_t* button) {
        ASSERT_TRUE(playUntil([&] { return standing(dialog); })) << toUtf8(button);
        ASSERT_TRUE(game.pressButton(button)) << toUtf8(button);
    }
    void click(int x, int y) {
        gfMoveMouse(x, y);
        app().dispatchEvent(motion(x, y));
        app().dispatchEvent(down(x, y));
        app().dispatchEvent(up(x, y));
        step();
    }
    void clickCentre(const xuiRect& r) { click(r.x + r.w / 2, r.y + r.h / 2); }

    kelFinalPuzzle& puzzle() { return *app().finalPuzzle; }
    bool playing() {
        kelFinalPuzzle* p = app().finalPuzzle;
        return app().currentScreen == Screen::FinalPuzzle && !app().fadeInProgress && app().dialogState == 0 &&
               p->state == kelFinalPuzzleState::Playing && (!p->strip || !p->strip->isBusy());
    }
    kelFinalPuzzleObject* part(std::int32_t which) { return puzzle().named[static_cast<std::size_t>(which)]; }

    // The item scrolled into view by the strip's arrow, taken and dropped on its place.
    void fit(kelFinalPuzzleObject* o) {
        ASSERT_NE(o, nullptr);
        kelFinalPuzzleScrollItemBox* strip = puzzle().strip;
        ASSERT_NE(strip, nullptr);
        for (int turns = 0; turns < 16; ++turns) {
            if (std::find(strip->shown.begin(), strip->shown.end(), o) != strip->shown.end()) break;
            ASSERT_TRUE(game.pressButton(u"finalPuzzleArrowRight"));
        }
        clickCentre(o->getRect(true));
        ASSERT_EQ(o->state, kelFinalObjectState::Carried) << toUtf8(o->getId());
        ASSERT_NE(o->placedImage, nullptr) << toUtf8(o->getId());
        clickCentre(o->placedImage->getRect(true));
        EXPECT_TRUE(o->isFitted()) << toUtf8(o->getId());
        ASSERT_TRUE(playUntil([&] { return playing(); }, 200)) << toUtf8(o->getId());
    }
    void fit(std::int32_t which) { fit(part(which)); }

    // A button of the scene held down for a frame at its centre, as a player's
    // press. The display's own button state cannot be set headless, so the
    // button is given the pointer for that frame.
    void holdButton(kelFinalPuzzleObject* button) {
        ASSERT_NE(button, nullptr);
        const xuiRect r = button->getRect(true);
        const int x = r.x + r.w / 2, y = r.y + r.h / 2;
        gfMoveMouse(x, y);
        app().dispatchEvent(motion(x, y));
        app().dispatchEvent(down(x, y));
        button->pointer = [x, y](std::int32_t* px, std::int32_t* py) {
            *px = x, *py = y;
            return 1u;
        };
        step();
        button->pointer = [x, y](std::int32_t* px, std::int32_t* py) {
            *px = x, *py = y;
            return 0u;
        };
        app().dispatchEvent(up(x, y));
        step();
        button->pointer = nullptr;
    }
    // The button of the stage shown, when it is the hilltop or the plan.
    kelFinalPuzzleObject* stageButton() {
        const char16_t* id = puzzle().stage == kelFinalPuzzleStage::Stage1   ? u"signpost"
                             : puzzle().stage == kelFinalPuzzleStage::Stage3 ? u"startbuilding"
                                                                             : nullptr;
        if (!id || !puzzle().currentStage) return nullptr;
        for (std::int32_t i = 0; i < puzzle().currentStage->childCount(); ++i)
            if (auto* o = dynamic_cast<kelFinalPuzzleObject*>(puzzle().currentStage->childAt(i)); o && o->getId() == id)
                return o;
        return nullptr;
    }
    // The hilltop or the plan left by its button for the balloon; nothing on the balloon.
    void playOpeningStage() {
        if (puzzle().stage == kelFinalPuzzleStage::Stage2) return;
        ASSERT_NO_FATAL_FAILURE(holdButton(stageButton()));
        ASSERT_EQ(puzzle().stage, kelFinalPuzzleStage::Stage2);
        ASSERT_TRUE(playUntil([&] { return playing(); }, 100));
    }

    // The final jigsaw's screen shown: its pieces dragged home, its dialog answered.
    void playFinalJigsaw() {
        ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalJigsaw && !app().fadeInProgress; }));
        ASSERT_EQ(playJigsawByDrags(app(), *app().finalJigSawGame, [&] { step(); }), "");
        ASSERT_NO_FATAL_FAILURE(answer(&A::finalJigSawGameCompleteDlg, u"finalJigSawGameCompleteBtn"));
        ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::FinalPuzzle && playing(); }));
    }

    // The balloon: the shed's door opened by key, gear and crank, the parts
    // fitted, the basket opened and its parts fitted, the basket closed.
    void playBalloon() {
        using O = kelFinaleObject;
        ASSERT_EQ(puzzle().stage, kelFinalPuzzleStage::Stage2);
        ASSERT_NE(puzzle().strip, nullptr);
        EXPECT_EQ(puzzle().strip->ring.size(), 13u);
        for (std::int32_t o : {O::Key, O::Gear, O::Crank}) ASSERT_NO_FATAL_FAILURE(fit(o));
        ASSERT_TRUE(playUntil([&] { return puzzle().doorOpen; }, 100));
        for (std::int32_t o : {O::Crowbar, O::Tank, O::Propeller, O::Hook, O::Battery}) ASSERT_NO_FATAL_FAILURE(fit(o));
        ASSERT_NE(part(O::Basket), nullptr);
        clickCentre(part(O::Basket)->getRect(true));
        ASSERT_TRUE(puzzle().basketViewOpen);
        ASSERT_TRUE(playUntil([&] { return playing(); }, 100));
        for (std::int32_t o : {O::Wrench, O::Motor, O::Compass}) ASSERT_NO_FATAL_FAILURE(fit(o));
        ASSERT_NE(part(O::Cap), nullptr);
        clickCentre(part(O::Cap)->getRect(true));
        ASSERT_TRUE(puzzle().gasCapOpen);
        ASSERT_NO_FATAL_FAILURE(fit(O::FuelCan));
        ASSERT_TRUE(game.pressButton(u"closeStage3Btn"));
    }

    void waitForEndDialog() { ASSERT_TRUE(playUntil([&] { return standing(&A::endMissionDlg); }, 600)); }

    GameKit& game;
};

// From the adventure's way into the final jigsaw (its screen entered or
// being entered) to the end-of-adventure dialog standing open, all by
// presses and drags. Fatal test failures say where it stopped.
inline void playFinaleToEnd(GameKit& game) {
    FinalePlayer player(game);
    ASSERT_NO_FATAL_FAILURE(player.playFinalJigsaw());
    ASSERT_NO_FATAL_FAILURE(player.playOpeningStage());
    ASSERT_NO_FATAL_FAILURE(player.playBalloon());
    ASSERT_NO_FATAL_FAILURE(player.waitForEndDialog());
}

}  // namespace kel::test
