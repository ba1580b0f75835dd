/*
 * Runs the rules of a puzzle where tiles are swapped in pairs until each lies in its own cell. The
 * number stored for a cell is the home of the tile now lying there, so a tile is home when that
 * number equals the cell's index. Two presses choose a pair, finishSwap exchanges them once the
 * caller's movement is over, and update times the hint and the wait after solving. Tiles that are
 * home can no longer be chosen.
 */
#include "src/kelTileSwapRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace kel {

namespace {

// A generator that keeps giving one number would make the draws below spin
// for ever; after this many the next candidate is taken instead.
constexpr int kMaxDraws = 64;

std::int32_t draw(const kelRandomSource& random) {
    const std::int32_t r = random ? random() : 0;
    // Folds negatives onto 0 and up: -1 becomes 0. Plain negation would overflow on the lowest
    // 32-bit value, which here becomes the highest.
    return r < 0 ? -(r + 1) : r;
}

}  // namespace

float kelTileMove::duration(float baseSeconds, float distance) {
    // Longer moves get less time: a distance of kHalvingPixels takes half the base, and
    // kShortestSeconds is the floor.
    return std::max(baseSeconds * (1.0f - 0.5f * distance / kHalvingPixels), kShortestSeconds);
}

void kelTileMove::begin(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY,
                        float baseSeconds) {
    startX = x = fromX;
    startY = y = fromY;
    targetX = toX;
    targetY = toY;
    elapsed = 0.0f;
    seconds = duration(baseSeconds, std::hypot(float(toX - fromX), float(toY - fromY)));
    state = 1;
}

bool kelTileMove::step(float dt) {
    // Polling after the end keeps returning true; a move never begun returns false.
    if (state != 1) return state == 2;
    elapsed += dt;
    if (elapsed >= seconds) {
        // The target is set outright, because the in-between positions are cut to whole pixels and
        // could stop short.
        x = targetX;
        y = targetY;
        state = 2;
        return true;
    }
    const float t = elapsed / seconds;
    x = startX + static_cast<std::int32_t>(float(targetX - startX) * t);
    y = startY + static_cast<std::int32_t>(float(targetY - startY) * t);
    return false;
}

// Each place swaps with a later one, never itself. Starting from 0, 1, 2 with places 1 and then 2
// picked, the list becomes 1, 0, 2 and then 1, 2, 0, so a set-up of two or more tiles starts with
// none at home.
void kelTileSwapRules::shuffle(std::vector<std::int32_t>& homes, const kelRandomSource& random) {
    const std::int32_t n = static_cast<std::int32_t>(homes.size());
    if (n <= 1) return;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        int draws = 0;
        do {
            std::int32_t j = i;
            while (j == i) {
                // Past the draw limit the next place is used, which is in range because i stops
                // before the last.
                j = ++draws > kMaxDraws ? i + 1 : i + draw(random) % (n - i);
            }
            std::swap(homes[i], homes[j]);
        } while (homes[i] == i);
    }
}

void kelTileSwapRules::setUp(const Grid& grid, const kelRandomSource& random) {
    grid_ = grid;
    const std::int32_t n = std::max(grid.rows, 0) * std::max(grid.columns, 0);
    homes_.resize(std::size_t(n));
    std::iota(homes_.begin(), homes_.end(), 0);
    shuffle(homes_, random);
    home_.assign(std::size_t(n), false);
    for (std::int32_t i = 0; i < n; ++i) home_[i] = homes_[i] == i;
    first_ = second_ = -1;
    hint_[0] = hint_[1] = -1;
    hintTime_ = elapsed_ = 0.0f;
    hintWaiting_ = false;
    finished_ = false;
    state_ = State::Play;
}

std::int32_t kelTileSwapRules::cellAt(std::int32_t x, std::int32_t y) const {
    if (grid_.tileWidth <= 0 || grid_.tileHeight <= 0 || homes_.empty()) return -1;
    const long long dx = (long long)x - grid_.x;
    const long long dy = (long long)y - grid_.y;
    if (dx < 0 || dy < 0) return -1;
    const long long column = dx / grid_.tileWidth;
    const long long row = dy / grid_.tileHeight;
    if (column >= grid_.columns || row >= grid_.rows) return -1;
    return static_cast<std::int32_t>(row * grid_.columns + column);
}

std::int32_t kelTileSwapRules::choosableAt(std::int32_t x, std::int32_t y) const {
    if (state_ != State::Play && state_ != State::Chosen) return -1;
    const std::int32_t cell = cellAt(x, y);
    return cell >= 0 && !home_[cell] ? cell : -1;
}

kelTileSwapRules::Press kelTileSwapRules::press(std::int32_t x, std::int32_t y) {
    const std::int32_t cell = choosableAt(x, y);
    if (cell < 0) return Press::Ignored;
    if (state_ == State::Play) {
        first_ = cell;
        state_ = State::Chosen;
        return Press::Chosen;
    }
    // Pressing the chosen tile again leaves it chosen.
    if (cell == first_) return Press::Ignored;
    second_ = cell;
    state_ = State::Swapping;
    return Press::SwapBegins;
}

std::vector<std::int32_t> kelTileSwapRules::finishSwap() {
    std::vector<std::int32_t> arrived;
    if (state_ != State::Swapping) return arrived;
    std::swap(homes_[first_], homes_[second_]);
    // One swap can bring both tiles home, so both cells are tested.
    for (std::int32_t cell : {first_, second_}) {
        if (homes_[cell] == cell) {
            home_[cell] = true;
            arrived.push_back(cell);
        }
    }
    // Play is set before solve, which must have the last word on the state.
    state_ = State::Play;
    if (allHome()) solve();
    return arrived;
}

bool kelTileSwapRules::allHome() const {
    return std::all_of(home_.begin(), home_.end(), [](bool h) { return h; });
}

// During a swap the request is only remembered, since the homes are about to change;
// takeWaitingHint hands it back later. Asking again while a hint shows picks afresh and restarts
// its time.
kelTileSwapRules::Hint kelTileSwapRules::requestHint(const kelRandomSource& random) {
    if (state_ == State::Swapping) {
        hintWaiting_ = true;
        return Hint::Waits;
    }
    if (state_ != State::Play && state_ != State::Chosen && state_ != State::Hint) return Hint::Refused;
    const std::int32_t n = tileCount();
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Here a place may draw itself, unlike in shuffle, as it only sets the order in which tiles
    // are tried.
    for (std::int32_t i = 0; i + 1 < n; ++i) std::swap(order[i], order[i + draw(random) % (n - i)]);
    for (std::int32_t index : order) {
        if (home_[index]) continue;
        // The pair is the cell where the tile belongs, then the cell where it lies.
        hint_[0] = homes_[index];
        hint_[1] = index;
        hintTime_ = kHintSeconds;
        // The hint drops a half-made choice, so play resumes with no tile chosen.
        first_ = -1;
        state_ = State::Hint;
        return Hint::Shown;
    }
    return Hint::Refused;
}

bool kelTileSwapRules::takeWaitingHint() {
    if (!hintWaiting_ || state_ == State::Swapping) return false;
    // The request is used up even when the answer is false, for example when a tile has been
    // chosen since the swap.
    hintWaiting_ = false;
    return state_ == State::Play;
}

bool kelTileSwapRules::solve() {
    if (finished_) return false;
    finished_ = true;
    elapsed_ = 0.0f;
    hintWaiting_ = false;
    state_ = State::Solved;
    return true;
}

kelTileSwapRules::Tick kelTileSwapRules::update(float dt) {
    if (state_ == State::Hint) {
        hintTime_ -= dt;
        if (hintTime_ > 0.0f) return Tick::None;
        state_ = State::Play;
        return Tick::HintEnded;
    }
    if (state_ == State::Solved) {
        elapsed_ += dt;
        if (elapsed_ <= kSolvedWaitSeconds) return Tick::None;
        state_ = State::Idle;
        return Tick::Complete;
    }
    return Tick::None;
}

// The reverse of cellAt: with 3 columns of 40 pixel tiles, cell 7 is column 1, so 40 right of the
// grid's corner. Without columns the remainder would divide by zero.
std::int32_t kelTileSwapRules::cellX(std::int32_t cell) const {
    return grid_.columns > 0 ? grid_.x + (cell % grid_.columns) * grid_.tileWidth : grid_.x;
}

std::int32_t kelTileSwapRules::cellY(std::int32_t cell) const {
    return grid_.columns > 0 ? grid_.y + (cell / grid_.columns) * grid_.tileHeight : grid_.y;
}

}  // namespace kel
