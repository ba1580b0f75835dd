// Mahjong played in the real game on the sample data: a level's board
// entered through the application's start, its doors, its instructions,
// pairs taken by presses on the screen, the skip, the shuffle that gives up,
// and the bonus series from the main menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiImage.h"
#include "src/kelFloatingPoints.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMahjongGame.h"
#include "src/kelMahjongGameTilePiece.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "tests/support/GameKit.h"
#include "tests/support/MahjongPlay.h"
#include "tests/support/MenuSteps.h"

using namespace kel;
using kel::test::GameKit;

namespace {

using A = kelApplication;

// A level file of the tiles given as "set:value:layer:row:col[:locked]",
// on the sample tile pictures.
mirpack::Entry levelFile(const std::u16string& name, const std::vector<std::string>& tiles) {
    // The entry goes into GameKit::Setup, and the name given here is the one enterLevel has to ask
    // for. Building the text at run time lets each test keep its board next to its checks.
    std::string xml = "<xui xmlns:mir=\"urn:mirelune\">"
                      "<texture id=\"base\" uri=\"mahjong/base.png\"/><texture id=\"face\" uri=\"mahjong/bamboo_1.png\"/>"
                      "<mir:mahjonggameboard x=\"0\" y=\"0\" w=\"1024\" h=\"620\" layers=\"3\" tilewidth=\"44\" "
                      "tileheight=\"54\" tiledepthx=\"4\" tiledepthy=\"6\" offsetx=\"300\" offsety=\"200\" "
                      "tileoffsetx=\"11\" tileoffsety=\"3\" basetex=\"base\">";
    for (const std::string& t : tiles) {
        std::vector<std::string> f;
        // Splits at the colons. The last piece has no colon after it, so next is set to the end
        // and at then passes the size, which ends the loop. "Wind:east:0:0:4" gives five fields,
        // "Number:9:0:4:0:locked" six.
        for (std::size_t at = 0, next; at <= t.size(); at = next + 1) {
            next = t.find(':', at);
            if (next == std::string::npos) next = t.size();
            f.push_back(t.substr(at, next - at));
        }
        // The first five fields must be there, since they are read without a check. A sixth locks
        // the tile whatever its text is.
        xml += "<mir:mahjonggametilepiece tileset=\"" + f[0] + "\" value=\"" + f[1] + "\" layer=\"" + f[2] +
               "\" row=\"" + f[3] + "\" col=\"" + f[4] + "\" tiletex=\"face\"" +
               (f.size() > 5 ? " islocked=\"true\"" : "") + "/>";
    }
    xml += "</mir:mahjonggameboard></xui>";
    return {name, std::vector<unsigned char>(xml.begin(), xml.end()), false};
}

// Holds one game at a time and the steps the tests share. A test calls start or
// startWithBonusUnlocked first, then enters a board, passes its instructions with toPlay, and
// waits with runUntil for whatever the game does over several frames.
class MahjongPlay : public kel::test::SampleDisplayTest {
protected:
    void start(GameKit::Setup setup = {}) {
        game.emplace(std::move(setup));
        // Failed assertions inside a helper return from that helper only; this wrapper carries the
        // stop one step further up.
        ASSERT_NO_FATAL_FAILURE(toMainMenu(*game));
        ASSERT_TRUE(test::createPlayerFromMenu(*game, "Tess"));
    }
    // Needs a game, so nothing that goes through here may be called before one of the two start
    // helpers.
    kelMirelune& app() { return game->app; }
    kelMahjongGame& mahjong() { return *app().mahjongGame; }
    // Takes a pointer to the member and not the dialog, so each call reads the reference the
    // application holds at that moment.
    bool open(kelLeaveDialog* A::*dialog) { return GameKit::dialogState(app().*dialog) == kelDialogOpenState::Open; }
    // Stricter than open: the application must also count a dialog as up and have no fade running.
    // The tests wait for this before they press a dialog's button.
    bool standing(kelLeaveDialog* A::*dialog) { return open(dialog) && app().dialogState != 0 && !app().fadeInProgress; }
    template <class Done>
    bool runUntil(Done done, int frames = 1800, std::uint32_t ms = 33) {
        // The condition is tested before each frame, so one that already holds costs no time, and
        // once more after the last frame. The defaults allow 1800 frames of 33 ms, about 59
        // seconds of game time.
        for (int i = 0; i < frames && !done(); ++i) game->advance(1, ms);
        return done();
    }
    // The level's board entered as the campaign enters a level's game.
    void enterLevel(const std::u16string& file) {
        // The application is handed the address of this level and keeps it after the call, so it
        // has to be a member of the fixture and not a local.
        level.minigame = file;
        level.minigamescene = u"harbor";
        app().currentLevel = &level;
        app().startLevelMiniGame();
    }
    // Past the first-time instructions, once the tiles have faded in.
    void toPlay() {
        // A new player gets the instructions on the first board, in a level and in the bonus
        // series alike, so every way to a playable board comes through here.
        ASSERT_TRUE(runUntil([&] { return standing(&A::howToPlayMahjongGameDlg); }));
        ASSERT_TRUE(game->pressButton(u"howToPlayMahjongGameOkBtn"));
        ASSERT_TRUE(runUntil([&] { return mahjong().state == kelMahjongState::Play && app().dialogState == 0; }));
    }
    // Positions are not fixed: taken tiles leave the list, and in the small level the locked tile
    // ends up at 0.
    kelMahjongGameTilePiece* tile(std::size_t i) { return mahjong().tileAt(i); }
    // A player saved with the bonus game unlocked at a bonus level, and the
    // game started again on that save to its main menu.
    void startWithBonusUnlocked(std::int32_t bonusLevel) {
        GameKit::Setup setup;
        // Both games get the same data folder, which is how the second finds what the first saved.
        setup.dataHome = home.path();
        {
            // The inner block ends the first game before the second is started on the same folder.
            GameKit first(setup);
            ASSERT_NO_FATAL_FAILURE(toMainMenu(first));
            ASSERT_TRUE(test::createPlayerFromMenu(first, "Bea"));
            kelMirelunePlayerProfile& player = *first.app.profile;
            EXPECT_EQ(player.maxbonusgamelevel, 3) << "the game's bonus levels";
            // The fields are changed directly on the profile, so the save has to follow them
            // before the block ends.
            player.isunlimitedsafunlocked = player.isunlimitedbonusunlocked = true;
            player.bonusgamelevel = bonusLevel;
            first.app.saveCurrentPlayer(false);
        }
        game.emplace(setup);
        ASSERT_NO_FATAL_FAILURE(toMainMenu(*game));
        // No player is made in the second game, so a profile here can only come from the save.
        ASSERT_NE(app().profile, nullptr) << "the saved player comes back";
    }

    // Declared before the game and so destroyed after it: the folder is still there while the game
    // shuts down.
    test::TempFolder home{"mirmahjong"};
    // Optional, because each test chooses its setup before the game may be built, and the bonus
    // tests build theirs on an earlier save.
    std::optional<GameKit> game;
    kelLevel level;
};

}  // namespace

TEST_F(MahjongPlay, ASmallLevelOpensBehindItsDoorsAndClearsByPresses) {
    GameKit::Setup setup;
    // A row of east, circle, east; the other circle alone on the layer above; a locked tile.
    setup.entries.push_back(levelFile(u"small.msg", {"Wind:east:0:0:4", "Circle:1:0:0:2", "Wind:east:0:0:0",
                                                     "Circle:1:1:0:8", "Number:9:0:4:0:locked"}));
    ASSERT_NO_FATAL_FAILURE(start(setup));
    // Frames of 0.1 s from here: the screen's entry brings its nodes up to
    // date by one frame's time as it opens the doors.
    game->advance(1, 100);
    enterLevel(u"small.msg");
    // The doors: placed closed by the start, then sliding 102.4 px a second.
    kelMiniGameDoors& doors = *app().miniGameDoors;
    ASSERT_EQ(doors.state, kelMiniGameDoorsState::Opening);
    xuiImage* left = doors.pictures[kelMiniGameDoors::LeftDoor];
    xuiImage* right = doors.pictures[kelMiniGameDoors::RightDoor];
    const struct {
        // The way travelled is cut to whole pixels before it is applied. At 0.1 s it is 10.24, so
        // 10: 187 - 10 = 177 and 551 + 10 = 561. At 2.5 s it is 256. At 4.9 s it is 501.76, so
        // 501: 187 - 501 = -314 and 551 + 501 = 1052.
        double at;
        std::int32_t left, right;
    } slide[] = {{0.1, 177, 561}, {2.5, -69, 807}, {4.9, -314, 1052}};
    for (const auto& s : slide) {
        // Frames of 100 ms land on the sampled times. The small allowance is needed because sums
        // of 0.1 may fall just short of them.
        ASSERT_TRUE(runUntil([&] { return doors.elapsed >= s.at - 1e-4; }, 100, 100)) << s.at;
        EXPECT_NEAR(doors.elapsed, s.at, 1e-4);
        EXPECT_EQ(left->getRect(false).x, s.left) << s.at << " s";
        EXPECT_EQ(right->getRect(false).x, s.right) << s.at << " s";
        EXPECT_TRUE(doors.hasFlags(xuiNodeFlags::Render)) << "drawn while they slide";
    }
    game->advance(1, 100);
    EXPECT_EQ(doors.state, kelMiniGameDoorsState::Open) << "open at 5 s";
    // One frame after 4.9 s the doors have run their full 5 s: 5 times 102.4 is 512 pixels, each
    // door to its own side.
    EXPECT_EQ(left->getRect(false).x, 187 - 512);
    EXPECT_EQ(right->getRect(false).x, 551 + 512);
    EXPECT_FALSE(doors.hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(app().areMiniGameDoorsOpen());

    ASSERT_NO_FATAL_FAILURE(toPlay());
    // Here objects holds the number of pairs that can be taken now, not the tiles left: five tiles
    // stand on the board and it is 1.
    EXPECT_EQ(app().profile->objects, 1) << "the east winds; the middle circle is blocked";
    const std::int32_t points = app().score->constants.kMahjongGameTileMatch;
    // A match worth nothing would let the score check below pass without any points being given.
    ASSERT_GT(points, 0);
    const std::int32_t before = app().score->total;
    kelMahjongGameTilePiece* east = tile(2);
    // Read before the pair is taken, since the tile then leaves the board and its place could not
    // be asked for any more.
    const xuiRect where = east->getRect(true);
    ASSERT_TRUE(test::takeMahjongPair(*game, mahjong()));
    EXPECT_GE(app().score->total, before + points);
    ASSERT_NE(app().score->floatingPoints, nullptr);
    const xuiRect floating = app().score->floatingPoints->line(0).getRect(false);
    EXPECT_EQ(xuiPoint(floating.x, floating.y), xuiPoint(where.x + where.w / 2, where.y + where.h / 2))
        << "the points come up at the tile pressed last";
    EXPECT_EQ(app().profile->objects, 1) << "the circles are both free now";
    ASSERT_TRUE(test::takeMahjongPair(*game, mahjong()));
    // The last pair is already taken, but the level number moves only in the frames that follow,
    // so this is still the old one.
    const std::int32_t levelBefore = app().profile->level;
    ASSERT_TRUE(runUntil([&] { return standing(&A::clueFoundDlg); }));
    EXPECT_EQ(app().profile->level, levelBefore + 1) << "the level ended once, as won";
    ASSERT_EQ(mahjong().tiles().size(), 1u);
    EXPECT_TRUE(tile(0)->locked) << "only the locked tile stays";
}

TEST_F(MahjongPlay, APauseFreezesItTheHintLightsAPairAndTheSkipEndsTheLevelOnce) {
    ASSERT_NO_FATAL_FAILURE(start());
    enterLevel(u"lighthouse.msg");
    ASSERT_NO_FATAL_FAILURE(toPlay());
    const xuiNode* title = game->find(u"minigame_harbor");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->hasFlags(xuiNodeFlags::Render)) << "the level's picture is shown";
    // A pause keeps the board drawn but still and deaf.
    app().pauseGame();
    EXPECT_TRUE(mahjong().hasFlags(xuiNodeFlags::Render));
    // Both flags have to be off: one keeps the board from moving on, the other from taking
    // presses.
    EXPECT_FALSE(mahjong().hasFlags(xuiNodeFlags::Update) || mahjong().hasFlags(xuiNodeFlags::Events));
    app().resumeGame();
    EXPECT_TRUE(mahjong().hasFlags(xuiNodeFlags::Visible));
    // The panel's hint button lights a free pair.
    app().pda->setFlags(xuiNodeFlags::Visible, true);
    ASSERT_TRUE(game->press(u"hintbutton"));
    game->advance(2);
    std::vector<kelMahjongTile*> lit;
    for (kelMahjongTile* t : mahjong().tiles())
        if (t->state == kelMahjongTileState::Hinting) lit.push_back(t);
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_TRUE(lit[0]->matches(*lit[1]) && lit[0]->free && lit[1]->free);
    const std::int32_t levelBefore = app().profile->level;
    app().skipPuzzle();
    app().skipPuzzle();  // a second skip while the tiles fade adds nothing
    // The skip takes hold at once, without a frame in between; the tiles then fade while the test
    // waits.
    EXPECT_EQ(mahjong().state, kelMahjongState::Clearing);
    ASSERT_TRUE(runUntil([&] { return standing(&A::clueFoundDlg); }));
    // Further frames after the dialog is up, so that a level ended a second time with some delay
    // would still be caught by the count below.
    for (int i = 0; i < 60; ++i) game->advance();
    EXPECT_EQ(app().profile->level, levelBefore + 1);
    for (std::size_t i = 0; i < mahjong().tiles().size(); ++i)
        EXPECT_TRUE(tile(i)->locked || tile(i)->state == kelMahjongTileState::Removed);
}

TEST_F(MahjongPlay, ABoardNoShuffleCanOpenEndsFromTheNoMoreMovesDialogWithoutAFurtherPenalty) {
    GameKit::Setup setup;
    // Twins stacked on each other: no arrangement of faces can ever be cleared.
    setup.entries.push_back(levelFile(u"stuck.msg", {"Bamboo:1:0:0:0", "Bamboo:1:1:0:0"}));
    ASSERT_NO_FATAL_FAILURE(start(setup));
    enterLevel(u"stuck.msg");
    ASSERT_NO_FATAL_FAILURE(toPlay());
    // Penalty and total are set by the test, so the result doesn't hang on the game's data: 1000 -
    // 40 = 960. Mahjong charges the same constant as the match-three game.
    app().score->constants.kMatchThreeShufflePenalty = 40;
    app().score->setTotal(1000);
    app().onButtonClicked(u"pdaShuffleBtn");
    EXPECT_EQ(app().score->total, 960) << "the shuffle asked for costs its penalty";
    // The charge stands although the shuffle found no arrangement; giving up does not refund it.
    EXPECT_TRUE(mahjong().shuffleGaveUp());
    ASSERT_TRUE(runUntil([&] { return standing(&A::mahjongGameNoMoreMovesDlg); }));
    const std::int32_t levelBefore = app().profile->level;
    ASSERT_TRUE(game->pressButton(u"mahjongNoMoreMovesOkBtn"));
    ASSERT_TRUE(runUntil([&] { return standing(&A::clueFoundDlg); }));
    EXPECT_EQ(app().score->total, 960) << "no second charge";
    // Leaving through this dialog moves the player on just as a win does.
    EXPECT_EQ(app().profile->level, levelBefore + 1);
    EXPECT_FALSE(open(&A::mahjongGameNoMoreMovesDlg));
}


TEST_F(MahjongPlay, TheBonusSeriesStartsFromTheMainMenuAndOffersTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(startWithBonusUnlocked(1));
    kelMirelunePlayerProfile& player = *app().profile;
    ASSERT_TRUE(game->pressButton(u"unlimitedBonusBtn"));
    ASSERT_TRUE(runUntil([&] { return app().activeScene == Scene::Mahjong && !app().fadeInProgress; }));
    ASSERT_NO_FATAL_FAILURE(toPlay());
    EXPECT_EQ(mahjong().tiles().size(), 60u) << "the first bonus level";
    // Sixty tiles make thirty pairs, so the limit of 100 is only a stop for a board that doesn't
    // end. The loop leaves as soon as the last pair takes the game out of Play.
    for (int pairs = 0; pairs < 100 && mahjong().state == kelMahjongState::Play; ++pairs)
        ASSERT_TRUE(test::takeMahjongPair(*game, mahjong())) << pairs;
    ASSERT_TRUE(runUntil([&] { return standing(&A::nextBonusGameLevelDlg); }));
    // The label names the level just won, not the one being offered.
    EXPECT_EQ(game->caption(u"bonusgamelevellabel"), u"Level 1 of 3");
    EXPECT_GT(player.bestunlimitedbonusscore, 0) << "the series keeps its own best";
    ASSERT_TRUE(game->pressButton(u"nextBonusGameYesBtn"));
    // The first board is empty by now, so thirty tiles can only be the second one, dealt and faded
    // in.
    ASSERT_TRUE(runUntil([&] { return mahjong().tiles().size() == 30u && !app().fadeInProgress; }));
    EXPECT_EQ(player.bonusgamelevel, 2);
}

TEST_F(MahjongPlay, TheLastBonusLevelWonEndsTheSeries) {
    // Level 3 is the highest, as the helper checks, so the win has no next level to offer and must
    // take the other way out.
    ASSERT_NO_FATAL_FAILURE(startWithBonusUnlocked(3));
    ASSERT_TRUE(game->pressButton(u"unlimitedBonusBtn"));
    ASSERT_TRUE(runUntil([&] { return app().activeScene == Scene::Mahjong && !app().fadeInProgress; }));
    ASSERT_NO_FATAL_FAILURE(toPlay());
    for (int pairs = 0; pairs < 100 && mahjong().state == kelMahjongState::Play; ++pairs)
        ASSERT_TRUE(test::takeMahjongPair(*game, mahjong())) << pairs;
    ASSERT_TRUE(runUntil([&] { return standing(&A::finishBonusGameDlg); }));
    EXPECT_FALSE(open(&A::nextBonusGameLevelDlg));
    EXPECT_TRUE(app().profile->isunlimitedbonusrestarted) << "the menu asks before it starts over";
    ASSERT_TRUE(game->pressButton(u"finishBonusGameMainMenuBtn"));
    ASSERT_TRUE(runUntil([&] { return app().activeScene == Scene::MainMenu && !app().fadeInProgress; }));
}
