/*
 * Tests the button game at three depths: the pointer rules of a single button, the check a level
 * must pass, and whole games played through update traversals. The played tests share a small
 * document built by level() and held by Played, which hands the level to the game before loadLevel
 * starts it. Game time moves only when a test runs frames, so a test runs to a wanted state first
 * and then presses, skips, releases or pauses. Sequences hold indices into the game's list of
 * buttons, which is how the tests find the lit button and the right ones to press.
 */
#include "src/kelSimonSaysGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Exception.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelLevelSlot.h"
#include "src/kelSimonSaysGameObjects.h"
#include "tests/support/GameDocument.h"

using namespace kel;
using Button = kelSimonSaysGameObject;
using State = kelSimonSaysRounds::State;

namespace {

// onPointer gets the old state, the kind of event, the held flag and the hit result as arguments,
// so each row stands alone and no button has to be built.
TEST(kelSimonSaysGameObject, PointerTable) {
    using P = Button::Pointer;
    constexpr std::int32_t N = Button::State::Normal, H = Button::State::Hover, D = Button::State::Pushed;
    struct Case {
        std::int32_t state;
        P pointer;
        bool held, inside;
        std::int32_t next;
        bool handled, rollover, press, click;
    };
    // Rollover, press and click are each set in one row only. A drag off the button takes Pushed
    // to Normal, and a release inside from Normal gives Hover without a click, so only a release
    // that finds the button still Pushed counts.
    const Case cases[] = {
        {D, P::Motion, true, false, N, true, false, false, false},
        {D, P::Motion, true, true, D, false, false, false, false},
        {N, P::Motion, false, true, H, true, true, false, false},
        {H, P::Motion, false, false, N, true, false, false, false},
        {H, P::Motion, false, true, H, false, false, false, false},
        {H, P::LeftDown, false, true, D, true, false, true, false},
        {N, P::LeftDown, false, true, N, false, false, false, false},
        {H, P::LeftDown, false, false, H, false, false, false, false},
        {D, P::LeftUp, false, true, H, true, false, false, true},
        {D, P::LeftUp, false, false, N, true, false, false, false},  // released outside: no click
        {N, P::LeftUp, false, true, H, true, false, false, false},
        {H, P::LeftUp, false, true, H, true, false, false, false},
        {H, P::LeftUp, false, false, N, true, false, false, false},
        {N, P::LeftUp, false, false, N, false, false, false, false},
        {H, P::Other, false, true, H, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << static_cast<int>(c.pointer) << " held " << c.held << " inside "
                                        << c.inside);
        const Button::PointerOutcome out = Button::onPointer(c.state, c.pointer, c.held, c.inside);
        EXPECT_EQ(out.state, c.next);
        EXPECT_EQ(out.handled, c.handled);
        EXPECT_EQ(out.rollover, c.rollover);
        EXPECT_EQ(out.press, c.press);
        EXPECT_EQ(out.click, c.click);
    }
}

// Builds a level with the given number of buttons, 60 apart and 50 wide, so button 1 covers x from
// 60 up to 110 and none overlap. With the default of two first steps and numrounds at 2, the
// rounds are two and then three steps long.
std::string level(int buttons, const std::string& firstSteps = "2") {
    std::string body =
        "<mir:simonsaysgame id=\"g\" createdelaytime=\"0.5\" periodbetweenanim=\"0.3\" animperiod=\"0.2\" numrounds=\"2\">"
        "<mir:simonsaysgameobjects id=\"lvl\" startingsequencelength=\"" + firstSteps + "\"><container id=\"objects\">";
    for (int i = 0; i < buttons; ++i)
        body += "<mir:simonsaysgameobject x=\"" + std::to_string(i * 60) + "\" w=\"50\" h=\"50\" texnormal=\"n\" texhighlight=\"h\"/>";
    // The picture ids matter: loadLevel(u"cove") shows minigame_cove, and finishing round n shows
    // simon<n>complete.
    body += "</container><image id=\"simon1complete\" flags=\"traverse\"/><image id=\"simon2complete\" flags=\"traverse\"/>"
            "<image id=\"minigame_cove\" flags=\"traverse\"/></mir:simonsaysgameobjects></mir:simonsaysgame>"
            "<texture id=\"n\"/><texture id=\"h\"/>";
    return body;
}

// No button may follow itself, so one button cannot carry a sequence past its first step. The
// check therefore refuses 0 and 1 and accepts 2.
TEST(kelSimonSaysGame, LevelsNeedTwoButtons) {
    for (int buttons : {0, 1, 2}) {
        SCOPED_TRACE(buttons);
        std::unique_ptr<xuiDocument> doc = test::loadGameDocument(level(buttons));
        xuiNode* objects = xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::SimonSaysGameObjects);
        if (buttons >= 2) EXPECT_NO_THROW(kelSimonSaysGameObjects::checkLevel(objects));
        else EXPECT_THROW(kelSimonSaysGameObjects::checkLevel(objects), ArgumentException);
    }
    EXPECT_THROW(kelSimonSaysGameObjects::checkLevel(nullptr), ArgumentException);
    // A first sequence no one could repeat would take the frame to make.
    for (const auto& [steps, good] : {std::pair{"0", true}, {"1000", true}, {"1001", false}, {"2147483647", false}}) {
        // The two middle cases pin the limit: 1000 steps still pass and 1001 do not. 0 is a valid
        // length, and 2147483647 is the largest signed 32-bit value.
        SCOPED_TRACE(steps);
        std::unique_ptr<xuiDocument> doc = test::loadGameDocument(level(2, steps));
        xuiNode* objects = xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::SimonSaysGameObjects);
        if (good) EXPECT_NO_THROW(kelSimonSaysGameObjects::checkLevel(objects));
        else EXPECT_THROW(kelSimonSaysGameObjects::checkLevel(objects), ArgumentException);
    }
}

// A loaded document with its level already set on the game but not started. Tests check game for
// null before they use it, because the lookups here cannot fail the test themselves.
struct Played {
    Played() {
        doc = test::loadGameDocument(level(3));
        game = test::findGameNode<kelSimonSaysGame>(doc.get(), kelNodeType::SimonSaysGame, u"g");
        objects = test::findGameNode<kelSimonSaysGameObjects>(doc.get(), kelNodeType::SimonSaysGameObjects, u"lvl");
        if (game) game->setLevelData(objects);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.033f).traverse(doc.get());
    }
    bool runUntil(State state) {
        // The cap of 3000 frames is 99 s of game time, so a state that never comes gives false and
        // not an endless loop.
        for (int i = 0; i < 3000 && game->rounds().state() != state; ++i) frames(1);
        return game->rounds().state() == state;
    }
    // Gives null for an unknown id or a node that is no xuiImage. Callers use the result at once,
    // so the id must be one that level() writes.
    xuiImage* image(std::u16string_view id) {
        return dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Image, id));
    }
    // Owns the node tree; the two pointers below only look into it and are good as long as their
    // nodes live.
    std::unique_ptr<xuiDocument> doc;
    kelSimonSaysGame* game = nullptr;
    kelSimonSaysGameObjects* objects = nullptr;
};

TEST(kelSimonSaysGame, RoundsLightTheButtonsAndRevealTheirPictures) {
    Played p;
    ASSERT_NE(p.game, nullptr);
    p.game->loadLevel(u"cove");
    ASSERT_EQ(p.game->buttons().size(), 3u);
    EXPECT_TRUE(p.image(u"minigame_cove")->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(p.image(u"minigame_cove")->hasFlags(xuiNodeFlags::Events));
    // Before the first sequence the buttons answer the pointer.
    for (Button* b : p.game->buttons()) EXPECT_EQ(b->mode(), Button::Mode::Active);
    ASSERT_TRUE(p.runUntil(State::StepShowing));
    // The first entry of the sequence is the button being shown. It alone is checked for the
    // highlight, while all the buttons are busy during the showing.
    Button* lit = p.game->buttons()[static_cast<std::size_t>(p.game->rounds().sequence()[0])];
    EXPECT_EQ(lit->mode(), Button::Mode::HighlightIn);
    for (Button* b : p.game->buttons()) EXPECT_TRUE(b->busy());
    // Two frames are 0.066 s, well inside the 0.2 s step, so the highlight is looked at while the
    // step still runs.
    p.frames(2);
    EXPECT_GT(lit->highlightAlpha(), 0.0f);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(p.runUntil(State::PlayersTurn));
        for (Button* b : p.game->buttons()) {
            EXPECT_FALSE(b->busy());
            EXPECT_TRUE(b->hasFlags(xuiNodeFlags::Events));
        }
        const std::string picture = "simon" + std::to_string(round) + "complete";
        EXPECT_FALSE(p.image(std::u16string(picture.begin(), picture.end()))->hasFlags(xuiNodeFlags::Render));
        // Pressing while walking the sequence relies on presses leaving it unchanged. The round is
        // closed by the frame that follows, and the picture is checked only after that frame.
        for (std::int32_t i : p.game->rounds().sequence()) p.game->onObjectPressed(p.game->buttons()[static_cast<std::size_t>(i)]);
        p.frames(1);
        xuiImage* shown = p.image(std::u16string(picture.begin(), picture.end()));
        EXPECT_TRUE(shown->hasFlags(xuiNodeFlags::Render));
        EXPECT_FLOAT_EQ(shown->targetAlpha, 1.0f);
    }
    // Nobody to tell: the game waits in its last state.
    p.frames(10);
    EXPECT_EQ(p.game->rounds().state(), State::AllRoundsDone);
}

TEST(kelSimonSaysGame, CompleteFadesTheLevelAndEndsOnce) {
    Played p;
    ASSERT_NE(p.game, nullptr);
    p.game->complete();  // no level running
    EXPECT_EQ(p.game->rounds().state(), State::Idle);
    p.game->loadLevel(u"cove");
    ASSERT_TRUE(p.runUntil(State::Playing));
    p.game->complete();
    EXPECT_EQ(p.game->rounds().state(), State::Ending);
    // 0.66 s pass between the two calls, so the second one meets an end that is already under way.
    p.frames(20);
    p.game->complete();  // a second skip does not start the end again
    EXPECT_FLOAT_EQ(p.objects->getTargetAlpha(), 0.0f);
    EXPECT_EQ(p.game->rounds().state(), State::Ending);
    EXPECT_FLOAT_EQ(p.objects->getTargetAlpha(), 0.0f);
    for (Button* b : p.game->buttons()) {
        EXPECT_EQ(b->mode(), Button::Mode::Inactive);
        EXPECT_FALSE(b->hasFlags(xuiNodeFlags::Events));
    }
}

TEST(kelSimonSaysGame, AReleasedLevelTakesNothingOfTheGameWithIt) {
    Played p;
    ASSERT_NE(p.game, nullptr);
    p.game->loadLevel(u"cove");
    xuiImage* picture = p.image(u"minigame_cove");
    ASSERT_TRUE(picture->hasFlags(xuiNodeFlags::Render));
    ASSERT_TRUE(p.runUntil(State::Playing));
    // The level is let go before its node is removed. The game drops its buttons, goes back to
    // Idle and hides the picture while the nodes are still there to be changed.
    p.game->setLevelData(nullptr);  // released: its picture goes first
    EXPECT_FALSE(picture->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(p.game->buttons().empty());
    EXPECT_EQ(p.game->rounds().state(), State::Idle);
    // removeChild hands over ownership, and the reset destroys the level, so p.objects must not be
    // used from here on.
    std::unique_ptr<xuiControl> gone = p.game->removeChild(p.objects);
    gone.reset();
    // Two buttons in place of three, so the count below tells the new level from the old one.
    std::unique_ptr<xuiDocument> next = test::loadGameDocument(level(2));
    auto* objects = xuiNodeSearchTraversal::findFirstOfType(next.get(), kelNodeType::SimonSaysGameObjects);
    // Detaching moves ownership out of the second document; release() then passes the node on to
    // the game, so it has one owner at each step.
    std::unique_ptr<xuiNode> taken = kelDetachNode(objects);
    ASSERT_NE(taken, nullptr);
    p.game->addChild(std::unique_ptr<xuiControl>(static_cast<xuiControl*>(taken.release())));
    p.game->setLevelData(objects);
    p.game->loadLevel(u"cove");
    EXPECT_EQ(p.game->buttons().size(), 2u);
    EXPECT_EQ(p.game->rounds().state(), State::Creating);
    // Updates run with the old level destroyed, so a pointer kept to it could be used here.
    p.frames(5);
}

TEST(kelSimonSaysGame, PauseStopsTheButtons) {
    Played p;
    ASSERT_NE(p.game, nullptr);
    p.game->loadLevel(u"cove");
    p.game->setPaused(true);
    // The flags are asked one by one, so a button that keeps either of them during the pause
    // fails.
    for (Button* b : p.game->buttons()) EXPECT_FALSE(b->hasFlags(xuiNodeFlags::Update) || b->hasFlags(xuiNodeFlags::Events));
    p.game->setPaused(false);
    for (Button* b : p.game->buttons()) EXPECT_TRUE(b->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events));
}

}  // namespace
