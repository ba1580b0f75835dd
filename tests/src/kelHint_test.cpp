/*
 * Checks the hint button: a click passes a hint request to the game of the active scene and starts
 * a recharge during which the button takes no presses. HintBench links a counting recorder for
 * each game, so a request to the wrong one shows up. click() has to go through press, release and
 * an update, because the hint is given in update() and not on release. run() then moves time
 * forward until the recharge is over.
 */
#include "src/kelHint.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "src/kelApplication.h"
#include "src/kelHintTarget.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

// Stands in for a game of a scene: counts the hints it was asked for.
struct HintRecorder : xuiControl, kelHintTarget {
    void showHint() override { ++hints; }
    int hints = 0;
};

// A hint button on an application, a game recorder on every link.
struct HintBench {
    HintBench() {
        hint.setApplication(&app);
        hint.setRect(0, 0, 40, 40, false);
        for (std::int32_t i = 0; i < kelHintGame::Count; ++i) hint.games[i] = &games[i];
    }
    // A press and release on the button, then (as its drawing would) the
    // update that runs the click.
    void click() {
        hint.handleEvent(test::motion(5, 5));
        hint.handleEvent(test::down(5, 5));
        hint.handleEvent(test::up(5, 5));
        ASSERT_TRUE(hint.releaseSeen);
        hint.clickReady = true;
        // The update of zero seconds runs the click without using up recharge time.
        hint.update(0.0f);
    }
    // Seconds of updates in tenths, until the recharge ends or the time is spent.
    void run(float seconds) {
        // Stops as soon as the recharge ends, so a generous limit such as 100 seconds is fine.
        for (float t = 0.0f; t < seconds && hint.recharging; t += 0.1f) hint.update(0.1f);
    }
    std::vector<int> hints() const {
        std::vector<int> out;
        for (const HintRecorder& g : games) out.push_back(g.hints);
        return out;
    }

    kelApplication app;
    kelHint hint;
    HintRecorder games[kelHintGame::Count];
};

// The time grows by half after each use: 20, 30, 45, 67.5, then 101.25 held at 90. The values are
// read right after each click, so each is the length of the recharge then running.
TEST(kelHint, EachRechargeIsLongerUpToNinetySeconds) {
    HintBench b;
    b.app.activeScene = 4;
    std::vector<float> times;
    for (int i = 0; i < 6; ++i) {
        b.click();
        ASSERT_TRUE(b.hint.recharging);
        times.push_back(b.hint.rechargeTime);
        EXPECT_FALSE(b.hint.handleEvent(test::down(5, 5))) << "not pressable while recharging";
        EXPECT_FALSE(b.hint.updateCursor(nullptr));
        b.run(100.0f);
        EXPECT_FALSE(b.hint.recharging);
        EXPECT_EQ(b.hint.getState(), xuiButtonState::Normal);
    }
    EXPECT_EQ(times, (std::vector<float>{20.0f, 30.0f, 45.0f, 67.5f, 90.0f, 90.0f}));
    EXPECT_EQ(b.games[kelHintGame::SearchArea].hints, 6);

    b.hint.reset();
    EXPECT_FLOAT_EQ(b.hint.rechargeTime, 20.0f);
}

// Scenes 2 and 7 have no game to ask, but the click still starts a recharge; scene 20 starts none.
TEST(kelHint, AsksTheGameOfTheActiveSceneAndRechargesAnyway) {
    struct Case {
        kelSceneId scene;
        std::int32_t game;  // -1: none
        bool recharges = true;
    };
    // The finale's hint would be its mahjong game's, which nothing links:
    // there the press shows nothing and costs nothing.
    const Case cases[] = {
        {4, kelHintGame::SearchArea}, {5, kelHintGame::SpotDifference}, {6, kelHintGame::TileSwap},
        {8, kelHintGame::Placement},  {10, kelHintGame::WordSearch},    {14, kelHintGame::MatchThree},
        {16, kelHintGame::Mahjong},   {20, -1, false},                  {2, -1},
        {7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        HintBench b;
        b.app.activeScene = c.scene;
        b.click();
        std::vector<int> expected(kelHintGame::Count, 0);
        if (c.game >= 0) expected[c.game] = 1;
        EXPECT_EQ(b.hints(), expected);
        EXPECT_EQ(b.hint.recharging, c.recharges);
    }
    HintBench missing;
    missing.app.activeScene = 16;
    missing.hint.games[kelHintGame::Mahjong] = nullptr;
    missing.click();
    EXPECT_TRUE(missing.hint.recharging) << "a missing game gives no hint, the button still recharges";
}

TEST(kelHint, UnlimitedHintsNeverRechargeAndEndARunningRechargeWithinASecond) {
    HintBench b;
    b.app.activeScene = 4;
    b.click();
    b.run(5.0f);
    ASSERT_TRUE(b.hint.recharging);

    b.app.options.unlimitedhints = true;
    // Shortens the running recharge to 1 second; the 5 seconds already elapsed exceed that, so the
    // next update ends it.
    b.hint.applyHintMode();
    b.run(1.0f);
    EXPECT_FALSE(b.hint.recharging) << "5 s elapsed already pass the 1 s recharge";
    for (int i = 0; i < 3; ++i) {
        b.click();
        EXPECT_FALSE(b.hint.recharging);
    }
    // One hint from before the switch and three after it.
    EXPECT_EQ(b.games[kelHintGame::SearchArea].hints, 4);
    EXPECT_FLOAT_EQ(b.hint.rechargeTime, 1.0f) << "no growth with unlimited hints";
}

TEST(kelHint, ADisabledButtonKeepsItsRechargeProgress) {
    HintBench b;
    b.click();
    b.run(12.0f);
    const float progress = b.hint.elapsed;
    b.hint.setState(xuiButtonState::Disabled);
    // Time does not count while disabled: about 12 seconds before and 8.5 after pass the 20
    // needed, and the 30 between add nothing. The end of the recharge then raises the next one to
    // 30.
    b.run(30.0f);
    EXPECT_FLOAT_EQ(b.hint.elapsed, progress);
    EXPECT_TRUE(b.hint.recharging);
    b.hint.setState(xuiButtonState::Normal);
    b.run(8.5f);
    EXPECT_FALSE(b.hint.recharging);
    EXPECT_FLOAT_EQ(b.hint.rechargeTime, 30.0f);
}

TEST(kelHint, ShowsTheDividerWhenAHintIsGivenAndFadesItEachFrame) {
    HintBench b;
    xuiImage divider;
    // The divider starts with its flags off and fully opaque, so both the flags and the alpha of 0
    // checked below are the hint's doing.
    divider.setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events, false);
    divider.setAlpha(1.0f);
    b.hint.hintDivider = &divider;
    b.click();
    EXPECT_TRUE(divider.hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events));
    b.hint.update(0.033f);
    EXPECT_FLOAT_EQ(divider.getAlpha(), 0.0f);
}

TEST(kelHint, ReadsItsLinksOfTheRightKindOnly) {
    // The id mj is given for both a mahjong game and a search area, and only the first link takes
    // it. An id that matches no node leaves its link null.
    auto doc = test::loadGameDocument(
        "<sfx id=\"meter\"/><image id=\"div\"/><mir:mahjonggame id=\"mj\"/>"
        "<mir:hahint id=\"hintbutton\" hintmetersfx=\"meter\" hintdivider=\"div\" mahjonggame=\"mj\" area=\"mj\""
        " matchthreegame=\"nothing\"/>");
    ASSERT_NE(doc, nullptr);
    auto* hint = test::findGameNode<kelHint>(doc.get(), kelNodeType::Hint, u"hintbutton");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->hintMeterSound, nullptr);
    ASSERT_NE(hint->hintDivider, nullptr);
    ASSERT_NE(hint->games[kelHintGame::Mahjong], nullptr);
    EXPECT_EQ(hint->games[kelHintGame::Mahjong]->getId(), u"mj");
    EXPECT_EQ(hint->games[kelHintGame::SearchArea], nullptr) << "a mahjong game is no search area";
    EXPECT_EQ(hint->games[kelHintGame::MatchThree], nullptr);
    EXPECT_FLOAT_EQ(hint->rechargeTime, 20.0f);
}

}  // namespace
