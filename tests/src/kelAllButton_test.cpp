#include "src/kelAllButton.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelPauseButton.h"
#include "src/kelQuitButton.h"
#include "src/kelUnpauseHotSpot.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"

using namespace kel;

namespace {

TEST(kelAllButton, ReadsItsLinksValueAndCentring) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<container id=\"box\" x=\"0\" y=\"0\" w=\"301\" h=\"100\">"
        "<mir:allbutton id=\"b\" x=\"5\" y=\"7\" w=\"40\" h=\"20\" value=\"optionsBtn\" center=\"true\""
        " underlay=\"box\" overlay=\"later\" overlay2=\"missing\"/>"
        "<mir:allbutton id=\"c\" x=\"5\" y=\"7\" w=\"40\" h=\"20\" center=\"TRUE\"/></container>"
        "<mir:unpausehotspot id=\"u\" underlay=\"later\" overlay=\"box\"/><image id=\"later\"/>");
    ASSERT_NE(doc, nullptr);
    auto* b = test::findGameNode<kelAllButton>(doc.get(), kelNodeType::AllButton, u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, u"optionsBtn");
    ASSERT_NE(b->underlay, nullptr);
    EXPECT_EQ(b->underlay->getId(), u"box");
    ASSERT_NE(b->overlay, nullptr);
    EXPECT_EQ(b->overlay->getId(), u"later");
    EXPECT_EQ(b->overlay2, nullptr);
    EXPECT_EQ(b->getRect(false), xuiRect(301 / 2 - 40 / 2, 7, 40, 20));

    auto* c = test::findGameNode<kelAllButton>(doc.get(), kelNodeType::AllButton, u"c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRect(false), xuiRect(5, 7, 40, 20));
    EXPECT_EQ(c->value, u"");

    auto* u = test::findGameNode<kelUnpauseHotSpot>(doc.get(), kelNodeType::UnpauseHotSpot, u"u");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->underlay, nullptr);
    EXPECT_EQ(u->underlay->getId(), u"later");
    ASSERT_NE(u->overlay, nullptr);
    EXPECT_EQ(u->overlay->getId(), u"box");
}

}  // namespace

namespace {

using namespace kel;

// doc > screen > [game (the underlay), button, pause button] and a hidden
// dialog with two buttons; all linked to a recording application.
struct GameButtons : ::testing::Test {
    GameButtons() {
        auto s = std::make_unique<xuiContainer>();
        screen = s.get();
        doc.addChild(std::move(s));
        game = addTo<xuiContainer>(*screen, xuiRect(0, 0, 1024, 620));
        dialog = addTo<xuiContainer>(*screen, xuiRect(100, 100, 300, 200));
        dialog->setFlags(xuiNodeFlags::Visible, false);
        under = addTo<xuiButton>(*dialog, xuiRect(-100, -100, 10, 10));  // covers the pointer at 0, 0
        away = addTo<xuiButton>(*dialog, xuiRect(50, 50, 10, 10));
        away->setState(xuiButtonState::Hover);
        button = addTo<kelAllButton>(*screen, xuiRect(500, 650, 80, 30));
        button->underlay = game;
        button->overlay = dialog;
        button->setApplication(&app);
        app.activeScene = 1;
    }
    template <class T>
    T* addTo(xuiContainer& parent, const xuiRect& r) {
        auto node = std::make_unique<T>();
        if constexpr (std::is_base_of_v<xuiContainer, T>)
            for (int i = 0; i < 4; ++i) node->setAutoSize(i, 0);
        node->setRect(r.x, r.y, r.w, r.h, false);
        T* raw = node.get();
        parent.addChild(std::move(node));
        return raw;
    }
    // A press and release over the control through the engine's walks; the
    // click runs at the update after the released button was drawn.
    void click(xuiControl* control) {
        const xuiRect r = control->getRect(true);
        const int x = r.x + r.w / 2, y = r.y + r.h / 2;
        for (const xuiEvent& e : {test::motion(x, y), test::down(x, y), test::up(x, y)}) xuiEventTraversal(e).traverse(&doc);
        xuiTexture target;
        xuiRenderContext context(&target);
        xuiRenderingTraversal(context).traverse(&doc);
        xuiUpdateTraversal(0.033f).traverse(&doc);
    }

    test::RecordingApplication app;
    xuiDocument doc;
    xuiContainer *screen = nullptr, *game = nullptr, *dialog = nullptr;
    xuiButton *under = nullptr, *away = nullptr;
    kelAllButton* button = nullptr;
};

TEST_F(GameButtons, AClickSwapsUnderlayForOverlayAndSendsTheValue) {
    struct Case {
        const char16_t* value;
        std::uint32_t underlayFlags;  // what the underlay keeps
    } cases[] = {
        {u"optionsBtn", xuiNodeFlags::Traverse | xuiNodeFlags::Render},  // stays drawn, inert
        {u"instructionsBtn", xuiNodeFlags::Traverse | xuiNodeFlags::Render},
        {u"viewHighScoresBtn", xuiNodeFlags::Traverse | xuiNodeFlags::Render},
        {u"mmPlayBtn", xuiNodeFlags::Traverse},
        {u"", xuiNodeFlags::Traverse},
    };
    for (const Case& c : cases) {
        game->setFlagWord(xuiNodeFlags::Default);
        dialog->setFlags(xuiNodeFlags::Visible, false);
        app.clicks.clear();
        button->value = c.value;
        click(button);
        EXPECT_EQ(game->getFlags(), c.underlayFlags) << toUtf8(c.value);
        EXPECT_TRUE(dialog->hasFlags(xuiNodeFlags::Visible));
        EXPECT_EQ(app.clicks, c.value[0] ? std::vector<std::u16string>{c.value} : std::vector<std::u16string>{})
            << toUtf8(c.value);
    }
    // The dialog's button under the pointer shows its hover picture at once.
    EXPECT_EQ(under->getState(), xuiButtonState::Hover);
    EXPECT_EQ(away->getState(), xuiButtonState::Normal);
}

TEST_F(GameButtons, ASecondOverlayIsShownTooAndNoApplicationMeansNoMessage) {
    auto* second = addTo<xuiContainer>(*screen, xuiRect(0, 0, 10, 10));
    second->setFlags(xuiNodeFlags::Visible, false);
    button->overlay2 = second;
    button->value = u"pdaMenuBtn";
    button->setApplication(nullptr);
    click(button);
    EXPECT_TRUE(second->hasFlags(xuiNodeFlags::Visible));
    EXPECT_TRUE(app.clicks.empty());
}

TEST_F(GameButtons, FadeWaitsOutItsDelayThenRunsToItsTarget) {
    button->startAlpha = 1.0f;
    button->targetAlpha = 0.0f;
    button->fadeDuration = 0.5f;
    button->fadeDelay = 1.0f;
    const float alphas[] = {1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
    for (float a : alphas) {
        button->update(0.25f);
        EXPECT_FLOAT_EQ(button->getAlpha(), a);
        EXPECT_FLOAT_EQ(button->captionAlpha, a);
    }
    EXPECT_EQ(button->fadeDuration, 0.0f);
}

TEST_F(GameButtons, CursorIsTheHandUnlessTheButtonIsDisabled) {
    kelPauseButton pause;
    kelQuitButton quit;
    EXPECT_TRUE(button->updateCursor(nullptr));
    EXPECT_TRUE(pause.updateCursor(nullptr));
    button->setState(xuiButtonState::Disabled);
    pause.setState(xuiButtonState::Disabled);
    quit.setState(xuiButtonState::Disabled);
    EXPECT_FALSE(button->updateCursor(nullptr));
    EXPECT_FALSE(pause.updateCursor(nullptr));
    EXPECT_TRUE(quit.updateCursor(nullptr));
}

TEST_F(GameButtons, PauseFreezesTheGameUnderItsOverlayAndTheHotSpotUndoesIt) {
    auto* pause = addTo<kelPauseButton>(*screen, xuiRect(960, 650, 40, 40));
    pause->underlay = game;
    pause->overlay = dialog;
    pause->setApplication(&app);
    auto* spot = addTo<kelUnpauseHotSpot>(*dialog, xuiRect(0, 0, 300, 200));
    spot->underlay = game;
    spot->overlay = dialog;
    spot->setApplication(&app);

    click(pause);
    EXPECT_EQ(game->getFlags(), xuiNodeFlags::Traverse | xuiNodeFlags::Render);
    EXPECT_TRUE(dialog->hasFlags(xuiNodeFlags::Visible));
    EXPECT_EQ(pause->getState(), xuiButtonState::Normal);
    EXPECT_TRUE(app.gamePaused);

    struct Case {
        xuiEvent event;
        bool consumed;
    } ignored[] = {{test::down(150, 150, 3), false}, {test::down(300, 150), false}, {test::down(150, 200), false},
                   {test::up(150, 150), false}};  // in the dialog's space: right and bottom edges are outside
    for (const Case& c : ignored) EXPECT_EQ(spot->handleEvent(c.event), c.consumed);
    EXPECT_TRUE(app.gamePaused);

    xuiEventTraversal(test::down(100, 100)).traverse(&doc);  // the hot spot's own corner, on the screen
    EXPECT_EQ(game->getFlags(), xuiNodeFlags::Default);
    EXPECT_FALSE(dialog->hasFlags(xuiNodeFlags::Update) || dialog->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(app.gamePaused);
}

TEST_F(GameButtons, QuitSetsTheApplicationsQuitFlag) {
    auto* quit = addTo<kelQuitButton>(*screen, xuiRect(0, 700, 40, 40));
    click(quit);
    EXPECT_FALSE(app.quit) << "unlinked";
    quit->setApplication(&app);
    click(quit);
    EXPECT_TRUE(app.quit);
}

}  // namespace
