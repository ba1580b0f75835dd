// The rules of the tile-rotation game, apart from its pictures: each tile's
// angle, the quarter turns, rows and columns standing upright, the pause
// after the picture is whole, and the cut of a tile's pixels through the
// mask. The game node draws what these decide; the generator is handed in.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kel {

// 0 .. 1, both ends possible, as rand01 gives.
using kelUnitRandomSource = std::function<float()>;

// A 32-bit picture's pixels as the display library holds them.
struct kelPixelView {
    const std::uint8_t* pixels = nullptr;
    std::int32_t width = 0, height = 0, pitch = 0;
    std::uint32_t redMask = 0xff0000u, greenMask = 0xff00u, blueMask = 0xffu;
};

// Writes a tile of the picture's rectangle (x, y, w, h) into out (w x h
// pixels, rows of outPitch bytes, stored as outRed/outGreen/outBlue and alpha
// in the top byte's mask): where the first byte of the mask pixel at
// (maskX + j, maskY + i) is above 10 the tile takes the picture's colour and
// that byte as alpha, elsewhere it is clear. Pixels outside the picture or the
// mask stay clear: nothing is read out of either.
void kelCutMaskedTile(const kelPixelView& picture, const kelPixelView& mask, std::int32_t x, std::int32_t y,
                      std::int32_t w, std::int32_t h, std::int32_t maskX, std::int32_t maskY, std::uint8_t* out,
                      std::int32_t outPitch, const kelPixelView& outFormat);

// The tile's corner for a quarter-turned picture, from its home: the rotated
// copy is one pixel bigger on the turned sides.
struct kelTurnOffset {
    std::int32_t dx = 0, dy = 0;
    bool known = false;  // false for an angle that is no quarter
};
kelTurnOffset kelTurnedTileOffset(float angle, bool square);

// A quarter turn in progress.
struct kelTileTurn {
    static constexpr float kSeconds = 0.2f;

    // From the current angle by delta: 0 counts as 360 when turning left
    // (negative) and 360 as 0 when turning right, so angles stay 0 .. 360.
    void begin(float current, float delta, float seconds = kSeconds);
    // One frame; the angle to draw. turning() is false once it has ended.
    float step(float dt);
    bool turning() const { return state == 1; }

    float from = 0.0f, to = 0.0f, elapsed = 0.0f, seconds = kSeconds;
    std::int32_t state = 0;  // 0 idle, 1 turning, 2 done
};

class kelTileRotRules {
public:
    enum class State : std::int32_t { Idle = 0, Play = 2, Turning = 3, Solved = 4 };
    enum class Tick { None, TurnEnded, Complete };
    static constexpr float kSolvedWaitSeconds = 2.0f;
    static constexpr float kQuarter = 90.0f;

    struct Grid {
        std::int32_t x = 0, y = 0;  // the picture's corner plus the grid's corner in it
        std::int32_t columns = 0, rows = 0;
        std::int32_t tileWidth = 0, tileHeight = 0;
    };

    // A start angle of 90, 180 or 270: a draw of exactly 1 would give 360,
    // which stands upright, so it counts as 0 and is drawn again.
    static float startAngle(const kelUnitRandomSource& random);

    void setUp(const Grid& grid, const kelUnitRandomSource& random);

    // The grid cell under the point, or -1.
    std::int32_t cellAt(std::int32_t x, std::int32_t y) const;
    // Starts a quarter turn of the tile under the point (left: -90, right:
    // +90) in play when it is not done; its cell, or -1.
    std::int32_t press(std::int32_t x, std::int32_t y, bool left);
    // The turn's end: the cells done by it (its row and its column when all
    // of each stands upright), empty when none completed.
    std::vector<std::int32_t> finishTurn();

    // Every tile upright and done, from any state, once per set-up: false
    // when the game had ended already.
    bool solve();
    // The pause after solving.
    Tick update(float dt);

    State state() const { return state_; }
    const Grid& grid() const { return grid_; }
    std::int32_t tileCount() const { return static_cast<std::int32_t>(angles_.size()); }
    float angle(std::int32_t cell) const { return angles_[cell]; }
    void setAngle(std::int32_t cell, float degrees) { angles_[cell] = degrees; }
    bool isDone(std::int32_t cell) const { return done_[cell]; }
    bool allDone() const;
    std::int32_t selectedCell() const { return selected_; }
    float selectedDelta() const { return delta_; }
    static bool upright(float degrees) { return degrees == 0.0f || degrees == 360.0f; }

private:
    Grid grid_;
    std::vector<float> angles_;
    std::vector<bool> done_;
    State state_ = State::Idle;
    std::int32_t selected_ = -1;
    float delta_ = 0.0f;
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

}  // namespace kel
