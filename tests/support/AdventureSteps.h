// What a player does on the adventure's road in the real game on the sample
// data, for the tests that play it: every notice closed by its button, a
// scene's listed objects found by clicks on their pixels, the questions
// answered, and each mini-game played to its end by its moves (or skipped by
// the panel) through the application's event path. The game runs headless
// on a save folder of the test's own, so a second game started on it reads
// what the first one saved.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelJigSawGame.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelMahjongGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMatchTwoGameTile.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMissionLevels.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelSceneButton.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelSpotDiffObject.h"
#include "src/kelWordSearchGame.h"
#include "src/kelWordSearchGameTile.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/GameKit.h"
#include "tests/support/JigsawDrags.h"
#include "tests/support/MahjongPlay.h"
#include "tests/support/MatchThreePlay.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SceneFinds.h"
#include "tests/support/TilePuzzlePlay.h"

namespace kel::test {

// The first listed set of the scene not yet wholly found; null when none waits.
inline kelEyeSpySet* nextListedSet(kelApplication& app) {
    for (kelEyeSpySet* set : app.searchArea->objectList->slots) {
        if (!set || set->crossedOff) continue;
        for (kelEyeSpyImage* piece : set->pieces)
            if (!piece->found) return set;
    }
    return nullptr;
}

// The moves that free a sliding-blocks board's key block, found by a search
// over the blocks' places: block index and cells (+ down or right), the key
// block's way out last.
struct BlockMove {
    std::size_t block;
    std::int32_t cells;
};
inline std::vector<BlockMove> solveBlocks(const kelBlockPuzzleGameBoard& board,
                                          const std::vector<kelBlockPuzzleGameBlock*>& blocks) {
    using State = std::vector<std::int32_t>;  // the moving coordinate of each block
    auto along = [&](std::size_t i) { return blocks[i]->layout.orientation == kelBlockOrientation::Vertical; };
    State start;
    std::size_t key = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        start.push_back(along(i) ? blocks[i]->layout.row : blocks[i]->layout.col);
        if (blocks[i]->layout.key) key = i;
    }
    auto occupied = [&](const State& s, std::int32_t col, std::int32_t row, std::size_t except) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i == except) continue;
            const kelBlockLayout& l = blocks[i]->layout;
            const std::int32_t r = along(i) ? s[i] : l.row, c = along(i) ? l.col : s[i];
            if (along(i) ? (col == c && row >= r && row < r + l.length) : (row == r && col >= c && col < c + l.length))
                return true;
        }
        return false;
    };
    std::map<State, std::pair<State, BlockMove>> from{{start, {start, {0, 0}}}};
    std::vector<State> queue{start};
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const State s = queue[q];
        const kelBlockLayout& k = blocks[key]->layout;
        bool out = true;
        for (std::int32_t c = s[key] + k.length; c < board.cols; ++c) out = out && !occupied(s, c, k.row, key);
        if (out) {
            std::vector<BlockMove> moves{{key, board.cols - s[key]}};
            for (State at = s; at != start; at = from[at].first) moves.insert(moves.begin(), from[at].second);
            return moves;
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const kelBlockLayout& l = blocks[i]->layout;
            const std::int32_t limit = along(i) ? board.rows : board.cols;
            for (std::int32_t dir : {-1, 1}) {
                for (std::int32_t d = dir;; d += dir) {
                    const std::int32_t lead = dir < 0 ? s[i] + d : s[i] + l.length - 1 + d;
                    if (lead < 0 || lead >= limit) break;
                    if (along(i) ? occupied(s, l.col, lead, i) : occupied(s, lead, l.row, i)) break;
                    State next = s;
                    next[i] += d;
                    if (from.emplace(next, std::pair{s, BlockMove{i, d}}).second) queue.push_back(next);
                }
            }
        }
    }
    return {};
}

// Plays the adventure in a fresh game on the test's save folder.
class AdventureSteps : public SampleDisplayTest {
protected:
    using A = kelApplication;

    explicit AdventureSteps(const char* folder) : home(folder) {}

    // A game on the test's data home (or a folder in it), started to its main menu.
    void startGame(const std::string& folder = "", std::vector<mirpack::Entry> entries = {}) {
        GameKit::Setup setup;
        setup.dataHome = home.path() / folder;
        setup.entries = std::move(entries);
        game.emplace(setup);
        attachDisplay(app());
        ASSERT_TRUE(startToMainMenu(*game));
    }

    kelMirelune& app() { return game->app; }
    kelMirelunePlayerProfile& player() { return *app().profile; }
    bool open(kelLeaveDialog* A::*dialog) { return GameKit::dialogState(app().*dialog) == kelDialogOpenState::Open; }
    // A dialog up, at once or by a fade that is over: its buttons take clicks.
    bool standing(kelLeaveDialog* A::*dialog) { return dialogStanding(app(), dialog); }
    static bool drawn(const xuiNode* node) { return node && node->hasFlags(xuiNodeFlags::Render); }

    // One frame; a notice standing open is closed by its button, as a player would.
    void step(std::uint32_t ms = 33) {
        static const NoticeAnswer kNotices[] = {
            {&A::howToPlayGameDlg, u"howToPlayMapOkBtn"},
            {&A::howToPlayISpyDlg, u"howToPlayISpyOkBtn"},
            {&A::eyeSpyHintDlg, u"eyeSpyHintOkBtn"},
            {&A::findHiddenSpecialItemsDlg, u"findHiddenSpecialItemsOkBtn"},
            {&A::randomClickingDlg, u"randomClickingOkBtn"},
            {&A::specialItem1FoundDlg, u"foundSpecialItem1OkBtn"},
            {&A::timeWarningDlg, u"timeWarningOkBtn"},
            {&A::beginLevelDlg, u"beginLevelOkBtn"},
            {&A::howToPlayWordSearchGameDlg, u"howToPlayWordSearchGameOkBtn"},
            {&A::howToPlayBlockPuzzleGameDlg, u"howToPlayBlockPuzzleGameOkBtn"},
            {&A::howToPlayTileGameDlg, u"howToPlayTileGameOkBtn"},
            {&A::howToPlayTileRotGameDlg, u"howToPlayTileRotGameOkBtn"},
            {&A::howToPlayJigSawDlg, u"howToPlayJigSawGameOkBtn"},
            {&A::howToPlayFinalJigSawDlg, u"howToPlayFinalJigSawOkBtn"},
            {&A::howToPlayMatchTwoGameDlg, u"howToPlayMatchTwoGameOkBtn"},
            {&A::howToPlayMahjongGameDlg, u"howToPlayMahjongGameOkBtn"},
        };
        game->advance(1, ms);
        if (app().fadeInProgress) return;
        for (const NoticeAnswer& n : kNotices) {
            if (!standing(n.dialog)) continue;
            ASSERT_TRUE(game->pressButton(n.button)) << toUtf8(n.button);
            closed.push_back(n.button);
            return;
        }
        if (standing(&A::startMissionDlg)) {
            ASSERT_TRUE(game->press(u"startmissiondlg"));
            closed.push_back(u"startmissiondlg");
        } else if (app().achievementPanelShown && app().dialogState == 0 &&
                   game->pressButton(u"achievementUnlockedContinueBtn")) {
            closed.push_back(u"achievementUnlockedContinueBtn");
        }
    }

    template <class Done>
    bool playUntil(Done done, int frames = 1800) {
        return stepUntil([&] { step(); }, done, frames);
    }

    void answer(kelLeaveDialog* A::*dialog, const char16_t* button) {
        ASSERT_TRUE(playUntil([&] { return standing(dialog); })) << toUtf8(button);
        ASSERT_TRUE(game->pressButton(button)) << toUtf8(button);
    }

    // The map has come in and takes clicks on its scene buttons.
    bool mapIdle() {
        return app().activeScene == 2 && !app().fadeInProgress && app().dialogState == 0 &&
               app().map->state == kelMapState::Idle && !app().achievementPanelShown &&
               app().map->hasFlags(xuiNodeFlags::Events);
    }
    bool searching() {
        kelEyeSpyArea* area = app().searchArea;
        return app().activeScene == 4 && !app().fadeInProgress && app().dialogState == 0 &&
               area->sceneState == kelSceneState::Playing && area->hasFlags(xuiNodeFlags::Events);
    }

    void enterScene(const std::u16string& scene) {
        ASSERT_TRUE(playUntil([&] { return mapIdle(); }));
        kelSceneButton* button = app().map->findSceneButton(scene);
        ASSERT_TRUE(drawn(button)) << toUtf8(scene);
        ASSERT_TRUE(game->press(u"scenebutton_" + scene));
        ASSERT_TRUE(playUntil([&] { return searching(); })) << toUtf8(scene);
    }

    // Listed sets found a set at a time, until the count is reached, the
    // dialog opens or the scene is done; how many were found.
    int findSets(int count, kelLeaveDialog* A::*until = nullptr) {
        int found = 0;
        for (int round = 0; round < 200 && found < count; ++round) {
            if (until && open(until)) break;
            if (!playUntil([&] { return searching() || (until && open(until)); })) break;
            if (until && open(until)) break;
            kelEyeSpySet* next = nextListedSet(app());
            if (!next) {
                step();
                continue;
            }
            const bool all = test::findSetByPointer(app(), *next, [&] { step(); });
            EXPECT_TRUE(all) << toUtf8(next->getId());
            if (!all) return found;
            ++found;
            for (int i = 0; i < 6; ++i) step();
        }
        return found;
    }

    // Every set of the scene found; the scene's closing question is up.
    void searchScene(const std::u16string& scene, kelLeaveDialog* A::*question) {
        ASSERT_NO_FATAL_FAILURE(enterScene(scene));
        findSets(100, question);
        ASSERT_TRUE(playUntil([&] { return standing(question); })) << toUtf8(scene);
        EXPECT_TRUE(app().searchArea->allListedSetsFound()) << toUtf8(scene);
    }

    // The pointer onto the point, then a left press and release there. The
    // pointer comes in two moves, as a hand moves it: the first may only
    // take the hover off what it leaves.
    void clickAt(xuiPoint p) {
        app().dispatchEvent(motion(p.x - 1, p.y));
        app().dispatchEvent(motion(p.x, p.y));
        app().dispatchEvent(down(p.x, p.y));
        step();
        app().dispatchEvent(up(p.x, p.y));
        step();
    }

    // A press at the first point, moves through the others with the button
    // held, a release at the last, a frame after each.
    void drag(const std::vector<xuiPoint>& path) {
        app().dispatchEvent(motion(path.front().x, path.front().y));
        app().dispatchEvent(down(path.front().x, path.front().y));
        step();
        for (std::size_t i = 1; i < path.size(); ++i) {
            app().dispatchEvent(motion(path[i].x, path[i].y, 1));
            step();
        }
        app().dispatchEvent(up(path.back().x, path.back().y));
        step();
    }

    // Nothing stands between the player and the game on the screen.
    bool inPlay(kelSceneId scene) {
        return app().activeScene == scene && !app().fadeInProgress && app().dialogState == 0;
    }

    // The memory game played by the pointer: each sequence watched, then its
    // buttons clicked in turn, until the game ends.
    void playMemory() {
        using Round = kelSimonSaysRounds::State;
        kelSimonSaysGame* memory = app().simonSaysGame;
        auto round = [&] { return memory->rounds().state(); };
        for (int played = 0; played < 50; ++played) {
            ASSERT_TRUE(playUntil([&] { return round() == Round::PlayersTurn || round() == Round::Ending; }));
            if (round() == Round::Ending) return;
            const std::int32_t done = memory->rounds().roundsDone();
            for (std::int32_t index : memory->rounds().sequence()) {
                const std::optional<xuiPoint> p = opaquePoint(*memory->buttons().at(static_cast<std::size_t>(index)));
                ASSERT_TRUE(p);
                clickAt(*p);
            }
            ASSERT_TRUE(playUntil([&] { return memory->rounds().roundsDone() == done + 1; }));
        }
        FAIL() << "the memory game did not end";
    }

    // The pairs played by the pointer: one wrong pair first, then every pair.
    void playPairs() {
        ASSERT_TRUE(playUntil([&] { return app().dialogState == 0 && !app().fadeInProgress; })) << "its notice closed";
        kelMatchTwoGameBoard* board = app().matchTwoBoard;
        const std::vector<kelMatchTwoGameTile*> cards = board->tiles();
        auto open = [&](kelMatchTwoGameTile* card) {
            const xuiRect r = card->getRect(true);
            clickAt({r.x + r.w / 2, r.y + r.h / 2});
        };
        auto settled = [&] { return !board->pairs().firstCard() && !board->pairs().secondCard(); };
        ASSERT_GE(cards.size(), 3u);
        const std::int32_t scoreBefore = app().score->total;
        kelMatchTwoGameTile* other = cards[1];
        for (kelMatchTwoGameTile* card : cards)
            if (!kelMatchTwoPairs::isPair(*cards[0], *card) && card != cards[0]) other = card;
        open(cards[0]);
        open(other);
        ASSERT_TRUE(playUntil([&] { return settled() && !cards[0]->faceUp() && !other->faceUp(); }));
        EXPECT_EQ(board->pairs().pairsFound(), 0) << "a miss turns both back";
        for (kelMatchTwoGameTile* card : cards) {
            if (!drawn(card) || board->pairs().isWon()) continue;
            kelMatchTwoGameTile* partner = nullptr;
            for (kelMatchTwoGameTile* c : cards)
                if (c != card && drawn(c) && kelMatchTwoPairs::isPair(*card, *c)) partner = c;
            if (!partner) continue;
            open(card);
            open(partner);
            ASSERT_TRUE(playUntil([&] { return !drawn(partner) && settled(); }));
        }
        EXPECT_TRUE(board->pairs().isWon());
        EXPECT_EQ(board->pairs().attempts(), board->pairs().pairsFound() + 1);
        EXPECT_GE(app().score->total - scoreBefore,
                  board->pairs().pairsFound() * app().score->constants.kMatchTwoMatchItem) << "every pair scores";
    }

    // The level's mahjong played from its doors to its end, pair by pair.
    void playMahjong() {
        ASSERT_TRUE(playUntil([&] { return app().activeScene == Scene::Mahjong && !app().fadeInProgress; }));
        EXPECT_EQ(app().miniGameDoors->state, kelMiniGameDoorsState::Opening) << "it opens behind its doors";
        kelMahjongGame& mahjong = *app().mahjongGame;
        ASSERT_TRUE(playUntil([&] { return mahjong.state == kelMahjongState::Play && app().dialogState == 0; }));
        EXPECT_GT(player().objects, 0) << "the moves left are shown";
        for (int pairs = 0; pairs < 100 && mahjong.state == kelMahjongState::Play; ++pairs) {
            ASSERT_TRUE(takeMahjongPair(*game, mahjong)) << "pair " << pairs;
            if (::testing::Test::HasFatalFailure()) return;
        }
        for (kelMahjongTile* tile : mahjong.tiles()) EXPECT_TRUE(tile->locked) << "only the anchors stay";
    }

    // A jigsaw on screen played to its last piece by drags.
    void playJigsaw(kelJigSawGame* jigsaw, std::int32_t screen) {
        ASSERT_NE(jigsaw, nullptr);
        ASSERT_TRUE(playUntil([&] { return app().currentScreen == screen && !app().fadeInProgress; }));
        ASSERT_EQ(playJigsawByDrags(app(), *jigsaw, [&] { step(); }), "");
    }
    // The campaign's jigsaw waits behind the doors, which slide open over 5 s.
    void openDoors() {
        ASSERT_TRUE(playUntil([&] { return app().currentScreen == Screen::Jigsaw && !app().fadeInProgress; }));
        if (!playUntil([&] { return app().areMiniGameDoorsOpen(); }, 200) && app().miniGameDoors)
            app().miniGameDoors->state = 3;  // doors that do not slide yet let the game through
    }

    // Every word of the grid found by a drag along its letters, every other
    // one read backwards.
    void playWordSearch() {
        kelWordSearchGame* ws = app().wordSearchGame;
        ASSERT_TRUE(playUntil([&] { return inPlay(Scene::WordSearch) && ws->state == kelWordSearchState::Playing; }));
        bool reversed = false;
        for (int words = 0; words < 64 && !ws->rules().words().empty(); ++words) {
            const auto placed = ws->rules().words().begin();
            const std::u16string word = placed->first;
            std::vector<std::int32_t> cells = placed->second.cells;
            if (reversed) std::reverse(cells.begin(), cells.end());
            reversed = !reversed;
            std::vector<xuiPoint> path;
            for (std::int32_t i : cells) {
                const xuiRect r = ws->cells()[static_cast<std::size_t>(i)]->getRect(true);
                path.push_back({r.x + r.w / 2, r.y + r.h / 2});
            }
            drag(path);
            ASSERT_EQ(ws->rules().words().count(word), 0u) << toUtf8(word);
        }
        EXPECT_TRUE(ws->rules().words().empty());
    }

    // The board's blocks slid by drags in half-cell steps until the key block leaves.
    void playBlocks() {
        kelBlockPuzzleGame* bp = app().blockPuzzleGame;
        ASSERT_TRUE(playUntil([&] { return inPlay(Scene::Blocks) && bp->state == kelBlockGameState::Play; }));
        ASSERT_NE(bp->board(), nullptr);
        const std::vector<kelBlockPuzzleGameBlock*> blocks = bp->blocks();
        const std::vector<BlockMove> moves = solveBlocks(*bp->board(), blocks);
        ASSERT_FALSE(moves.empty()) << "the board has a way out";
        for (const BlockMove& m : moves) {
            kelBlockPuzzleGameBlock* block = blocks[m.block];
            const bool vertical = block->layout.orientation == kelBlockOrientation::Vertical;
            const std::int32_t half = (vertical ? bp->board()->blockHeight : bp->board()->blockWidth) / 2;
            const xuiRect r = block->getRect(true);
            xuiPoint p{r.x + half / 2, r.y + half / 2};
            std::vector<xuiPoint> path{p};
            for (std::int32_t s = 0; s < std::abs(m.cells) * 2; ++s) {
                (vertical ? p.y : p.x) += m.cells > 0 ? half : -half;
                path.push_back(p);
            }
            const std::int32_t before = vertical ? block->layout.row : block->layout.col;
            drag(path);
            if (block->layout.key) break;
            for (int i = 0; i < 5; ++i) step();
            ASSERT_EQ(vertical ? block->layout.row : block->layout.col, before + m.cells) << toUtf8(block->getId());
        }
    }

    // Each difference not yet found clicked on its shown copy.
    void playSpotDifference() {
        kelSpotDiffGame* spot = app().spotDiffGame;
        ASSERT_TRUE(playUntil([&] { return inPlay(Scene::SpotDifference); }));
        ASSERT_FALSE(spot->differences.empty());
        for (kelSpotDiffObject* piece : std::vector<kelSpotDiffObject*>(spot->differences)) {
            if (piece->found) continue;
            ASSERT_TRUE(playUntil([&] { return inPlay(Scene::SpotDifference); }, 300));
            const std::optional<xuiPoint> p = opaquePoint(*piece);
            ASSERT_TRUE(p) << toUtf8(piece->getId());
            clickAt(*p);
            EXPECT_TRUE(piece->found) << toUtf8(piece->getId());
        }
    }


    // Each tray copy carried from its slot onto its place.
    void playPlacement() {
        kelPlaceGame* place = app().placeGame;
        ASSERT_TRUE(playUntil([&] { return inPlay(Scene::Placement); }));
        ASSERT_FALSE(place->tray.empty());
        for (int copies = 0; copies < 64 && !place->tray.empty(); ++copies) {
            kelPlaceGameObject* copy = place->tray.back();
            const std::optional<xuiPoint> drawnAt = test::trayCopyPoint(*copy);
            ASSERT_TRUE(drawnAt) << toUtf8(copy->getId());
            const xuiPoint from = *drawnAt, to{copy->target.x + 3, copy->target.y + 3};
            app().dispatchEvent(motion(from.x, from.y));
            app().dispatchEvent(down(from.x, from.y));
            app().dispatchEvent(up(from.x, from.y));
            for (int i = 1; i <= 4; ++i)
                app().dispatchEvent(motion(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4, 1));
            app().dispatchEvent(down(to.x, to.y));
            app().dispatchEvent(up(to.x, to.y));
            step();
            ASSERT_TRUE(copy->placed) << toUtf8(copy->getId());
        }
    }

    // The mini-game that came up skipped by the panel's button, its
    // question answered the first time.
    void skipMiniGame() {
        // The picture games explain themselves every time and show no skip
        // button: their instructions are read, then the panel's skip runs.
        const struct {
            kelSceneId scene;
            kelLeaveDialog* A::*instructions;
            const char16_t* ok;
        } pictureGames[] = {{Scene::SpotDifference, &A::howToPlaySTDGameDlg, u"howToPlaySTDGameOkBtn"},
                            {Scene::Placement, &A::howToPlayPlaceGameDlg, u"howToPlayPogGameOkBtn"}};
        ASSERT_TRUE(playUntil([&] { return app().activeScene >= 5 && app().activeScene <= 17 && !app().fadeInProgress; }));
        for (const auto& p : pictureGames) {
            if (app().activeScene != p.scene) continue;
            ASSERT_NO_FATAL_FAILURE(answer(p.instructions, p.ok));
            ASSERT_TRUE(playUntil([&] { return !open(p.instructions) && app().dialogState == 0; }));
            app().skipPuzzle();
            return;
        }
        ASSERT_TRUE(playUntil([&] {
            return app().activeScene >= 5 && app().activeScene <= 17 && !app().fadeInProgress && app().dialogState == 0;
        }));
        ASSERT_TRUE(game->pressButton(u"pdaSkipBtn"));
        if (standing(&A::skipPuzzleDlg) || playUntil([&] { return standing(&A::skipPuzzleDlg); }, 30)) {
            ASSERT_TRUE(game->pressButton(u"skipPuzzleYesBtn"));
        }
    }

    // Out of play through the in-game menu and its leave question.
    void leaveToMainMenu() {
        ASSERT_TRUE(game->pressButton(u"pdaMenuBtn"));
        ASSERT_NO_FATAL_FAILURE(answer(&A::menuDialog, u"menuMainMenuBtn"));
        ASSERT_NO_FATAL_FAILURE(answer(&A::leaveGameDlg, u"leaveGameYesBtn"));
        ASSERT_TRUE(playUntil([&] { return app().activeScene == 1 && !app().fadeInProgress; }));
    }

    // The sample level whose puzzle is that file; null when none is.
    kelLevel* levelWithPuzzle(std::u16string_view file) {
        for (std::int32_t i = 0; kelLevel* level = kelLevel::fromNode(app().levelList->levelAt(i)); ++i)
            if (level->minigame == file) return level;
        return nullptr;
    }

    test::TempFolder home;
    std::optional<GameKit> game;
    std::vector<std::u16string> closed;  // the notices' buttons pressed, in order
};

}  // namespace kel::test
