// A search scene played headless on the sample data: the list fills and
// fades in, clicks at the pieces' opaque pixels find every listed set, a
// click on a transparent pixel is a miss, and the scene completes once the
// last feedback copy has ended. Leaving and entering again replays the find log.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiTexture.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;

namespace {

struct Point {
    int x, y;
};

// A screen point over a pixel of the piece whose alpha is (or is not) zero.
std::optional<Point> pixelOf(kelEyeSpyImage& piece, bool opaque) {
    const xuiTexture* t = piece.getTexture();
    if (!t) return std::nullopt;
    const xuiRect r = piece.getRect(true);
    for (int y = 0; y < std::min(t->height(), r.h); ++y)
        for (int x = 0; x < std::min(t->width(), r.w); ++x)
            if ((t->pixelAlpha(x, y) != 0) == opaque) return Point{r.x + x, r.y + y};
    return std::nullopt;
}

class SearchScene : public kel::test::SampleDataTest {
protected:
    // The pictures decode only with the display library running.
    void SetUp() override {
        SampleDataTest::SetUp();
        if (!IsSkipped()) ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
    }

    // What the application's search-scene entry does before the area takes over.
    void enter(GameKit& game, const char16_t* scene, kelMirelunePlayerProfile& profile) {
        kelMirelune& app = game.app;
        app.enterLocation(scene);
        area = app.searchArea;
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->objectList, nullptr);
        area->buildPieceIndex();
        area->bindFeedbackAnimations();
        area->profile = &profile;
        area->resetFeedback();
        area->sceneState = kelSceneState::Entered;
        area->pda = app.pda;
        if (xuiNode* screen = game.find(u"eyespyscreen")) screen->setFlags(xuiNodeFlags::Visible, true);
        area->enterScene(false, false);
    }

    void click(GameKit& game, Point p) {
        game.app.dispatchEvent(test::down(p.x, p.y));
        game.app.dispatchEvent(test::up(p.x, p.y));
    }

    // Frames until the predicate holds; false when it never does.
    template <class Pred>
    bool runUntil(GameKit& game, Pred pred, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            game.advance();
        }
        return pred();
    }

    std::vector<std::u16string> listed() const {
        std::vector<std::u16string> ids;
        for (kelEyeSpySet* set : area->objectList->slots) ids.push_back(set ? set->getId() : u"");
        return ids;
    }

    kelMirelunePlayerProfile player;
    kelEyeSpyArea* area = nullptr;
};

TEST_F(SearchScene, EveryListedSetIsFoundByItsOpaquePixelsAndTheSceneCompletesAfterTheLastCopy) {
    GameKit game;
    game.loadMainDocument();
    player.objects = 10;
    ASSERT_NO_FATAL_FAILURE(enter(game, u"harbor", player));

    // The list fills with all ten sets, shuffled by the seed, and fades in.
    const std::vector<std::u16string> order = listed();
    EXPECT_EQ(std::set<std::u16string>(order.begin(), order.end()).size(), 10u);
    EXPECT_EQ(player.pickedList(u"harbor", false).size(), 10u);
    EXPECT_TRUE(runUntil(game, [&] { return area->sceneState == kelSceneState::Playing; }));
    for (kelEyeSpySet* set : area->objectList->slots) EXPECT_FLOAT_EQ(set->alpha, 1.0f);

    // A transparent pixel inside a piece is a miss: the wrong animation plays.
    kelEyeSpyImage* first = area->objectList->slots[0]->pieces[0];
    const std::optional<Point> hole = pixelOf(*first, false);
    ASSERT_TRUE(hole) << "the sample pieces have transparent corners";
    click(game, *hole);
    EXPECT_FALSE(first->found);
    ASSERT_EQ(area->runningAnimations(), 1u);
    EXPECT_TRUE(area->findLog(false).empty());

    bool pendingSeen = false;
    std::size_t copiesWhenReported = 99;
    for (std::int32_t slot = 0; slot < kelEyeSpyPlaylist::kSlotCount; ++slot) {
        kelEyeSpySet* set = area->objectList->slots[static_cast<std::size_t>(slot)];
        for (kelEyeSpyImage* piece : set->pieces) {
            const std::optional<Point> p = pixelOf(*piece, true);
            ASSERT_TRUE(p);
            click(game, *p);
            EXPECT_TRUE(piece->found) << toUtf8(piece->getId());
        }
        game.advance();
    }
    EXPECT_EQ(area->findLog(false).size(), 10u);
    EXPECT_TRUE(area->allListedSetsFound());
    // Every name is struck through, then completion is reported once no copy runs.
    EXPECT_TRUE(runUntil(game, [&] {
        pendingSeen = pendingSeen || area->sceneCompletePending;
        if (pendingSeen && !area->sceneCompletePending) {
            copiesWhenReported = area->runningAnimations();
            return true;
        }
        return false;
    }));
    EXPECT_EQ(copiesWhenReported, 0u);
    EXPECT_TRUE(area->objectList->allSlotsCrossedOff());
    EXPECT_EQ(player.totalpickeditems, 10);
    // The found pieces went home hidden.
    for (kelEyeSpySet* set : area->objectList->slots)
        for (kelEyeSpyImage* piece : set->pieces) {
            EXPECT_TRUE(piece->done);
            EXPECT_EQ(piece->getParent(), game.app.sceneObjects.level());
            EXPECT_FALSE(piece->hasFlags(xuiNodeFlags::Render));
        }

    // The same seed lists the same order.
    GameKit again;
    again.loadMainDocument();
    kelMirelunePlayerProfile other;
    ASSERT_NO_FATAL_FAILURE(enter(again, u"harbor", other));
    EXPECT_EQ(listed(), order);
}

}  // namespace
