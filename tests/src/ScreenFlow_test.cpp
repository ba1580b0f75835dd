// The screen states, fades, dialogs, HUD and music, run through the real
// game headless on the sample data with a frame clock the test advances.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/xuiButton.h"
#include "engine/xuiContainer.h"
#include "engine/xuiEvent.h"
#include "engine/xuiFrame.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiMusicTrack.h"
#include "engine/Utf.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "src/kelClock.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMainMenu.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMusicTheme.h"
#include "src/kelNodeTypes.h"
#include "tests/engine/NodeProbe.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class ScreenFlow : public kel::test::SampleDisplayTest {};

// Runs frames until the main menu is the active scene (at most a minute of
// game time), noting every screen entered and when the main document came.
struct FlowRecord {
    std::vector<kelScreenId> screens;
    kelScreenId screenAtTexts = -1;
    std::int32_t modeAtTexts = -1;
    int frames = 0;
};

FlowRecord runToMainMenu(GameKit& game) {
    FlowRecord record;
    kelApplication& app = game.app;
    auto note = [&] {
        if (record.screens.empty() || record.screens.back() != app.currentScreen) record.screens.push_back(app.currentScreen);
        if (record.screenAtTexts == -1 && app.mainDocument) {
            record.screenAtTexts = app.currentScreen;
            record.modeAtTexts = app.screenFade.mode;
        }
    };
    note();
    while (app.activeScene != 1 && record.frames < 1800) {
        game.advance();
        ++record.frames;
        note();
    }
    return record;
}

TEST_F(ScreenFlow, StartPlaysTheSplashChainToTheMainMenu) {
    GameKit game;
    kelMirelune& app = game.app;
    attachDisplay(app);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.currentScreen, 1);
    EXPECT_TRUE(app.fadeInProgress);
    EXPECT_EQ(app.mainDocument, nullptr);

    const FlowRecord record = runToMainMenu(game);
    EXPECT_EQ(record.screens, (std::vector<kelScreenId>{1, 2, 3, 4, 5, 6}));
    // The texts and the main document come once the maker's screen has faded in.
    EXPECT_EQ(record.screenAtTexts, 3);
    EXPECT_EQ(record.modeAtTexts, 2);
    EXPECT_FALSE(app.texts.empty());
    // Splashes 1.25 + 0.5 + 1.25 s twice, the maker's 2.5 s, the title's
    // background 1.25 s, the title 1 + 5.75 + 2.75 s and the menu 1.25 s.
    EXPECT_NEAR(record.frames * 0.033, 20.5, 0.6);

    EXPECT_EQ(app.activeScene, 1);
    EXPECT_FALSE(app.fadeInProgress);
    EXPECT_EQ(app.splashDocument, nullptr);
    EXPECT_EQ(app.titleBack1, nullptr);
    EXPECT_FALSE(app.showVersionText);
    EXPECT_EQ(app.musicTheme, 1);
    ASSERT_NE(app.mainMenu, nullptr);
    EXPECT_TRUE(app.mainMenu->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events));
    EXPECT_EQ(app.mainMenu->getParent(), game.find(u"mainmenuscreen"));

    // An idle menu draws nothing again.
    game.advance(30);
    const std::uint64_t drawn = app.framesRendered;
    game.advance(30);
    EXPECT_EQ(app.framesRendered, drawn);

    // Entering the menu again changes nothing, not even a paint region.
    app.root.clearDirtyRects();
    app.setScene(1);
    EXPECT_FALSE(app.root.hasDirtyRects());

    // Input during a fade is lost, not queued; afterwards it arrives.
    kel::test::CallLog log;
    auto* probe = kel::test::addTo<kel::test::ProbeControl>(app.root, "probe", &log, xuiRect{0, 0, 1024, 768});
    probe->consume = true;
    app.gotoState(6);
    ASSERT_TRUE(app.fadeInProgress);
    app.dispatchEvent(kel::test::down(10, 10));
    game.advance(20);
    EXPECT_FALSE(app.fadeInProgress);
    auto events = [&] {
        kel::test::CallLog out;
        for (const std::string& entry : log)
            if (entry.find(".event") != std::string::npos) out.push_back(entry);
        return out;
    };
    EXPECT_TRUE(events().empty());
    app.dispatchEvent(kel::test::down(10, 10));
    EXPECT_EQ(events(), (kel::test::CallLog{"probe.event(10,10)"}));
}

TEST_F(ScreenFlow, MissingSplashPicturesArePassedOver) {
    auto unreadable = [](const char16_t* name) { return mirpack::Entry{name, {'n', 'o', 'n', 'e'}, false}; };
    // The splash document without the maker's image.
    std::string noMaker = GameKit::sampleEntry(u"splashscreens.xui");
    const std::size_t at = noMaker.find("<image id=\"vandrelsplash\"");
    ASSERT_NE(at, std::string::npos);
    noMaker.erase(at, noMaker.find("/>", at) + 2 - at);
    struct Case {
        std::vector<mirpack::Entry> entries;
        std::vector<kelScreenId> screens;
    } cases[] = {
        // The distributor's picture does not load: the chain starts at the publisher.
        {{unreadable(u"splash/distributor.png")}, {2, 3, 4, 5, 6}},
        // No splash picture loads: the start goes to the title's background.
        {{unreadable(u"splash/distributor.png"), unreadable(u"splash/publisher.png"), unreadable(u"splash/maker.png")},
         {4, 5, 6}},
        // Without the maker's screen the chain passes it at once.
        {{mirpack::Entry{u"splashscreens.xui", std::vector<unsigned char>(noMaker.begin(), noMaker.end()), false}},
         {1, 2, 4, 5, 6}},
    };
    for (Case& c : cases) {
        GameKit::Setup setup;
        setup.entries = std::move(c.entries);
        GameKit game(std::move(setup));
        attachDisplay(game.app);
        ASSERT_TRUE(game.app.start());
        const FlowRecord record = runToMainMenu(game);
        EXPECT_EQ(record.screens, c.screens);
        // The texts, the main document and the scoring still came.
        EXPECT_EQ(game.app.activeScene, 1);
        EXPECT_NE(game.app.mainDocument, nullptr);
        EXPECT_FALSE(game.app.texts.empty());
    }
}

TEST(kelFade, AlphaMovesByTheRateAndEndsNearItsTarget) {
    // A 1000 ms fade from 0 to 1 ends once 0.998 s have moved it.
    EXPECT_FLOAT_EQ(kelFadeAlphaAt(0.0f, 1.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_FALSE(kelFadeReached(kelFadeAlphaAt(0.0f, 1.0f, 1.0f, 0.997f), 1.0f));
    EXPECT_TRUE(kelFadeReached(kelFadeAlphaAt(0.0f, 1.0f, 1.0f, 0.9985f), 1.0f));
    EXPECT_FLOAT_EQ(kelFadeAlphaAt(1.0f, 0.0f, 2.0f, 0.25f), 0.5f);
    EXPECT_FLOAT_EQ(kelFadeAlphaAt(0.0f, 1.0f, 1.0f, 3.0f), 1.0f);
    // A fade of no length has no rate: it stands at its target at once.
    EXPECT_FLOAT_EQ(kelFadeAlphaAt(0.0f, 1.0f, 0.0f, 0.0f), 1.0f);
}

TEST_F(ScreenFlow, AFadeWaitsForItsDelayThenRunsToItsEnd) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    app.setScene(1);
    app.gotoState(6);
    game.advance(30);
    ASSERT_FALSE(app.fadeInProgress);

    // The map fades in over 1 s after a delay of 0.5 s.
    app.fadeDelay = 0.5f;
    app.gotoState(7);
    EXPECT_EQ(app.activeScene, 2);
    EXPECT_TRUE(app.fadeInProgress);
    int held = 0;
    while (app.fadeDelay > 0.0f) {
        EXPECT_EQ(app.screenFade.elapsed, 0.0f);
        game.advance();
        ++held;
    }
    EXPECT_EQ(held, 16);  // 0.5 s of 33 ms frames, the delay consumed at 0
    int moving = 0;
    while (app.fadeInProgress) {
        game.advance();
        ++moving;
    }
    EXPECT_EQ(moving, 31);  // the first frame after 0.998 s of movement
    EXPECT_EQ(app.map->getParent(), game.find(u"mapscreen"));
}

TEST_F(ScreenFlow, TheMapPresentsTheFirstMissionToANewPlayer) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    kelMirelunePlayerProfile player;
    player.username = u"Ada";
    app.profile = &player;
    app.setScene(1);
    app.gotoState(7);
    EXPECT_EQ(app.dialogState, 0);
    game.advance(80);
    // Once the map has waited (0.9 s) and faded in (1 s), the start-mission dialog fades in (0.5 s) with the player's name.
    EXPECT_EQ(app.dialogState, 2);
    EXPECT_EQ(GameKit::dialogState(app.startMissionDlg), kelDialogOpenState::Open);
    EXPECT_EQ(game.caption(u"missionplayername"), u"Ada");
    // The HUD is off meanwhile: the map takes no input.
    EXPECT_FALSE(app.map->hasFlags(xuiNodeFlags::Events));
    EXPECT_TRUE(app.map->hasFlags(xuiNodeFlags::Render));
    app.profile = nullptr;
}

// The veil's alpha half-way, and the frame as a fade-in and a fade-out leave it.
TEST_F(ScreenFlow, DialogsGoThroughTheirStatesWithTheVeilOfTheirKind) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    kelLeaveDialog* dialog = app.firstTimeRestartGameDlg;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->frame, nullptr);
    xuiFrame* veil = dialog->frame;
    veil->setAlpha(200);
    struct Case {
        kelDialogFadeKind kind;
        std::int32_t halfway;            // the veil's alpha at a = 0.5
        std::int32_t alphaIn, alphaOut;  // the frame's alpha after each fade
    } cases[] = {
        {1, 0, 200, 200}, {2, 64, 128, 0}, {3, 95, 191, 0}, {4, 128, 128, 128},
        {5, 191, 191, 191}, {8, 100, 200, 200}, {9, 200, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        veil->setAlpha(200);
        veil->setFlags(xuiNodeFlags::Render, true);
        xuiControl* panel = dialog->fadeControl();
        xuiNode* home = panel->getParent();

        app.showDialog(dialog, c.kind, 0.2f);
        EXPECT_EQ(app.dialogState, 1);
        EXPECT_TRUE(app.fadeInProgress);
        EXPECT_NE(panel->getParent(), home);  // carried by the fade
        EXPECT_EQ(app.dialogFade.veilAlpha(0.5f), c.halfway);
        game.advance(8);
        EXPECT_EQ(app.dialogState, 2);
        EXPECT_FALSE(app.fadeInProgress);
        EXPECT_EQ(panel->getParent(), home);
        EXPECT_EQ(veil->getAlpha(), c.alphaIn);
        EXPECT_TRUE(veil->hasFlags(xuiNodeFlags::Render));

        app.hideDialog(dialog, 0.2f);
        EXPECT_EQ(app.dialogState, 3);
        game.advance(8);
        EXPECT_EQ(app.dialogState, 0);
        EXPECT_EQ(veil->getAlpha(), c.alphaOut);
        EXPECT_FALSE(veil->hasFlags(xuiNodeFlags::Render));  // the closed dialog hides it
        EXPECT_EQ(panel->getParent(), home);
    }

    // Hidden at once: closed at once, and the completion is not run.
    app.showDialog(dialog, 1, 0.2f);
    app.hideDialog(dialog, 0.0f, &kelApplication::resetAdventureProgress);
    EXPECT_EQ(app.dialogState, 0);
    EXPECT_NE(dialog->fadeControl()->getParent(), nullptr);
    // and the fade-in it cut short does not open it again later.
    EXPECT_FALSE(app.fadeInProgress);
    game.advance(8);
    EXPECT_EQ(app.dialogState, 0);
    // A dialog without a panel closes at once too, never stuck fading out.
    auto* panel = dialog->overlay;
    dialog->overlay = nullptr;
    app.showDialog(dialog, 2, 0.2f);
    EXPECT_EQ(app.dialogState, 1);
    app.hideDialog(dialog, 0.5f);
    EXPECT_EQ(app.dialogState, 0);
    game.advance(8);
    EXPECT_EQ(app.dialogState, 0);
    dialog->overlay = panel;

    // A screen fade started over a running dialog fade puts the panel back first.
    app.showDialog(dialog, 2, 0.2f);
    app.gotoState(6);
    EXPECT_NE(panel->getParent(), nullptr);
    EXPECT_NE(panel->getParent(), static_cast<xuiNode*>(&app.dialogFade.carried.document));
    EXPECT_EQ(app.dialogState, 2);
}

// Which PDA buttons a scene enables when its HUD comes on and goes off.
TEST_F(ScreenFlow, TheHudFollowsTheActiveScene) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    ASSERT_NE(app.pda, nullptr);
    ASSERT_NE(app.pda->clock, nullptr);
    app.solveAvailable = true;
    struct Case {
        kelSceneId scene;
        const char* on;   // button indexes enabled with the HUD on ("-" left as it was)
        const char* off;  // and with it off
        bool clock;       // the clock stops and runs with the HUD
    } cases[] = {
        {1, "---------", "---------", false}, {2, "0ee---0-e", "000---0-0", false},
        {3, "-e------e", "-0------0", false}, {4, "eee---e-e", "000---0-0", true},
        {5, "ee-----ee", "00-----00", true},  {6, "ee-----ee", "00-----00", true},
        {7, "0e-----ee", "00-----00", true},  {8, "ee------e", "00------0", true},
        {9, "0e-----ee", "00-----00", true},  {10, "ee-----ee", "00-----00", true},
        {13, "0e-----ee", "00-----00", true}, {14, "ee--0--ee", "00--0--00", true},
        {15, "0e-----ee", "00-----00", true}, {16, "ee-----ee", "00-----00", true},
        {17, "0e-----ee", "00-----00", true}, {18, "0e------e", "00------0", true},
        {19, "0e------e", "00------0", true}, {20, "0e------e", "00------0", true},
        {0, "-e------e", "-0------0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        for (bool active : {true, false}) {
            // Every button starts at a third state, so that untouched ones show.
            for (xuiButton* button : app.pda->buttons)
                if (button) button->state = 2;
            app.pda->setClockStopped(active);
            app.activeScene = c.scene;
            app.setHudActive(active);
            const char* expected = active ? c.on : c.off;
            for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) {
                if (!app.pda->buttons[i]) continue;
                const std::int32_t want = expected[i] == 'e' ? 0 : expected[i] == '0' ? 4 : 2;
                EXPECT_EQ(app.pda->buttons[i]->state, want) << "button " << i << (active ? " on" : " off");
            }
            if (c.clock) {
                EXPECT_EQ(app.pda->clock->hasFlags(xuiNodeFlags::Update), active);
            }
            // The scene's screen freezes but stays drawn.
            xuiControl* container = c.scene == 3 ? nullptr : app.sceneContainer(c.scene);
            if (container) {
                EXPECT_EQ(container->hasFlags(xuiNodeFlags::Update), active);
                EXPECT_EQ(container->hasFlags(xuiNodeFlags::Events), active);
            }
        }
    }
}

TEST_F(ScreenFlow, TheBonusLabelStandsForTheLevelsInTheMahjongSeries) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    ASSERT_NE(app.pda, nullptr);
    xuiLabel* level = app.pda->valueLabels[0];
    xuiLabel* bonus = app.pda->valueLabels[17];
    ASSERT_NE(level, nullptr);
    ASSERT_NE(bonus, nullptr);
    const struct {
        kelSceneId scene;
        bool bonus, bonusShown;
    } cases[] = {{16, true, true}, {16, false, false}, {14, true, false}, {4, true, false}};
    for (const auto& c : cases) {
        app.setPdaLevelLabels(c.scene, c.bonus);
        EXPECT_EQ(bonus->hasFlags(xuiNodeFlags::Render), c.bonusShown) << c.scene;
        EXPECT_EQ(level->hasFlags(xuiNodeFlags::Render), !c.bonusShown) << c.scene;
    }
}

TEST_F(ScreenFlow, MusicThemesPlayOnceEach) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    ASSERT_NE(app.musicPlayer, nullptr);
    auto playing = [&]() -> std::u16string {
        xuiMusicTrack* track = app.musicPlayer->getQueuedTrack();
        if (!track) track = app.musicPlayer->getCurrentTrack();
        return track ? track->getName() : u"";
    };
    app.playMusicTheme(1);
    EXPECT_EQ(playing(), u"mainmenu");
    // Asked twice, a theme plays once: the second ask draws no new track.
    app.playMusicTheme(2);
    const std::u16string first = playing();
    EXPECT_TRUE(first == u"eyespy1" || first == u"eyespy2") << toUtf8(first);
    for (int i = 0; i < 8; ++i) {
        app.playMusicTheme(2);
        EXPECT_EQ(playing(), first);
    }
    // A theme outside the table is kept and plays nothing.
    app.playMusicTheme(7);
    EXPECT_EQ(app.musicTheme, 7);
    EXPECT_EQ(playing(), first);
    const struct {
        std::int32_t theme;
        const char16_t* track;
    } themes[] = {{1, u"mainmenu"}, {3, u"minigametheme"}, {4, u"bonusgame"}, {5, u"eyespy1"}, {6, u"eyespy2"}, {0, u""}};
    for (const auto& t : themes) EXPECT_EQ(kelMusicThemeTrack(t.theme), t.track);
}

TEST_F(ScreenFlow, TheHelpBubbleIsPlacedFromItsDocumentPositions) {
    GameKit game;
    kelMirelune& app = game.app;
    game.loadMainDocument();
    auto* bubble = xuiContainer::fromNode(game.find(u"match3_help_db1"));
    ASSERT_NE(bubble, nullptr);
    auto* label = static_cast<xuiControl*>(xuiNodeSearchTraversal::findByIdSafe(bubble, xuiNodeType::Label, u"match3_help_label1"));
    ASSERT_NE(label, nullptr);
    const std::int32_t labelY = label->getRect(false).y;
    const std::int32_t width = bubble->getRect(false).w;

    app.showMatchThreeHelpBubble(true, 10, 100, false);
    EXPECT_EQ(bubble->getRect(false).x, 0);
    EXPECT_EQ(bubble->getRect(false).y, 94);
    EXPECT_TRUE(bubble->hasFlags(xuiNodeFlags::Render));
    // Shown again above a point: the parts move by the offset once, not twice.
    app.showMatchThreeHelpBubble(true, 1020, 100, false);
    EXPECT_EQ(bubble->getRect(false).x, 1024 - width);
    EXPECT_EQ(label->getRect(false).y, labelY + 10);
    app.showMatchThreeHelpBubble(true, 500, 400, false);
    EXPECT_EQ(bubble->getRect(false).y, 190);
    EXPECT_EQ(label->getRect(false).y, labelY);
    app.showMatchThreeHelpBubble(false, 0, 0, false);
    EXPECT_FALSE(bubble->hasFlags(xuiNodeFlags::Render));
}

}  // namespace
