/*
 * Runs one tile-matching level as a state machine. loadLevel builds the board and waits in Idle,
 * startIntro fades the tiles in, and update switches to Play when they are opaque. Clicks then
 * pair tiles, and when the last fading tile is reported to onTileRemoved, evaluateBoard may choose
 * Clearing or NoMoreMoves, which update carries out by calling the application. The rules hold raw
 * pointers to tiles that are children of the board, so methods that can run after the board is
 * gone call forgetLevelIfGone first.
 */
#include "src/kelMahjongGame.h"

#include <algorithm>
#include <iterator>

#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelMahjongGameBoard.h"
#include "src/kelMahjongGameTilePiece.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// The cast is unchecked; it holds because buildBoard puts nothing but kelMahjongGameTilePiece
// objects into rules.tiles.
kelMahjongGameTilePiece* piece(kelMahjongTile* tile) { return static_cast<kelMahjongGameTilePiece*>(tile); }

// The panel's button 3 has no use of its own; the skip disables it with the rest.
constexpr std::int32_t kSpareButton = 3;
constexpr std::int32_t kSolveDisables[] = {kelPdaButton::Hint,  kelPdaButton::Pause, kelPdaButton::Menu,
                                           kelPdaButton::Map,   kelPdaButton::Skip,  kelPdaButton::Solve,
                                           kSpareButton,        kelPdaButton::Shuffle, kelPdaButton::Undo};

}  // namespace

kelMahjongGame::kelMahjongGame(std::int32_t type) : kelNode<xuiContainer>(type), pointer(xuiGetMousePosition) {}

kelMahjongGame::~kelMahjongGame() = default;

void kelMahjongGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // Name i fills sounds[i], the slot playSound looks up by number, so the order here must match
    // kelMahjongSound.
    static constexpr std::u16string_view kSounds[] = {u"clickedsfx", u"matchsfx", u"nomatchsfx"};
    for (std::size_t i = 0; i < std::size(kSounds); ++i)
        sounds[i] = xuiGetReference<xuiSFX>(a, kSounds[i], cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    scoreKeeper = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    numBonusLevels = xuiGetIntAttribute(a, u"numbonuslevels");
}

// The unchecked cast relies on loadLevel, which hands board_ either a kelMahjongGameBoard or null.
kelMahjongGameBoard* kelMahjongGame::board() const { return static_cast<kelMahjongGameBoard*>(board_.get()); }

kelMahjongGameTilePiece* kelMahjongGame::tileAt(std::size_t index) const {
    return index < rules.tiles.size() ? piece(rules.tiles[index]) : nullptr;
}

// Drops the pointers without touching the tiles, which may already be deleted. The state is left
// to the caller.
void kelMahjongGame::forgetLevel() {
    rules.tiles.clear();
    rules.grid = nullptr;
    rules.layers = 0;
    removed.clear();
    selection = hovered = nullptr;
    pairCount = 0;
}

void kelMahjongGame::forgetLevelIfGone() {
    // The second test keeps a game that holds nothing from being reset to Idle again on each call.
    if (board_.alive() || (rules.tiles.empty() && !rules.grid)) return;
    forgetLevel();
    state = kelMahjongState::Idle;
}

void kelMahjongGame::playSound(std::int32_t sound) {
    // A sound that was not given is skipped silently, so callers need not check.
    if (sound >= 0 && sound < kelMahjongSound::Count && sounds[sound]) sounds[sound]->play();
}

// ---- a level -------------------------------------------------------------------------

void kelMahjongGame::loadLevel(const std::u16string& levelName) {
    recordSetUp(levelName);
    // The image gets back the alpha saved when it was shown. Otherwise a faded image would be read
    // below at its faded value the next time its level loads, and keep it.
    if (auto* previous = static_cast<xuiImage*>(levelImage_.get())) {
        previous->setAlpha(levelImageAlpha);
        kelHideNode(previous);
    }
    // Cleared first, so that a level without an image of its own does not leave the previous one
    // watched.
    levelImage_.watch(nullptr);
    auto* image = dynamic_cast<xuiImage*>(
        xuiNodeSearchTraversal::findById(childAt(0), xuiNodeType::Image, u"minigame_" + levelName));
    if (image) {
        levelImageAlpha = image->getAlpha();
        // Target and current alpha are made equal and the duration zero, which leaves a fade
        // nothing to do.
        image->targetAlpha = image->getAlpha();
        image->fadeDuration = 0.0f;
        image->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        image->invalidate();
        levelImage_.watch(image);
    }
    board_.watch(dynamic_cast<kelMahjongGameBoard*>(getLevelData()));
    buildBoard();
}

void kelMahjongGame::buildBoard() {
    // The old pointers go before anything else, so a level without a board ends up empty and Idle,
    // not with the last level's tiles.
    forgetLevel();
    levelEnded_ = false;
    shuffleGaveUp_ = false;
    state = kelMahjongState::Idle;
    kelMahjongGameBoard* b = board();
    if (!b) return;
    b->checkLevel();
    // The sets must exist before the loop, which looks each tile's set up by name.
    b->createTileSets();
    for (std::int32_t i = 0; i < b->childCount(); ++i) {
        auto* tile = dynamic_cast<kelMahjongGameTilePiece*>(b->childAt(i));
        if (!tile) continue;
        tile->owner = this;
        b->layoutTile(*tile, b->offsetX, b->offsetY);
        tile->face.set = b->tileSetByName(tile->face.setName);
        // Tiles start invisible; the intro raises them to 1, and update waits for exactly that.
        tile->setAlphaValue(0.0f);
        tile->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        // The order of the children is kept, and hover and handleClick walk it backwards, so where
        // tiles overlap the later child is hit first.
        rules.tiles.push_back(tile);
    }
    rules.grid = &b->grid();
    rules.layers = b->layers;
    // The grid has to be filled before evaluateBoard asks the rules about it.
    rules.rebuildGrid(rules.tiles);
    evaluateBoard();
    selection = hovered = nullptr;
    // evaluateBoard may just have set Clearing or NoMoreMoves. A new board has to wait in Idle, or
    // startIntro would return without showing the tiles.
    state = kelMahjongState::Idle;
}

void kelMahjongGame::evaluateBoard() {
    const kelMahjongRules::Evaluation result = rules.evaluate();
    // Which tiles are free may have changed, so each one is redrawn, not just the neighbours of a
    // removed pair.
    for (kelMahjongTile* tile : rules.tiles) piece(tile)->invalidate();
    pairCount = result.pairs;
    // An ended level is not ended again.
    if (levelEnded_) return;
    if (result.outcome == kelMahjongOutcome::Cleared) state = kelMahjongState::Clearing;
    else if (result.outcome == kelMahjongOutcome::NoMoves) state = kelMahjongState::NoMoreMoves;
}

void kelMahjongGame::startIntro() {
    forgetLevelIfGone();
    // Only a board built and waiting: a second call must not bring tiles back.
    if (state != kelMahjongState::Idle || levelEnded_) return;
    for (kelMahjongTile* tile : rules.tiles) piece(tile)->fadeTo(1.0f, kIntroSeconds, 0.0f);
    state = kelMahjongState::Intro;
}

// ---- play ----------------------------------------------------------------------------

void kelMahjongGame::update(float dt) {
    xuiContainer::update(dt);
    forgetLevelIfGone();
    switch (state) {
    case kelMahjongState::Intro:
        // With no tiles at all this is true at once, so an empty board goes straight to Play.
        if (std::all_of(rules.tiles.begin(), rules.tiles.end(), [](kelMahjongTile* t) { return piece(t)->alpha >= 1.0f; }))
            state = kelMahjongState::Play;
        break;
    case kelMahjongState::Play:
        hover();
        break;
    case kelMahjongState::NoMoreMoves:
        // With an application this runs once, since onNoMoreMoves goes to Idle; without one the
        // state stays and the next update tries again.
        onNoMoreMoves();
        break;
    case kelMahjongState::Clearing:
        // Locked tiles count as done because solve leaves them standing; waiting for their alpha
        // would never end.
        if (std::all_of(rules.tiles.begin(), rules.tiles.end(),
                        [](kelMahjongTile* t) { return t->locked || piece(t)->alpha <= 0.0f; })) {
            // Set before the call because onBoardCleared returns early without an application; the
            // state then rests at Cleared and the call is not repeated each frame.
            state = kelMahjongState::Cleared;
            onBoardCleared();
        }
        break;
    default:
        break;
    }
}

xuiPoint kelMahjongGame::toBoard(std::int32_t x, std::int32_t y) {
    // From the parent's space to the screen's, then into the board's, whatever lies between.
    const xuiRect own = getRect(false);
    const xuiRect ownOnScreen = getRect(true);
    kelMahjongGameBoard* b = board();
    const xuiRect origin = b ? b->getRect(true) : ownOnScreen;
    // A click at x 150, with the game at 10 in its parent and at 110 on the screen, lies at 250 on
    // the screen; a board at 130 makes that 120. Without a board the result is relative to the
    // game itself.
    return xuiPoint(x + ownOnScreen.x - own.x - origin.x, y + ownOnScreen.y - own.y - origin.y);
}

void kelMahjongGame::hover() {
    // The pointer is on the screen; the tiles are placed in the board's space.
    const xuiPoint screen = pointer ? pointer() : xuiPoint();
    kelMahjongGameBoard* b = board();
    const xuiRect origin = b ? b->getRect(true) : xuiRect();
    const std::int32_t x = screen.x - origin.x, y = screen.y - origin.y;
    kelMahjongGameTilePiece* found = nullptr;
    for (auto it = rules.tiles.rbegin(); it != rules.tiles.rend() && !found; ++it) {
        kelMahjongGameTilePiece* tile = piece(*it);
        // Leaving and locked tiles are looked through, so one beneath them can be found. A tile
        // that is not free still takes the hover.
        if (!tile->leaving() && !tile->locked && tile->hitTest(x, y)) found = tile;
    }
    // Told off only when the pointer left it, so that a tile at rest is not redrawn each frame.
    if (hovered && hovered != found) hovered->setHover(false);
    hovered = found;
    if (found) found->setHover(true);
}

bool kelMahjongGame::handleEvent(const xuiEvent& event) {
    forgetLevelIfGone();
    if (state != kelMahjongState::Play) return false;
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    const xuiPoint p = toBoard(event.button.x, event.button.y);
    return handleClick(p.x, p.y);
}

bool kelMahjongGame::handleClick(std::int32_t x, std::int32_t y) {
    for (auto it = rules.tiles.rbegin(); it != rules.tiles.rend(); ++it) {
        kelMahjongGameTilePiece* tile = piece(*it);
        // A matched tile stays in rules.tiles until its fade has ended, so it must be passed over
        // here; the player can meanwhile pick the next pair.
        if (tile->leaving() || !tile->hitTest(x, y)) continue;
        const bool playable = tile->free && !tile->locked;
        if (!selection) {
            if (playable) {
                playSound(kelMahjongSound::Clicked);
                tile->setSelected(true);
                selection = tile;
                return true;
            }
            // A blocked tile sounds and is then passed over, so the same click can still select a
            // playable tile underneath.
            playSound(kelMahjongSound::NoMatch);
            continue;
        }
        // A second click on the selected tile does not unselect it.
        if (tile == selection) continue;
        if (!playable) {
            playSound(kelMahjongSound::NoMatch);
            continue;
        }
        if (tile->matches(*selection)) {
            if (scoreKeeper) {
                const xuiRect r = tile->getRect(true);
                // The points appear at the tile's centre on the screen, rounded down: x 100 and
                // width 45 give 122.
                scoreKeeper->addMahjongMatch(static_cast<std::int32_t>(r.x + r.w * 0.5f),
                                             static_cast<std::int32_t>(r.y + r.h * 0.5f));
            }
            playSound(kelMahjongSound::Match);
            // Both tiles are listed before either fade starts, since onTileRemoved ignores a tile
            // that is not in the list.
            removed.push_back(tile);
            removed.push_back(selection);
            tile->startFadeOut();
            selection->startFadeOut();
            selection->setSelected(false);
            selection = nullptr;
            return true;
        }
        playSound(kelMahjongSound::NoMatch);
        // After a mismatch the selection moves to the new tile, so the player can go on from there
        // without a further click.
        selection->setSelected(false);
        tile->setSelected(true);
        selection = tile;
        return true;
    }
    return false;
}

void kelMahjongGame::onTileRemoved(kelMahjongGameTilePiece* tile) {
    const auto pending = std::find(removed.begin(), removed.end(), tile);
    // Tiles faded by solve were never listed, so they stay in rules.tiles, where the Clearing
    // state watches their alpha.
    if (pending == removed.end()) return;
    removed.erase(pending);
    rules.tiles.erase(std::remove(rules.tiles.begin(), rules.tiles.end(), tile), rules.tiles.end());
    // The cells are emptied before the evaluation below, or the gone tile would still block its
    // neighbours.
    if (kelMahjongGameBoard* b = board()) b->clearTileCells(*tile);
    if (hovered == tile) hovered = nullptr;
    // Waits for the whole pair, and for further pairs matched during the fade, so the board is not
    // judged or stored with half a pair on it.
    if (!removed.empty()) return;
    evaluateBoard();
    if (kelApplication* app = getApplication()) app->copyMahjongProgressToProfile();
}

void kelMahjongGame::shuffle() {
    forgetLevelIfGone();
    // Nothing to shuffle before a board is built.
    if (!board()) return;
    if (selection) {
        selection->selected = selection->highlighted = false;
        selection->invalidate();
        selection = nullptr;
    }
    // A failed shuffle is noted, but the board is rebuilt and judged all the same.
    shuffleGaveUp_ = !rules.shuffleFaces();
    // Play comes before evaluateBoard, which may replace it with NoMoreMoves; the other way round
    // that result would be lost. It also brings the game back from the Idle that onNoMoreMoves
    // leaves.
    state = kelMahjongState::Play;
    rules.rebuildGrid(rules.tiles);
    evaluateBoard();
    if (kelApplication* app = getApplication()) app->copyMahjongProgressToProfile();
}

void kelMahjongGame::showHint() {
    forgetLevelIfGone();
    // Without a pair to show, nothing happens.
    if (auto pair = rules.chooseHint()) {
        piece(pair->first)->startHint();
        piece(pair->second)->startHint();
    }
}

void kelMahjongGame::clearTileMarks() {
    for (kelMahjongTile* tile : rules.tiles) piece(tile)->resetMarks();
}

// ---- the end -------------------------------------------------------------------------

void kelMahjongGame::solve() {
    recordFinish();
    forgetLevelIfGone();
    // The level ends once: a skip while the last tiles fade, or after the end, adds nothing.
    if (levelEnded_ || state == kelMahjongState::Clearing || state == kelMahjongState::Cleared) return;
    for (kelMahjongTile* tile : rules.tiles)
        if (!tile->leaving() && !tile->locked) piece(tile)->startFadeOut();
    if (selection) selection->setSelected(false);
    selection = nullptr;
    // The level is not completed here: update waits for the fades and then calls onBoardCleared,
    // as after a normal win.
    state = kelMahjongState::Clearing;
    playSound(kelMahjongSound::Completion);
    disablePda();
}

void kelMahjongGame::disablePda() {
    kelApplication* app = getApplication();
    if (!app || !app->pda) return;
    for (std::int32_t button : kSolveDisables) app->pda->setButtonEnabled(button, false);
    // This is the panel's own clock, not the one named in the attributes.
    if (kelClock* c = app->pda->clock; c && c->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events))
        app->pda->setClockStopped(true);
}

void kelMahjongGame::onBoardCleared() {
    kelApplication* app = getApplication();
    if (!app) return;
    state = kelMahjongState::Idle;
    // Both are set before the application is called, so that if it loads the next level from
    // there, the values buildBoard sets are not overwritten afterwards.
    levelEnded_ = true;
    app->completeBoardLevel();
}

void kelMahjongGame::onNoMoreMoves() {
    kelApplication* app = getApplication();
    if (!app) return;
    // Leaves NoMoreMoves before the call, so the message is not asked for again on the next
    // update.
    state = kelMahjongState::Idle;
    app->showMahjongNoMoreMoves();
}

}  // namespace kel
