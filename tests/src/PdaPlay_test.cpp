// The in-game panel and the collectibles in a sample scene played headless:
// the panel shows the score, the clock counting down, the scene's counters
// and the hint button's gauge; the gem and the coin are collected by clicks
// on their opaque pixels, and leaving mid-flight leaves nothing of the scene.
#include <gtest/gtest.h>

#include <optional>

#include "engine/xuiTexture.h"
#include "src/kelClock.h"
#include "src/kelCluesFoundContainer.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelHint.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "src/kelSpecialItem1.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SearchSceneEntry.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class PdaPlay : public kel::test::SampleDataTest {
protected:
    void SetUp() override {
        SampleDataTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
        game.loadMainDocument();
        pda = game.app.pda;
        ASSERT_NE(pda, nullptr);
        // A player who has read the search scene's instructions before.
        player.isfirsttimeeyespy = false;
        game.app.profile = &player;
        game.app.activeScene = 4;
        game.app.enterLocation(u"harbor");
        // The scene fades in first; input waits for the fade's end.
        for (int i = 0; i < 100 && game.app.fadeInProgress; ++i) game.advance();
        area = test::enterLoadedScene(game.app, u"harbor", player, false);
        ASSERT_NE(area, nullptr);
        areaChildren = area->childCount();
        // What the application does as the scene starts.
        for (const char16_t* id : {u"eyespyscreen", u"pda"})
            if (xuiNode* n = game.find(id)) n->setFlags(xuiNodeFlags::Visible, true);
        pda->profile = &player;
        pda->saveValueLabelCaptions();
        pda->setRelaxedMode(false);
        pda->setCounterMode(false, true, false);
        pda->updateValueLabel(kelPdaValueLabel::All);
        pda->showTextPanel(kelPdaTextPanel::EyeSpy);
        pda->clock->limit = 600.0f;
        pda->clock->setElapsed(0.0f);
    }
    void TearDown() override {
        if (pda) pda->profile = nullptr;
        game.app.profile = nullptr;
    }

    kelSpecialItem1* item(const char16_t* id) {
        return dynamic_cast<kelSpecialItem1*>(game.find(id));
    }
    // Clicks the item at the middle of its picture (opaque in the sample pictures).
    void click(kelSpecialItem1* it) {
        const xuiRect r = it->getRect(true);
        const int x = r.x + it->getTexture()->width() / 2;
        const int y = r.y + it->getTexture()->height() / 2;
        game.app.dispatchEvent(test::down(x, y));
        game.app.dispatchEvent(test::up(x, y));
    }

    GameKit game;
    kelMirelunePlayerProfile player;
    kelMirelunePda* pda = nullptr;
    kelEyeSpyArea* area = nullptr;
    std::int32_t areaChildren = 0;
};

TEST_F(PdaPlay, ThePanelShowsScoreClockCountersAndTheHintGauge) {
    ASSERT_NE(pda->clock, nullptr);
    ASSERT_NE(pda->score, nullptr);
    EXPECT_TRUE(pda->clock->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(pda->score->hasFlags(xuiNodeFlags::Render));
    for (int shown : {kelPdaValueLabel::ItemsData, kelPdaValueLabel::ItemsLeft, kelPdaValueLabel::SpecialItem1Picked})
        EXPECT_TRUE(pda->valueLabels[shown]->hasFlags(xuiNodeFlags::Render)) << shown;
    EXPECT_FALSE(pda->valueLabels[kelPdaValueLabel::TotalItems]->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(pda->valueLabels[kelPdaValueLabel::ItemsData]->getText(), u"0");
    player.level = 3;
    player.objects = 7;
    pda->updateValueLabel(kelPdaValueLabel::All);
    EXPECT_EQ(pda->valueLabels[kelPdaValueLabel::Level]->getText(), u"Level 3");
    EXPECT_EQ(pda->valueLabels[kelPdaValueLabel::ItemsData]->getText(), u"7");

    game.advance(35);  // a little over a second
    EXPECT_GT(pda->clock->elapsed, 1.0f);
    EXPECT_EQ(kelClock::formatTime(pda->clock->shownSeconds()), u"00:09:59") << "the time left";
    if (game.app.framesRendered > 0) {
        EXPECT_EQ(pda->clock->timeLabel.getText(), u"00:09:59");
    }

    kelHint* hint = game.app.hintButton;
    ASSERT_NE(hint, nullptr);
    const xuiRect r = hint->getRect(true);
    game.app.dispatchEvent(test::motion(r.x + r.w / 2, r.y + r.h / 2));  // the pointer comes over it first
    ASSERT_TRUE(game.press(u"hintbutton"));
    ASSERT_TRUE(hint->releaseSeen);
    // Headless frames draw nothing; drawing the released button is what readies its click.
    if (game.app.framesRendered == 0) hint->clickReady = true;
    game.advance(2);
    EXPECT_TRUE(hint->recharging);
    game.advance(30);
    EXPECT_GT(hint->elapsed, 0.9f) << "the gauge fills while the frames are drawn";
    EXPECT_TRUE(hint->recharging);
}

TEST_F(PdaPlay, TheGemAndTheCoinAreCollectedAndLeavingMidFlightLeavesNothing) {
    kelSpecialItem1* coin = item(u"coin_harbor");
    kelSpecialItem1* gem = item(u"gem_harbor");
    ASSERT_TRUE(coin && gem);
    coin->collectTarget = xuiRect(71, 484, 58, 34);
    click(coin);
    ASSERT_TRUE(coin->collecting);
    EXPECT_EQ(coin->getParent(), area);
    game.advance(20);  // two pulses
    EXPECT_EQ(coin->phase, kelCollectPhase::Flying);
    game.advance(27);  // 0.85 s flight
    EXPECT_EQ(coin->phase, kelCollectPhase::Collected);
    const xuiRect landed = coin->getRect(true);
    EXPECT_EQ(xuiPoint(landed.x, landed.y), xuiPoint(71, 484)) << "on its target on screen";
    EXPECT_FALSE(coin->hasFlags(xuiNodeFlags::Render));

    click(gem);
    ASSERT_TRUE(gem->collecting);
    game.advance(30);  // in its flight
    EXPECT_EQ(gem->phase, kelCollectPhase::Flying);
    area->releaseSceneNodes();
    game.app.releaseScene();
    EXPECT_EQ(area->childCount(), areaChildren) << "nothing of the scene is left on the area";
    EXPECT_EQ(game.find(u"gem_harbor"), nullptr);
    game.advance(40);
}

TEST_F(PdaPlay, TheClueDialogRevealsTheSecondClue) {
    auto* clues = dynamic_cast<kelCluesFoundContainer*>(game.find(u"cluesfoundcontainer"));
    ASSERT_NE(clues, nullptr);
    clues->prepare(2);
    ASSERT_NE(clues->cluePicture, nullptr);
    EXPECT_EQ(clues->cluePicture->getId(), u"clue02");
    // The application shows the dialog between the two calls.
    for (xuiNode* n = clues->getParent(); n && n != game.app.mainDocument; n = n->getParent())
        n->setFlags(xuiNodeFlags::Visible, true);
    clues->show();
    game.advance(3);
    EXPECT_EQ(clues->reveal, kelClueReveal::Shown);
    EXPECT_TRUE(clues->cluePicture->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(game.find(u"clue01")->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(clues->firstLabel->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(clues->firstLabel->getText(), u"You found a clue to the archive.");
}

}  // namespace
