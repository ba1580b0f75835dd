/*
 * Decides the rotation puzzle and cuts its tile pixels, without touching any node. A set-up gives
 * each cell a crooked angle; a press then stores the turned angle at once and locks out further
 * presses until finishTurn, which marks whole rows and columns as done. Once all cells are done,
 * or solve is called directly, a timed wait runs in update and ends in a single Complete. The
 * angle and done lists share one row-by-row cell index.
 */
#include "src/kelTileRotRules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kel {

namespace {

// A generator stuck on one value would draw for ever; after this many draws
// the first quarter is taken.
constexpr int kMaxDraws = 64;
constexpr std::uint8_t kMaskThreshold = 10;

// Copied bytewise because a pixel's address need not be aligned for a 32-bit read.
std::uint32_t readPixel(const kelPixelView& view, std::int32_t x, std::int32_t y) {
    std::uint32_t p;
    std::memcpy(&p, view.pixels + std::ptrdiff_t(y) * view.pitch + std::ptrdiff_t(x) * 4, 4);
    return p;
}

// Shifts the masked bits down to the bottom: pixel 0x123456 with mask 0xff00 gives 0x34. A zero
// mask has no lowest set bit and would ask for a shift by 32, which is undefined, so it yields 0.
std::uint32_t channelOf(std::uint32_t pixel, std::uint32_t mask) {
    return mask ? ((pixel & mask) >> std::countr_zero(mask)) & 0xffu : 0u;
}

std::uint32_t placeChannel(std::uint32_t value, std::uint32_t mask) {
    return mask ? (value << std::countr_zero(mask)) & mask : 0u;
}

}  // namespace

void kelCutMaskedTile(const kelPixelView& picture, const kelPixelView& mask, std::int32_t x, std::int32_t y,
                      std::int32_t w, std::int32_t h, std::int32_t maskX, std::int32_t maskY, std::uint8_t* out,
                      std::int32_t outPitch, const kelPixelView& outFormat) {
    if (!out || w <= 0 || h <= 0) return;
    // Clearing comes first, so each pixel skipped below stays fully transparent.
    for (std::int32_t i = 0; i < h; ++i) std::memset(out + std::ptrdiff_t(i) * outPitch, 0, std::size_t(w) * 4);
    if (!picture.pixels || !mask.pixels) return;
    // Alpha takes whichever bits the three colours leave free, 0xff000000 with the default masks.
    const std::uint32_t alphaMask = ~(outFormat.redMask | outFormat.greenMask | outFormat.blueMask);
    for (std::int32_t i = 0; i < h; ++i) {
        const long long py = (long long)y + i, my = (long long)maskY + i;
        // Later rows lie lower still, so passing the picture's bottom ends the cut, while a row
        // above its top is merely skipped.
        if (py >= picture.height) break;
        if (py < 0 || my < 0 || my >= mask.height) continue;
        auto* row = out + std::ptrdiff_t(i) * outPitch;
        for (std::int32_t j = 0; j < w; ++j) {
            const long long px = (long long)x + j, mx = (long long)maskX + j;
            if (px < 0 || mx < 0 || px >= picture.width || mx >= mask.width) continue;
            const std::uint8_t coverage =
                mask.pixels[std::ptrdiff_t(my) * mask.pitch + std::ptrdiff_t(mx) * 4];  // its first byte
            // Coverage 10 stays clear; 11 is drawn with alpha 11.
            if (coverage <= kMaskThreshold) continue;
            const std::uint32_t p = readPixel(picture, std::int32_t(px), std::int32_t(py));
            const std::uint32_t value = placeChannel(channelOf(p, picture.redMask), outFormat.redMask) |
                                        placeChannel(channelOf(p, picture.greenMask), outFormat.greenMask) |
                                        placeChannel(channelOf(p, picture.blueMask), outFormat.blueMask) |
                                        placeChannel(coverage, alphaMask);
            std::memcpy(row + std::ptrdiff_t(j) * 4, &value, 4);
        }
    }
}

kelTurnOffset kelTurnedTileOffset(float angle, bool square) {
    if (angle == 0.0f || angle == 360.0f) return {0, 0, true};
    if (angle == 90.0f) return square ? kelTurnOffset{0, 0, true} : kelTurnOffset{-1, -1, true};
    if (angle == 180.0f) return {-1, -1, true};
    if (angle == 270.0f) return square ? kelTurnOffset{-1, 0, true} : kelTurnOffset{-1, -1, true};
    return {};
}

// The start is moved to the other name of upright when needed, so a left turn from 0 runs 360 to
// 270 and a right turn from 360 runs 0 to 90.
void kelTileTurn::begin(float current, float delta, float duration) {
    from = current;
    if (delta < 0.0f && from == 0.0f) from = 360.0f;
    if (delta > 0.0f && from == 360.0f) from = 0.0f;
    to = from + delta;
    elapsed = 0.0f;
    seconds = duration;
    state = 1;
}

float kelTileTurn::step(float dt) {
    if (state != 1) return to;
    elapsed += dt;
    // A zero duration avoids the division and ends on the first step; a late frame is held at the
    // end angle.
    const float t = seconds > 0.0f ? std::min(elapsed / seconds, 1.0f) : 1.0f;
    if (elapsed >= seconds) state = 2;
    return from + (to - from) * t;
}

float kelTileRotRules::startAngle(const kelUnitRandomSource& random) {
    for (int i = 0; i < kMaxDraws; ++i) {
        const float r = random ? random() : 0.0f;
        // A draw of 0.3 gives 1.2, floored to one quarter, so 90 degrees. Draws below 0.25 give 0
        // and are repeated.
        const float quarters = std::floor(std::clamp(r, 0.0f, 1.0f) * 4.0f);
        const float angle = std::fmod(quarters * kQuarter, 360.0f);  // 360 is upright: 0
        if (angle != 0.0f) return angle;
    }
    return kQuarter;
}

void kelTileRotRules::setUp(const Grid& grid, const kelUnitRandomSource& random) {
    grid_ = grid;
    const std::int32_t n = std::max(grid.rows, 0) * std::max(grid.columns, 0);
    angles_.resize(std::size_t(n));
    for (float& a : angles_) a = startAngle(random);
    done_.assign(std::size_t(n), false);
    selected_ = -1;
    delta_ = elapsed_ = 0.0f;
    finished_ = false;
    state_ = State::Play;
}

std::int32_t kelTileRotRules::cellAt(std::int32_t x, std::int32_t y) const {
    if (grid_.tileWidth <= 0 || grid_.tileHeight <= 0 || angles_.empty()) return -1;
    // Negative distances are refused before dividing, as division rounds toward zero and would put
    // a point just left of the grid in column 0.
    const long long dx = (long long)x - grid_.x, dy = (long long)y - grid_.y;
    if (dx < 0 || dy < 0) return -1;
    const long long column = dx / grid_.tileWidth, row = dy / grid_.tileHeight;
    if (column >= grid_.columns || row >= grid_.rows) return -1;
    return static_cast<std::int32_t>(row * grid_.columns + column);
}

std::int32_t kelTileRotRules::press(std::int32_t x, std::int32_t y, bool left) {
    if (state_ != State::Play) return -1;
    const std::int32_t cell = cellAt(x, y);
    if (cell < 0 || done_[cell]) return -1;
    kelTileTurn turn;
    delta_ = left ? -kQuarter : kQuarter;
    turn.begin(angles_[cell], delta_);
    // The end angle is stored now, while the picture is still turning; finishTurn judges rows and
    // columns by it.
    angles_[cell] = turn.to;
    selected_ = cell;
    state_ = State::Turning;
    return cell;
}

std::vector<std::int32_t> kelTileRotRules::finishTurn() {
    std::vector<std::int32_t> done;
    if (state_ != State::Turning) return done;
    state_ = State::Play;
    const std::int32_t h = selected_;
    if (h < 0 || done_[h]) return done;
    const std::int32_t columns = grid_.columns;
    // Cells already done are passed over, so none is reported twice. In a 3 x 3 grid with cell 4
    // turned, the row is 3, 4, 5 and the column 1, 4, 7; if both are upright, cell 4 appears once,
    // with the row.
    auto complete = [&](std::int32_t start, std::int32_t step, std::int32_t count) {
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t cell = start + k * step;
            if (done_[cell]) continue;
            done_[cell] = true;
            done.push_back(cell);
        }
    };
    // The row first, then the column, reading the angles before either marks.
    const bool rowUp = std::all_of(angles_.begin() + (h / columns) * columns,
                                   angles_.begin() + (h / columns) * columns + columns, upright);
    bool columnUp = true;
    // Done cells count here too: press refuses to turn them, so they remain upright for a row or
    // column finished later.
    for (std::int32_t k = 0; k < grid_.rows; ++k) columnUp = columnUp && upright(angles_[h % columns + k * columns]);
    if (rowUp) complete((h / columns) * columns, 1, columns);
    if (columnUp) complete(h % columns, columns, grid_.rows);
    if (allDone()) solve();
    return done;
}

bool kelTileRotRules::allDone() const {
    return std::all_of(done_.begin(), done_.end(), [](bool d) { return d; });
}

// The finished flag outlasts the Solved state, so a second call after the wait cannot start the
// ending again; only setUp clears it.
bool kelTileRotRules::solve() {
    if (finished_) return false;
    finished_ = true;
    std::fill(angles_.begin(), angles_.end(), 0.0f);
    std::fill(done_.begin(), done_.end(), true);
    elapsed_ = 0.0f;
    state_ = State::Solved;
    return true;
}

kelTileRotRules::Tick kelTileRotRules::update(float dt) {
    if (state_ != State::Solved) return Tick::None;
    elapsed_ += dt;
    if (elapsed_ <= kSolvedWaitSeconds) return Tick::None;
    // Going idle makes Complete come once, on the first frame past the two seconds.
    state_ = State::Idle;
    return Tick::Complete;
}

}  // namespace kel
