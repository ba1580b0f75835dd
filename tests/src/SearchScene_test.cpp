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
#include "src/kelMirelunePlayerProfile.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SearchSceneEntry.h"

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

// A scene of thirteen sets on the sample pictures: the first set has two
// pieces with a name for each stage, the sixth holds the clue.
std::vector<mirpack::Entry> thirteenSetScene() {
    const char* pictures[] = {"book", "candle", "anchor", "bell", "bottle", "compass", "feather",
                              "fish", "hourglass", "key", "lantern", "moon", "shell", "star"};
    std::string doc = "<xui xmlns:mir=\"urn:mirelune\">";
    for (const char* p : pictures)
        doc += std::string("<texture id=\"tex_") + p + "\" uri=\"objects/" + p + ".png\"/>";
    doc += "<mir:eyespyobjects id=\"scene_test_objects\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\">";
    for (int i = 0; i < 14; ++i)
        doc += std::string("<mir:eyespyimage id=\"obj_") + pictures[i] + "\" tex=\"tex_" + pictures[i] + "\" x=\"" +
               std::to_string(20 + i % 7 * 140) + "\" y=\"" + std::to_string(30 + i / 7 * 180) + "\"" +
               (i == 6 ? " isclue=\"true\"" : "") + "/>";
    doc += "</mir:eyespyobjects><mir:eyespyplaylist id=\"scene_test_list\" px=\"212\" py=\"655\" pw=\"118\" ph=\"30\">";
    doc += "<mir:eyespyset id=\"set_book\" objects=\"obj_book,obj_candle\" itemnamelist=\"Book,Candle\"/>";
    std::string strings = "<strings><section name=\"scene_test\">";
    for (int i = 2; i < 14; ++i) {
        doc += std::string("<mir:eyespyset id=\"set_") + pictures[i] + "\" objects=\"obj_" + pictures[i] +
               "\" itemnamelist=\"@obj_" + pictures[i] + "\"/>";
        strings += std::string("<text id=\"obj_") + pictures[i] + "\">" + pictures[i] + "</text>";
    }
    doc += "</mir:eyespyplaylist></xui>";
    strings += "</section></strings>";
    auto entry = [](const char16_t* name, const std::string& text) {
        return mirpack::Entry{name, std::vector<unsigned char>(text.begin(), text.end()), false};
    };
    return {entry(u"scene_test.vkl", doc), entry(u"scene_test.xml", strings)};
}

class SearchScene : public kel::test::SampleDataTest {
protected:
    // The pictures decode only with the display library running.
    void SetUp() override {
        SampleDataTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true));
    }

    // What the application's search-scene entry does before the area takes over.
    void enter(GameKit& game, const char16_t* scene, kelMirelunePlayerProfile& profile, bool unlimited = false) {
        game.app.enterLocation(scene);
        // The scene fades in first; input waits for the fade's end.
        for (int i = 0; i < 100 && game.app.fadeInProgress; ++i) game.advance();
        area = test::enterLoadedScene(game.app, scene, profile, unlimited);
        ASSERT_NE(area, nullptr);
        if (xuiNode* screen = game.find(u"eyespyscreen")) screen->setFlags(xuiNodeFlags::Visible, true);
    }

    // What the application does when the player leaves the scene.
    void leave(GameKit& game, kelMirelunePlayerProfile& profile) {
        profile.storePickedList(area->sceneKey, area->buildPickedList(), profile.playingUnlimited);
        area->releaseSceneNodes();
        game.app.releaseScene();
    }

    void find(GameKit& game, kelEyeSpySet* set) {
        for (kelEyeSpyImage* piece : set->pieces) {
            const std::optional<Point> p = pixelOf(*piece, true);
            ASSERT_TRUE(p);
            click(game, *p);
            ASSERT_TRUE(piece->found) << toUtf8(piece->getId());
        }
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
    std::size_t pieces = 0;  // the log holds one find per piece
    for (std::int32_t slot = 0; slot < kelEyeSpyPlaylist::kSlotCount; ++slot) {
        kelEyeSpySet* set = area->objectList->slots[static_cast<std::size_t>(slot)];
        ASSERT_NO_FATAL_FAILURE(find(game, set));
        pieces += set->pieces.size();
        game.advance();
    }
    EXPECT_EQ(area->findLog(false).size(), pieces);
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

    // Released by the application alone, the scene's sets are no longer handed out.
    const std::u16string firstId = first->getId();
    game.app.releaseScene();
    EXPECT_EQ(area->findSetOfPiece(firstId), nullptr);

    // The same seed lists the same order.
    GameKit again;
    again.loadMainDocument();
    kelMirelunePlayerProfile other;
    ASSERT_NO_FATAL_FAILURE(enter(again, u"harbor", other));
    EXPECT_EQ(listed(), order);
}

TEST_F(SearchScene, LeavingAndEnteringAgainReplaysThePlayThroughAndRestoresTheList) {
    GameKit game;
    game.loadMainDocument();
    player.objects = 10;
    ASSERT_NO_FATAL_FAILURE(enter(game, u"harbor", player));
    ASSERT_TRUE(runUntil(game, [&] { return area->sceneState == kelSceneState::Playing; }));
    // Four finds leave nine sets of the sample scene's thirteen.
    const std::size_t slots[] = {1u, 4u, 8u, 9u};
    ASSERT_EQ(area->objectList->childCount(), 13);
    std::vector<std::u16string> foundPieces;
    std::size_t pieces = 0;
    for (std::size_t slot : slots) {
        ASSERT_NO_FATAL_FAILURE(find(game, area->objectList->slots[slot]));
        foundPieces.push_back(area->objectList->slots[slot]->pieces[0]->getId());
        pieces += area->objectList->slots[slot]->pieces.size();
    }
    ASSERT_TRUE(runUntil(game, [&] { return area->countFoundSetsNotCrossedOff() == 0; }));
    const std::vector<std::u16string> before = listed();
    ASSERT_NO_FATAL_FAILURE(leave(game, player));
    EXPECT_EQ(player.pickedList(u"harbor", false).size(), 6u);

    // The same play-through: the finds come back crossed off in their cells.
    ASSERT_NO_FATAL_FAILURE(enter(game, u"harbor", player));
    EXPECT_EQ(listed(), before);
    for (std::size_t slot : slots) {
        kelEyeSpySet* set = area->objectList->slots[slot];
        EXPECT_TRUE(set->crossedOff);
        EXPECT_TRUE(set->pieces[0]->done);
        EXPECT_FALSE(set->pieces[0]->hasFlags(xuiNodeFlags::Render));
    }
    EXPECT_EQ(area->findLog(false).size(), pieces);
    ASSERT_NO_FATAL_FAILURE(leave(game, player));

    // A later play-through with nine sets or fewer left erases the old finds.
    ++player.gamesplayed;
    ASSERT_NO_FATAL_FAILURE(enter(game, u"harbor", player));
    EXPECT_TRUE(area->findLog(false).empty());
    for (const std::u16string& id : foundPieces) {
        ASSERT_NE(area->findSetOfPiece(id), nullptr);
        EXPECT_FALSE(area->findSetOfPiece(id)->pieces[0]->found);
    }
}

TEST_F(SearchScene, LeavingWhileAPiecePulsesLeavesNothingOfTheSceneInTheArea) {
    GameKit game;
    game.loadMainDocument();
    ASSERT_NO_FATAL_FAILURE(enter(game, u"harbor", player));
    const std::int32_t children = area->childCount();
    ASSERT_NO_FATAL_FAILURE(find(game, area->objectList->slots[2]));
    game.advance(3);
    EXPECT_EQ(area->childCount(), children + 1);  // the piece, drawn above the scene
    EXPECT_EQ(area->runningAnimations(), 1u);
    ASSERT_NO_FATAL_FAILURE(leave(game, player));
    EXPECT_EQ(area->childCount(), children);
    EXPECT_EQ(area->runningAnimations(), 0u);
    EXPECT_EQ(area->findSetOfPiece(u"obj_anchor"), nullptr);
    game.advance(40);  // frames after the release touch nothing of the old scene
    ASSERT_NO_FATAL_FAILURE(enter(game, u"harbor", player));
    EXPECT_EQ(area->findLog(false).size(), 1u);
}

TEST_F(SearchScene, OldFindsLeaveTheSceneWhenMoreThanNineSetsRemain) {
    struct Case {
        int oldSets;
        bool deleted;
    };
    for (const Case& c : {Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.oldSets);
        GameKit::Setup setup;
        setup.entries = thirteenSetScene();
        GameKit game(std::move(setup));
        game.loadMainDocument();
        kelMirelunePlayerProfile profile;
        profile.gamesplayed = 2;
        const char16_t* ids[] = {u"obj_anchor", u"obj_bell", u"obj_bottle", u"obj_compass"};
        kelFindLog& log = game.app.searchArea->findLog(false);
        for (int i = 0; i < c.oldSets; ++i)
            log.push_back(u"(test:1,1,1):" + fromAscii(std::to_string(i)) + u"['" + ids[i] + u"']");
        // Another scene whose key begins with this one's is not this scene's.
        log.push_back(u"(testing:2,1,1):0['obj_fish']");
        ASSERT_NO_FATAL_FAILURE(enter(game, u"test", profile));
        EXPECT_EQ(area->objectList->childCount(), c.deleted ? 13 - c.oldSets : 13);
        EXPECT_EQ(area->findLog(false).size(), c.deleted ? std::size_t(c.oldSets) + 1 : 1u);
        EXPECT_NE(area->findSetOfPiece(u"obj_fish"), nullptr);
        EXPECT_FALSE(area->findSetOfPiece(u"obj_fish")->pieces[0]->found);
        for (int i = 0; i < c.oldSets; ++i) EXPECT_EQ(area->findSetOfPiece(ids[i]) == nullptr, c.deleted);
        for (kelEyeSpySet* set : area->objectList->slots) ASSERT_NE(set, nullptr);
    }
}

TEST_F(SearchScene, UnlimitedPlayReplaysEveryLineOfItsKeyAndRefillsCrossedOffCells) {
    GameKit::Setup setup;
    setup.entries = thirteenSetScene();
    GameKit game(std::move(setup));
    game.loadMainDocument();
    kelMirelunePlayerProfile profile;
    profile.playingUnlimited = true;
    profile.objects = 13;
    // Lines of earlier play-throughs count in unlimited play; the campaign's do not.
    game.app.searchArea->findLog(true) = {u"(unlimited_test:4,2,9):3['obj_key']",
                                          u"(unlimited_test:0,1,1):5['obj_moon']", u"(test:0,1,1):6['obj_star']"};
    profile.storePickedList(u"unlimited_test",
                            {u"obj_book:0", u"obj_anchor:1", u"obj_bell:2", u"obj_bottle:4", u"obj_compass:6",
                             u"obj_feather:7", u"obj_fish:8", u"obj_hourglass:9"},
                            true);
    ASSERT_NO_FATAL_FAILURE(enter(game, u"test", profile, true));
    kelEyeSpySet* key = area->findSetOfPiece(u"obj_key");
    kelEyeSpySet* moon = area->findSetOfPiece(u"obj_moon");
    EXPECT_TRUE(key->pieces[0]->done);
    EXPECT_TRUE(moon->pieces[0]->done);
    EXPECT_FALSE(area->findSetOfPiece(u"obj_star")->pieces[0]->found);
    EXPECT_EQ(area->findLog(true).size(), 3u);
    ASSERT_EQ(area->objectList->slots[3], key);
    ASSERT_EQ(area->objectList->slots[5], moon);
    // Fewer than ten entries: the crossed-off cells are handed to waiting sets.
    ASSERT_NE(key->replacement, nullptr);
    ASSERT_NE(moon->replacement, nullptr);
    EXPECT_TRUE(key->replacement->queued);
    kelEyeSpySet* next = key->replacement;
    const xuiRect cell = key->getRect(false);
    EXPECT_TRUE(runUntil(game, [&] { return area->objectList->slots[3] == next && next->alpha >= 1.0f; }));
    EXPECT_EQ(next->getRect(false), cell);
    EXPECT_EQ(next->lineImage, key->lineImage);
    EXPECT_FALSE(key->hasFlags(xuiNodeFlags::Render));

    // A set found in unlimited play is struck through and its cell refilled.
    kelEyeSpySet* book = area->objectList->slots[0];
    ASSERT_EQ(book->getId(), u"set_book");
    EXPECT_EQ(book->currentName(), u"Book");
    area->queueReplacementSet(book);  // what the game does when a set is done in unlimited play
    ASSERT_NE(book->replacement, nullptr);
    ASSERT_NO_FATAL_FAILURE(find(game, book));
    EXPECT_TRUE(runUntil(game, [&] { return area->objectList->slots[0] == book->replacement; }));
    EXPECT_EQ(book->currentName(), u"Candle");
    EXPECT_EQ(profile.totalpickeditems, 1);
}

}  // namespace
