// A jigsaw played in the running game as a player plays it: the topmost
// loose piece taken at its centre, turned upright with right clicks, carried
// home and dropped, all through the application's event path.
#pragma once

#include <functional>
#include <string>

#include "engine/Utf.h"

#include "engine/gf.h"
#include "src/kelApplication.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "tests/support/PointerEvents.h"

namespace kel::test {

inline std::string describe(kelJigSawGamePiece* p) {
    const xuiRect r = p->getRect(false);
    return toUtf8(p->getId()) + " state " + std::to_string(p->state()) + " angle " + std::to_string(p->motion.angle) +
           " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + " home " + std::to_string(p->motion.home.x) + "," + std::to_string(p->motion.home.y);
}

// Runs step (one frame) until every piece is placed (or that many); empty
// then, else what went wrong: a piece not taken or not placed, or too many frames.
inline std::string playJigsawByDrags(kelApplication& app, kelJigSawGame& game, const std::function<void()>& step,
                                     int pieces = -1) {
    auto click = [&](int x, int y, int button) {
        gfMoveMouse(x, y);
        app.dispatchEvent(motion(x, y));
        app.dispatchEvent(down(x, y, button));
        app.dispatchEvent(up(x, y, button));
    };
    auto idle = [&] {
        return game.state() == kelJigSawGameState::Playing && !app.fadeInProgress && app.dialogState == 0;
    };
    for (int frames = 0, placed = 0; frames < 20000;) {
        if (placed == pieces) return "";
        xuiContainer* loose = game.loosePieces();
        if (!loose) return "no loose pieces";
        kelJigSawGamePiece* top = nullptr;
        for (std::int32_t i = loose->childCount() - 1; i >= 0 && !top; --i)
            top = dynamic_cast<kelJigSawGamePiece*>(loose->childAt(i));
        if (!top) return "";
        if (!idle() || top->state() != kelJigSawPieceState::Loose) {
            step(), ++frames;
            continue;
        }
        const xuiRect r = top->getRect(false);
        click(r.x + r.w / 2, r.y + r.h / 2, gfButtonLeft);
        if (game.draggedPiece() != top) return "not taken: " + describe(top);
        // Over its home, where the board takes the turns and the drop.
        auto homePoint = [&] {
            return xuiPoint(top->motion.home.x + 5 + top->width() / 2, top->motion.home.y + 5 + top->height() / 2);
        };
        xuiPoint p = homePoint();
        gfMoveMouse(p.x, p.y);
        app.dispatchEvent(motion(p.x, p.y));
        for (int turns = 0; turns < 4 && top->motion.angle != 0.0f; ++turns) {
            click(p.x, p.y, gfButtonRight);
            for (int i = 0; i < 10; ++i) step(), ++frames;
        }
        p = homePoint();
        gfMoveMouse(p.x, p.y);
        app.dispatchEvent(motion(p.x, p.y));
        click(p.x, p.y, gfButtonLeft);
        if (top->state() != kelJigSawPieceState::Placed) return "not placed: " + describe(top);
        ++placed;
        step(), ++frames;
    }
    return "too many frames: game state " + std::to_string(game.state()) + " fade " +
           std::to_string(app.fadeInProgress) + " dialog state " + std::to_string(app.dialogState) +
           " game flags " + std::to_string(game.getFlags());
}

}  // namespace kel::test
