// Scenes and mini-game levels load into the main document's placeholders and
// release back to exactly the screens there were.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelLevel.h"
#include "src/kelMahjongGame.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelPlaceGame.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "src/kelWordSearchGame.h"
#include "src/kelJigSawGame.h"
#include "tests/support/GameKit.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// The tree as text: type, id and the child list of every node.
void dump(xuiNode* node, std::ostringstream& out) {
    if (!node) return;
    out << node->getType() << ':' << toUtf8(node->getId()) << '(';
    if (xuiGroup* group = xuiGroup::fromNode(node)) {
        for (std::int32_t i = 0; i < group->childCount(); ++i) dump(group->childAt(i), out);
    } else if (xuiContainer* container = xuiContainer::fromNode(node)) {
        for (std::int32_t i = 0; i < container->childCount(); ++i) dump(container->childAt(i), out);
    }
    out << ')';
}

std::string dump(xuiNode* node) {
    std::ostringstream out;
    dump(node, out);
    return out.str();
}

mirpack::Entry textEntry(const std::u16string& name, const std::string& text) {
    return {name, std::vector<unsigned char>(text.begin(), text.end()), false};
}

std::string levelFile(const std::string& element, const std::string& id, const std::string& inner = "",
                      const std::string& attributes = "") {
    return "<xui xmlns:mir=\"urn:mirelune\"><mir:container id=\"holder\"><mir:" + element + " id=\"" + id +
           "\" x=\"1\" y=\"2\" w=\"30\" h=\"40\"" + attributes + ">" + inner + "</mir:" + element +
           "></mir:container></xui>";
}

using SceneLoading = kel::test::SampleDataTest;

// Runs frames until the screen fade of the last change has ended, so that
// the faded screen is back in its place.
void settle(GameKit& game) {
    for (int i = 0; i < 300 && game.app.fadeInProgress; ++i) game.advance();
}

TEST_F(SceneLoading, SceneRoundTripsLeaveTheScreensAsTheyWere) {
    GameKit game;
    game.loadMainDocument();
    kelMirelune& app = game.app;
    const std::string before = dump(app.mainDocument);
    xuiNode* objectsPlaceholder = app.sceneObjects.placeholder();
    xuiNode* parent = objectsPlaceholder->getParent();

    for (const char16_t* scene : {u"harbor", u"library", u"harbor"}) {
        SCOPED_TRACE(toUtf8(scene));
        app.enterLocation(scene);  // a normal search scene
        settle(game);
        EXPECT_EQ(app.currentScreen, 8);
        EXPECT_EQ(app.activeScene, 4);
        ASSERT_NE(app.sceneDocument, nullptr);
        ASSERT_NE(app.sceneObjects.level(), nullptr);
        // The scene's objects stand where the placeholder stood.
        EXPECT_EQ(app.sceneObjects.level()->getParent(), parent);
        EXPECT_EQ(objectsPlaceholder->getParent(), nullptr);
        EXPECT_NE(dump(app.mainDocument), before);
        EXPECT_EQ(app.searchArea->objectList, app.scenePlayList.level());
        EXPECT_EQ(app.searchArea->objectList->searchArea, app.searchArea);
        EXPECT_EQ(app.searchArea->sceneKey, scene);
        // Without a player the scene still goes (the document and its nodes).
        app.releaseScene();
        EXPECT_EQ(app.sceneDocument, nullptr);
        EXPECT_EQ(dump(app.mainDocument), before);
        EXPECT_EQ(app.searchArea->objectList, app.scenePlayList.placeholder());
    }

    // In unlimited play every item of the scene stays hidden; in the campaign it shows.
    kelMirelunePlayerProfile player;
    app.profile = &player;
    for (bool unlimited : {false, true}) {
        player.playingUnlimited = unlimited;
        app.loadScene(u"harbor");
        xuiNode* charm = kelFindNodeByNameAndType(u"charm_harbor", kelNodeType::SpecialItem1, app.sceneObjects.level());
        ASSERT_NE(charm, nullptr);
        EXPECT_EQ(charm->hasFlags(xuiNodeFlags::Render), !unlimited);
        EXPECT_EQ(dynamic_cast<kelApplicationLink*>(charm)->getApplication(), &app);
        EXPECT_EQ(app.searchArea->sceneKey, unlimited ? u"unlimited_harbor" : u"harbor");
    }
    app.releaseScene();
    app.profile = nullptr;
    EXPECT_EQ(dump(app.mainDocument), before);

    // Shutdown releases a scene that is still loaded (the kit shuts the game down).
    app.enterLocation(u"library");
    settle(game);
    ASSERT_NE(app.sceneDocument, nullptr);

    // A scene without its string table ends the game; one without a scene file loads nothing.
    GameKit::Setup setup;
    setup.removed = {u"scene_harbor.xml", u"scene_library.vkl"};
    GameKit broken(std::move(setup));
    broken.loadMainDocument();
    EXPECT_THROW(broken.app.loadScene(u"harbor"), Exception);
    broken.app.loadScene(u"library");
    EXPECT_EQ(broken.app.sceneObjects.level(), nullptr);
    EXPECT_EQ(dump(broken.app.mainDocument), before);
}

TEST_F(SceneLoading, EachLevelExtensionLoadsIntoItsPlaceholderAndSetsItsGameUp) {
    struct Case {
        const char* extension;
        std::string element;                    // the node the level file holds
        kelScreenId state;
        kelMiniGameLevel* (*game)(kelApplication&);
        kelLevelSlot* (*slot)(kelApplication&);  // null: the pairs board is filled, not replaced
        void (kelApplication::*release)();
    };
    using A = kelApplication;
    const Case cases[] = {
        {"tgl", "tilegameobjects", 10, [](A& a) -> kelMiniGameLevel* { return a.tileGame; },
         [](A& a) { return &a.tileLevel; }, &A::releaseTileSwapLevel},
        {"trg", "tilerotgameobjects", 11, [](A& a) -> kelMiniGameLevel* { return a.tileRotGame; },
         [](A& a) { return &a.tileRotLevel; }, &A::releaseTileRotationLevel},
        {"jsw", "jswgamepuzzle", 13, [](A& a) -> kelMiniGameLevel* { return a.jigSawGame; },
         [](A& a) { return &a.jigSawLevel; }, &A::releaseJigsawLevel},
        {"wsg", "wordsearchgametiles", 14, [](A& a) -> kelMiniGameLevel* { return a.wordSearchGame; },
         [](A& a) { return &a.wordSearchLevel; }, &A::releaseWordSearchLevel},
        {"m2g", "matchtwogameboard", 17, [](A& a) -> kelMiniGameLevel* { return a.matchTwoGame; }, nullptr,
         &A::releasePairsLevel},
        {"mtg", "matchthreegameboard", 18, [](A& a) -> kelMiniGameLevel* { return a.matchThreeGame; },
         [](A& a) { return &a.matchThreeLevel; }, &A::releaseMatchThreeLevel},
        {"msg", "mahjonggameboard", 20, [](A& a) -> kelMiniGameLevel* { return a.mahjongGame; },
         [](A& a) { return &a.mahjongLevel; }, &A::releaseMahjongLevel},
        {"pog", "placegameobjects", 12, [](A& a) -> kelMiniGameLevel* { return a.placeGame; },
         [](A& a) { return &a.placeLevel; }, &A::releasePlacementLevel},
        {"bpg", "blockpuzzlegameboard", 19, [](A& a) -> kelMiniGameLevel* { return a.blockPuzzleGame; },
         [](A& a) { return &a.blockPuzzleLevel; }, &A::releaseBlocksLevel},
        {"ssg", "simonsaysgameobjects", 21, [](A& a) -> kelMiniGameLevel* { return a.simonSaysGame; },
         [](A& a) { return &a.simonSaysLevel; }, &A::releaseMemorySequenceLevel},
        {"std", "spotdiffobjects", 9, [](A& a) -> kelMiniGameLevel* { return a.spotDiffGame; },
         [](A& a) { return &a.spotDiffLevel; }, &A::releaseSpotDifferenceLevel},
    };
    GameKit::Setup setup;
    for (const Case& c : cases) {
        // The jigsaw's puzzle is found by its id.
        const std::string id = c.element == "jswgamepuzzle" ? "jswgamepuzzle" : std::string("level_") + c.extension;
        // A pairs level brings one pair of tiles, a memory level its two buttons, a mahjong
        // board a pair and a blocks level its key block: the least their games can play.
        const bool blocks = c.element == std::string("blockpuzzlegameboard");
        std::string inner, attributes;
        if (c.element == "matchtwogameboard") {
            inner = "<mir:matchtwogametile id=\"pairstile\"/><mir:matchtwogametile/>";
            attributes = " pairscount=\"1\"";
        } else if (c.element == "simonsaysgameobjects") {
            inner = "<container id=\"objects\"><mir:simonsaysgameobject/><mir:simonsaysgameobject/></container>";
        } else if (c.element == "mahjonggameboard") {
            inner = "<mir:mahjonggametilepiece tileset=\"Bamboo\" value=\"1\"/>"
                    "<mir:mahjonggametilepiece tileset=\"Bamboo\" value=\"1\" col=\"2\"/>";
        } else if (blocks) {
            inner = "<mir:blockpuzzlegameblock numblocks=\"2\" blockdir=\"horizontal\" iskey=\"true\"/>";
            attributes = " rows=\"3\" cols=\"3\" blockwidth=\"10\" blockheight=\"10\"";
        }
        setup.entries.push_back(textEntry(u"level." + fromAscii(c.extension), levelFile(c.element, id, inner, attributes)));
    }
    GameKit game(std::move(setup));
    game.loadMainDocument();
    kelMirelune& app = game.app;
    const std::string before = dump(app.mainDocument);
    kelLevel level;
    level.minigamescene = u"harbor";
    level.spotDiffKey = u"harbor_spot";
    app.currentLevel = &level;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        kelMiniGameLevel* miniGame = c.game(app);
        ASSERT_NE(miniGame, nullptr);
        level.minigame = u"level." + fromAscii(c.extension);
        xuiNode* placeholder = c.slot ? c.slot(app)->placeholder() : nullptr;
        xuiContainer* screen = placeholder ? xuiContainer::fromNode(placeholder->getParent()) : nullptr;
        const std::int32_t index = screen ? screen->indexOfChild(placeholder) : -1;
        const std::int32_t setUps = miniGame->setUpCount();

        app.startLevelMiniGame();
        settle(game);
        EXPECT_EQ(app.currentScreen, c.state);
        xuiNode* data = miniGame->getLevelData();
        ASSERT_NE(data, nullptr);
        if (c.slot) {
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->childAt(index), data);
            EXPECT_EQ(placeholder->getParent(), nullptr);
        } else {
            EXPECT_NE(kelFindNodeByNameAndType(u"pairstile", kelNodeType::MatchTwoGameTile, app.matchTwoBoard), nullptr);
        }
        // The game's set-up ran with the level name (spot the difference keeps its key).
        if (std::string(c.extension) == "std") {
            EXPECT_EQ(app.spotDiffGame->levelKey, u"harbor_spot");
        } else {
            EXPECT_EQ(miniGame->setUpCount(), setUps + 1);
            if (std::string(c.extension) != "pog") {
                EXPECT_EQ(miniGame->setUpLevelName(), u"harbor");
            }
        }

        (app.*c.release)();
        EXPECT_EQ(miniGame->getLevelData(), nullptr);
        if (screen) {
            EXPECT_EQ(screen->childAt(index), placeholder);
        }
        EXPECT_EQ(dump(app.mainDocument), before);
    }

    // An extension in capitals is not one of them: nothing loads, the screen stays.
    level.minigame = u"level.TGL";
    app.currentScreen = 6;
    app.startLevelMiniGame();
    settle(game);
    EXPECT_EQ(app.currentScreen, 6);
    EXPECT_EQ(app.tileGame->getLevelData(), nullptr);
    EXPECT_EQ(dump(app.mainDocument), before);

    // Shutdown releases a level that is still loaded.
    level.minigame = u"level.tgl";
    app.startLevelMiniGame();
    settle(game);
    EXPECT_NE(app.tileGame->getLevelData(), nullptr);
    app.shutdown();
    EXPECT_EQ(app.mainDocument, nullptr);
    EXPECT_EQ(app.root.childCount(), 0);
}

TEST_F(SceneLoading, LocationsOfThePictureGamesLoadTheirLevelFiles) {
    GameKit::Setup setup;
    setup.entries.push_back(textEntry(u"place_harbor.pog", levelFile("placegameobjects", "harbor_place")));
    setup.entries.push_back(textEntry(u"spot_harbor.std", levelFile("spotdiffobjects", "harbor_spot")));
    GameKit game(std::move(setup));
    game.loadMainDocument();
    kelMirelune& app = game.app;
    const std::string before = dump(app.mainDocument);

    app.locationEntryMode = 1;
    app.enterLocation(u"harbor");
    settle(game);
    EXPECT_EQ(app.currentScreen, 12);
    ASSERT_NE(app.placeGame->getLevelData(), nullptr);
    EXPECT_EQ(app.placeGame->getLevelData()->getId(), u"harbor_place");
    // Loaded again over itself, the first level gives its place back first.
    app.loadPlaceLevel(u"place_harbor.pog");
    ASSERT_NE(app.placeGame->getLevelData(), nullptr);

    // Twice: the second file loads only after the first was released.
    app.locationEntryMode = 2;
    for (int i = 0; i < 2; ++i) {
        app.enterLocation(u"harbor");
        settle(game);
        EXPECT_EQ(app.currentScreen, 9);
        ASSERT_NE(app.spotDiffGame->getLevelData(), nullptr);
        EXPECT_EQ(app.spotDiffGame->levelKey, u"harbor");
    }
    app.releaseSpotDifferenceLevel();
    app.releasePlacementLevel();
    EXPECT_EQ(dump(app.mainDocument), before);

    // In unlimited play the player's progress is kept under its own key.
    kelMirelunePlayerProfile player;
    player.playingUnlimited = true;
    app.profile = &player;
    app.enterLocation(u"harbor");
    settle(game);
    EXPECT_EQ(app.spotDiffGame->levelKey, u"unlimited_harbor");
    app.profile = nullptr;

    // A location without its file leaves the placeholder in place.
    app.enterLocation(u"nowhere");
    settle(game);
    EXPECT_EQ(app.spotDiffGame->getLevelData(), nullptr);
    EXPECT_EQ(dump(app.mainDocument), before);
}

TEST_F(SceneLoading, PairsLevelFillsTheScreensBoard) {
    GameKit::Setup setup;
    setup.entries.push_back(textEntry(
        u"pairs.m2g", "<xui xmlns:mir=\"urn:mirelune\"><mir:matchtwogameboard id=\"b\" pairscount=\"1\" type=\"sametype\">"
                      "<mir:matchtwogametile id=\"t1\"/><mir:matchtwogametile id=\"t2\"/></mir:matchtwogameboard></xui>"));
    // More pairs than the cards make: the level could never be won.
    setup.entries.push_back(textEntry(
        u"unwinnable.m2g", "<xui xmlns:mir=\"urn:mirelune\"><mir:matchtwogameboard pairscount=\"6\">"
                           "<mir:matchtwogametile/><mir:matchtwogametile/></mir:matchtwogameboard></xui>"));
    setup.entries.push_back(textEntry(
        u"onebutton.ssg", "<xui xmlns:mir=\"urn:mirelune\"><mir:simonsaysgameobjects><container id=\"objects\">"
                          "<mir:simonsaysgameobject/></container></mir:simonsaysgameobjects></xui>"));
    GameKit game(std::move(setup));
    game.loadMainDocument();
    kelMirelune& app = game.app;
    EXPECT_THROW(app.loadMatchTwoLevel(u"unwinnable.m2g"), ArgumentException);
    EXPECT_THROW(app.loadSimonSaysLevel(u"onebutton.ssg"), ArgumentException);
    app.releaseMemorySequenceLevel();
    xuiTexture* back = app.matchTwoBoard->tileBack;
    app.loadMatchTwoLevel(u"pairs.m2g");
    EXPECT_EQ(app.matchTwoBoard->pairsCount, 1);
    EXPECT_EQ(app.matchTwoBoard->matchType, 2);
    EXPECT_EQ(app.matchTwoBoard->tileBack, back);  // the level names none
    EXPECT_EQ(app.matchTwoBoard->childCount(), 2);
    app.releasePairsLevel();
    EXPECT_EQ(app.matchTwoBoard->childCount(), 0);
}

}  // namespace
