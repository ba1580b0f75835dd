/*
 * Runs a real match-three game on small levels written as text and checks tuning files, loader
 * errors, winning, shuffling and changing levels. Level builds a document, moves its board into
 * the game and loads it; tests then run frames until the opening fall is over and the game is
 * Idle. Clicks go through the event traversal, while the win test marks cells cleared directly in
 * the rules.
 */
#include "src/kelMatchThreeGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelLevelSlot.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMatchThreeGameItemType.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelNodeTypes.h"
#include "tests/support/GameDocument.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

TEST(kelMatchThreeGame, TuningKeepsWhatTheFileLacks) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "match3.xml";
    // One file shows three outcomes: a number is taken, text that is not a number becomes 0, and a
    // key not in the file keeps the value the game had, here 4.0 for kDropVelIncr.
    test::writeFile(file, "<match3><kDropInVel>2.5</kDropInVel><kBombAnimFrameDuration>x</kBombAnimFrameDuration>"
                          "<kDropDownVel>7</kDropDownVel></match3>");
    kelMatchThreeGame game;
    game.tuning.kDropVelIncr = 4.0f;
    game.tuning.kBombAnimFrameDuration = 9.0f;
    game.loadTuning(fromUtf8(file.string()));
    EXPECT_FLOAT_EQ(game.tuning.kDropInVel, 2.5f);
    EXPECT_FLOAT_EQ(game.tuning.kDropDownVel, 7.0f);
    EXPECT_FLOAT_EQ(game.tuning.kDropVelIncr, 4.0f);
    EXPECT_FLOAT_EQ(game.tuning.kBombAnimFrameDuration, 0.0f);  // present but not a number

    kelMatchThreeGame untouched;
    untouched.tuning.kDropInVel = 1.5f;
    untouched.loadTuning(u"");
    untouched.loadTuning(fromUtf8((folder.path() / "missing.xml").string()));
    // The root is never closed, so the text is not valid XML and its 3 is not taken over; an empty
    // path and a file that does not exist also change nothing.
    test::writeFile(file, "<match3><kDropInVel>3</kDropInVel>");
    untouched.loadTuning(fromUtf8(file.string()));
    EXPECT_FLOAT_EQ(untouched.tuning.kDropInVel, 1.5f);
}

}  // namespace

// A level read from text and set up on a game of its own; without the
// display library no picture loads, so the kinds get empty pictures.
struct Level {
    explicit Level(const std::string& tiles, bool tutorial = false, std::string place = "tilex=\"0\" tiley=\"0\"",
                   std::int32_t tile = 50, std::string kind = "")
        : place(std::move(place)), kind(std::move(kind)) {
        // The tile size is set before replace(), which loads the level. The text parameters have
        // been moved from by now; replace() reads the members of the same names.
        game.tilew = game.tileh = tile;
        replace(tiles, tutorial);
    }
    // Empties the board while its pictures are still alive. It does not run when the constructor
    // throws; only the members already built are destroyed then.
    ~Level() { board->clear(); }

    // The level read from text stands in for the game's board; an earlier
    // level's board and document go, as the application's loader lets them go.
    void replace(const std::string& tiles, bool tutorial = false) {
        // The board is declared three by three whatever tiles are given, so cells(2, 3) leaves the
        // bottom row without cells.
        auto next = test::loadGameDocument(
            "<mir:matchthreegameboard id=\"b\" rows=\"3\" cols=\"3\" " + place + ">"
            "<image id=\"minigame_l\" x=\"0\" y=\"0\" w=\"300\" h=\"300\"/>"
            "<container id=\"tiles\">" + tiles + "</container>"
            "<container id=\"itemtypes\"><mir:matchthreegameitemtype id=\"item0\" " + kind + "/>"
            "<mir:matchthreegameitemtype id=\"item1\"/><mir:matchthreegameitemtype id=\"item2\"/>"
            "<mir:matchthreegameitemtype id=\"item3\"/><mir:matchthreegameitemtype id=\"item4\"/></container>"
            "<container id=\"items\"/><container id=\"powerups\"/><image id=\"tile_select1\" w=\"50\" h=\"50\"/>"
            "<image id=\"tile_select2\" w=\"50\" h=\"50\"/></mir:matchthreegameboard>");
        std::vector<xuiNode*> kinds;
        xuiNodeSearchTraversal::findAllOfType(kinds, next.get(), kelNodeType::MatchThreeGameItemType);
        for (xuiNode* node : kinds) {
            auto* kind = static_cast<kelMatchThreeGameItemType*>(node);
            for (xuiTexture** t : {&kind->stillTexture, &kind->animatedTexture, &kind->bombTexture}) {
                // Each picture is its own heap object, so the plain pointer handed to the kind
                // stays good while the vector grows. Five kinds with three pictures make fifteen
                // for each level, kept until the Level goes.
                pictures.push_back(std::make_unique<xuiTexture>());
                *t = pictures.back().get();
            }
        }
        auto* found = xuiNodeSearchTraversal::findFirstOfType(next.get(), kelNodeType::MatchThreeGameBoard);
        // The board passes from the document to the game: taken owns it until insertChild, and
        // found stays usable as a plain pointer.
        std::unique_ptr<xuiNode> taken = kelDetachNode(found);
        game.setLevelData(found);
        // Only a later level finds an old board. It leaves the game before the new one enters, and
        // its document is let go after that.
        if (board) (void)game.removeChild(board);
        game.insertChild(std::unique_ptr<xuiControl>(static_cast<xuiControl*>(taken.release())), 0);
        board = static_cast<kelMatchThreeGameBoard*>(found);
        doc = std::move(next);
        game.loadLevel(u"l", tutorial, false);
    }
    // One pass is 0.05 s, so 200 passes give 10 s, enough in these tests for the opening fall to
    // end.
    void frames(int n) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(0.05f).traverse(&game);
    }

    std::string place;
    std::string kind;  // attributes of the first item kind
    // Declared before the game and so destroyed after it, because the item kinds hold plain
    // pointers to these pictures.
    std::vector<std::unique_ptr<xuiTexture>> pictures;
    kelMatchThreeGame game;
    kelMatchThreeGameBoard* board = nullptr;
    std::unique_ptr<xuiDocument> doc;
};

std::string cells(int rows, int cols) {
    std::string text;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            text += "<mir:matchthreegametile row=\"" + std::to_string(r) + "\" col=\"" + std::to_string(c) + "\"/>";
    return text;
}

TEST(kelMatchThreeGame, BuiltInTuningEndsEveryFallAndShrinkAndSoDoesAZeroFile) {
    test::TempFolder folder;
    const std::filesystem::path zeros = folder.path() / "zeros.xml";
    std::string text = "<xui>";
    for (const char* key : {"kDropInVel", "kDropDownVel", "kDropVelIncr", "kDropVelCascadeIncr", "kClearIconScaleOutStep",
                            "kClearIconScaleOutStepIncr", "kPowerUpFrameDuration", "kBombAnimFrameDuration"})
        text += std::string("<") + key + ">0</" + key + ">";
    test::writeFile(zeros, text + "</xui>");
    for (bool zero : {false, true}) {
        SCOPED_TRACE(zero);
        kelMatchThreeGame game;
        if (zero) game.loadTuning(fromUtf8(zeros.string()));
        kelMatchThreeGameItem item;
        // The item reads the tuning through this pointer, so the game is declared first and
        // outlives it.
        item.tuning = &game.tuning;
        item.setRect(10, 100, 40, 40, false);
        item.startDropIn();
        // 2000 updates of 0.03 s are 60 s; an item that a speed of zero kept from moving would
        // reach this limit and fail the state check instead of hanging the test.
        int updates = 0;
        while (item.state != kelMatchThreeItemState::Idle && updates < 2000) item.update(0.03f), ++updates;
        EXPECT_EQ(item.state, kelMatchThreeItemState::Idle);
        EXPECT_EQ(item.getRect(false).y, 100);
        item.startScaleOut(false);
        updates = 0;
        while (item.state != kelMatchThreeItemState::Gone && updates < 2000) item.update(0.03f), ++updates;
        EXPECT_EQ(item.state, kelMatchThreeItemState::Gone);
    }
}

TEST(kelMatchThreeGame, ACellOutsideTheBoardIsTheLoadersError) {
    EXPECT_THROW(Level(cells(3, 3) + "<mir:matchthreegametile row=\"0\" col=\"3\"/>"), ArgumentException);
    // A try block stands in for EXPECT_THROW because the message is checked too; ADD_FAILURE is
    // reached only if nothing was thrown.
    try {
        Level(cells(1, 1) + "<mir:matchthreegametile row=\"-1\" col=\"0\"/>");
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_NE(e.toString().find(u"subscript out of bounds"), std::u16string::npos);
    }
    // Far cells and far or huge grids are refused before any position is summed.
    EXPECT_THROW(Level(cells(1, 1) + "<mir:matchthreegametile row=\"2000000000\" col=\"0\"/>"), ArgumentException);
    struct Place {
        const char* place;
        std::int32_t tile;
        const char* error;
    };
    const char* origin = "tilex=\"0\" tiley=\"0\"";
    // The attributes go to the first item kind. An ox of 2147483000 is only 647 below the largest
    // 32-bit int, so adding a position to it could overflow.
    for (const auto& [kind, error] :
         {std::pair{"ox=\"2147483000\"", "item off the screen"}, {"oy=\"-70000\"", "item off the screen"},
          {"framew=\"5000\"", "larger than 4096"}, {"w=\"-1\"", "larger than 4096"}}) {
        SCOPED_TRACE(kind);
        try {
            Level(cells(3, 3), false, origin, 50, kind);
            ADD_FAILURE();
        } catch (const ArgumentException& e) {
            EXPECT_NE(toUtf8(e.toString()).find(error), std::string::npos);
        }
    }
    // 2147483600 is 47 below the largest 32-bit int, so adding a single tile of 50 would already
    // overflow.
    for (const Place& p : {Place{"tilex=\"2147483600\" tiley=\"0\"", 50, "outside the screen"},
                           Place{"tilex=\"0\" tiley=\"-2147483600\"", 50, "outside the screen"},
                           Place{"tilex=\"0\" tiley=\"0\"", 2000000000, "tiles too large"},
                           Place{"tilex=\"0\" tiley=\"0\"", -5, "tiles too large"}}) {
        SCOPED_TRACE(p.place);
        try {
            Level(cells(3, 3), false, p.place, p.tile);
            ADD_FAILURE();
        } catch (const ArgumentException& e) {
            EXPECT_NE(toUtf8(e.toString()).find(p.error), std::string::npos);
        }
    }
    // With tiles of 80 the board spans x from -200 to 40, partly past the left edge, and must
    // still load; an exception here would fail the test.
    Level(cells(3, 3), false, "tilex=\"-200\" tiley=\"700\"", 80);  // any place on a screen is fine
}

TEST(kelMatchThreeGame, OnlyTheBoardsCellsCountTowardTheWin) {
    // The label lies in the same container as the nine tiles, so counting children would give 10
    // and clearing every cell would not be enough to win.
    Level level(cells(3, 3) + "<label id=\"note\"/>");
    level.frames(200);
    ASSERT_EQ(level.game.state(), kelMatchThreeGameState::Idle);
    EXPECT_EQ(level.game.cellsToClear(), 9);
    for (std::int32_t i = 0; i < 9; ++i) level.board->rules().cell(i).background = kelMatchThreeBackground::Cleared;
    level.frames(1);
    EXPECT_EQ(level.game.state(), kelMatchThreeGameState::Completing);
    EXPECT_EQ(level.game.finishCount(), 1);
    level.game.complete();  // a skip after the win changes nothing
    EXPECT_EQ(level.game.finishCount(), 1);
}

TEST(kelMatchThreeGame, AShuffleAskedDuringAMoveWaitsForTheBoardToSettle) {
    Level level(cells(3, 3));
    level.frames(200);
    ASSERT_EQ(level.game.state(), kelMatchThreeGameState::Idle);
    // A swap under way: the shuffle waits for it and whatever it sets off.
    auto click = [&](std::int32_t row, std::int32_t col) {
        // cellAt takes the column before the row, the other way round from click.
        kelMatchThreeGameTile* cell = level.board->cellAt(col, row);
        const xuiRect r = cell->getRect(false);
        xuiEvent e;
        e.type = xuiEventType::MouseButtonDown;
        e.button.button = 1;
        // The press lands in the middle of the tile. Event coordinates are unsigned, so the board
        // must not lie left of or above the origin; the default place puts it at 0, 0.
        e.button.x = static_cast<std::uint16_t>(r.x + r.w / 2);
        e.button.y = static_cast<std::uint16_t>(r.y + r.h / 2);
        xuiEventTraversal(e).traverse(&level.game);
    };
    click(0, 0);
    click(0, 1);
    ASSERT_EQ(level.game.state(), kelMatchThreeGameState::Swapping);
    const std::vector<kelMatchThreeGameItem*> before = level.board->items();
    level.game.shuffle();
    EXPECT_TRUE(level.game.shufflePending());
    EXPECT_EQ(level.board->items(), before) << "nothing is shuffled mid-move";
    // 300 frames, 15 s, have to cover the swap, whatever it sets off, the waiting shuffle and the
    // new fill.
    level.frames(300);
    EXPECT_FALSE(level.game.shufflePending());
    EXPECT_EQ(level.game.state(), kelMatchThreeGameState::Idle);
    EXPECT_NE(level.board->items(), before) << "the board was filled anew once it settled";
}

TEST(kelMatchThreeGame, TheNextLevelForgetsThePreviousLevelsPictures) {
    Level level(cells(3, 3));
    level.frames(200);
    ASSERT_EQ(level.game.state(), kelMatchThreeGameState::Idle);
    level.replace(cells(2, 3));
    EXPECT_EQ(level.game.state(), kelMatchThreeGameState::Starting);
    level.frames(200);
    EXPECT_EQ(level.game.state(), kelMatchThreeGameState::Idle);
    // The count starts afresh with the new level: 6 for its own cells, not 9 from the old ones or
    // 15 for both.
    EXPECT_EQ(level.game.cellsToClear(), 6);
}
