// The whole sample adventure played in the real game as a player plays it:
// a new player typed into the menu, Adventure pressed, every level's scenes
// searched by clicks on their objects and every level's mini-game played by
// its moves, the game quit from the main menu halfway and started again on
// the same save folder, then the finale to the end-of-adventure dialog and
// the high-score table, and the modes it opens: the bonus game's mahjong
// series and unlimited search, and a new game begun. At every level the screen shown must be that
// level's game with that level loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiImage.h"
#include "src/kelCluesFoundContainer.h"
#include "src/kelFormat.h"
#include "src/kelHScoreRow.h"
#include "src/kelHScoreTable.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelTileGame.h"
#include "src/kelTileRotGame.h"
#include "tests/support/AdventureSteps.h"
#include "tests/support/FinaleSteps.h"

using namespace kel;

namespace {

using A = kelApplication;

// Each kind of mini-game by its file's extension: the screen and scene it
// plays on and the game that must have the level loaded.
struct MiniGameKind {
    const char16_t* extension;
    kelScreenId screen;
    kelSceneId scene;
    xuiNode* (*node)(kelApplication&);
    kelMiniGameLevel* (*game)(kelApplication&);
};
template <auto Member>
xuiNode* nodeOf(kelApplication& a) { return a.*Member; }
template <auto Member>
kelMiniGameLevel* gameOf(kelApplication& a) { return a.*Member; }
#define KIND(ext, id, member) {ext, Screen::id, Scene::id, &nodeOf<&A::member>, &gameOf<&A::member>}
const MiniGameKind kKinds[] = {
    KIND(u"wsg", WordSearch, wordSearchGame),   KIND(u"bpg", Blocks, blockPuzzleGame),
    KIND(u"tgl", TileSwap, tileGame),           KIND(u"trg", TileRotation, tileRotGame),
    KIND(u"jsw", Jigsaw, jigSawGame),           KIND(u"mtg", MatchThree, matchThreeGame),
    KIND(u"msg", Mahjong, mahjongGame),         KIND(u"ssg", MemorySequence, simonSaysGame),
    KIND(u"m2g", Pairs, matchTwoGame),          KIND(u"std", SpotDifference, spotDiffGame),
    KIND(u"pog", Placement, placeGame),
};
#undef KIND

const MiniGameKind* kindOf(const std::u16string& file) {
    const std::size_t dot = file.rfind(u'.');
    for (const MiniGameKind& k : kKinds)
        if (dot != std::u16string::npos && file.substr(dot + 1) == k.extension) return &k;
    return nullptr;
}

// What a level's game is set up with: the level's name inside its file; a
// spot-the-difference round is kept under its location, a placement has none.
std::u16string setUpName(const kelLevel& level) {
    if (kindOf(level.minigame)->scene == Scene::SpotDifference) {
        std::u16string key = level.minigame.substr(0, level.minigame.rfind(u'.'));
        return key.rfind(u"spot_", 0) == 0 ? key.substr(5) : key;
    }
    if (kindOf(level.minigame)->scene == Scene::Placement) return u"";
    return level.minigamescene;
}

class Adventure : public kel::test::AdventureSteps {
protected:
    Adventure() : AdventureSteps("miradventure") {}

    // The level's game has come in: its screen, its node drawn, its level
    // loaded and set up once with this level's name; then played by its moves.
    void playLevelGame(const kelLevel& level, std::int32_t setUpsBefore) {
        const MiniGameKind* kind = kindOf(level.minigame);
        ASSERT_NE(kind, nullptr) << toUtf8(level.minigame);
        ASSERT_TRUE(playUntil([&] { return app().activeScene == kind->scene && !app().fadeInProgress; }))
            << "the game of " << toUtf8(level.minigame) << " did not come: scene " << app().activeScene;
        EXPECT_EQ(app().currentScreen, kind->screen);
        kelMiniGameLevel* played = kind->game(app());
        ASSERT_NE(played, nullptr);
        EXPECT_TRUE(drawn(kind->node(app())));
        ASSERT_NE(played->getLevelData(), nullptr) << toUtf8(level.minigame) << " was not loaded";
        EXPECT_EQ(played->setUpCount(), setUpsBefore + 1) << "set up once";
        EXPECT_EQ(played->setUpLevelName(), setUpName(level));
        auto frame = [&] { step(); };
        switch (kind->scene) {
        case Scene::WordSearch: ASSERT_NO_FATAL_FAILURE(playWordSearch()); break;
        case Scene::Blocks: ASSERT_NO_FATAL_FAILURE(playBlocks()); break;
        case Scene::TileSwap: ASSERT_TRUE(test::playTileSwap(app(), frame)); break;
        case Scene::TileRotation: ASSERT_TRUE(test::playTileRotation(app(), frame)); break;
        case Scene::Jigsaw:
            ASSERT_NO_FATAL_FAILURE(openDoors());
            ASSERT_NO_FATAL_FAILURE(playJigsaw(app().jigSawGame, Screen::Jigsaw));
            break;
        case Scene::MatchThree: ASSERT_TRUE(test::playMatchThreeToEnd(*game, 600)); break;
        case Scene::Mahjong: ASSERT_NO_FATAL_FAILURE(playMahjong()); break;
        case Scene::MemorySequence: ASSERT_NO_FATAL_FAILURE(playMemory()); break;
        case Scene::Pairs: ASSERT_NO_FATAL_FAILURE(playPairs()); break;
        case Scene::SpotDifference:
            ASSERT_NO_FATAL_FAILURE(answer(&A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn"));
            ASSERT_NO_FATAL_FAILURE(playSpotDifference());
            break;
        case Scene::Placement:
            ASSERT_NO_FATAL_FAILURE(answer(&A::howToPlayPlaceGameDlg, u"howToPlayPogGameOkBtn"));
            ASSERT_NO_FATAL_FAILURE(playPlacement());
            break;
        default: FAIL() << "no moves for " << toUtf8(level.minigame);
        }
    }

    // How often the level's game was set up so far (0 for a level without one).
    std::int32_t setUps(const kelLevel& level) {
        const MiniGameKind* kind = level.minigame.empty() ? nullptr : kindOf(level.minigame);
        kelMiniGameLevel* g = kind ? kind->game(app()) : nullptr;
        return g ? g->setUpCount() : 0;
    }

    // The level's scenes searched and its game played, its clue and summary read.
    void playLevel(std::int32_t index) {
        kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(index));
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(player().level, index + 1);
        ASSERT_EQ(app().currentLevel, level);
        for (std::size_t s = 0; s + 1 < level->scenes.size(); ++s) {
            if (app().map->findSceneButton(level->scenes[s])->number == 0) continue;  // searched before a restart
            ASSERT_NO_FATAL_FAILURE(searchScene(level->scenes[s], &A::allObjectsPickedDlg));
            ASSERT_NO_FATAL_FAILURE(answer(&A::allObjectsPickedDlg, u"allObjectsPickedOkBtn"));
        }
        ASSERT_NO_FATAL_FAILURE(searchScene(level->scenes.back(), &A::itemsPickedSolvePuzzleDlg));
        const std::int32_t before = setUps(*level);
        ASSERT_NO_FATAL_FAILURE(answer(&A::itemsPickedSolvePuzzleDlg, u"itemsPickedSolvePuzzleBtn"));
        if (!level->minigame.empty()) {
            ASSERT_NO_FATAL_FAILURE(playLevelGame(*level, before));
        }
        ASSERT_TRUE(playUntil([&] { return standing(&A::clueFoundDlg); })) << "the level is won";
        auto* clues = dynamic_cast<kelCluesFoundContainer*>(game->find(u"cluesfoundcontainer"));
        ASSERT_NE(clues, nullptr);
        ASSERT_NE(clues->cluePicture, nullptr);
        EXPECT_EQ(clues->cluePicture->getId(), kelFormat(u"clue%02d", {level->clue})) << "its own clue";
        ASSERT_TRUE(game->pressButton(u"clueFoundBtnOk"));
        EXPECT_EQ(player().clues, index + 1);
        ASSERT_NO_FATAL_FAILURE(answer(&A::levelSummaryDlg, u"levelSummaryBtnOk"));
    }
};

TEST_F(Adventure, ANewPlayerPlaysItThroughWithARestartMidwayToTheHighScores) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(test::createPlayerFromMenu(*game, "Mira"));
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));

    // The road: every kind of mini-game on it, no clue twice, each clue drawn.
    const std::int32_t count = app().levelList->childCount();
    std::set<std::u16string> kinds;
    std::set<std::int32_t> clueNumbers;
    for (std::int32_t i = 0; i < count; ++i) {
        kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(i));
        ASSERT_NE(level, nullptr) << i;
        if (!level->minigame.empty()) {
            ASSERT_NE(kindOf(level->minigame), nullptr) << toUtf8(level->minigame);
            kinds.insert(kindOf(level->minigame)->extension);
        }
        EXPECT_TRUE(clueNumbers.insert(level->clue).second) << "clue " << level->clue << " again";
        auto* picture = dynamic_cast<xuiImage*>(game->find(kelFormat(u"clue%02d", {level->clue})));
        ASSERT_NE(picture, nullptr) << level->clue;
        EXPECT_NE(picture->getTexture(), nullptr) << level->clue;
    }
    EXPECT_EQ(kinds.size(), std::size(kKinds)) << "every mini-game has a level";

    const std::int32_t halfway = count / 2;
    for (std::int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        if (i == halfway) {
            // Three sets found in the level's first scene, then out to the
            // main menu, the game quit, and a new start on the same folder.
            kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(i));
            const std::u16string scene = level->scenes.front();
            ASSERT_NO_FATAL_FAILURE(enterScene(scene));
            ASSERT_EQ(findSets(3), 3);
            ASSERT_TRUE(playUntil([&] { return app().searchArea->countFoundSetsNotCrossedOff() == 0; }));
            const std::int32_t score = app().score->total;
            ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());
            ASSERT_TRUE(game->press(u"quitbutton"));
            game->advance(2);  // the button runs its click on the next frame
            EXPECT_TRUE(app().quit);
            game.reset();

            ASSERT_NO_FATAL_FAILURE(startGame());
            ASSERT_NE(app().profile, nullptr) << "the last player comes back";
            EXPECT_EQ(player().username, u"Mira");
            ASSERT_TRUE(game->pressButton(u"adventureBtn"));
            ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
            EXPECT_EQ(player().level, i + 1) << "at the level left";
            EXPECT_GE(app().score->total, score);
            EXPECT_EQ(app().map->findSceneButton(scene)->number, 7) << "the finds kept";
            ASSERT_NO_FATAL_FAILURE(enterScene(scene));
            int crossed = 0;
            for (kelEyeSpySet* set : app().searchArea->objectList->slots) crossed += set && set->crossedOff;
            EXPECT_EQ(crossed, 3) << "the finds come back crossed off";
            ASSERT_TRUE(game->pressButton(u"pdaMapBtn"));
            ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        }
        ASSERT_NO_FATAL_FAILURE(playLevel(i));
    }

    // After the last level, the finale to the end of the adventure.
    ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::FinalJigsaw && !app().fadeInProgress; }));
    ASSERT_NO_FATAL_FAILURE(test::playFinaleToEnd(*game));
    EXPECT_TRUE(player().isunlimitedsafunlocked);
    EXPECT_TRUE(player().isunlimitedbonusunlocked);
    EXPECT_EQ(player().level, 1) << "ready for a new game";
    ASSERT_TRUE(game->pressButton(u"endMissionMainMenuBtn"));
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::MainMenu && !app().fadeInProgress; }));
    // The first adventure played through: the menu says a new one begins anew.
    ASSERT_NO_FATAL_FAILURE(answer(&A::firstTimeRestartGameDlg, u"firstTimeRestartGameOkBtn"));
    ASSERT_TRUE(playUntil([&] { return app().dialogState == 0 && !app().fadeInProgress; }));
    EXPECT_TRUE(drawn(game->find(u"unlimitedbtn")));
    EXPECT_TRUE(drawn(game->find(u"unlimitedbonusbtn")));

    // The high scores hold the player's game.
    ASSERT_TRUE(game->pressButton(u"viewHighScoresBtn"));
    ASSERT_TRUE(playUntil([&] { return standing(&A::highScoreDlg); }));
    kelHScoreTable* table = app().highScoreTable;
    ASSERT_NE(table, nullptr);
    const kelHScoreRow* row = nullptr;
    for (std::int32_t r = 0; r < table->rowCount(); ++r)
        if (table->rowAt(r)->name == u"Mira") row = table->rowAt(r);
    ASSERT_NE(row, nullptr) << "the player's row";
    EXPECT_GT(row->score, 0);
    EXPECT_TRUE(drawn(row)) << "among the rows shown";
    ASSERT_TRUE(game->pressButton(u"highScoreCloseBtn"));
    ASSERT_TRUE(playUntil([&] { return app().dialogState == 0 && !app().fadeInProgress; }));

    // The bonus game now open: its mahjong series played level by level.
    ASSERT_TRUE(game->pressButton(u"unlimitedBonusBtn"));
    const std::int32_t bonusLevels = player().maxbonusgamelevel;
    ASSERT_GE(bonusLevels, 2);
    for (std::int32_t n = 1; n <= bonusLevels; ++n) {
        SCOPED_TRACE("bonus level " + std::to_string(n));
        ASSERT_TRUE(playUntil([&] { return player().bonusgamelevel == n; }));
        ASSERT_NO_FATAL_FAILURE(playMahjong());
        EXPECT_NE(app().mahjongLevel.document(), nullptr);
        if (n < bonusLevels) {
            ASSERT_NO_FATAL_FAILURE(answer(&A::nextBonusGameLevelDlg, u"nextBonusGameYesBtn"));
        }
    }
    ASSERT_NO_FATAL_FAILURE(answer(&A::finishBonusGameDlg, u"finishBonusGameMainMenuBtn"));
    ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::MainMenu && !app().fadeInProgress; }));

    // And unlimited search: a location searched freely from the map.
    ASSERT_TRUE(game->pressButton(u"unlimitedBtn"));
    ASSERT_NO_FATAL_FAILURE(enterScene(u"harbor"));
    EXPECT_TRUE(player().playingUnlimited);
    EXPECT_EQ(findSets(1), 1);

    // The next Adventure begins a new game at the first level.
    ASSERT_NO_FATAL_FAILURE(leaveToMainMenu());
    ASSERT_TRUE(game->pressButton(u"adventureBtn"));
    ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
    EXPECT_FALSE(player().playingUnlimited);
    EXPECT_EQ(app().currentLevel->getId(), u"level1");
    EXPECT_EQ(player().clues, 0);
}

}  // namespace
