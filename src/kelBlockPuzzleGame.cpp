/*
 * Runs a sliding-blocks level as a state machine. loadLevel takes the blocks from the board and
 * enters Play, a press on a block enters Dragging, and the release starts that block's snap and
 * returns to Play. The level ends in complete, reached from dragBlock when the drag limit reports
 * the key block out, or from checkKeyBlockOut when a key block's snap has finished. From there
 * update drives the ending by watching alpha values: first the check mark's, then the blocks',
 * after which the application is told. The block pointers belong to the board, so handleEvent and
 * update drop them before use once the board has changed.
 */
#include "src/kelBlockPuzzleGame.h"

#include <algorithm>

#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "src/kelApplication.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelClock.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Buttons 0 to 8 are switched off when the level is completed.
constexpr std::int32_t kPdaButtons = 9;

void play(xuiSFX* sound) {
    if (sound) sound->play();
}

}  // namespace

kelBlockPuzzleGame::kelBlockPuzzleGame(std::int32_t type) : kelNode<xuiContainer>(type) {}

kelBlockPuzzleGame::~kelBlockPuzzleGame() = default;

void kelBlockPuzzleGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    clickSound = xuiGetReference<xuiSFX>(a, u"clicksfx", cache, xuiNodeType::SFX);
    completedSound = xuiGetReference<xuiSFX>(a, u"completedsfx", cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    score = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    xoff = xuiGetIntAttribute(a, u"xoff", u"0");
    yoff = xuiGetIntAttribute(a, u"yoff", u"0");
}

// Looked up anew on each call, so the answer follows the level data; null when there is none or it
// is another kind of node.
kelBlockPuzzleGameBoard* kelBlockPuzzleGame::board() const {
    xuiNode* node = getLevelData();
    return node && node->isA(kelNodeType::BlockPuzzleGameBoard) ? dynamic_cast<kelBlockPuzzleGameBoard*>(node) : nullptr;
}

xuiImage* kelBlockPuzzleGame::boardImage(std::u16string_view id) const {
    return dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(board(), xuiNodeType::Image, id));
}

void kelBlockPuzzleGame::showLevelImage(const std::u16string& levelName) {
    // The closing sequence fades the picture up to 1, so the alpha it had before is put back here
    // before it is hidden. Without this, a picture shown a second time would start from the faded
    // value.
    if (levelImage_) {
        levelImage_->setAlpha(levelImageAlpha_);
        levelImage_->setFlags(xuiNodeFlags::Visible, false);
        levelImage_ = nullptr;
    }
    auto* image = dynamic_cast<xuiImage*>(
        xuiNodeSearchTraversal::findById(childAt(0), xuiNodeType::Image, u"minigame_" + levelName));
    if (!image) return;
    levelImage_ = image;
    levelImageAlpha_ = image->getAlpha();
    image->fadeTo(image->getAlpha(), 0.0f, 0.0f);
    image->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    image->invalidate();
}

void kelBlockPuzzleGame::loadLevel(const std::u16string& levelName) {
    recordSetUp(levelName);
    kelBlockPuzzleGameBoard* b = board();
    // Before anything changes, so that a bad level leaves the game as it was.
    if (b) b->checkLevel(xoff, yoff);
    showLevelImage(levelName);
    // A drag left over from the level before would point into the old board's blocks.
    dragged_ = nullptr;
    loadedBoard_ = b;
    if (b) {
        b->rebuildGrid();
        blocks_ = b->blocks();
        for (kelBlockPuzzleGameBlock* block : blocks_) {
            // The closing fade leaves blocks at alpha 0, so a board played again needs them
            // opaque.
            block->setBlockAlpha(1.0f);
            // The block reaches the grid and the key check through this pointer when it snaps.
            block->game = this;
            block->place(xoff, yoff, b->blockWidth, b->blockHeight);
        }
    } else {
        blocks_.clear();
    }
    // Play is entered without a board too; the block list is then empty and presses find nothing.
    state = kelBlockGameState::Play;
}

void kelBlockPuzzleGame::onLevelReleased() {}

// Compares board pointers only and never touches the blocks, which may already be gone with their
// board. The state is left alone: a drag cut off this way does nothing more until the button
// release returns it to Play.
void kelBlockPuzzleGame::forgetReleasedBlocks() {
    if (board() == loadedBoard_) return;
    loadedBoard_ = nullptr;
    blocks_.clear();
    dragged_ = nullptr;
}

void kelBlockPuzzleGame::moveBlock(kelBlockPuzzleGameBlock* block, std::int32_t row, std::int32_t col) {
    kelBlockPuzzleGameBoard* b = board();
    if (!b || !block) return;
    b->grid.move(block->gridId, block->layout, row, col);
}

void kelBlockPuzzleGame::dragBlock(kelBlockPuzzleGameBlock* block, std::int32_t dx, std::int32_t dy) {
    kelBlockPuzzleGameBoard* b = board();
    const xuiRect r = block->getRect(false);
    kelBlockDrag step{dx, dy, false};
    // The limit depends on the block's present position, the grid and the step asked for, so a
    // block may move less than the pointer. Without a board the step is applied as it came.
    if (b) step = kelBlockDragLimit(b->geometry(xoff, yoff), b->grid, block->gridId, block->layout, r.x, r.y, dx, dy);
    // Completing here skips the snap, and the block stays where the last step put it.
    if (step.keyOut) {
        complete();
        return;
    }
    if (block->layout.orientation == kelBlockOrientation::Vertical) block->setPositionWithShadow(r.x, r.y + step.dy);
    else block->setPositionWithShadow(r.x + step.dx, r.y);
}

// Event coordinates lose the game's origin and then the board's: x 250 with the game at 100 and
// the board at 30 gives 120, the space the blocks' rectangles use.
xuiPoint kelBlockPuzzleGame::toBoard(std::int32_t x, std::int32_t y) {
    const xuiRect g = getRect(false);
    xuiPoint p(x - g.x, y - g.y);
    if (kelBlockPuzzleGameBoard* b = board()) {
        const xuiRect br = b->getRect(false);
        p.x -= br.x;
        p.y -= br.y;
    }
    return p;
}

// Each branch belongs to one state, so input during Completing and Closing is ignored. The result
// is false on every path, even when a block was picked up.
bool kelBlockPuzzleGame::handleEvent(const xuiEvent& event) {
    forgetReleasedBlocks();
    const bool motion = event.type == xuiEventType::MouseMotion;
    const bool press = event.type == xuiEventType::MouseButtonDown && event.button.button == 1;
    const bool release = event.type == xuiEventType::MouseButtonUp && event.button.button == 1;
    if (state == kelBlockGameState::Play && motion) {
        const xuiPoint p = toBoard(event.motion.x, event.motion.y);
        for (kelBlockPuzzleGameBlock* block : blocks_) {
            const std::int32_t look = block->hitTest(p.x, p.y) ? kelBlockLook::Over : kelBlockLook::Normal;
            if (block->look != look) {
                block->look = look;
                block->invalidate();
            }
        }
    } else if (state == kelBlockGameState::Play && press) {
        const xuiPoint p = toBoard(event.button.x, event.button.y);
        // Searched from the back, so where blocks overlap the later one in the list is picked.
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
            if (!(*it)->hitTest(p.x, p.y)) continue;
            play(clickSound);
            // Kept in raw event coordinates: only differences between two points are used, so no
            // conversion to the board is needed.
            lastX_ = event.button.x;
            lastY_ = event.button.y;
            dragged_ = *it;
            state = kelBlockGameState::Dragging;
            break;
        }
    } else if (state == kelBlockGameState::Dragging && motion && dragged_) {
        const std::int32_t x = event.motion.x, y = event.motion.y;
        const std::int32_t dx = x - lastX_, dy = y - lastY_;
        // The last point is the pointer's even when the limit held the block back.
        lastX_ = x;
        lastY_ = y;
        dragBlock(dragged_, dx, dy);
    } else if (state == kelBlockGameState::Dragging && release) {
        if (kelBlockPuzzleGameBoard* b = board(); b && dragged_)
            dragged_->startSnap(xoff, yoff, b->blockWidth, b->blockHeight);
        dragged_ = nullptr;
        state = kelBlockGameState::Play;
    }
    return false;
}

void kelBlockPuzzleGame::checkKeyBlockOut(kelBlockPuzzleGameBlock* block) {
    kelBlockPuzzleGameBoard* b = board();
    if (!b || !block) return;
    // Compares the block's left edge with the right end of the grid, so the whole block must be
    // past it: with 6 columns of 50 and xoff 10, x has to be at least 310.
    if (block->getRect(false).x >= b->blockWidth * b->cols + xoff) {
        invalidate();
        complete();
    }
}

void kelBlockPuzzleGame::complete() {
    recordFinish();
    play(completedSound);
    if (kelApplication* app = getApplication(); app && app->pda) {
        for (std::int32_t i = 0; i < kPdaButtons; ++i) app->pda->setButtonEnabled(i, false);
        if (kelClock* pdaClock = app->pda->clock;
            pdaClock && pdaClock->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events))
            pdaClock->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, false);
    }
    if (xuiImage* check = boardImage(u"completedcheck")) {
        check->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        // Starts from 0 because update takes an alpha of 1 as the sign that the check mark has
        // finished appearing; a mark still opaque from an earlier round would end the wait at
        // once.
        check->setAlpha(0.0f);
        check->fadeTo(1.0f, 1.0f, 0.0f);
    }
    dragged_ = nullptr;
    state = kelBlockGameState::Completing;
}

// Brings the level's picture up while the board's images and blocks fade away. Only the blocks'
// alpha decides when the level is over.
void kelBlockPuzzleGame::runClosingSequence() {
    if (levelImage_) levelImage_->fadeTo(1.0f, 1.0f, 0.0f);
    for (std::u16string_view id : {u"gridoverlay", u"completedcheck", u"gridbackground"})
        if (xuiImage* image = boardImage(id)) {
            image->setAlpha(1.0f);
            image->fadeTo(0.0f, 1.0f, 0.0f);
        }
    for (kelBlockPuzzleGameBlock* block : blocks_) {
        // The block's fade starts from its current alpha, so it is set to full first.
        block->setBlockAlpha(1.0f);
        block->fadeTo(0.0f, 0.8f);
    }
    state = kelBlockGameState::Closing;
}

void kelBlockPuzzleGame::update(float dt) {
    xuiContainer::update(dt);
    forgetReleasedBlocks();
    if (state == kelBlockGameState::Completing) {
        // A level without its check mark closes at once rather than never.
        xuiImage* check = boardImage(u"completedcheck");
        if (!check || check->getAlpha() >= 1.0f) runClosingSequence();
    } else if (state == kelBlockGameState::Closing) {
        // An empty list counts as faded, so a level without blocks, or one whose board was
        // released meanwhile, still finishes.
        const bool faded = std::all_of(blocks_.begin(), blocks_.end(),
                                       [](const kelBlockPuzzleGameBlock* b) { return b->alpha <= 0.0f; });
        if (faded) {
            if (kelApplication* app = getApplication()) {
                // Set before the call, so that a level loaded during it keeps its Play state and
                // the end is reported once. Without an application the state stays Closing and the
                // next update tries again.
                state = kelBlockGameState::Idle;
                app->onLevelComplete();
            }
        }
    }
}

}  // namespace kel
