/*
 * Builds one matching object per keyed tile set; tiles match when they share the set object and,
 * under the suit rule, the value.
 */
#include "src/kelMahjongTileSet.h"

#include "src/kelMahjongRules.h"

namespace kel {

bool kelMahjongTileSet::matchTiles(const kelMahjongTile* a, const kelMahjongTile* b) const {
    return a && b && a->face.set == b->face.set;
}

bool SuitTileSet::matchTiles(const kelMahjongTile* a, const kelMahjongTile* b) const {
    return kelMahjongTileSet::matchTiles(a, b) && a->face.value == b->face.value;
}

kelMahjongTileSets kelMakeMahjongTileSets() {
    kelMahjongTileSets sets;
// Rows with a null key are skipped, leaving abstract families unregistered.
#define KEL_MAKE_TILE_SET(name, base, key) \
    if (const char16_t* k = key) sets.emplace(k, std::make_unique<name>());
    KEL_MAHJONG_TILE_SETS(KEL_MAKE_TILE_SET)
#undef KEL_MAKE_TILE_SET
    return sets;
}

}  // namespace kel
