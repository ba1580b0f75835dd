// The rules of the tile-swap game, apart from its pictures: which tile lies on
// which cell, the choice of two tiles, the swap, the tiles arriving home, the
// hint and the pause after the picture is whole. The game node draws what
// these decide. The generator is handed in (the runtime's 15-bit one in play).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kel {

// 0 .. 32767, as the runtime's generator gives.
using kelRandomSource = std::function<std::int32_t()>;

// A tile's straight move from one cell to another.
struct kelTileMove {
    static constexpr float kBaseSeconds = 0.45f;
    // A far swap would get no time at all; it still takes one short frame, so
    // the move never divides by nothing and arrives on its first frame.
    static constexpr float kShortestSeconds = 0.03f;
    // Half the base time is lost every this many pixels of distance.
    static constexpr float kHalvingPixels = 588.0f;

    // base x (1 - 0.5 x distance / 588), never below kShortestSeconds.
    static float duration(float baseSeconds, float distance);

    void begin(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY,
               float baseSeconds = kBaseSeconds);
    // One frame: true once the tile stands on the target.
    bool step(float dt);
    bool moving() const { return state == 1; }
    bool arrived() const { return state == 2; }

    std::int32_t startX = 0, startY = 0, targetX = 0, targetY = 0;
    std::int32_t x = 0, y = 0;  // where the tile is now
    float elapsed = 0.0f;
    float seconds = 0.0f;
    std::int32_t state = 0;  // 0 idle, 1 moving, 2 arrived
};

class kelTileSwapRules {
public:
    enum class State : std::int32_t { Idle = 0, Play = 2, Chosen = 3, Swapping = 4, Hint = 6, Solved = 7 };
    enum class Press { Ignored, Chosen, SwapBegins };
    enum class Hint { Refused, Waits, Shown };
    enum class Tick { None, HintEnded, Complete };

    static constexpr float kHintSeconds = 2.0f;
    static constexpr float kSolvedWaitSeconds = 2.0f;

    // The picture's corner and the grid over it.
    struct Grid {
        std::int32_t x = 0, y = 0;
        std::int32_t columns = 0, rows = 0;
        std::int32_t tileWidth = 0, tileHeight = 0;
    };

    // Lays out rows x columns tiles, shuffles them and starts play. A tile
    // that the shuffle leaves on its own cell (only the last can be) is home
    // at once, so a player never has to move a tile that is already right.
    void setUp(const Grid& grid, const kelRandomSource& random);

    // Every cell but the last gets a foreign tile.
    static void shuffle(std::vector<std::int32_t>& homes, const kelRandomSource& random);

    // The cell under the point, or -1 outside the picture.
    std::int32_t cellAt(std::int32_t x, std::int32_t y) const;
    // A misplaced tile under the point in play (states 2 and 3), or -1.
    std::int32_t choosableAt(std::int32_t x, std::int32_t y) const;

    // A left press: the first tile chosen, or the second and the swap begins.
    Press press(std::int32_t x, std::int32_t y);
    // Both tiles have arrived: they change places on the grid. Gives the
    // cells whose tile arrived home, the first cell's before the second's.
    std::vector<std::int32_t> finishSwap();

    // A hint picks a misplaced tile and the one lying on its home. During a
    // swap it waits for the swap's end (takeWaitingHint); a chosen tile is
    // let go. Refused when nothing is misplaced or the game is not in play.
    Hint requestHint(const kelRandomSource& random);
    // After a swap: true once when a hint was waiting for it.
    bool takeWaitingHint();

    // Ends the game as won (the last tile home, or the skip), from any state,
    // once per set-up: false when it had ended already.
    bool solve();
    // The hint's time and the pause after solving.
    Tick update(float dt);

    State state() const { return state_; }
    const Grid& grid() const { return grid_; }
    std::int32_t tileCount() const { return static_cast<std::int32_t>(homes_.size()); }
    // The home cell of the tile lying on cell.
    std::int32_t homeOf(std::int32_t cell) const { return homes_[cell]; }
    bool isHome(std::int32_t cell) const { return home_[cell]; }
    bool allHome() const;
    std::int32_t firstCell() const { return first_; }
    std::int32_t secondCell() const { return second_; }
    // The two blinking cells while a hint shows.
    std::int32_t hintCell(std::int32_t which) const { return hint_[which]; }
    float hintTimeLeft() const { return hintTime_; }
    // A cell's corner.
    std::int32_t cellX(std::int32_t cell) const;
    std::int32_t cellY(std::int32_t cell) const;

private:
    Grid grid_;
    std::vector<std::int32_t> homes_;
    std::vector<bool> home_;
    State state_ = State::Idle;
    std::int32_t first_ = -1;
    std::int32_t second_ = -1;
    std::int32_t hint_[2] = {-1, -1};
    float hintTime_ = 0.0f;
    float elapsed_ = 0.0f;
    bool hintWaiting_ = false;
    bool finished_ = false;
};

}  // namespace kel
