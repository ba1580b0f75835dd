// The game as the player starts it, with one addition for the kill test: from
// its first frame it saves again and again, as a player creating, playing and
// deleting players would, so that a kill at any moment lands in or between
// saves of the options, the players, their list and the high scores. Built for the tests
// only; the player's executable has none of this.
//
//   MIR_SAVE_ROUNDS   rounds before the game quits by itself (default: never)
//   MIR_KILL_AT_STEP  the game kills itself just before its n-th change of a
//                     folder (a file named, renamed, linked or removed), so
//                     that a test can stop it at every step of a save in turn
#include <signal.h>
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

int killAtStep = 0;
int steps = 0;

void step() {
    if (killAtStep > 0 && ++steps == killAtStep) raise(SIGKILL);
}

}  // namespace

// The folder calls of the save path, wrapped at link time (tests/CMakeLists.txt).
extern "C" {
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
int __real_link(const char* from, const char* to);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __wrap_rename(const char* from, const char* to) {
    step();
    return __real_rename(from, to);
}
int __wrap_unlink(const char* path) {
    step();
    return __real_unlink(path);
}
int __wrap_link(const char* from, const char* to) {
    step();
    return __real_link(from, to);
}
int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    step();
    return __real_linkat(fromFolder, from, toFolder, to, flags);
}
}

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
    if (const char* at = std::getenv("MIR_KILL_AT_STEP")) killAtStep = std::atoi(at);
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
