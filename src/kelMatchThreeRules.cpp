/*
 * Holds the board's logic as a flat array of cells, indexed by row * cols_ + column, and reports
 * changes to an optional view, so it also runs without one. update() drives the states: settle,
 * clear, let items fall, cascade while new runs appear, and at the end sweep and fade the board.
 * resolveMatches() collects the cells of runs and blasts in clearSet_ and marks_, keyed by cell
 * name, and the Clearing state later removes items by that set. setUp() has to come before
 * addCell(), which refuses cells outside the grid.
 */
#include "src/kelMatchThreeRules.h"

#include <algorithm>
#include <cmath>

#include "engine/nblPath.h"

namespace kel {

namespace {

// Draws before a board with too few kinds takes the first kind that fits.
constexpr int kMaxDraws = 64;

// Gives names such as "r3c2", the same form as the tile's setName(); they are the keys of
// clearSet_ and marks_.
std::u16string cellName(std::int32_t row, std::int32_t col) {
    std::u16string name = u"r";
    for (char c : std::to_string(row)) name += static_cast<char16_t>(c);
    name += u'c';
    for (char c : std::to_string(col)) name += static_cast<char16_t>(c);
    return name;
}

}  // namespace

void kelMatchThreeRules::setUp(std::int32_t rows, std::int32_t cols) {
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), Cell{});
    // Both maps refer to cells of the old grid, so they can't outlive it.
    clearSet_.clear();
    marks_.clear();
    cascadeCount = 0;
    state = kelMatchThreeBoardState::Idle;
}

bool kelMatchThreeRules::addCell(std::int32_t row, std::int32_t col, std::int32_t x, std::int32_t y, std::int32_t w,
                                 std::int32_t h) {
    if (!inGrid(row, col)) return false;
    Cell& c = cell(index(row, col));
    c = Cell{};
    c.exists = true;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.name = cellName(row, col);
    return true;
}

// Null stands for a place outside the grid as well as for a hole in it, so callers need one check
// for both.
kelMatchThreeRules::Cell* kelMatchThreeRules::cellAt(std::int32_t row, std::int32_t col) {
    if (!inGrid(row, col)) return nullptr;
    Cell& c = cell(index(row, col));
    return c.exists ? &c : nullptr;
}

const kelMatchThreeRules::Cell* kelMatchThreeRules::cellAt(std::int32_t row, std::int32_t col) const {
    return const_cast<kelMatchThreeRules*>(this)->cellAt(row, col);
}

std::uint32_t kelMatchThreeRules::mark(std::int32_t i) const {
    auto it = marks_.find(cell(i).name);
    return it == marks_.end() ? 0u : it->second;
}

// --- runs and moves ---

std::int32_t kelMatchThreeRules::rowRunLength(std::int32_t row, std::int32_t type, std::int32_t col,
                                              bool admitPowerUps) const {
    // Counts equal neighbours on both sides without the cell itself: a run of three gives 2, a run
    // of five gives 4. The cell's own content isn't looked at, so a caller can ask about a type
    // that doesn't lie there yet. Type 0 forms no runs.
    if (type == 0) return 0;
    auto joins = [&](std::int32_t c) {
        const Cell* p = cellAt(row, c);
        // A hole, an empty cell or an excluded cell ends the run, and so does a power-up if the
        // caller doesn't admit them.
        return p && !p->excluded && p->hasItem && p->type == type &&
               (admitPowerUps || p->powerUp == kelMatchThreePowerUp::None);
    };
    std::int32_t left = col, right = col;
    while (left - 1 >= 0 && joins(left - 1)) --left;
    while (right + 1 < cols_ && joins(right + 1)) ++right;
    return right - left;
}

std::int32_t kelMatchThreeRules::columnRunLength(std::int32_t col, std::int32_t type, std::int32_t row,
                                                 bool admitPowerUps) const {
    // Works down the column as rowRunLength() does along the row, again without counting the cell
    // itself.
    if (type == 0) return 0;
    auto joins = [&](std::int32_t r) {
        const Cell* p = cellAt(r, col);
        return p && !p->excluded && p->hasItem && p->type == type &&
               (admitPowerUps || p->powerUp == kelMatchThreePowerUp::None);
    };
    std::int32_t top = row, bottom = row;
    while (top - 1 >= 0 && joins(top - 1)) --top;
    while (bottom + 1 < rows_ && joins(bottom + 1)) ++bottom;
    return bottom - top;
}

bool kelMatchThreeRules::wouldMatch(std::int32_t row, std::int32_t col, std::int32_t type) const {
    if (type == 0 || !cellAt(row, col)) return false;
    // Two equal neighbours in one direction make three with the item placed here; one to the left
    // and one above don't add up.
    return rowRunLength(row, type, col, true) >= 2 || columnRunLength(col, type, row, true) >= 2;
}

// Takes the column before the row, the other way round from cellAt() and wouldMatch(). It tests
// this cell's item on its four neighbours' places; what the neighbour's item would do here comes
// up when that neighbour is asked.
std::int32_t kelMatchThreeRules::findSwapFor(std::int32_t col, std::int32_t row) {
    Cell* c = cellAt(row, col);
    if (!c || !c->hasItem || c->type == 0) return -1;
    // The item would have left this cell, so it must not count as its own neighbour. In a row A A
    // B, the second A moved right would otherwise find itself and the first A, and report a run
    // that isn't there. It has to be reset before returning.
    c->excluded = true;
    const std::int32_t t = c->type;
    // Row and column steps for left, right, up and down; the first place that makes a run wins.
    static constexpr std::int32_t kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    std::int32_t found = -1;
    for (const auto& step : kSteps) {
        const std::int32_t r = row + step[0], k = col + step[1];
        if (wouldMatch(r, k, t)) {
            found = index(r, k);
            break;
        }
    }
    c->excluded = false;
    return found;
}

bool kelMatchThreeRules::cellHasMove(std::int32_t row, std::int32_t col) { return findSwapFor(col, row) >= 0; }

bool kelMatchThreeRules::hasNoMoves() {
    for (std::int32_t r = 0; r < rows_; ++r)
        for (std::int32_t c = 0; c < cols_; ++c)
            if (cellHasMove(r, c)) return false;
    return true;
}

bool kelMatchThreeRules::swapMakesLine(std::int32_t a, std::int32_t b) const {
    for (std::int32_t i : {a, b}) {
        if (i < 0 || i >= cellCount()) continue;
        const Cell& c = cell(i);
        // Tests each cell with the type lying there now, so the items have to be swapped before
        // this is called.
        if (wouldMatch(i / cols_, i % cols_, c.hasItem ? c.type : 0)) return true;
    }
    return false;
}

void kelMatchThreeRules::swapItems(std::int32_t a, std::int32_t b) {
    if (a < 0 || b < 0 || a >= cellCount() || b >= cellCount() || a == b) return;
    Cell& x = cell(a);
    Cell& y = cell(b);
    // What belongs to the item changes places, its power-up included. Name, position, background
    // and a pending blast belong to the cell and stay.
    std::swap(x.hasItem, y.hasItem);
    std::swap(x.kind, y.kind);
    std::swap(x.type, y.type);
    std::swap(x.armed, y.armed);
    std::swap(x.powerUp, y.powerUp);
    if (view) view->itemsSwapped(a, b);
}

// --- filling ---

std::int32_t kelMatchThreeRules::randomItemType() {
    const std::int32_t n = static_cast<std::int32_t>(kinds.size());
    if (n == 0) return -1;
    const float r = random ? random() : rand01();
    // The modulo catches a draw of exactly 1: with six kinds, 0.99 gives 5, while 1.0 gives 6 and
    // wraps to 0.
    const std::int32_t i = static_cast<std::int32_t>(std::trunc(r * static_cast<float>(n))) % n;
    return kinds[static_cast<std::size_t>(i)].isKind ? i : -1;
}

bool kelMatchThreeRules::fits(std::int32_t row, std::int32_t col, std::int32_t type) const {
    return type == 0 || (rowRunLength(row, type, col, true) < 2 && columnRunLength(col, type, row, true) < 2);
}

std::int32_t kelMatchThreeRules::drawFittingKind(std::int32_t row, std::int32_t col) {
    std::int32_t kind = -1;
    // Draws again while the kind would complete a run with items already lying there, so a fill
    // avoids ready-made matches where it can.
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        kind = randomItemType();
        if (kind < 0) return -1;
        if (fits(row, col, kinds[static_cast<std::size_t>(kind)].number)) return kind;
    }
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k].isKind && fits(row, col, kinds[k].number)) return static_cast<std::int32_t>(k);
    // No kind fits, so the last one drawn is used although it completes a run.
    return kind;
}

void kelMatchThreeRules::createItem(std::int32_t i, std::int32_t kind) {
    if (i < 0 || i >= cellCount() || kind < 0 || kind >= static_cast<std::int32_t>(kinds.size())) return;
    Cell& c = cell(i);
    const Kind& k = kinds[static_cast<std::size_t>(kind)];
    // A refused kind leaves the cell untouched, old item included, because this check comes before
    // anything is cleared.
    if (!c.exists || !k.usable) return;
    c.excluded = false;
    // removeItem() leaves the power-up alone, so it is cleared here; otherwise the new item would
    // inherit it.
    clearPowerUp(i);
    if (c.hasItem) removeItem(i);
    c.hasItem = true;
    c.kind = kind;
    c.type = k.number;
    c.armed = false;
    if (view) view->itemCreated(i, kind, !tutorial);
}

void kelMatchThreeRules::refillCell(std::int32_t row, std::int32_t col) {
    const std::int32_t kind = drawFittingKind(row, col);
    if (kind >= 0) createItem(index(row, col), kind);
}

void kelMatchThreeRules::fillRandom() {
    for (std::int32_t r = 0; r < rows_; ++r)
        for (std::int32_t c = 0; c < cols_; ++c)
            if (cellAt(r, c)) refillCell(r, c);
}

void kelMatchThreeRules::fillTutorial() {
    // Lays out a prepared move: row 3 gets kind a in columns 0, 1 and 3 with b in column 2, and
    // another a lies below at row 4, column 2. Swapping (3,2) with (4,2) makes four a in a row.
    // startTutorialHint() points at the same two cells, so the places have to agree.
    auto kindAt = [&](std::size_t i) { return i < kinds.size() && kinds[i].isKind ? static_cast<std::int32_t>(i) : -1; };
    const std::int32_t a = kindAt(3), b = kindAt(2);
    if (a >= 0 && b >= 0) {
        for (auto [r, c] : {std::pair{3, 0}, std::pair{3, 1}, std::pair{3, 3}, std::pair{4, 2}})
            if (cellAt(r, c)) createItem(index(r, c), a);
        if (cellAt(3, 2)) createItem(index(3, 2), b);
    }
    // The prepared cells already have an item and are passed over; the rest is drawn around them.
    for (std::int32_t r = 0; r < rows_; ++r)
        for (std::int32_t c = 0; c < cols_; ++c)
            if (const Cell* p = cellAt(r, c); p && !p->hasItem) refillCell(r, c);
}

void kelMatchThreeRules::fill() {
    // Old items have to go before the first draw, or they would count as neighbours in the run
    // checks of the new fill.
    for (std::int32_t i = 0; i < cellCount(); ++i)
        if (cell(i).hasItem) removeItem(i);
    if (tutorial) fillTutorial();
    else fillRandom();
    if (view) view->itemsReordered();
    cascadeCount = 0;
    // A tutorial board can be played at once; otherwise Settling waits until the view's items have
    // come to rest.
    state = tutorial ? kelMatchThreeBoardState::Idle : kelMatchThreeBoardState::Settling;
}

// --- gravity ---

void kelMatchThreeRules::applyGravity() {
    // Works from the bottom up, so a cell that gave its item away is filled in turn from higher
    // up. With items in rows 0 and 1 above empty rows 2 and 3, row 1's item goes to 3 and then row
    // 0's to 2. Holes are jumped over, and row 0 has nothing above it to take.
    for (std::int32_t r = rows_ - 1; r >= 1; --r) {
        for (std::int32_t c = 0; c < cols_; ++c) {
            Cell* empty = cellAt(r, c);
            if (!empty || empty->hasItem) continue;
            for (std::int32_t up = r - 1; up >= 0; --up) {
                Cell* from = cellAt(up, c);
                if (!from || !from->hasItem) continue;
                const std::int32_t fromIndex = index(up, c);
                // An item still falling in the view can't be sent off again, so the next one above
                // it is tried.
                if (view && view->itemFalling(fromIndex)) continue;
                empty->hasItem = true;
                empty->kind = from->kind;
                empty->type = from->type;
                empty->armed = from->armed;
                std::swap(empty->powerUp, from->powerUp);
                from->hasItem = false;
                from->kind = -1;
                from->type = 0;
                from->armed = false;
                if (view) view->itemFalls(fromIndex, index(r, c));
                break;
            }
        }
    }
    // New items come after the falls, so their run checks see the old items in their final places.
    for (std::int32_t r = rows_ - 1; r >= 0; --r)
        for (std::int32_t c = 0; c < cols_; ++c)
            if (const Cell* p = cellAt(r, c); p && !p->hasItem) refillCell(r, c);
    if (view) view->itemsReordered();
}

// --- power-ups ---

void kelMatchThreeRules::setPowerUp(std::int32_t i, std::int32_t kind) {
    // The kind is an index into powerUpPictures, so it has to be 0 to 2 and have a picture;
    // anything else leaves the cell as it is.
    if (kind == kelMatchThreePowerUp::None || kind < 0 || kind > 2 || !powerUpPictures[kind]) return;
    cell(i).powerUp = kind;
    if (view) view->powerUpChanged(i);
}

void kelMatchThreeRules::clearPowerUp(std::int32_t i) {
    Cell& c = cell(i);
    if (c.powerUp == kelMatchThreePowerUp::None) return;
    c.powerUp = kelMatchThreePowerUp::None;
    if (view) view->powerUpChanged(i);
}

void kelMatchThreeRules::createPowerUps() {
    for (std::int32_t r = 0; r < rows_; ++r) {
        for (std::int32_t c = 0; c < cols_; ++c) {
            const Cell* p = cellAt(r, c);
            if (!p || p->powerUp != kelMatchThreePowerUp::None) continue;
            const std::int32_t t = p->hasItem ? p->type : 0;
            // Cells that already have a power-up don't count here. Three equal neighbours mean a
            // run of four, which gives a power-up for one direction; four or more give Both.
            const std::int32_t h = rowRunLength(r, t, c, false);
            const std::int32_t v = columnRunLength(c, t, r, false);
            const std::int32_t i = index(r, c);
            if (h >= 3) {
                if (view) view->playSound(kelMatchThreeSound::PowerUp);
                setPowerUp(i, h == 3 ? kelMatchThreePowerUp::Horizontal : kelMatchThreePowerUp::Both);
            }
            if (v >= 3) {
                if (view) view->playSound(kelMatchThreeSound::PowerUp);
                setPowerUp(i, v == 3 ? kelMatchThreePowerUp::Vertical : kelMatchThreePowerUp::Both);
            }
            // Skips the rest of the run so that one row run gives one power-up: with h = 3 at
            // column 0, c becomes 3 and the loop goes on at 4. A column of four needs no skip,
            // because once its top cell has a power-up the three below find two neighbours each.
            if (h >= 3) c += h;
        }
    }
}

void kelMatchThreeRules::createPowerUpsAfterSwap(std::int32_t a, std::int32_t b) {
    for (std::int32_t i : {a, b}) {
        if (i < 0 || i >= cellCount()) continue;
        const Cell& p = cell(i);
        if (!p.exists || p.powerUp != kelMatchThreePowerUp::None) continue;
        const std::int32_t row = i / cols_, col = i % cols_;
        const std::int32_t t = p.hasItem ? p.type : 0;
        // The power-up goes on the swapped cell, where createPowerUps() would choose the run's
        // first. This has to come before resolveMatches(): a run of four is then broken by its new
        // power-up and doesn't earn a second one. A row run takes precedence over a column run.
        const std::int32_t h = rowRunLength(row, t, col, true);
        if (h >= 3) {
            setPowerUp(i, h == 3 ? kelMatchThreePowerUp::Horizontal : kelMatchThreePowerUp::Both);
            if (view) view->playSound(kelMatchThreeSound::PowerUp);
            continue;
        }
        const std::int32_t v = columnRunLength(col, t, row, true);
        if (v >= 3) {
            setPowerUp(i, v == 3 ? kelMatchThreePowerUp::Vertical : kelMatchThreePowerUp::Both);
            if (view) view->playSound(kelMatchThreeSound::PowerUp);
        }
    }
}

// --- resolution ---

void kelMatchThreeRules::resolveMatches() {
    // Comes before the marking and clearing because clearCell() leaves an item with a power-up on
    // the board. Such an item is armed at the end, and goes off when a later pass finds it in a
    // run.
    createPowerUps();
    clearSet_.clear();
    marks_.clear();
    for (std::int32_t r = 0; r < rows_; ++r) {
        for (std::int32_t c = 0; c < cols_; ++c) {
            Cell* p = cellAt(r, c);
            if (!p || !p->hasItem || p->type == 0) continue;
            if (rowRunLength(r, p->type, c, true) < 2 && columnRunLength(c, p->type, r, true) < 2) continue;
            const std::int32_t i = index(r, c);
            clearSet_[p->name] = i;
            marks_[p->name] = kelMatchThreeMark::Line;
            if (p->armed) {
                // detonate() reads the cell's power-up kind, so the power-up can't be cleared
                // earlier. Once it is cleared, clearCell() shrinks this item like any other.
                detonate(i);
                clearPowerUp(i);
                p->armed = false;
                if (view) {
                    view->itemArmed(i, false);
                    view->playSound(kelMatchThreeSound::Bomb);
                }
                // Keeps the Line bit, so this cell counts in the scoring of the run as well as in
                // that of the blast.
                marks_[p->name] |= kelMatchThreeMark::Blast;
            } else if (view) {
                view->playSound(kelMatchThreeSound::Match);
            }
        }
    }
    for (const auto& [name, i] : clearSet_) {
        const Cell& p = cell(i);
        // Has to look at the background before clearCell() changes it. The bit lets scoreRuns()
        // count a cell the first time it is cleared and not again later.
        if (p.background != kelMatchThreeBackground::Cleared && p.background != kelMatchThreeBackground::Gone)
            marks_[name] |= kelMatchThreeMark::NewlyCleared;
        clearCell(i);
    }
    if (hasGame) {
        // Shared by both passes, so new cells not yet credited to a scored line can go to a blast.
        std::int32_t count = 0;
        scoreRuns(kelMatchThreeMark::Line, count);
        scoreRuns(kelMatchThreeMark::Blast, count);
    }
    // A cell a blast is on its way to is not armed again: it goes with the blast.
    for (const auto& [name, i] : clearSet_) {
        Cell& p = cell(i);
        if (p.powerUp != kelMatchThreePowerUp::None && p.hasItem && !p.armed && !p.waitingBlast) {
            p.armed = true;
            if (view) view->itemArmed(i, true);
        }
    }
    if (!clearSet_.empty()) state = kelMatchThreeBoardState::Clearing;
}

void kelMatchThreeRules::clearCell(std::int32_t i) {
    Cell& p = cell(i);
    // Left to releaseWaitingCell(), which clears the cell when the blast gets there.
    if (p.waitingBlast) return;
    const bool first = p.background != kelMatchThreeBackground::Cleared && p.background != kelMatchThreeBackground::Gone;
    p.background = kelMatchThreeBackground::Cleared;
    if (view) view->backgroundCleared(i, first);
    if (p.hasItem && p.powerUp == kelMatchThreePowerUp::None && view) view->itemScaleOut(i, false);
}

void kelMatchThreeRules::detonate(std::int32_t i) {
    const std::int32_t row = i / cols_, col = i % cols_;
    const std::int32_t kind = cell(i).powerUp;
    auto start = [&](std::int32_t dir, std::int32_t& frames) {
        frames = 0;
        // Without a view the blast is -1, and stepWaitingCells() releases such cells on the next
        // update.
        return view ? view->startBlast(i, dir, frames) : -1;
    };
    if (kind == kelMatchThreePowerUp::Vertical || kind == kelMatchThreePowerUp::Both) {
        std::int32_t upFrames = 0, downFrames = 0;
        const std::int32_t up = start(kelMatchThreeBlastDir::Up, upFrames);
        const std::int32_t down = start(kelMatchThreeBlastDir::Down, downFrames);
        // The cells go one after another as the blast travels. With 8 rows and 20 frames, the
        // nearest cell waits for frame 20 - 8 + 0 = 12 and the next for 13. Holes count as steps
        // too, which keeps the timing in line with the distance.
        for (std::int32_t r = row - 1, k = 0; r >= 0; --r, ++k) blastCell(r, col, up, upFrames - rows_ + k);
        for (std::int32_t r = row + 1, k = 0; r < rows_; ++r, ++k) blastCell(r, col, down, downFrames - rows_ + k);
    }
    if (kind == kelMatchThreePowerUp::Horizontal || kind == kelMatchThreePowerUp::Both) {
        std::int32_t leftFrames = 0, rightFrames = 0;
        const std::int32_t left = start(kelMatchThreeBlastDir::Left, leftFrames);
        const std::int32_t right = start(kelMatchThreeBlastDir::Right, rightFrames);
        for (std::int32_t c = col - 1, k = 0; c >= 0; --c, ++k) blastCell(row, c, left, leftFrames - cols_ + k);
        for (std::int32_t c = col + 1, k = 0; c < cols_; ++c, ++k) blastCell(row, c, right, rightFrames - cols_ + k);
    }
}

void kelMatchThreeRules::blastCell(std::int32_t row, std::int32_t col, std::int32_t blast, std::int32_t frame) {
    Cell* p = cellAt(row, col);
    if (!p || !p->hasItem) return;
    const std::int32_t i = index(row, col);
    if (view && view->itemClearRequested(i)) return;
    p->waitingBlast = true;
    p->blast = blast;
    p->blastFrame = frame;
    // An armed item caught by a blast is disarmed, so it goes with this blast and starts none of
    // its own.
    if (p->armed) {
        p->armed = false;
        if (view) view->itemArmed(i, false);
    }
    clearSet_[p->name] = i;
    // Assigned, not added, so it replaces a Line mark the cell got earlier in the scan.
    marks_[p->name] = kelMatchThreeMark::Blast;
}

void kelMatchThreeRules::releaseWaitingCell(std::int32_t i) {
    Cell& p = cell(i);
    const bool first = p.background != kelMatchThreeBackground::Cleared && p.background != kelMatchThreeBackground::Gone;
    p.waitingBlast = false;
    p.blast = -1;
    p.background = kelMatchThreeBackground::Cleared;
    if (view) view->backgroundCleared(i, first);
    if (p.hasItem) {
        if (p.armed) {
            p.armed = false;
            if (view) view->itemArmed(i, false);
        }
        if (view) view->itemScaleOut(i, false);
    }
    // The Clearing state keeps items that have a power-up, so it is taken away here to let this
    // one be removed.
    clearPowerUp(i);
}

void kelMatchThreeRules::stepWaitingCells() {
    for (std::int32_t i = 0; i < cellCount(); ++i) {
        const Cell& p = cell(i);
        if (!p.exists || !p.waitingBlast) continue;
        // A missing blast gives -1 and releases the cell at once, so no cell waits for a blast
        // that has ended.
        const std::int32_t frame = p.blast >= 0 && view ? view->blastFrame(p.blast) : -1;
        if (frame < 0 || frame >= p.blastFrame) releaseWaitingCell(i);
    }
}

void kelMatchThreeRules::endRun(std::int32_t& n, std::int32_t& count, std::int32_t x, std::int32_t y) {
    if (n >= 3 && view) view->score(x, y, n, count, cascadeCount);
    // A run shorter than three keeps the count for the next one scored. The row pass meets a
    // column of three as three runs of one; their new cells are credited when a longer run is
    // scored.
    if (n >= 3) count = 0;
    n = 0;
}

void kelMatchThreeRules::scoreRuns(std::uint32_t mask, std::int32_t& count) {
    auto extends = [&](std::int32_t i) {
        auto it = marks_.find(cell(i).name);
        if (it == marks_.end() || !(it->second & mask)) return false;
        // Taken off once counted, so a cell where a row and a column cross isn't counted twice.
        if (it->second & kelMatchThreeMark::NewlyCleared) {
            ++count;
            it->second &= ~static_cast<std::uint32_t>(kelMatchThreeMark::NewlyCleared);
        }
        return true;
    };
    for (std::int32_t r = 0; r < rows_; ++r) {
        std::int32_t n = 0;
        const Cell* last = nullptr;  // the last cell met, so a run ending at a hole still scores
        for (std::int32_t c = 0; c < cols_; ++c) {
            const Cell* p = cellAt(r, c);
            if (!p) continue;
            // p is the first cell behind the run, so going back half its width gives the middle:
            // three cells 40 wide ending before x 160 score at 160 - 3 * 40 / 2 = 100.
            if (extends(index(r, c))) ++n;
            else endRun(n, count, p->x - n * tileW / 2, p->y);
            last = p;
        }
        if (last) endRun(n, count, last->x - n * tileW / 2, last->y);
    }
    for (std::int32_t c = 0; c < cols_; ++c) {
        std::int32_t n = 0;
        const Cell* last = nullptr;
        for (std::int32_t r = 0; r < rows_; ++r) {
            const Cell* p = cellAt(r, c);
            if (!p) continue;
            if (extends(index(r, c))) ++n;
            else endRun(n, count, p->x, p->y - n * tileH / 2);
            last = p;
        }
        if (last) endRun(n, count, last->x, last->y - n * tileH / 2);
    }
}

// --- hint, shuffle, win ---

bool kelMatchThreeRules::showHint(std::int32_t& a, std::int32_t& b) {
    a = b = -1;
    if (state != kelMatchThreeBoardState::Idle) return false;
    auto noMoves = [&] {
        if (view) view->noMoreMoves();
        return false;
    };
    // Also guards the modulo below: a grid without rows or columns has no moves and returns here,
    // before anything is divided by 0.
    if (hasNoMoves()) return noMoves();
    auto tryCell = [&](std::int32_t row, std::int32_t col) {
        const std::int32_t other = findSwapFor(col, row);
        // findSwapFor() accepts a neighbour without an item, but a hint needs two items to show.
        if (other < 0 || !cell(other).hasItem) return false;
        a = index(row, col);
        b = other;
        return true;
    };
    bool found = false;
    const std::int32_t tries = rows_ * cols_;
    // Random tries vary which move is shown. They can miss the cells that have one, so a scan in
    // order follows.
    for (std::int32_t t = 0; t < tries && !found; ++t) {
        const float rr = random ? random() : rand01();
        const std::int32_t row = static_cast<std::int32_t>(std::trunc(rr * static_cast<float>(rows_))) % rows_;
        const float rc = random ? random() : rand01();
        const std::int32_t col = static_cast<std::int32_t>(std::trunc(rc * static_cast<float>(cols_))) % cols_;
        found = tryCell(row, col);
    }
    for (std::int32_t r = 0; r < rows_ && !found; ++r)
        for (std::int32_t c = 0; c < cols_ && !found; ++c) found = tryCell(r, c);
    if (!found) return noMoves();
    if (view) {
        view->itemHint(a);
        view->itemHint(b);
    }
    return true;
}

void kelMatchThreeRules::removeItem(std::int32_t i) {
    Cell& p = cell(i);
    if (!p.hasItem) return;
    // The power-up and the background stay; a caller that wants them changed does it separately.
    p.hasItem = false;
    p.kind = -1;
    p.type = 0;
    p.armed = false;
    if (view) view->itemDeleted(i);
}

void kelMatchThreeRules::shuffle() {
    for (std::int32_t i = 0; i < cellCount(); ++i) {
        removeItem(i);
        // A blast still pending would otherwise release the cell later and shrink the new item.
        // Backgrounds aren't touched, so cleared cells still count.
        cell(i).waitingBlast = false;
    }
    fillRandom();
    if (view) view->itemsReordered();
    state = kelMatchThreeBoardState::Settling;
}

std::int32_t kelMatchThreeRules::clearedCount() const {
    std::int32_t n = 0;
    for (const Cell& p : cells_)
        if (p.exists && (p.background == kelMatchThreeBackground::Cleared || p.background == kelMatchThreeBackground::Gone))
            ++n;
    return n;
}

bool kelMatchThreeRules::countClearedTiles(std::int32_t n) const { return clearedCount() == n; }

bool kelMatchThreeRules::removeFinishedBlasts() {
    if (!view) return true;
    std::vector<std::int32_t> gone;
    const bool done = view->removeFinishedBlasts(gone);
    // A cell still waiting for a deleted copy goes on at once.
    for (std::int32_t id : gone)
        for (Cell& p : cells_)
            if (p.waitingBlast && p.blast == id) p.blast = -1;
    return done;
}

void kelMatchThreeRules::startTutorialHint(std::int32_t& a, std::int32_t& b) {
    // The two cells whose swap completes the row laid by fillTutorial(); -1 for a cell the board
    // doesn't have.
    a = cellAt(3, 2) ? index(3, 2) : -1;
    b = cellAt(4, 2) ? index(4, 2) : -1;
    for (std::int32_t i : {a, b})
        if (i >= 0 && cell(i).hasItem && view) view->itemPulse(i, true);
}

void kelMatchThreeRules::stopTutorialHint() {
    if (!view) return;
    for (std::int32_t i = 0; i < cellCount(); ++i)
        if (cell(i).hasItem) view->itemPulse(i, false);
}

void kelMatchThreeRules::pointBetween(std::int32_t a, std::int32_t b, std::int32_t& x, std::int32_t& y) const {
    x = y = 0;
    if (a < 0 || b < 0 || a >= cellCount() || b >= cellCount()) return;
    const Cell& p = cell(a);
    const Cell& q = cell(b);
    // Equal x means one cell lies above the other, and the point is the middle of the edge they
    // share. Cells 40 wide at x 80 with y 0 and 40 give (100, 40). Side by side, it is the right
    // cell's left edge at half height.
    if (p.x == q.x) {
        x = p.x + p.w / 2;
        y = std::max(p.y, q.y);
    } else {
        x = std::max(p.x, q.x);
        y = p.y + p.h / 2;
    }
}

bool kelMatchThreeRules::isSettled() const {
    // Without a view there is no movement to wait for, so the states go on at once.
    if (!view) return true;
    for (std::int32_t i = 0; i < cellCount(); ++i)
        if (cell(i).hasItem && !view->itemSettled(i)) return false;
    return true;
}

// --- the board's states ---

void kelMatchThreeRules::update() {
    // Comes before the states, so a blast that has arrived starts its item shrinking before
    // Clearing looks at it.
    stepWaitingCells();
    switch (state) {
    case kelMatchThreeBoardState::Settling:
        if (isSettled()) state = kelMatchThreeBoardState::Idle;
        break;
    case kelMatchThreeBoardState::Clearing: {
        for (const auto& [name, i] : clearSet_) {
            const Cell& p = cell(i);
            // Waits until the view reports the shrinking items gone. An armed item stays on the
            // board, so waiting for it would hold the state here.
            if (p.hasItem && !p.armed && !(view && view->itemGone(i)) && view) return;
        }
        for (const auto& [name, i] : clearSet_)
            if (cell(i).powerUp == kelMatchThreePowerUp::None) removeItem(i);
        // Has to follow the removal, since it moves items into cells that are empty by now.
        applyGravity();
        state = kelMatchThreeBoardState::Cascading;
        break;
    }
    case kelMatchThreeBoardState::Cascading:
        if (!isSettled()) break;
        // Set first because resolveMatches() changes the state to Clearing if it marks something;
        // without a new run the cascade ends here.
        state = kelMatchThreeBoardState::Idle;
        if (view && hasGame && view->continueCascade()) {
            view->cascadeStep();
            // Raised before resolving, because the scores of this step are reported with it.
            ++cascadeCount;
            resolveMatches();
        }
        break;
    case kelMatchThreeBoardState::Sweeping:
        for (std::int32_t i = 0; i < cellCount(); ++i) {
            Cell& p = cell(i);
            if (!p.exists) continue;
            // A cell not yet cleared keeps its normal background; the others are finished with.
            p.background = p.background == kelMatchThreeBackground::Normal ? kelMatchThreeBackground::Normal
                                                                           : kelMatchThreeBackground::Gone;
            // A cell left waiting would be released by a later update, which sets its background
            // back to Cleared.
            p.waitingBlast = false;
            if (view) view->backgroundSwept(i);
            if (p.hasItem) {
                if (p.armed) {
                    p.armed = false;
                    if (view) view->itemArmed(i, false);
                }
                if (view) view->itemScaleOut(i, true);
            }
        }
        state = kelMatchThreeBoardState::SweepWaiting;
        break;
    case kelMatchThreeBoardState::SweepWaiting:
        // The fade starts after the last item has gone; the items stay in their cells, as nothing
        // is removed here.
        if (view)
            for (std::int32_t i = 0; i < cellCount(); ++i)
                if (cell(i).hasItem && !view->itemGone(i)) return;
        if (view) view->fadeBackgroundPictures();
        state = kelMatchThreeBoardState::FadingBackground;
        break;
    case kelMatchThreeBoardState::FadingBackground:
        if (!view || view->backgroundPicturesFaded()) state = kelMatchThreeBoardState::Finished;
        break;
    default:
        break;
    }
}

void kelMatchThreeRules::clear() {
    // The view hears of the items while their indexes are still valid, so this comes before the
    // cells go.
    for (std::int32_t i = 0; i < cellCount(); ++i) removeItem(i);
    cells_.clear();
    rows_ = cols_ = 0;
    clearSet_.clear();
    marks_.clear();
}

}  // namespace kel
