// The rules of mahjong solitaire, apart from the nodes that show them: the
// tiles as the rules see them, the occupancy grid of the layout, the free
// rule, the count of moves, the end-game test, the shuffle and the choice of
// a hint. The game node drives them; the generator is injected.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kel {

class kelMahjongTileSet;
class xuiTexture;

namespace kelMahjongTileState {
enum : std::int32_t { Idle = 0, Hinting = 1, FadingOut = 2, Removed = 3 };
}

// What moves with a tile's face when faces are exchanged.
struct kelMahjongFace {
    std::u16string value;
    std::u16string setName;
    const kelMahjongTileSet* set = nullptr;  // the board's object for setName, or none
    xuiTexture* texture = nullptr;
};

// A tile at (layer, row, col) in half-tile units covers the cells (row, col)
// to (row + 1, col + 1) of its layer.
struct kelMahjongTile {
    kelMahjongFace face;
    std::int32_t layer = 0;
    std::int32_t row = 0;
    std::int32_t col = 0;
    bool locked = false;  // stays on the board, blocks, never plays
    bool free = false;    // as the last evaluation found it
    std::int32_t state = kelMahjongTileState::Idle;

    // Fading out or gone.
    bool leaving() const {
        return state == kelMahjongTileState::FadingOut || state == kelMahjongTileState::Removed;
    }
    // Same set object and, by that set's rule, the same value; false without a set.
    bool matches(const kelMahjongTile& other) const;
    void swapFace(kelMahjongTile& other) { std::swap(face, other.face); }
};

// The layout's occupancy: 20 layers of 50 by 50 cells, each holding the tile
// that covers it or none. A cell outside the grid is empty.
class kelMahjongCellGrid {
public:
    static constexpr std::int32_t kLayers = 20, kRows = 50, kCols = 50;
    static constexpr std::int32_t kCells = kLayers * kRows * kCols;

    static bool inside(std::int32_t layer, std::int32_t row, std::int32_t col) {
        return layer >= 0 && layer < kLayers && row >= 0 && row < kRows && col >= 0 && col < kCols;
    }
    // Whether all four cells of a tile there lie in the grid.
    static bool fits(std::int32_t layer, std::int32_t row, std::int32_t col) {
        return inside(layer, row, col) && inside(layer, row + 1, col + 1);
    }

    kelMahjongTile* at(std::int32_t layer, std::int32_t row, std::int32_t col) const {
        return inside(layer, row, col) ? cells_[index(layer, row, col)] : nullptr;
    }
    void clear() { cells_.fill(nullptr); }
    // The tile into its four cells, or its four cells emptied.
    void mark(kelMahjongTile* tile) { fill(*tile, tile); }
    void unmark(const kelMahjongTile& tile) { fill(tile, nullptr); }
    // Cleared, then every tile marked in turn: a later tile wins a shared cell.
    void rebuild(const std::vector<kelMahjongTile*>& tiles);

private:
    static std::int32_t index(std::int32_t layer, std::int32_t row, std::int32_t col) {
        return layer * kRows * kCols + row * kCols + col;
    }
    void fill(const kelMahjongTile& tile, kelMahjongTile* value);

    std::array<kelMahjongTile*, kCells> cells_{};
};

// What an evaluation of the board found.
namespace kelMahjongOutcome {
enum : std::int32_t { Play, NoMoves, Cleared };
}

class kelMahjongRules {
public:
    using Tiles = std::vector<kelMahjongTile*>;
    using Pair = std::pair<kelMahjongTile*, kelMahjongTile*>;
    // 0 .. 32767, as the C library's generator.
    using Random = std::function<std::int32_t()>;

    static constexpr std::int32_t kShufflePasses = 500;
    // Up to this many tiles left, the count of moves is checked by the end-game test.
    static constexpr std::size_t kExactTestTiles = 4;

    kelMahjongRules();

    // The board's grid (none: every cell is empty) and its layer count,
    // which bounds the upward scan of the free rule.
    kelMahjongCellGrid* grid = nullptr;
    std::int32_t layers = 0;
    // The tiles in play, in the board's order: later ones are drawn later and picked first.
    Tiles tiles;
    Random random;

    // Open on the left or the right, and nothing on a layer above its footprint.
    bool isFree(std::int32_t layer, std::int32_t row, std::int32_t col) const;
    bool isFree(const kelMahjongTile& tile) const { return isFree(tile.layer, tile.row, tile.col); }
    void rebuildGrid(const Tiles& list);
    // The free flag of every tile still in play by the rule; locked tiles are never free.
    void refreshFreeFlags();
    // Every tile left is leaving or locked.
    bool allTilesRemoved() const;
    // Disjoint pairs of equal free tiles, set by set; the count of moves looks one move ahead only.
    std::vector<Pair> collectPairs() const;
    std::int32_t countPairs() const { return static_cast<std::int32_t>(collectPairs().size()); }
    // Whether taking, step after step, the first pair of every set clears the
    // list. Locked tiles block their neighbours but are never taken and need
    // not be. The grid is left as the last step built it.
    bool isSolvable(Tiles list);
    struct Evaluation {
        std::int32_t outcome = kelMahjongOutcome::Play;
        std::int32_t pairs = 0;
    };
    // Free flags, then the board cleared, stuck or playable with its count of moves.
    Evaluation evaluate();
    // Faces exchanged among the tiles that play until the layout passes the
    // end-game test, at most kShufflePasses passes; true when one passed.
    // Locked and leaving tiles keep their faces.
    bool shuffleFaces();
    // A pair of idle tiles to light, drawn among the free pairs; none while a hint runs.
    std::optional<Pair> chooseHint() const;

private:
    std::int32_t draw() const { return random ? random() : 0; }
    // The grid after removals: the removed tiles' cells emptied, the rest marked again.
    void remark(const Tiles& list, const Tiles& removed);
};

}  // namespace kel
