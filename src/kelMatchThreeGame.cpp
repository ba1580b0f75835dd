/*
 * Runs a match-three level as a state machine on top of a board node that holds the grid.
 * loadLevel wires the level's tiles, sounds and pictures to the board, fills it and enters
 * Starting; from there update moves the state on as the board reports that it is Idle or Finished.
 * handleEvent turns clicks and drags into firstPick_ and secondPick_, and a swap is judged only
 * after both items have come to rest. The board calls back through showSecondHelp and
 * onNoMoreMoves. setLevelData has to come before loadLevel, because board() reads the level data.
 */
#include "src/kelMatchThreeGame.h"

#include "engine/gf.h"
#include "engine/xmlParser.h"
#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelPda.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr float kIdleHintSeconds = 30.0f;
constexpr float kClosingPauseSeconds = 1.0f;
constexpr float kEndFadeSeconds = 1.0f;
constexpr float kClearedSelectionAlpha = 0.75f;

template <class T>
T* findIn(xuiNode* root, std::int32_t type, std::u16string_view id) {
    return static_cast<T*>(xuiNodeSearchTraversal::findById(root, type, id));
}

bool isPress(const xuiEvent& e) { return e.type == xuiEventType::MouseButtonDown && e.button.button == 1; }

}  // namespace

kelMatchThreeGame::kelMatchThreeGame() : kelNode<xuiContainer>(kelNodeType::MatchThreeGame) {
    tuning.pointer = [](xuiPoint& p) {
        if (!gfIsLoaded()) return false;
        p = xuiGetMousePosition();
        return true;
    };
}

void kelMatchThreeGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // The order has to match the Click to Dialog enumeration, because the loop below uses the same
    // index for the name and the slot; for example index 3 pairs matchsfx with Match.
    static constexpr std::u16string_view kSounds[SoundCount] = {u"clickedsfx",      u"match3startsfx", u"itemdropinsfx",
                                                               u"matchsfx",        u"matchpowerupsfx", u"matchbombsfx",
                                                               u"dialogsfx"};
    for (std::int32_t i = 0; i < SoundCount; ++i)
        sounds[i] = xuiGetReference<xuiSFX>(a, kSounds[i], cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    scoreKeeper = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    numbonuslevels = xuiGetIntAttribute(a, u"numbonuslevels");
    tilew = xuiGetIntAttribute(a, u"tilew");
    tileh = xuiGetIntAttribute(a, u"tileh");
}

void kelMatchThreeGame::loadTuning(const std::u16string& fileName) {
    if (fileName.empty()) return;
    xmlConfigParser config;
    if (!config.load(fileName)) return;
// The tuning list expands to one read per entry: the member's name becomes the UTF-16 key, so
// renaming a member also renames its key in the file. The entry's second argument is not used
// here.
#define MIR_MATCH3_READ(key, value) config.getFloat(u## #key, tuning.key);
    MIR_MATCH3_TUNING(MIR_MATCH3_READ)
#undef MIR_MATCH3_READ
    tuning.fallAcceleration = tuning.kDropVelIncr;
}

void kelMatchThreeGame::setLevelData(xuiNode* node) {
    if (node == getLevelData()) return;
    kelMiniGameLevel::setLevelData(node);
    // These point into the level's node tree, so they are dropped together with it; loadLevel
    // finds the containers and pictures afresh. With state Inactive neither update nor handleEvent
    // acts on the board until then.
    tiles_ = nullptr;
    playArea_ = nullptr;
    selection_ = nullptr;
    selections_[0] = selections_[1] = nullptr;
    firstPick_ = secondPick_ = nullptr;
    dragging_ = false;
    shufflePending_ = false;
    state_ = kelMatchThreeGameState::Inactive;
}

// The level data may be absent or of another node type; both give null, so callers test the result
// before use.
kelMatchThreeGameBoard* kelMatchThreeGame::board() const {
    xuiNode* data = getLevelData();
    return data && data->isA(kelNodeType::MatchThreeGameBoard) ? static_cast<kelMatchThreeGameBoard*>(data) : nullptr;
}

void kelMatchThreeGame::play(std::int32_t sound) {
    if (sounds[sound]) sounds[sound]->play();
}

// Two tiles that claim the same column and row count once, because the board's indexOf answers -1
// for the one that was replaced. Ten tiles with one such pair give 9. The result is the target
// that countClearedTiles is asked about.
std::int32_t kelMatchThreeGame::cellsToClear() const {
    kelMatchThreeGameBoard* b = board();
    if (!b || !tiles_) return 0;
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < tiles_->childCount(); ++i) {
        auto* cell = dynamic_cast<kelMatchThreeGameTile*>(tiles_->childAt(i));
        if (cell && b->indexOf(cell) >= 0) ++n;
    }
    return n;
}

// --- setting a level up ---

void kelMatchThreeGame::loadLevel(const std::u16string& levelName, bool tutorial, bool lastBonusLevel) {
    recordSetUp(levelName);
    // complete fades the play area to alpha 1, so a further load on the same level data first puts
    // back the alpha saved below. With a picture authored at 0.4, skipping this would save 1.0 as
    // its own value and lose the 0.4.
    if (playArea_) {
        playArea_->setAlpha(playAreaAlpha_);
        playArea_->targetAlpha = playAreaAlpha_;
        playArea_->fadeDuration = 0.0f;
        kelSetNodeFlags(playArea_, xuiNodeFlags::Visible, false);
    }
    playArea_ = childCount() > 0 ? findIn<xuiImage>(childAt(0), xuiNodeType::Image, u"minigame_" + levelName) : nullptr;
    if (playArea_) {
        playAreaAlpha_ = playArea_->alpha;
        playArea_->targetAlpha = playAreaAlpha_;
        playArea_->fadeDuration = 0.0f;
        kelSetNodeFlags(playArea_, xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    }
    firstPick_ = secondPick_ = nullptr;
    shufflePending_ = false;
    ended_ = false;
    tiles_ = nullptr;
    if (kelMatchThreeGameBoard* b = board()) {
        // The game link has to be set before setUp, which reads the tile size and the blast frame
        // time through it.
        b->game = this;
        b->scoreKeeper = scoreKeeper;
        b->setUp();
        b->sounds[kelMatchThreeSound::DropIn] = sounds[DropIn];
        b->sounds[kelMatchThreeSound::Match] = sounds[Match];
        b->sounds[kelMatchThreeSound::PowerUp] = sounds[PowerUp];
        b->sounds[kelMatchThreeSound::Bomb] = sounds[Bomb];
        tiles_ = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(b, xuiNodeType::Container, u"tiles"));
        if (tiles_) {
            auto* shadows = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"shadows"));
            auto* backgrounds =
                xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"backgroundtiles"));
            auto imageAt = [](xuiContainer* c, std::int32_t i) -> xuiImage* {
                xuiControl* child = c ? c->childAt(i) : nullptr;
                return child && child->isA(xuiNodeType::Image) ? static_cast<xuiImage*>(child) : nullptr;
            };
            // Shadows and background pictures belong to tiles by child index: child 5 of each
            // container goes with child 5 of tiles. A child that is not a tile still uses up its
            // index.
            for (std::int32_t i = 0; i < tiles_->childCount(); ++i) {
                auto* cell = dynamic_cast<kelMatchThreeGameTile*>(tiles_->childAt(i));
                if (!cell) continue;
                b->cellAt(cell->col, cell->row);  // a cell outside the grid is the level's error
                cell->textures[0] = b->normal;
                cell->textures[1] = b->clearedover;
                cell->setFlagWord(xuiNodeFlags::Traverse | xuiNodeFlags::Update | xuiNodeFlags::Render);
                // With tilex 100, tilew 50 and column 3 the tile starts at x 250. The step between
                // tiles is tilew and tileh, while the size below follows the normal texture, so
                // neighbours can overlap.
                const std::int32_t x = b->tilex + cell->col * tilew;
                const std::int32_t y = b->tiley + cell->row * tileh;
                cell->setRect(x, y, b->normal ? b->normal->width() : tilew, b->normal ? b->normal->height() : tileh, true);
                cell->setAlpha(1.0f);
                cell->powerUpFrameDuration = tuning.kPowerUpFrameDuration;
                cell->powerUpW = b->powerupsizew;
                cell->powerUpH = b->powerupsizeh;
                cell->setName();
                // enterCell passes the tile's rectangle to the rules, so setRect has to come
                // first.
                b->enterCell(cell);
                if (xuiImage* shadow = imageAt(shadows, i)) {
                    shadow->setPosition(x, y);
                    cell->shadow = shadow;
                }
                if (xuiImage* background = imageAt(backgrounds, i)) background->setPosition(x, y);
            }
        }
        lastBonusLevel_ = lastBonusLevel;
        tutorial_ = tutorial;
        secondHelpPending_ = false;
        b->fill(tutorial);
        selections_[0] = findIn<xuiImage>(b, xuiNodeType::Image, u"tile_select1");
        selections_[1] = findIn<xuiImage>(b, xuiNodeType::Image, u"tile_select2");
        selection_ = selections_[0];
        state_ = kelMatchThreeGameState::Starting;
    }
    idleHintTime = kIdleHintSeconds;
}

// --- the HUD sets ---

void kelMatchThreeGame::stopClock() {
    // This is the clock on the PDA, not the clock member read from the attributes. It stops by
    // losing both its update and its events; restoreSet starts it again through the PDA.
    kelApplication* app = getApplication();
    if (!app || !app->pda || !app->pda->clock) return;
    kelClock* c = app->pda->clock;
    if (c->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events))
        kelSetNodeFlags(c, xuiNodeFlags::Update | xuiNodeFlags::Events, false);
}

void kelMatchThreeGame::playSet() {
    kelApplication* app = getApplication();
    if (!app || !app->pda || !app->profile) return;
    app->pda->setButtonEnabled(kelPdaButton::Skip, true);
    app->pda->setButtonEnabled(kelPdaButton::Hint, true);
    app->pda->setButtonEnabled(kelPdaButton::Shuffle, app->profile->playingUnlimited);
}

// Takes away the buttons that playSet gives, while a shuffle or a move runs; noMovesTest gives
// them back through playSet once the board has settled and a move exists.
void kelMatchThreeGame::busySet() {
    kelApplication* app = getApplication();
    if (!app || !app->pda || !app->profile) return;
    for (std::int32_t button : {kelPdaButton::Skip, kelPdaButton::Hint, kelPdaButton::Shuffle})
        app->pda->setButtonEnabled(button, false);
}

void kelMatchThreeGame::bubbleSet() {
    kelApplication* app = getApplication();
    if (!app || !app->pda) return;
    for (std::int32_t button : {kelPdaButton::Hint, kelPdaButton::Pause, kelPdaButton::Menu, kelPdaButton::Map,
                                kelPdaButton::Skip, kelPdaButton::Shuffle, kelPdaButton::Undo})
        app->pda->setButtonEnabled(button, false);
    stopClock();
}

// Switches Shuffle on whatever the profile says. handleEvent therefore calls noMovesTest
// afterwards, and when a move exists playSet puts Shuffle back under the profile's flag.
void kelMatchThreeGame::restoreSet() {
    kelApplication* app = getApplication();
    if (!app || !app->pda) return;
    for (std::int32_t button : {kelPdaButton::Hint, kelPdaButton::Pause, kelPdaButton::Menu, kelPdaButton::Map,
                                kelPdaButton::Skip, kelPdaButton::Shuffle, kelPdaButton::Undo})
        app->pda->setButtonEnabled(button, true);
    app->pda->setClockStopped(false);
}

void kelMatchThreeGame::endSet() {
    kelApplication* app = getApplication();
    if (!app || !app->pda) return;
    if (app->profile)
        for (std::int32_t button : {kelPdaButton::Skip, kelPdaButton::Hint, kelPdaButton::Shuffle})
            app->pda->setButtonEnabled(button, false);
    stopClock();
}

// --- operations ---

void kelMatchThreeGame::noMovesTest() {
    kelMatchThreeGameBoard* b = board();
    kelApplication* app = getApplication();
    if (b && app && b->hasNoMoves()) app->showMatchThreeNoMoreMoves();
    else playSet();
}

void kelMatchThreeGame::onNoMoreMoves() {
    if (kelApplication* app = getApplication()) app->showMatchThreeNoMoreMoves();
}

void kelMatchThreeGame::showHint() {
    kelMatchThreeGameBoard* b = board();
    if (!b || b->countClearedTiles(cellsToClear())) return;
    idleHintTime = kIdleHintSeconds;
    b->showHint();
}

void kelMatchThreeGame::startShuffle() {
    // Cleared first: update looks at this flag in Starting, the state set below, and would
    // otherwise shuffle again as soon as the board settled.
    shufflePending_ = false;
    kelMatchThreeGameBoard* b = board();
    if (!b) return;
    b->shuffle();
    busySet();
    state_ = kelMatchThreeGameState::Starting;
    play(Start);
}

void kelMatchThreeGame::shuffle() {
    switch (state_) {
    case kelMatchThreeGameState::Idle:
    case kelMatchThreeGameState::Picked:
        startShuffle();
        break;
    // The board is still moving items, so the wish is only noted; update acts on it when it is
    // next in Starting with a settled board, or in Idle.
    case kelMatchThreeGameState::Starting:
    case kelMatchThreeGameState::Swapping:
    case kelMatchThreeGameState::SwappingBack:
    case kelMatchThreeGameState::Resolving:
        shufflePending_ = true;
        break;
    default:
        break;
    }
}

// Moves the state on after whichever bubble was open. After the first one, play begins with the
// test for moves; after the second, the held move is taken up again where showSecondHelp stopped
// it.
void kelMatchThreeGame::continueAfterHelp() {
    kelMatchThreeGameBoard* b = board();
    if (state_ == kelMatchThreeGameState::FirstHelp) {
        state_ = kelMatchThreeGameState::Idle;
        noMovesTest();
    } else if (state_ == kelMatchThreeGameState::SecondHelp) {
        if (b) {
            // showSecondHelp took this flag away; without it Resolving would never end, because
            // update tests for it there.
            kelSetNodeFlags(b, xuiNodeFlags::Update, true);
            b->resolveMatches();
        }
        state_ = kelMatchThreeGameState::Resolving;
    }
}

// Asked by the board through continueCascade. False makes it hold the move: the board loses its
// Update flag and the game waits in SecondHelp until continueAfterHelp.
bool kelMatchThreeGame::showSecondHelp() {
    if (!secondHelpPending_) return true;
    kelMatchThreeGameBoard* b = board();
    std::int32_t x = 0, y = 0;
    if (b) {
        b->pointBetween(secondPick_, firstPick_, x, y);
        kelSetNodeFlags(b, xuiNodeFlags::Update, false);
    }
    play(Dialog);
    bubbleSet();
    if (kelApplication* app = getApplication()) app->showMatchThreeHelpBubble(true, x, y, true);
    // Cleared so that the next question from the board, after the bubble is closed, gets true and
    // the cascade runs on.
    secondHelpPending_ = false;
    state_ = kelMatchThreeGameState::SecondHelp;
    return false;
}

void kelMatchThreeGame::hideBubble(const char16_t* id) {
    xuiNode* bubble = xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, id);
    if (!bubble) return;
    bubble->setFlags(xuiNodeFlags::Visible, false);
    if (xuiControl* control = xuiControl::fromNode(bubble)) control->invalidate();
}

void kelMatchThreeGame::complete() {
    // Winning and skipping can both lead here; a second call must not record the finish or start
    // the sweep again.
    if (ended_) return;
    ended_ = true;
    recordFinish();
    endSet();
    shufflePending_ = false;
    if (kelMatchThreeGameBoard* b = board()) {
        if (auto* shadows = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(b, xuiNodeType::Container, u"shadows")))
            for (std::int32_t i = 0; i < shadows->childCount(); ++i)
                if (xuiControl* child = shadows->childAt(i); child && child->isA(xuiNodeType::Image))
                    kelSetNodeFlags(child, xuiNodeFlags::Visible, false);
        for (xuiImage* s : selections_) kelSetNodeFlags(s, xuiNodeFlags::Update | xuiNodeFlags::Render, false);
        b->dropPowerUpPictures();
        // A pause or the second bubble may have taken Update from the board. It has to be on,
        // because Completing waits until the sweep reaches Finished.
        kelSetNodeFlags(b, xuiNodeFlags::Update, true);
        b->setState(kelMatchThreeBoardState::Sweeping);
        state_ = kelMatchThreeGameState::Completing;
        if (auto* overlay = findIn<xuiImage>(b, xuiNodeType::Image, u"match3overlay")) overlay->fadeTo(0.0f, kEndFadeSeconds, 0.0f);
    } else {
        state_ = kelMatchThreeGameState::Completing;
    }
    if (playArea_) {
        // The play area must be updating for its fade to run: update holds Completing until this
        // alpha reaches 1.
        kelSetNodeFlags(playArea_, xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        playArea_->fadeTo(1.0f, kEndFadeSeconds, 0.0f);
    }
}

void kelMatchThreeGame::setPaused(bool paused) {
    kelMiniGameLevel::setPaused(paused);
    kelMatchThreeGameBoard* b = board();
    // Pausing counts as closing the first bubble, with the same bookkeeping as a click in
    // handleEvent. The state stays FirstHelp, though, until continueAfterHelp or a click moves it
    // on.
    if (state_ == kelMatchThreeGameState::FirstHelp && paused) {
        hideBubble(u"match3_help_db1");
        tutorial_ = false;
        secondHelpPending_ = true;
        if (b) b->stopTutorialHint();
    } else if (state_ == kelMatchThreeGameState::SecondHelp) {
        if (paused) {
            hideBubble(u"match3_help_db2");
        } else {
            if (kelApplication* app = getApplication(); app && app->pda) {
                for (std::int32_t button : {kelPdaButton::Hint, kelPdaButton::Pause, kelPdaButton::Menu,
                                            kelPdaButton::Skip, kelPdaButton::Shuffle, kelPdaButton::Undo})
                    app->pda->setButtonEnabled(button, true);
                app->pda->setButtonEnabled(kelPdaButton::Map, false);
            }
            // Leaves SecondHelp for Resolving, so held is false further down and the board gets
            // its Update flag.
            continueAfterHelp();
        }
    }
    if (state_ == kelMatchThreeGameState::ClosingPause || !tiles_ || !b) return;
    for (std::int32_t i = 0; i < tiles_->childCount(); ++i) {
        auto* cell = dynamic_cast<kelMatchThreeGameTile*>(tiles_->childAt(i));
        if (!cell) continue;
        kelSetNodeFlags(cell->item, xuiNodeFlags::Update | xuiNodeFlags::Render, !paused);
        if (cell->powerUpKind != kelMatchThreePowerUp::None)
            kelSetNodeFlags(cell->powerUpPicture(), xuiNodeFlags::Update | xuiNodeFlags::Render, !paused);
        // Tiles lose only Update and stay drawn, while their items and power-up pictures vanish
        // during the pause.
        kelSetNodeFlags(cell, xuiNodeFlags::Update, !paused);
    }
    // The tutorial's hold keeps the board still until the second bubble is closed.
    const bool held = state_ == kelMatchThreeGameState::SecondHelp;
    kelSetNodeFlags(b, xuiNodeFlags::Events, !paused);
    kelSetNodeFlags(b, xuiNodeFlags::Update, !paused && !held);
}

// --- picks and swaps ---

bool kelMatchThreeGame::inPlayArea(std::int32_t x, std::int32_t y) const {
    if (!playArea_) return false;
    // The right and bottom edges are outside: x 10 with width 5 accepts 10 to 14.
    const xuiRect r = playArea_->getRect(false);
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void kelMatchThreeGame::pickTileAt(std::int32_t x, std::int32_t y) {
    if (!tiles_) return;
    // Goes from the last child to the first, so where tiles overlap the later child wins.
    for (std::int32_t i = tiles_->childCount() - 1; i >= 0; --i) {
        auto* cell = dynamic_cast<kelMatchThreeGameTile*>(tiles_->childAt(i));
        if (!cell || !cell->hitTest(x, y)) continue;
        const bool clearedCell = cell->background != kelMatchThreeBackground::Normal;
        xuiImage* picture = selections_[clearedCell ? 1 : 0];
        if (!picture) continue;
        selection_ = picture;
        picture->setAlpha(clearedCell ? kClearedSelectionAlpha : 1.0f);
        kelSetNodeFlags(picture, xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        const xuiRect r = cell->getRect(false);
        picture->setPosition(r.x, r.y);
        firstPick_ = cell;
        // A drag can start from this press at once: motion onto a neighbour swaps while dragging_
        // is set. On a miss firstPick_ keeps its old value, so onSecondPickEvent clears it before
        // it calls here.
        dragging_ = true;
        return;
    }
}

kelMatchThreeGameTile* kelMatchThreeGame::tileAtIfHit(std::int32_t row, std::int32_t col, std::int32_t x,
                                                      std::int32_t y) const {
    kelMatchThreeGameBoard* b = board();
    // cellAt throws outside the grid, and neighbourAt asks for such places at the edges, for
    // example row -1 from row 0.
    if (!b || row < 0 || col < 0 || row >= b->rules().rows() || col >= b->rules().cols()) return nullptr;
    kelMatchThreeGameTile* cell = b->cellAt(col, row);
    return cell && cell->hitTest(x, y) ? cell : nullptr;
}

kelMatchThreeGameTile* kelMatchThreeGame::neighbourAt(std::int32_t x, std::int32_t y) const {
    if (!firstPick_) return nullptr;
    // From row 2, column 3 the tiles tried are (1,3), (3,3), (2,2) and (2,4), and the first one
    // hit wins. A point outside these four gives null, so diagonal swaps cannot happen.
    const std::int32_t r = firstPick_->row, c = firstPick_->col;
    if (auto* n = tileAtIfHit(r - 1, c, x, y)) return n;
    if (auto* n = tileAtIfHit(r + 1, c, x, y)) return n;
    if (auto* n = tileAtIfHit(r, c - 1, x, y)) return n;
    return tileAtIfHit(r, c + 1, x, y);
}

void kelMatchThreeGame::hideSelection() {
    if (selection_) kelSetNodeFlags(selection_, xuiNodeFlags::Render, false);
}

void kelMatchThreeGame::swapPicked(bool back) {
    kelMatchThreeGameBoard* b = board();
    if (!b || !firstPick_ || !secondPick_ || !firstPick_->item || !secondPick_->item) return;
    // Swapping the same pair a second time undoes the first swap, so back changes just the state
    // that follows.
    b->swap(firstPick_, secondPick_);
    state_ = back ? kelMatchThreeGameState::SwappingBack : kelMatchThreeGameState::Swapping;
}

bool kelMatchThreeGame::swapFinished() const {
    // An empty tile counts as finished, so it cannot hold up the state machine.
    for (const kelMatchThreeGameTile* cell : {firstPick_, secondPick_})
        if (cell && cell->item && cell->item->state != kelMatchThreeItemState::Idle) return false;
    return true;
}

bool kelMatchThreeGame::onFirstPickEvent(const xuiEvent& e) {
    if (!isPress(e) || !inPlayArea(e.button.x, e.button.y)) return false;
    pickTileAt(e.button.x, e.button.y);
    if (firstPick_) {
        state_ = kelMatchThreeGameState::Picked;
        play(Click);
    }
    return false;
}

bool kelMatchThreeGame::onSecondPickEvent(const xuiEvent& e) {
    if (isPress(e)) {
        const std::int32_t x = e.button.x, y = e.button.y;
        if (!inPlayArea(x, y)) {
            hideSelection();
            firstPick_ = nullptr;
            state_ = kelMatchThreeGameState::Idle;
            play(Click);
            return false;
        }
        if (!firstPick_) return false;
        // Hidden before a new pick, because pickTileAt may choose the other selection picture and
        // would leave this one showing.
        hideSelection();
        if (kelMatchThreeGameTile* n = neighbourAt(x, y)) {
            play(Click);
            secondPick_ = n;
            swapPicked(false);
        } else {
            // The click becomes a new first pick. Clearing first makes a miss visible below, which
            // returns the state to Idle.
            firstPick_ = nullptr;
            pickTileAt(x, y);
            if (!firstPick_) state_ = kelMatchThreeGameState::Idle;
            play(Click);
        }
    } else if (e.type == xuiEventType::MouseButtonUp && e.button.button == 1) {
        // Releasing ends the drag but keeps the pick, so that a second click can still complete
        // the swap.
        dragging_ = false;
    } else if (e.type == xuiEventType::MouseMotion && dragging_ && firstPick_ && inPlayArea(e.motion.x, e.motion.y)) {
        if (kelMatchThreeGameTile* n = neighbourAt(e.motion.x, e.motion.y)) {
            hideSelection();
            secondPick_ = n;
            dragging_ = false;
            swapPicked(false);
        }
    }
    return false;
}

bool kelMatchThreeGame::handleEvent(const xuiEvent& e) {
    // An event of any type restarts the wait for the automatic hint, mouse motion included.
    idleHintTime = kIdleHintSeconds;
    switch (state_) {
    case kelMatchThreeGameState::FirstHelp: {
        if (e.type != xuiEventType::MouseButtonDown) return false;
        play(Dialog);
        restoreSet();
        hideBubble(u"match3_help_db1");
        tutorial_ = false;
        secondHelpPending_ = true;
        if (kelMatchThreeGameBoard* b = board()) b->stopTutorialHint();
        state_ = kelMatchThreeGameState::Idle;
        noMovesTest();
        return true;
    }
    case kelMatchThreeGameState::Idle: return onFirstPickEvent(e);
    case kelMatchThreeGameState::Picked: return onSecondPickEvent(e);
    default: return false;
    }
}

// --- the state machine ---

void kelMatchThreeGame::update(float dt) {
    timer_ += dt;
    kelMatchThreeGameBoard* b = board();
    switch (state_) {
    case kelMatchThreeGameState::Starting:
        // fill leaves the board Settling in a normal level and Idle in the tutorial, so the
        // tutorial need not wait here.
        if (!b || b->state() != kelMatchThreeBoardState::Idle) break;
        if (shufflePending_) {
            startShuffle();
            break;
        }
        if (tutorial_) {
            // The picks are borrowed to receive the two hinted tiles and place the bubble between
            // them. They are cleared afterwards, as the player has picked nothing yet.
            b->startTutorialHint(firstPick_, secondPick_);
            std::int32_t x = 0, y = 0;
            b->pointBetween(firstPick_, secondPick_, x, y);
            firstPick_ = secondPick_ = nullptr;
            play(Dialog);
            kelApplication* app = getApplication();
            if (app) app->enablePdaButtons(false, true, true);
            stopClock();
            if (app) app->showMatchThreeHelpBubble(true, x, y, false);
            state_ = kelMatchThreeGameState::FirstHelp;
        } else {
            state_ = kelMatchThreeGameState::Idle;
            noMovesTest();
        }
        break;
    case kelMatchThreeGameState::Idle:
        if (shufflePending_) {
            startShuffle();
            break;
        }
        // The order matters: the cleared tiles are counted only after removeFinishedBlasts has
        // answered true, so a blast it still reports as playing puts off the end of the level.
        if (b && b->removeFinishedBlasts() && b->countClearedTiles(cellsToClear())) {
            complete();
            break;
        }
        idleHintTime -= dt;
        if (idleHintTime <= 0.0f) {
            idleHintTime = kIdleHintSeconds;
            if (b) b->showHint();
        }
        break;
    case kelMatchThreeGameState::Swapping:
        if (!swapFinished() || !b) break;
        // The swap is judged after it has been shown: without a line the items travel back, and no
        // power-ups, milestones or cascade follow.
        if (!b->swapMakesLine(firstPick_, secondPick_)) {
            swapPicked(true);
            break;
        }
        if (kelApplication* app = getApplication()) app->checkMilestonesAfterMatchThree();
        // Comes while the lines made by the swap are still on the board; resolveMatches then
        // starts to clear them.
        b->createPowerUpsAfterSwap(firstPick_, secondPick_);
        b->resolveMatches();
        busySet();
        state_ = kelMatchThreeGameState::Resolving;
        break;
    case kelMatchThreeGameState::SwappingBack:
        if (swapFinished()) state_ = kelMatchThreeGameState::Idle;
        break;
    case kelMatchThreeGameState::Resolving:
        // An Idle board without its Update flag is paused or held by the second bubble, so the
        // move does not count as finished.
        if (!b || b->state() != kelMatchThreeBoardState::Idle || !b->hasFlags(xuiNodeFlags::Update)) break;
        // cascadeStep raised the acceleration during the move. With kDropVelIncr 2 and
        // kDropVelCascadeIncr 1, three steps leave 5, and this puts it back to 2 for the next
        // move.
        tuning.fallAcceleration = tuning.kDropVelIncr;
        b->rules().cascadeCount = 0;
        state_ = kelMatchThreeGameState::Idle;
        noMovesTest();
        break;
    case kelMatchThreeGameState::Completing:
        if (b && b->state() != kelMatchThreeBoardState::Finished) break;
        if (playArea_ && playArea_->alpha < 1.0f) break;
        timer_ = 0.0f;
        closingPause_ = kClosingPauseSeconds;
        state_ = kelMatchThreeGameState::ClosingPause;
        break;
    case kelMatchThreeGameState::ClosingPause:
        // With steps of 0.25 the fourth update reaches 1.0 and still waits; the fifth reaches 1.25
        // and goes on.
        if (timer_ <= closingPause_) break;
        // Set before the call, so that whatever state completeMatchThreeLevel leaves, for example
        // by loading a level, is not overwritten.
        state_ = kelMatchThreeGameState::Inactive;
        if (kelApplication* app = getApplication()) app->completeMatchThreeLevel();
        break;
    default:
        break;
    }
}

}  // namespace kel
