// The game as the player starts it, with one addition for the kill test: from
// its first frame it saves again and again, as a player creating, playing and
// deleting players would, so that a kill at any moment lands in or between
// saves of the options, the players, their list and the high scores. Built for the tests
// only; the player's executable has none of this.
//
//   MIR_SAVE_ROUNDS  rounds before the game quits by itself (default: never)
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/startup.h"
#include "src/kelEditBox.h"
#include "src/kelListBox.h"
#include "src/kelMirelune.h"
#include "src/kelMirelunePlayerProfile.h"

namespace {

using namespace kel;

// One round: the options, a new player (its file and the list), its score
// (its file, the high scores), and past four players the oldest deleted (its
// file, the list, the high scores).
void saveRound(kelMirelune& app, int round) {
    // The menu's document comes at once instead of after the splash screens.
    if (!app.mainDocument) app.loadTextsAndScoring();
    if (!app.nameEditBox || !app.listBox) return;
    app.options.soundmusic = round % 101;
    app.options.save();
    app.nameEditBox->setText(fromUtf8("P" + std::to_string(getpid()) + "-" + std::to_string(round)));
    app.createPlayer();
    if (app.profile) {
        app.profile->score = 100 * round;
        app.saveCurrentPlayer(false);
        app.recordHighScore();
    }
    if (app.players.size() > 4) {
        app.listBox->selectRow(1);
        app.deleteSelectedPlayer();
    }
}

}  // namespace

int main(int argc, char** argv) {
    kelMirelune& app = kelApplicationInstance;
    const char* limit = std::getenv("MIR_SAVE_ROUNDS");
    const int rounds = limit ? std::atoi(limit) : 0;
    int round = 0;
    // The frame's clock is read once at the start of every frame: the round
    // runs there, outside every walk of the tree.
    app.tickSource = [&app, &round, rounds] {
        if (rounds == 0 || round < rounds) saveRound(app, ++round);
        else app.quit = true;
        return gfGetTicks();
    };
    return gameMain(argc, argv);
}
