/*
 * Plays the block puzzle through pointer events and timed frames, then checks block pixels, grid
 * cells and the game's state. Fixture builds a small board by hand; a test loads it, drags blocks,
 * and runs frames so that a snap or fade can finish. Layouts must be set before loadLevel, which
 * checks them and places the blocks from them. The state goes from Idle to Play on load and to
 * Dragging while a block is held. Once the key block is out it ends in Closing, by way of
 * Completing when a check mark has to fade in first.
 */
#include "src/kelBlockPuzzleGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelFinalBlockPuzzleGame.h"
#include "tests/support/FakePicture.h"
#include "tests/support/PointerEvents.h"

namespace kel {
namespace {

using test::down;
using test::FakePicture;
using test::motion;
using test::up;

constexpr int kCell = 50;
constexpr int kH = kelBlockOrientation::Horizontal;
constexpr int kV = kelBlockOrientation::Vertical;

// A 6 by 6 board of 50-pixel cells, the game's offsets (10, 20): the key
// block on row 2 at columns 0-1 and a vertical block on column 3, rows 1-3.
struct Fixture {
    // Members are destroyed in reverse order, so the game and its blocks go before the textures
    // and pictures they point to. For the same reason of order, owned must stand before game,
    // which is bound to *owned.
    FakePicture two{2 * kCell, kCell};
    FakePicture three{kCell, 3 * kCell};
    xuiTexture keyTexture{&two.record};
    xuiTexture tallTexture{&three.record};
    std::unique_ptr<kelBlockPuzzleGame> owned;
    kelBlockPuzzleGame& game;
    kelBlockPuzzleGameBoard* board = nullptr;
    kelBlockPuzzleGameBlock* key = nullptr;
    kelBlockPuzzleGameBlock* tall = nullptr;

    // A null g gives the plain game; passing one in runs the same board under a derived game.
    // withCheck adds the image that frames() later looks up by its id.
    explicit Fixture(bool withCheck = false, std::unique_ptr<kelBlockPuzzleGame> g = nullptr)
        : owned(g ? std::move(g) : std::make_unique<kelBlockPuzzleGame>(kelNodeType::BlockPuzzleGame)), game(*owned) {
        game.xoff = 10;
        game.yoff = 20;
        auto b = std::make_unique<kelBlockPuzzleGameBoard>();
        board = b.get();
        board->rows = board->cols = 6;
        board->blockWidth = board->blockHeight = kCell;
        key = addBlock({2, 0, 2, kH, true}, &keyTexture);
        tall = addBlock({1, 3, 3, kV, false}, &tallTexture);
        if (withCheck) {
            auto check = std::make_unique<xuiImage>();
            check->setId(u"completedcheck");
            board->addChild(std::move(check));
        }
        // Moving the pointer hands over ownership without relocating the board, so the raw
        // pointers kept in board, key and tall still refer to the same objects.
        game.addChild(std::move(b));
        game.setLevelData(board);
    }

    // The layout reads row, column, length, direction, key flag. The returned pointer does not own
    // the block. Error messages number blocks from 1 in the order they are added here.
    kelBlockPuzzleGameBlock* addBlock(kelBlockLayout layout, xuiTexture* texture) {
        auto block = std::make_unique<kelBlockPuzzleGameBlock>();
        block->layout = layout;
        block->texNormal = block->texOver = texture;
        kelBlockPuzzleGameBlock* raw = block.get();
        board->addChild(std::move(block));
        return raw;
    }

    // Points in the game's space: the board stands at (0, 0) in it.
    void press(int x, int y) { game.handleEvent(down(x, y)); }
    void move(int x, int y) { game.handleEvent(motion(x, y, 1)); }
    void release(int x, int y) { game.handleEvent(up(x, y)); }
    // Each frame is 0.033 seconds, so 4 frames are about 0.13 s and 30 about 1 s. The blocks and
    // the check mark are stepped here after the game; without a check mark the cast gives null and
    // that step is skipped.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.update(0.033f);
            for (kelBlockPuzzleGameBlock* b : game.blocks()) b->update(0.033f);
            if (auto* check = dynamic_cast<xuiImage*>(
                    xuiNodeSearchTraversal::findById(board, xuiNodeType::Image, u"completedcheck")))
                check->update(0.033f);
        }
    }
    int x(kelBlockPuzzleGameBlock* b) { return b->getRect(false).x; }
    int y(kelBlockPuzzleGameBlock* b) { return b->getRect(false).y; }
};

TEST(kelBlockPuzzleGame, ALoadedLevelPlacesItsBlocksOnTheirCells) {
    Fixture f;
    f.game.loadLevel(u"lvl");
    EXPECT_EQ(f.game.state, kelBlockGameState::Play);
    EXPECT_EQ(f.game.blocks().size(), 2u);
    // Offset plus cell index times 50: x = 10 + 0 * 50 and y = 20 + 2 * 50, two cells wide and one
    // high.
    EXPECT_EQ(f.key->getRect(false), xuiRect(10, 120, 100, 50));
    EXPECT_EQ(f.tall->getRect(false), xuiRect(160, 70, 50, 150));
    // cell() takes the column first and then the row, the reverse of the layout's order.
    EXPECT_EQ(f.board->cell(3, 2), f.tall);
    EXPECT_EQ(f.key->look, kelBlockLook::Normal);
}

TEST(kelBlockPuzzleGame, BadBlockDataIsRejectedAtLoadWithItsReason) {
    // The fixture already holds two blocks, so the added one is block 3. The first case covers
    // column 3, rows 1-2, which the tall block holds; the second would need column 6 of a board
    // that ends at column 5.
    struct Case {
        kelBlockLayout layout;
        std::u16string message;
    } cases[] = {
        {{1, 3, 2, kV, false}, u"bad block data: block 3: lies on block 2"},
        {{5, 5, 2, kH, false}, u"bad block data: block 3: lies outside the board"},
        {{0, 0, 1, kelBlockOrientation::Unknown, false}, u"bad block data: block 3: blockdir must be vertical or horizontal"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.addBlock(c.layout, &f.keyTexture);
        try {
            f.game.loadLevel(u"lvl");
            ADD_FAILURE() << "no error";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A rejected level must leave the game as it was before loading, not half started.
        EXPECT_EQ(f.game.state, kelBlockGameState::Idle);
    }
    Fixture noKey;
    noKey.key->layout.key = false;
    EXPECT_THROW(noKey.game.loadLevel(u"lvl"), ArgumentException);
}

TEST(kelBlockPuzzleGame, ADraggedBlockTrailsAFastPointerAndSnapsToTheNearestCell) {
    Fixture f;
    f.game.loadLevel(u"lvl");
    f.press(170, 100);  // on the tall block
    ASSERT_EQ(f.game.draggedBlock(), f.tall);
    f.move(170, 200);  // 100 pixels in one event: half a cell
    EXPECT_EQ(f.y(f.tall), 95);
    f.move(170, 210);  // the pointer is far ahead; the block moves by the event's delta
    EXPECT_EQ(f.y(f.tall), 105);
    f.move(500, 210);  // sideways: a vertical block does not follow
    EXPECT_EQ(f.x(f.tall), 160);
    f.release(500, 210);
    EXPECT_EQ(f.game.state, kelBlockGameState::Play);
    f.frames(4);
    EXPECT_EQ(f.y(f.tall), 120);  // 35 past row 1: on to row 2
    EXPECT_EQ(f.tall->layout.row, 2);
    // The block now covers rows 2-4, so the snap must free the row it left as well as take the new
    // one.
    EXPECT_EQ(f.board->cell(3, 1), nullptr);
    EXPECT_EQ(f.board->cell(3, 4), f.tall);
}

TEST(kelBlockPuzzleGame, ABlockReleasedExactlyHalfwaySnapsBack) {
    Fixture f;
    f.game.loadLevel(u"lvl");
    f.press(170, 100);
    // The block's top is now at 95, and (95 - 20) / 50 = 1.5; a tie goes to the lower row, 1.
    f.move(170, 125);  // 25 pixels: half a cell
    f.release(170, 125);
    f.frames(4);
    EXPECT_EQ(f.y(f.tall), 70);
    EXPECT_EQ(f.tall->layout.row, 1);
}

TEST(kelBlockPuzzleGame, TheKeyBlockIsHeldByItsNeighbourAndLeavesPastTheEdgeOnceTheRowIsClear) {
    Fixture f;
    f.game.loadLevel(u"lvl");
    f.press(20, 130);
    // Steps of 25 stay within the half-cell limit of one event. The key block goes 10, 35, 60 and
    // is then held, since 60 + 100 = 160 is the tall block's left edge.
    for (int x = 45; x <= 200; x += 25) f.move(x, 130);
    EXPECT_EQ(f.x(f.key), 60);  // flush against the tall block
    f.release(200, 130);
    f.frames(4);
    // The tall block goes down out of the row.
    f.press(170, 100);
    // Four steps take the top from 70 to 170, where the foot meets the bottom edge at 320; the
    // remaining two are held. 170 is exactly row 3.
    for (int y = 125; y <= 250; y += 25) f.move(170, y);
    f.release(170, 250);
    f.frames(4);
    EXPECT_EQ(f.tall->layout.row, 3);
    // Now the key block slides out; with its left edge at the edge the next step completes.
    f.press(70, 130);
    // The left edge needs ten moves from 60 to the board's edge at 310, and the eleventh
    // completes. The bound on px ends the loop if completion never comes.
    int px = 70;
    while (f.game.state == kelBlockGameState::Dragging && px < 2000) f.move(px += 25, 130);
    EXPECT_EQ(f.game.finishCount(), 1);
    EXPECT_GE(f.x(f.key), 10 + 6 * kCell);
    // No check mark: the closing runs at once, the blocks fade out.
    f.frames(1);
    EXPECT_EQ(f.game.state, kelBlockGameState::Closing);
    f.frames(30);
    for (kelBlockPuzzleGameBlock* b : f.game.blocks()) EXPECT_LE(b->alpha, 0.0f);
    // Input is ignored now.
    f.press(170, 200);
    // The press lands on the tall block, which stands at y 170-320, so null here means the input
    // was refused and not that the pointer missed.
    EXPECT_EQ(f.game.draggedBlock(), nullptr);
}

TEST(kelBlockPuzzleGame, AKeyBlockReleasedPastTheMiddleOfTheLastColumnSnapsOutAndCompletes) {
    Fixture f(true);
    f.tall->layout.row = 3;  // the row is clear from the start
    f.game.loadLevel(u"lvl");
    f.press(20, 130);
    // The loop stops at x = 290, the first step of 5 at or past 286. That is short of 310, so the
    // drag itself does not complete; (290 - 10) / 50 = 5.6 rounds to column 6, off the board, and
    // the snap does.
    int px = 20;
    while (f.x(f.key) < 10 + 5 * kCell + 26) f.move(px += 5, 130);
    ASSERT_EQ(f.game.state, kelBlockGameState::Dragging);
    f.release(px, 130);
    f.frames(2);
    // The finish is counted when the snap ends, not at the release: it is still running after two
    // frames and over after four.
    EXPECT_EQ(f.game.finishCount(), 0);
    f.frames(2);
    EXPECT_EQ(f.game.finishCount(), 1);
    EXPECT_EQ(f.game.state, kelBlockGameState::Completing);
    // The check mark fades in over a second, then the closing starts.
    f.frames(20);
    EXPECT_EQ(f.game.state, kelBlockGameState::Completing);
    f.frames(15);
    EXPECT_EQ(f.game.state, kelBlockGameState::Closing);
}

TEST(kelBlockPuzzleGame, TheBlockUnderThePointerShowsItsOverLook) {
    Fixture f;
    f.game.loadLevel(u"lvl");
    f.game.handleEvent(motion(20, 130));
    EXPECT_EQ(f.key->look, kelBlockLook::Over);
    EXPECT_EQ(f.tall->look, kelBlockLook::Normal);
    f.game.handleEvent(motion(500, 500));
    EXPECT_EQ(f.key->look, kelBlockLook::Normal);
    EXPECT_TRUE(f.key->applyHoverCursor(nullptr));
    // A block that was never placed in a game has no hover cursor to apply, and the call reports
    // that with false.
    kelBlockPuzzleGameBlock unplaced;
    EXPECT_FALSE(unplaced.applyHoverCursor(nullptr));
}

TEST(kelBlockPuzzleGame, TheFinaleVariantAnswersOnlyItsOwnTypeAndEndsWithoutTheCheckMark) {
    // The check mark is present on purpose, so that skipping Completing below comes from the
    // variant and not from a missing image.
    Fixture f(true, std::make_unique<kelFinalBlockPuzzleGame>());
    EXPECT_TRUE(f.game.isA(kelNodeType::FinalBlockPuzzleGame));
    // The variant does not answer to the plain game's type, so code that searches by that type
    // will not find it.
    EXPECT_FALSE(f.game.isA(kelNodeType::BlockPuzzleGame));
    EXPECT_TRUE(f.game.isA(xuiNodeType::Container));
    EXPECT_EQ(f.game.state, kelBlockGameState::Idle);
    f.game.loadLevel(u"lvl");
    f.game.complete();
    EXPECT_EQ(f.game.state, kelBlockGameState::Closing);
    auto* check = dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(f.board, xuiNodeType::Image, u"completedcheck"));
    EXPECT_EQ(check->getAlpha(), 1.0f);
    f.frames(60);
    // Sixty frames are about two seconds, twice what the plain game's fade is given above, and the
    // blocks stay fully opaque.
    for (kelBlockPuzzleGameBlock* b : f.game.blocks()) EXPECT_EQ(b->alpha, 1.0f);
}

}  // namespace
}  // namespace kel
