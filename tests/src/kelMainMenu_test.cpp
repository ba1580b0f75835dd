/*
 * Tests the main menu node on a small document of its own, and once on the sample data. The
 * fixture's load parses the document and looks the menu up in it, and the tests then drive the
 * menu by calling update themselves. The menu first waits for its picture's animation, then waits
 * thirty seconds, sweeps the picture across and waits again; fadeIn takes it out of this cycle and
 * ends in Idle. updatesInState measures these phases in update calls.
 */
#include "src/kelMainMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "src/kelAllButton.h"
#include "src/kelImageFader.h"
#include "tests/support/GameDocument.h"
#include "tests/support/GameKit.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void load() {
        // Three attributes name a node of another kind: the disabled button and the bonus lock
        // name a label, and the locked fader names a button. Their fields must stay null.
        doc = test::loadGameDocument(
            "<mir:mainmenu id=\"m\" x=\"0\" y=\"0\" w=\"1024\" h=\"768\" unlimitedbtn=\"ub\" disunlimitedbtn=\"name\""
            " levelsstart=\"fader\" unlimitedlocked=\"ub\" male=\"pic\" anim=\"sweep\" playername=\"name\""
            " imagelockbonusgame=\"name\" welcomestring=\"Welcome, %s!\" mainstring=\"Go on\">"
            "<mir:allbutton id=\"ub\"/><mir:imagefader id=\"fader\"/><image id=\"pic\"/>"
            "<image id=\"mmbackground\" alpha=\"0.2\"/><label id=\"name\" flags=\"traverse\"/>"
            "<image id=\"sweep\" x=\"0\" y=\"123\"/></mir:mainmenu>");
        ASSERT_NE(doc, nullptr);
        menu = test::findGameNode<kelMainMenu>(doc.get(), kelNodeType::MainMenu, u"m");
        ASSERT_NE(menu, nullptr);
    }
    // Updates until the state changes; the count, or -1 after 10000.
    int updatesInState(float dt) {
        // The update that changes the state is counted too, so 1 means the very next update leaves
        // it.
        const std::int32_t state = menu->state;
        for (int n = 1; n <= 10000; ++n) {
            menu->update(dt);
            if (menu->state != state) return n;
        }
        return -1;
    }

    // Owns the tree that menu points into. Another load replaces it, so pointers into the earlier
    // tree must be fetched again.
    std::unique_ptr<xuiDocument> doc;
    kelMainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, ReadsItsPartsByKind) {
    load();
    ASSERT_NE(menu->unlimitedButton, nullptr);
    EXPECT_EQ(menu->unlimitedButton->getId(), u"ub");
    EXPECT_EQ(menu->disabledUnlimitedButton, nullptr);  // a label
    EXPECT_NE(menu->levelsStart, nullptr);
    EXPECT_EQ(menu->unlimitedLocked, nullptr);  // a button, not a fader
    // The male attribute fills index 1; nothing in the document fills index 0.
    EXPECT_NE(menu->genderPictures[1], nullptr);
    EXPECT_EQ(menu->genderPictures[0], nullptr);
    EXPECT_EQ(menu->lockBonus, nullptr);
    EXPECT_NE(menu->playerName, nullptr);
    EXPECT_EQ(menu->mainText, u"Go on");
    EXPECT_EQ(menu->mainStartText, u"");
    EXPECT_EQ(menu->state, kelMenuState::WaitingForAnimation);
}

// The value rises over 100 units from 400, holds 1 from 500 to 574 and falls over 96 units to 670.
// At 622 it is (670 - 622) / 96 = 0.5.
TEST_F(MainMenuTest, SweepAlphaRisesHoldsAndFalls) {
    const struct {
        float x, alpha;
    } cases[] = {{400, 0.0f}, {450, 0.5f}, {500, 1.0f}, {574, 1.0f}, {622, 0.5f}, {670, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(kelMainMenu::sweepAlpha(c.x), c.alpha, 1e-5f) << c.x;
}

// The picture moves 3.5 units per update whatever dt is, so both step sizes need the same count.
// After 77 updates x is 669.5, just short of the end; the next gives 673.
TEST_F(MainMenuTest, ThePictureSweepsEveryThirtySecondsIn78Updates) {
    for (const float dt : {0.033f, 0.1f}) {
        SCOPED_TRACE(dt);
        load();
        auto* sweep = menu->anim;
        ASSERT_NE(sweep, nullptr);
        EXPECT_EQ(updatesInState(dt), 1);  // a still picture has no animation to wait for
        EXPECT_FALSE(sweep->hasFlags(xuiNodeFlags::Render));
        int waiting = 0;
        // Adding dt up in float carries rounding that a plain division would miss. For 0.033 the
        // count is 910, as 30 / 0.033 is about 909.1.
        for (float t = 0.0f; t < 30.0f; t += dt) ++waiting;
        EXPECT_EQ(updatesInState(dt), waiting);
        EXPECT_EQ(menu->state, kelMenuState::Sweeping);

        for (int k = 1; k <= 77; ++k) {
            menu->update(dt);
            const float x = 400.0f + 3.5f * static_cast<float>(k);
            ASSERT_EQ(menu->state, kelMenuState::Sweeping) << k;
            // The left edge drops the fraction: k = 1 gives 403.5 and so 403. The top keeps the
            // document's 123.
            EXPECT_EQ(sweep->getRect(false), xuiRect(static_cast<std::int32_t>(x), 123, 0, 0)) << k;
            EXPECT_NEAR(sweep->getAlpha(), std::clamp(kelMainMenu::sweepAlpha(x), 0.0f, 1.0f), 1e-5f) << k;
            EXPECT_TRUE(sweep->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
        }
        menu->update(dt);  // the 78th reaches 670
        EXPECT_EQ(menu->state, kelMenuState::WaitingToSweep);
        EXPECT_EQ(updatesInState(dt), waiting);  // and the next one comes 30 s later
    }
}

TEST_F(MainMenuTest, AnAnimatedPictureRunsItsOwnAnimationFirst) {
    load();
    menu->anim->frameCount = 2;  // no texture to count its frames from
    menu->anim->setFrameDuration(0.1f);
    menu->anim->setPlayCount(1);
    for (int frame = 0; frame < 2; ++frame) {  // the picture's own update comes with the tree's
        // The menu looks before the picture moves, so both rounds still find it running. The
        // second picture update ends its single play, and only the menu update after the loop sees
        // that.
        menu->update(0.1f);
        EXPECT_EQ(menu->state, kelMenuState::WaitingForAnimation);
        menu->anim->update(0.1f);
    }
    menu->update(0.1f);  // it wrapped once and stopped
    EXPECT_EQ(menu->state, kelMenuState::WaitingToSweep);
}

TEST_F(MainMenuTest, FadeInTakesThreeQuartersOfASecondAndEndsTheSweep) {
    load();
    menu->fadeIn();
    EXPECT_FLOAT_EQ(menu->getAlpha(), 0.0f);
    EXPECT_EQ(menu->state, kelMenuState::FadingIn);
    int expected = 0;
    // Counts by the same repeated float sums, since rounding may add an update to the 15 that 0.75
    // / 0.05 gives on paper.
    for (float t = 0.0f; t < kelMainMenu::kFadeInSeconds; t += 0.05f) ++expected;
    EXPECT_EQ(updatesInState(0.05f), expected);
    EXPECT_FLOAT_EQ(menu->getAlpha(), 1.0f);
    EXPECT_EQ(menu->state, kelMenuState::Idle);
    // At one second each, 10000 updates go far past the thirty-second wait, so a sweep still
    // pending would show.
    EXPECT_EQ(updatesInState(1.0f), -1);  // no sweep any more

    menu->stopFade();
    EXPECT_FLOAT_EQ(menu->getAlpha(), 0.0f);
    EXPECT_FALSE(menu->isFading());
    auto* background = test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"mmbackground");
    // The document starts the background at 0.2, so the full alpha must come from the menu's
    // calls.
    EXPECT_FLOAT_EQ(background->getAlpha(), 1.0f);
    menu->hideAnimation();
    // Each flag is asked for by itself, so either one left set fails the test.
    EXPECT_FALSE(menu->anim->hasFlags(xuiNodeFlags::Update) || menu->anim->hasFlags(xuiNodeFlags::Render));
}

TEST_F(MainMenuTest, TheWelcomeLineFillsOnlyTheNameConversion) {
    // The first %s takes the name, and other conversions stay as plain text. The last case cuts
    // 300 characters down to 255.
    const struct {
        const char16_t* format;
        std::u16string name;
        std::u16string shown;
    } cases[] = {
        {u"Welcome, %s!", u"Mira", u"Welcome, Mira!"},
        {u"Hello there", u"Mira", u"Hello there"},
        {u"%d %n %s %s", u"Mira", u"%d %n Mira %s"},
        {u"%s", std::u16string(300, u'x'), std::u16string(255, u'x')},
    };
    for (const auto& c : cases) {
        // A fresh label for each case keeps the text and flags set by the last one from hiding a
        // failure.
        load();
        menu->welcomeText = c.format;
        menu->setWelcomeText(c.name);
        EXPECT_EQ(menu->playerName->getText(), c.shown);
        EXPECT_TRUE(menu->playerName->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    }
    menu->playerName = nullptr;
    menu->setWelcomeText(u"x");  // without the label nothing happens
}

TEST(kelMainMenuGame, TheSampleMenuWelcomesThePlayer) {
    // Skipping leaves the test here, so a build without the sample data reports it as skipped and
    // not as failed.
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "sample data not built";
    test::startDisplayLibrary();
    test::GameKit kit;
    kit.loadMainDocument();
    ASSERT_NE(kit.app.mainMenu, nullptr);
    ASSERT_NE(kit.app.mainMenu->playerName, nullptr);
    // Here the welcome format comes from the sample data, so this also checks that its menu names
    // a usable label.
    kit.app.mainMenu->setWelcomeText(u"Mira");
    EXPECT_EQ(kit.app.mainMenu->playerName->getText(), u"Welcome, Mira!");
}

}  // namespace
