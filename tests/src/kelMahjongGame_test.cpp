/*
 * Plays mahjong on a small table: tiles are added to a board, the level is loaded, the intro is
 * run, and presses, hints, shuffles and pointer moves are sent to the game. Game and board sit at
 * different offsets, so a mix-up of coordinate spaces shows. A test adds its tiles before it calls
 * build or play, since the layout is made when the level loads. Time moves only through run or
 * update, and a matched pair leaves the tile list only after its fade. The last tests cover the
 * finale's game and its link to the puzzle that owns it.
 */
#include "src/kelMahjongGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/audio.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "src/kelFinalMahjongGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelMahjongGameBoard.h"
#include "src/kelMahjongGameTilePiece.h"
#include "src/kelScore.h"
#include "tests/support/TestPictures.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Pictures of the display library: a 40 x 50 base and an opaque face with
// one clear pixel at its corner.
struct Pictures {
    std::unique_ptr<xuiTexture> base = test::solidTexture(40, 50, 0xff000000u);
    std::unique_ptr<xuiTexture> face = test::solidTexture(40, 50, 0xffffffffu);
    xuiTexture& baseTexture = *base;
    xuiTexture& faceTexture = *face;
    Pictures() {
        gfLockTexture(face->getTexture());
        test::texturePixel(face->getTexture(), 0, 0) = 0x00ffffffu;
        gfUnlockTexture(face->getTexture());
    }
};

// A game at (10, 20) with a board at (100, 50) inside it; a tile's face
// covers 40 x 50 pixels and the columns step by 20, the rows by 25.
class MahjongTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(true)); }
    void SetUp() override {
        // The archive has to be mounted before the sounds load from it. A sample of 0 would mean
        // that a load failed, and the later checks of played sounds would prove nothing.
        test::mountTestArchive({{u"beep.wav", test::wav(100), false}}, folder.path() / "mahjong.z");
        ASSERT_NO_FATAL_FAILURE(test::startAudio(100, 100));
        for (auto& s : sounds) {
            s.load(u"beep.wav");
            ASSERT_NE(s.getSample(), 0u);
        }
        for (int i = 0; i < 3; ++i) game.sounds[i] = &sounds[i];
        auto owned = std::make_unique<kelMahjongGameBoard>();
        // Taken before the game becomes the owner in addChild; the pointer is good only while the
        // board stays its child.
        board = owned.get();
        // Placed as a document with x, y, w and h places them: not sized to their children.
        for (std::int32_t i = 0; i < 4; ++i) {
            game.setAutoSize(i, 0);
            board->setAutoSize(i, 0);
        }
        game.setRect(10, 20, 1000, 600, false);
        board->setRect(100, 50, 800, 500, false);
        board->baseTexture = &pictures.baseTexture;
        board->tileWidth = 40;
        board->tileHeight = 50;
        board->tileDepthX = 4;
        board->tileDepthY = 6;
        board->layers = 20;
        game.addChild(std::move(owned));
        score.constants.kMahjongGameTileMatch = 100;
        game.scoreKeeper = &score;
        game.pointer = [this] { return pointer; };
    }
    // Undoes SetUp: the board and its tiles go first, then the audio, then the mounts, so that no
    // mount is left when the folder member holding the archive is destroyed.
    void TearDown() override {
        game.removeAllChildren();
        shutdownAudio();
        test::clearMounts();
    }

    kelMahjongGameTilePiece& add(const char16_t* set, const char16_t* value, std::int32_t layer, std::int32_t row,
                                 std::int32_t col, bool locked = false) {
        auto tile = std::make_unique<kelMahjongGameTilePiece>();
        tile->face.setName = set;
        tile->face.value = value;
        tile->face.texture = &pictures.faceTexture;
        tile->layer = layer;
        tile->row = row;
        tile->col = col;
        tile->locked = locked;
        kelMahjongGameTilePiece& t = *tile;
        board->addChild(std::move(tile));
        return t;
    }
    // The level data must be set before loadLevel, which lays out the tiles or throws
    // ArgumentException on a bad board.
    void build() {
        game.setLevelData(board);
        game.loadLevel(u"level");
    }
    // 0.6 s is past the end of the intro, which is still running at 0.45 s and over by 0.55 s.
    void play() {
        build();
        game.startIntro();
        run(0.6f);
        ASSERT_EQ(game.state, kelMahjongState::Play);
    }
    // The game goes before the tiles in each step, so a fade that ends in one step is seen by the
    // game in the next. That is why tests run 0.3 s for a fade of 0.25 s. The 1e-4 keeps rounding
    // in t from adding a step.
    void run(float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            game.update(dt);
            for (std::int32_t i = 0; i < board->childCount(); ++i) board->childAt(i)->update(dt);
        }
    }
    // A press on a point of the tile's face, in the game's parent's space.
    bool press(const kelMahjongGameTilePiece& tile, std::int32_t dx = 20, std::int32_t dy = 25) {
        // The rectangle is relative to the board, so the board's (100, 50) and the game's (10, 20)
        // are added. Without dx and dy the press lands on the middle of a 40 x 50 face.
        const xuiRect r = const_cast<kelMahjongGameTilePiece&>(tile).getRect(false);
        return game.handleEvent(test::down(10 + 100 + r.x + dx, 20 + 50 + r.y + dy));
    }
    // Which sounds played since the last call, each once: "c" clicked, "m" match, "n" no match.
    std::string soundsPlayed() {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            if (sounds[i].getLastChannel() != channels[i]) out += "cmn"[i];
            channels[i] = sounds[i].getLastChannel();
        }
        return out;
    }

    test::TempFolder folder;  // the archive of its own, as tests run side by side
    Pictures pictures;
    xuiSFX sounds[3];
    std::uint32_t channels[3] = {};
    kelScore score;
    kelMahjongGame game{kelNodeType::MahjongGame};
    kelMahjongGameBoard* board = nullptr;
    xuiPoint pointer;
};

}  // namespace

TEST_F(MahjongTable, BuildsTheLevelUnseenAndTheIntroFadesItIn) {
    kelMahjongGameTilePiece& a = add(u"Bamboo", u"1", 0, 0, 0);
    kelMahjongGameTilePiece& b = add(u"Bamboo", u"1", 1, 5, 3);
    board->offsetX = 7;
    board->offsetY = 9;
    build();
    EXPECT_EQ(game.state, kelMahjongState::Idle);
    ASSERT_EQ(game.tiles().size(), 2u);
    EXPECT_EQ(a.getRect(false), xuiRect(7, 9, 40, 50));
    // Column 3 is 60 px on, row 5 is 125 px down; layer 1 lies 4 px right and 6 px up.
    EXPECT_EQ(b.getRect(false), xuiRect(7 + 60 + 4, 9 + 125 - 6, 40, 50));
    // Tiles are built with alpha 0 but already have their update and render flags, so the intro
    // only has to raise the alpha.
    EXPECT_EQ(a.alpha, 0.0f);
    EXPECT_TRUE(a.hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    EXPECT_EQ(a.owner, &game);
    EXPECT_EQ(a.face.set, board->tileSetByName(u"Bamboo"));
    EXPECT_EQ(game.availablePairs(), 1);

    game.startIntro();
    EXPECT_EQ(game.state, kelMahjongState::Intro);
    run(0.45f);
    EXPECT_EQ(game.state, kelMahjongState::Intro);
    run(0.1f);
    EXPECT_EQ(game.state, kelMahjongState::Play);
    EXPECT_FLOAT_EQ(b.alpha, 1.0f);
    game.startIntro();
    EXPECT_EQ(game.state, kelMahjongState::Play) << "a second intro changes nothing";
}

TEST_F(MahjongTable, TheLayoutUsesIntegerHalvesOfTheSpacing) {
    // Half of 41 is 20 and half of 57 is 28 in integers, so column 3 lies at 60 and row 5 at 140.
    // Real halves would give 61.5 and 142.5. The back offsets 3 and 2 are added on top.
    board->tileWidth = 41;
    board->tileHeight = 57;
    board->tileDepthX = board->tileDepthY = 0;
    board->tileBackOffsetX = 3;
    board->tileBackOffsetY = 2;
    kelMahjongGameTilePiece& t = add(u"Bamboo", u"1", 0, 5, 3);
    add(u"Bamboo", u"1", 0, 0, 0);
    build();
    EXPECT_EQ(t.getRect(false), xuiRect(3 + 60, 2 + 140, 40, 50));
}

TEST_F(MahjongTable, PicksFreeTilesAndTakesMatchingPairs) {
    // A row of three: the middle one is blocked. Tiles are 40 wide and
    // step by 40, so the faces do not overlap.
    kelMahjongGameTilePiece& left = add(u"Circle", u"2", 0, 0, 0);
    kelMahjongGameTilePiece& middle = add(u"Circle", u"2", 0, 0, 2);
    kelMahjongGameTilePiece& right = add(u"Circle", u"3", 0, 0, 4);
    kelMahjongGameTilePiece& loose = add(u"Circle", u"2", 0, 4, 0);
    play();
    soundsPlayed();

    EXPECT_FALSE(press(left, 0, 0)) << "the face's clear pixel takes nothing";
    EXPECT_TRUE(press(middle) == false);
    EXPECT_EQ(soundsPlayed(), "n") << "a blocked tile";
    EXPECT_EQ(game.selection, nullptr);

    EXPECT_TRUE(press(left));
    EXPECT_EQ(soundsPlayed(), "c");
    EXPECT_EQ(game.selection, &left);
    EXPECT_TRUE(left.selected && left.highlighted);
    EXPECT_FALSE(press(left)) << "the selection itself";
    EXPECT_EQ(soundsPlayed(), "");
    EXPECT_TRUE(left.selected);

    // A free tile that does not match becomes the new selection, but the press is answered with
    // the no-match sound rather than the click.
    EXPECT_TRUE(press(right)) << "free, another value";
    EXPECT_EQ(soundsPlayed(), "n");
    EXPECT_EQ(game.selection, &right);
    EXPECT_FALSE(left.selected || left.highlighted);

    EXPECT_TRUE(press(left));
    EXPECT_TRUE(press(loose));
    EXPECT_EQ(soundsPlayed(), "mn") << "no match for the first, then the match";
    EXPECT_EQ(score.total, 100);
    EXPECT_EQ(game.selection, nullptr);
    EXPECT_EQ(loose.state, kelMahjongTileState::FadingOut);
    EXPECT_EQ(left.state, kelMahjongTileState::FadingOut);
    EXPECT_EQ(game.removed.size(), 2u);
    EXPECT_FALSE(press(loose)) << "a fading tile takes no press";

    // When the fades end, the pair leaves the tile list and its grid cells, and the free tiles are
    // worked out again. Middle with 2 and right with 3 make no pair.
    run(0.3f);
    EXPECT_EQ(game.tiles().size(), 2u);
    EXPECT_TRUE(game.removed.empty());
    EXPECT_EQ(board->cellAt(0, 0, 0), nullptr);
    EXPECT_TRUE(middle.free) << "its left side is open now";
    EXPECT_EQ(game.state, kelMahjongState::NoMoreMoves) << "2 and 3 are left";
    EXPECT_EQ(game.availablePairs(), 0);
    game.update(0.05f);
    EXPECT_EQ(game.state, kelMahjongState::NoMoreMoves) << "no application to ask";
}

TEST_F(MahjongTable, APressThroughABlockedTileReachesTheFreeOneUnderIt) {
    // Base pictures 60 wide on a 40 px step: neighbours overlap by 20 px.
    auto wide = test::solidTexture(60, 50, 0xff000000u);
    auto wideFace = test::solidTexture(60, 50, 0xffffffffu);
    xuiTexture& wideTexture = *wide;
    xuiTexture& wideFaceTexture = *wideFace;
    // The base picture sets the size of a tile: blocked spans x 40 to 100 and free 0 to 60, so x
    // 50 lies on both.
    board->baseTexture = &wideTexture;
    kelMahjongGameTilePiece& free = add(u"Wind", u"east", 0, 0, 0);
    kelMahjongGameTilePiece& blocked = add(u"Wind", u"east", 0, 0, 2);
    add(u"Wind", u"west", 0, 0, 4);
    for (kelMahjongGameTilePiece* t : {&free, &blocked}) t->face.texture = &wideFaceTexture;
    play();
    soundsPlayed();
    EXPECT_TRUE(press(blocked, 10)) << "x 50: on both faces";
    EXPECT_EQ(soundsPlayed(), "cn") << "no match for the blocked one, then the click";
    EXPECT_EQ(game.selection, &free);
}

TEST_F(MahjongTable, FourLeftWithAStackedPairIsNoMoreMovesOnceThePairBeforeIsTaken) {
    kelMahjongGameTilePiece& c1 = add(u"Dragon", u"red", 0, 0, 0);
    kelMahjongGameTilePiece& c2 = add(u"Dragon", u"red", 0, 4, 0);
    add(u"Bamboo", u"A", 0, 8, 0);
    add(u"Bamboo", u"A", 0, 12, 0);
    // One B lies on top of the other, so the lower is blocked while the upper is there, and the
    // two can never be matched.
    add(u"Bamboo", u"B", 0, 16, 0);
    add(u"Bamboo", u"B", 1, 16, 0);
    play();
    EXPECT_EQ(game.availablePairs(), 2);
    press(c1);
    press(c2);
    run(0.3f);
    // The last four tiles are the A pair and the stack. Taking A would still leave the stack, so
    // the game ends here although a pair is on the table.
    EXPECT_EQ(game.availablePairs(), 1) << "the A pair still counts";
    EXPECT_EQ(game.state, kelMahjongState::NoMoreMoves);
}

TEST_F(MahjongTable, SolveFadesEveryTileThatPlaysAndLocksStay) {
    kelMahjongGameTilePiece& a = add(u"Bamboo", u"1", 0, 0, 0);
    add(u"Bamboo", u"1", 0, 4, 0);
    kelMahjongGameTilePiece& locked = add(u"Wind", u"north", 0, 8, 0, true);
    play();
    const std::int32_t finished = game.finishCount();
    // The finish is counted at once, while the tiles still fade; the state turns to Cleared only
    // when the fades are over. The locked tile neither fades nor holds that up.
    game.solve();
    EXPECT_EQ(game.finishCount(), finished + 1);
    EXPECT_EQ(game.state, kelMahjongState::Clearing);
    EXPECT_EQ(a.state, kelMahjongTileState::FadingOut);
    EXPECT_EQ(locked.state, kelMahjongTileState::Idle);
    run(0.3f);
    EXPECT_EQ(game.state, kelMahjongState::Cleared) << "no application: it stays cleared";
    EXPECT_FLOAT_EQ(locked.alpha, 1.0f);
    EXPECT_EQ(a.state, kelMahjongTileState::Removed);
    EXPECT_EQ(game.tiles().size(), 3u) << "solved tiles stay in the list";
}

TEST_F(MahjongTable, AHintPulsesAFreePairAndWaitsForItsEnd) {
    kelMahjongGameTilePiece& a = add(u"Bamboo", u"1", 0, 0, 0);
    kelMahjongGameTilePiece& b = add(u"Bamboo", u"1", 0, 4, 0);
    // The two 2s are stacked, so only the 1s form a free pair and the hint has nothing else to
    // choose.
    add(u"Bamboo", u"2", 0, 8, 0);
    add(u"Bamboo", u"2", 1, 8, 0);
    play();
    game.rules.random = [] { return 0; };
    game.showHint();
    EXPECT_EQ(a.state, kelMahjongTileState::Hinting);
    EXPECT_EQ(b.state, kelMahjongTileState::Hinting);
    EXPECT_EQ(score.total, 0) << "a hint costs nothing here";
    run(1.0f);
    // A restart here would keep the tiles pulsing until 3 s; 1.0 + 1.05 = 2.05 s is just past the
    // 2 s of one hint.
    game.showHint();  // still pulsing: nothing new
    run(1.05f);
    EXPECT_TRUE(a.isIdle() && b.isIdle());
}

TEST_F(MahjongTable, ShuffleKeepsLockedFacesAndGivesUpOnABoardThatCannotPass) {
    // All four faces differ, so no order of them gives a pair and each pass fails.
    add(u"Bamboo", u"1", 0, 0, 0);
    kelMahjongGameTilePiece& locked = add(u"Wind", u"east", 0, 4, 0, true);
    add(u"Bamboo", u"2", 0, 8, 0);
    add(u"Bamboo", u"3", 0, 12, 0);
    play();
    std::int32_t draws = 0;
    game.rules.random = [&draws] { return ++draws; };
    game.shuffle();
    EXPECT_TRUE(game.shuffleGaveUp());
    EXPECT_EQ(draws, 500 * 3) << "500 passes over four tiles";
    EXPECT_EQ(locked.face.value, u"east");
    EXPECT_EQ(game.state, kelMahjongState::NoMoreMoves);
}

TEST_F(MahjongTable, HoverTakesThePointerIntoTheBoardsSpace) {
    kelMahjongGameTilePiece& a = add(u"Bamboo", u"1", 0, 0, 0);
    kelMahjongGameTilePiece& blocked = add(u"Bamboo", u"1", 0, 0, 2);
    add(u"Bamboo", u"1", 0, 0, 4);
    play();
    pointer = xuiPoint(10 + 100 + 20, 20 + 50 + 25);  // the first tile's middle on the screen
    game.update(0.0f);
    EXPECT_EQ(game.hovered, &a);
    EXPECT_TRUE(a.highlighted);
    pointer = xuiPoint(10 + 100 + 60, 20 + 50 + 25);
    game.update(0.0f);
    EXPECT_EQ(game.hovered, &blocked);
    EXPECT_FALSE(a.highlighted);
    EXPECT_FALSE(blocked.highlighted) << "a blocked tile does not light";
    // Read as screen coordinates this is (-90, -45) from the board's corner, outside every tile.
    // Read as the board's own it would be the middle of the first tile.
    pointer = xuiPoint(20, 25);  // the board's own coordinates, not the screen's
    game.update(0.0f);
    EXPECT_EQ(game.hovered, nullptr);
}

TEST_F(MahjongTable, AReleasedBoardTakesItsTilesWithIt) {
    add(u"Bamboo", u"1", 0, 0, 0);
    add(u"Bamboo", u"1", 0, 4, 0);
    play();
    press(*static_cast<kelMahjongGameTilePiece*>(board->childAt(0)));
    (void)game.removeChild(board);
    // The result of removeChild was dropped and the board with it, so the pointer is cleared at
    // once. The helpers add and run use it and must not be called from here on.
    board = nullptr;
    game.update(0.05f);
    EXPECT_TRUE(game.tiles().empty());
    EXPECT_EQ(game.selection, nullptr);
    EXPECT_EQ(game.state, kelMahjongState::Idle);
    game.showHint();
    game.shuffle();
    EXPECT_FALSE(game.handleEvent(test::down(200, 200)));
}

TEST_F(MahjongTable, BadLevelsAreRefusedWithTheirFault) {
    const struct {
        const char* what;
        std::int32_t layers;
        std::vector<std::array<std::int32_t, 4>> tiles;  // layer, row, col, locked
        const char16_t* message;
    } cases[] = {
        {"layers past the grid", 21, {{0, 0, 0, 0}}, u"mahjong board with 21 layers (0 to 20)"},
        {"a row past the grid", 20, {{0, 49, 0, 0}}, u"mahjong tile at layer 0, row 49, column 0 lies outside the board"},
        {"a layer below 0", 20, {{-1, 0, 0, 0}}, u"mahjong tile at layer -1, row 0, column 0 lies outside the board"},
        {"no tile", 20, {}, u"mahjong board without a tile to play"},
        {"only locked tiles", 20, {{0, 0, 0, 1}, {0, 0, 2, 1}}, u"mahjong board without a tile to play"},
    };
    for (const auto& c : cases) {
        board->removeAllChildren();
        board->layers = c.layers;
        for (const auto& t : c.tiles) add(u"Bamboo", u"1", t[0], t[1], t[2], t[3] != 0);
        try {
            build();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
    board->removeAllChildren();
    board->layers = 1;
    for (std::int32_t i = 0; i < 401; ++i) add(u"Bamboo", u"1", 0, 0, 0);
    EXPECT_THROW(build(), ArgumentException);
}

TEST_F(MahjongTable, TheLevelsPictureIsShownAndThePreviousOneHidden) {
    add(u"Bamboo", u"1", 0, 0, 0);
    add(u"Bamboo", u"1", 0, 4, 0);
    auto pictureA = std::make_unique<xuiImage>();
    auto pictureB = std::make_unique<xuiImage>();
    xuiImage* a = pictureA.get();
    xuiImage* b = pictureB.get();
    // The picture for a level is found by its id, minigame_ followed by the name given to
    // loadLevel.
    a->setId(u"minigame_first");
    b->setId(u"minigame_second");
    for (xuiImage* p : {a, b}) {
        // Hidden and in the middle of a fade, so the test can see loadLevel show the picture, stop
        // the fade and note the alpha of 0.4 to give back later.
        p->setFlags(xuiNodeFlags::Visible, false);
        p->setAlpha(0.4f);
        p->targetAlpha = 1.0f;
        p->fadeDuration = 2.0f;
    }
    board->addChild(std::move(pictureA));
    board->addChild(std::move(pictureB));
    game.setLevelData(board);
    game.loadLevel(u"first");
    EXPECT_TRUE(a->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    EXPECT_EQ(a->fadeDuration, 0.0f) << "its fade stopped";
    EXPECT_FLOAT_EQ(game.levelImageAlpha, 0.4f);
    // Stands for a change made while the level is shown; the next load puts back 0.4, not 0.9.
    a->setAlpha(0.9f);
    game.loadLevel(u"second");
    EXPECT_FALSE(a->hasFlags(xuiNodeFlags::Render));
    EXPECT_FLOAT_EQ(a->getAlpha(), 0.4f) << "its own alpha back";
    EXPECT_TRUE(b->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(game.tiles().size(), 2u) << "built all the same";
}

TEST(FinalMahjong, AnswersItsOwnTypeOnlyAndStartsItsPuzzlesWinDelay) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<sfx id=\"s\"/><mir:finalmahjonggame id=\"f\" clickedsfx=\"s\" numbonuslevels=\"3\"/>");
    ASSERT_TRUE(doc);
    auto* finale = test::findGameNode<kelFinalMahjongGame>(doc.get(), kelNodeType::FinalMahjongGame, u"f");
    ASSERT_NE(finale, nullptr);
    EXPECT_TRUE(finale->isA(2) && finale->isA(5) && finale->isA(162));
    EXPECT_FALSE(finale->isA(kelNodeType::MahjongGame));
    EXPECT_EQ(xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::MahjongGame), nullptr);
    EXPECT_EQ(finale->numBonusLevels, 3);
    EXPECT_NE(finale->sounds[kelMahjongSound::Clicked], nullptr);

    finale->state = kelMahjongState::Clearing;
    finale->update(0.05f);
    EXPECT_EQ(finale->state, kelMahjongState::Cleared) << "no owner: nothing outside changes";

    kelFinalPuzzle puzzle(kelNodeType::FinalPuzzle);
    // The finale reaches its puzzle through owner. In Stage1 a cleared board changes nothing
    // there; in Stage2 it puts the puzzle into its win delay state with 0.75 as the delay.
    finale->owner = &puzzle;
    puzzle.stage = kelFinalPuzzleStage::Stage1;
    finale->onBoardCleared();
    EXPECT_EQ(puzzle.state, 0) << "only in the second stage";
    puzzle.stage = kelFinalPuzzleStage::Stage2;
    finale->onBoardCleared();
    EXPECT_EQ(puzzle.state, kelFinalPuzzle::kWinDelayState);
    EXPECT_FLOAT_EQ(puzzle.winDelay, 0.75f);
    EXPECT_EQ(finale->state, kelMahjongState::Cleared);
}

TEST(FinalMahjong, TheFinalePuzzlesHintAsksItsMahjongOnlyWhenLinked) {
    kelFinalPuzzle puzzle(kelNodeType::FinalPuzzle);
    EXPECT_TRUE(kelHintTarget::askHint(&puzzle)) << "nothing linked: nothing happens";
    // The answer is true with or without a linked game, so the second call shows that a linked
    // game without tiles accepts the hint as well.
    kelFinalMahjongGame finale;
    puzzle.finalMahjong = &finale;
    EXPECT_TRUE(kelHintTarget::askHint(&puzzle));
}
