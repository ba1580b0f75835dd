// What a player does on the mahjong screen: pressing the two tiles of a free
// pair where nothing above them would take the press, until the board is
// empty. The sample layouts carry each face once as a pair, so any free
// pair may be taken without spoiling the rest.
#pragma once

#include <optional>

#include "engine/xuiRect.h"
#include "src/kelMahjongGame.h"
#include "src/kelMahjongGameTilePiece.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"

namespace kel::test {

// A screen point on the tile's face where a press picks this tile: no tile
// drawn after it that plays is under the point.
inline std::optional<xuiPoint> mahjongPressPoint(kelMahjongGame& game, kelMahjongGameTilePiece& tile) {
    const xuiRect screen = tile.getRect(true);
    const xuiRect local = tile.getRect(false);
    const auto& tiles = game.tiles();
    for (std::int32_t dy = local.h / 2; dy < local.h + local.h / 2; ++dy)
        for (std::int32_t dx = local.w / 2; dx < local.w + local.w / 2; ++dx) {
            const std::int32_t x = local.x + dx % local.w, y = local.y + dy % local.h;
            if (!tile.hitTest(x, y)) continue;
            bool covered = false;
            for (auto it = tiles.rbegin(); it != tiles.rend() && *it != &tile; ++it) {
                auto* other = static_cast<kelMahjongGameTilePiece*>(*it);
                covered = covered || (!other->leaving() && other->free && other->hitTest(x, y));
            }
            if (!covered) return xuiPoint(screen.x + x - local.x, screen.y + y - local.y);
        }
    return std::nullopt;
}

// A press and release at the point through the game's event path, a frame after.
inline void pressAt(GameKit& game, xuiPoint p) {
    game.app.dispatchEvent(motion(p.x, p.y));
    game.app.dispatchEvent(down(p.x, p.y));
    game.app.dispatchEvent(up(p.x, p.y));
    game.advance();
}

// The first free pair taken by two presses and its fade let run; false when
// no pair is free or a press missed.
inline bool takeMahjongPair(GameKit& game, kelMahjongGame& mahjong) {
    const auto pairs = mahjong.rules.collectPairs();
    if (pairs.empty()) return false;
    for (kelMahjongTile* tile : {pairs.front().first, pairs.front().second}) {
        auto* piece = static_cast<kelMahjongGameTilePiece*>(tile);
        const std::optional<xuiPoint> p = mahjongPressPoint(mahjong, *piece);
        if (!p) return false;
        pressAt(game, *p);
    }
    for (int i = 0; i < 30 && !mahjong.removed.empty(); ++i) game.advance();
    return mahjong.removed.empty() && pairs.front().first->leaving();
}

}  // namespace kel::test
