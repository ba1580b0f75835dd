/*
 * Decides which tiles are free, which pairs can be taken and whether a layout can be finished, all
 * from the tile list and the occupancy grid. The grid must match the list before the free flags
 * are refreshed, and the flags must be current before pairs are collected or a hint is chosen.
 * isSolvable plays on a copy of the list but on the shared grid, so evaluate rebuilds the grid
 * after it. shuffleFaces does not, so its caller has to do so.
 */
#include "src/kelMahjongRules.h"

#include <algorithm>

#include "engine/nblPath.h"
#include "src/kelMahjongTileSet.h"

namespace kel {

namespace {

// Tiles grouped by their set object, groups in the order their first tile comes.
class kelTileGroups {
public:
    // Empties the inner lists but keeps their storage, as isSolvable refills the groups in each
    // round.
    void clear() {
        for (auto& group : groups_) group.second.clear();
        used_ = 0;
    }
    void add(kelMahjongTile* tile) {
        const kelMahjongTileSet* set = tile->face.set;
        for (std::size_t i = 0; i < used_; ++i)
            if (groups_[i].first == set) return groups_[i].second.push_back(tile);
        if (used_ == groups_.size()) groups_.emplace_back();
        groups_[used_].first = set;
        groups_[used_++].second.push_back(tile);
    }
    template <class Visit>
    void forEach(Visit visit) {
        for (std::size_t i = 0; i < used_; ++i) visit(groups_[i].second);
    }

private:
    std::vector<std::pair<const kelMahjongTileSet*, kelMahjongRules::Tiles>> groups_;
    std::size_t used_ = 0;  // the groups kept for their storage stay behind
};

bool plays(const kelMahjongTile* tile) { return !tile->locked && !tile->leaving(); }

std::size_t playableCount(const kelMahjongRules::Tiles& list) {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](auto* t) { return !t->locked; }));
}

}  // namespace

bool kelMahjongTile::matches(const kelMahjongTile& other) const {
    return face.set && other.face.set && face.set->matchTiles(this, &other);
}

void kelMahjongCellGrid::fill(const kelMahjongTile& tile, kelMahjongTile* value) {
    // Each cell is tested by itself, so a tile on row 49 marks its two cells there and nothing
    // outside the array.
    for (std::int32_t dr = 0; dr < 2; ++dr)
        for (std::int32_t dc = 0; dc < 2; ++dc)
            if (inside(tile.layer, tile.row + dr, tile.col + dc)) cells_[index(tile.layer, tile.row + dr, tile.col + dc)] = value;
}

void kelMahjongCellGrid::rebuild(const std::vector<kelMahjongTile*>& tiles) {
    clear();
    for (kelMahjongTile* tile : tiles) mark(tile);
}

kelMahjongRules::kelMahjongRules() : random(crtRand) {}

bool kelMahjongRules::isFree(std::int32_t l, std::int32_t r, std::int32_t c) const {
    if (!grid) return true;
    // A tile at row 4, column 6 covers columns 6 and 7, so its neighbours are columns 5 and 8 on
    // rows 4 and 5. A tile shifted by half a row still blocks a side, since one filled cell is
    // enough.
    const bool leftOpen = !grid->at(l, r, c - 1) && !grid->at(l, r + 1, c - 1);
    const bool rightOpen = !grid->at(l, r, c + 2) && !grid->at(l, r + 1, c + 2);
    if (!leftOpen && !rightOpen) return false;
    // Layers from this bound up are not scanned, so layers must count the highest one in use for
    // its tiles to block those below.
    const std::int32_t top = std::min(layers, kelMahjongCellGrid::kLayers);
    for (std::int32_t above = l + 1; above < top; ++above)
        if (grid->at(above, r, c) || grid->at(above, r, c + 1) || grid->at(above, r + 1, c) ||
            grid->at(above, r + 1, c + 1))
            return false;
    return true;
}

void kelMahjongRules::rebuildGrid(const Tiles& list) {
    if (grid) grid->rebuild(list);
}

void kelMahjongRules::remark(const Tiles& list, const Tiles& removed) {
    if (!grid) return;
    // All removals come before any marking: emptying a removed tile's cells may also wipe a cell
    // shared with a tile that stays, and marking the rest puts it back. This saves clearing all
    // 50,000 cells in each round.
    for (const kelMahjongTile* tile : removed) grid->unmark(*tile);
    for (kelMahjongTile* tile : list) grid->mark(tile);
}

void kelMahjongRules::refreshFreeFlags() {
    for (kelMahjongTile* tile : tiles) {
        // A leaving tile keeps its last flag, so the shade does not change while it fades.
        if (tile->leaving()) continue;
        tile->free = !tile->locked && isFree(*tile);
    }
}

bool kelMahjongRules::allTilesRemoved() const {
    return std::all_of(tiles.begin(), tiles.end(), [](const kelMahjongTile* t) { return t->leaving() || t->locked; });
}

std::vector<kelMahjongRules::Pair> kelMahjongRules::collectPairs() const {
    kelTileGroups groups;
    for (kelMahjongTile* tile : tiles)
        if (tile->free && !tile->leaving() && tile->face.set) groups.add(tile);
    std::vector<Pair> pairs;
    groups.forEach([&](Tiles& group) {
        std::stable_sort(group.begin(), group.end(),
                         [](const kelMahjongTile* a, const kelMahjongTile* b) { return a->face.value < b->face.value; });
        // After the sort equal values are neighbours, so one walk finds the pairs. Values A, A, A,
        // B give one pair: the first two match, then both indexes step on past the third A and B.
        // Four equal tiles give two pairs.
        for (std::size_t i = 0, j = 1; j < group.size();) {
            if (group[i]->matches(*group[j])) {
                pairs.emplace_back(group[i], group[j]);
                i += 2;
                j += 2;
            } else {
                ++i;
                ++j;
            }
        }
    });
    return pairs;
}

// The test is greedy and tries a single order of play, so false does not prove that no other order
// would clear the list. Each round takes at least two tiles or returns, so it ends.
bool kelMahjongRules::isSolvable(Tiles list) {
    rebuildGrid(list);
    kelTileGroups groups;
    Tiles taken;
    for (;;) {
        groups.clear();
        for (kelMahjongTile* tile : list)
            if (!tile->locked && tile->face.set && isFree(*tile)) groups.add(tile);
        taken.clear();
        groups.forEach([&](const Tiles& group) {
            for (std::size_t i = 0; i < group.size(); ++i)
                for (std::size_t j = i + 1; j < group.size(); ++j)
                    if (group[i]->face.set->matchTiles(group[i], group[j])) {
                        taken.push_back(group[i]);
                        taken.push_back(group[j]);
                        // Leaves only the visit of this set, so a round takes at most one pair
                        // from each, all judged on the same grid.
                        return;
                    }
        });
        if (taken.empty()) return playableCount(list) == 0;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](kelMahjongTile* t) { return std::find(taken.begin(), taken.end(), t) != taken.end(); }),
                   list.end());
        const std::size_t left = playableCount(list);
        // One tile left can never be paired, and none left means success; either way the grid
        // needs no further update.
        if (left < 2) return left == 0;
        remark(list, taken);
    }
}

kelMahjongRules::Evaluation kelMahjongRules::evaluate() {
    refreshFreeFlags();
    if (allTilesRemoved()) return {kelMahjongOutcome::Cleared, 0};
    if (tiles.size() > kExactTestTiles) {
        const std::int32_t pairs = countPairs();
        return {pairs == 0 ? kelMahjongOutcome::NoMoves : kelMahjongOutcome::Play, pairs};
    }
    // With few tiles left, a pair may be open and the rest still stuck, so the outcome can be
    // NoMoves along with a count above zero.
    const bool solvable = isSolvable(tiles);
    // The test has emptied the cells of the tiles it took; without this the flags and the count
    // would be those of its last round.
    rebuildGrid(tiles);
    refreshFreeFlags();
    return {solvable ? kelMahjongOutcome::Play : kelMahjongOutcome::NoMoves, countPairs()};
}

bool kelMahjongRules::shuffleFaces() {
    for (std::int32_t pass = 0; pass < kShufflePasses; ++pass) {
        const std::size_t n = tiles.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Draws from the places not yet settled: with 5 tiles and i at 2, a draw of 7 gives 2
            // + 7 % 3 = 3.
            const std::size_t j = i + static_cast<std::size_t>(draw()) % (n - i);
            if (j != i && plays(tiles[i]) && plays(tiles[j])) tiles[i]->swapFace(*tiles[j]);
        }
        if (isSolvable(tiles)) return true;
    }
    // The faces stay as the last pass left them; the first arrangement is not put back.
    return false;
}

std::optional<kelMahjongRules::Pair> kelMahjongRules::chooseHint() const {
    if (std::any_of(tiles.begin(), tiles.end(), [](auto* t) { return t->state == kelMahjongTileState::Hinting; }))
        return std::nullopt;
    std::vector<Pair> pairs = collectPairs();
    const std::size_t count = pairs.size();
    // The pairs are put in random order first, so the first idle one found below varies from hint
    // to hint. A single pair needs no draw.
    for (std::size_t i = 0; count >= 2 && i + 1 < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(draw()) % (count - i);
        if (k != 0) std::swap(pairs[i], pairs[i + k]);
    }
    for (const Pair& pair : pairs)
        if (pair.first->state == kelMahjongTileState::Idle && pair.second->state == kelMahjongTileState::Idle) return pair;
    return std::nullopt;
}

}  // namespace kel
