// The tile sets of mahjong: small strategy objects that decide whether two
// tiles match. Every set of the game uses the suit rule: same set, same value.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace kel {

struct kelMahjongTile;

class kelMahjongTileSet {
public:
    virtual ~kelMahjongTileSet() = default;
    // Both tiles exist and belong to the same set object.
    virtual bool matchTiles(const kelMahjongTile* a, const kelMahjongTile* b) const;
};

class SuitTileSet : public kelMahjongTileSet {
public:
    // The base rule, and the two value texts equal (case counts).
    bool matchTiles(const kelMahjongTile* a, const kelMahjongTile* b) const override;
};

// The families below keep the suit rule; they differ only by their key.
// clang-format off
#define KEL_MAHJONG_TILE_SETS(X)                  \
    X(HonorTileSet, SuitTileSet, nullptr)         \
    X(FlowerAndSeasonTileSet, SuitTileSet, nullptr) \
    X(BambooTileSet, SuitTileSet, u"Bamboo")      \
    X(NumberTileSet, SuitTileSet, u"Number")      \
    X(CircleTileSet, SuitTileSet, u"Circle")      \
    X(DragonTileSet, HonorTileSet, u"Dragon")     \
    X(WindTileSet, HonorTileSet, u"Wind")         \
    X(SeasonTileSet, FlowerAndSeasonTileSet, u"Seasons") \
    X(FlowerTileSet, FlowerAndSeasonTileSet, u"Flowers")
// clang-format on

#define KEL_DECLARE_TILE_SET(name, base, key) \
    class name : public base {};
KEL_MAHJONG_TILE_SETS(KEL_DECLARE_TILE_SET)
#undef KEL_DECLARE_TILE_SET

// A board's sets by their key (exact, case-sensitive).
using kelMahjongTileSets = std::map<std::u16string, std::unique_ptr<kelMahjongTileSet>, std::less<>>;

// One new object for each of the seven keys.
kelMahjongTileSets kelMakeMahjongTileSets();

}  // namespace kel
