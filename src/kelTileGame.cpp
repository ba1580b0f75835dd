/*
 * Plays a picture puzzle in which tiles cut from the level's picture are swapped in pairs until
 * they lie on their own cells. setUp cuts the tiles in home order, lets rules_ shuffle the cells
 * and keeps tiles_ indexed by cell. A press goes to rules_.press; startSwap then sets two tiles
 * moving, and update calls finishSwap once both have arrived. The state lives in rules_, and
 * tiles_ must stay in step with it, so finishSwap swaps the two pointers along with the rules' own
 * swap. Solving hides the tiles and fades the picture in.
 */
#include "src/kelTileGame.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelPda.h"
#include "src/kelScore.h"
#include "src/kelTileGameObject.h"
#include "src/kelTileGameObjects.h"
#include "src/kelTilePicture.h"
#include "src/kelTilePulse.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

xuiImage* findImage(xuiNode* under, std::u16string_view id) {
    return dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(under, xuiNodeType::Image, id));
}

xuiContainer* findContainer(xuiNode* under, std::u16string_view id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(under, xuiNodeType::Container, id));
}

xuiNode* firstChildOf(xuiContainer* container) { return container ? container->childAt(0) : nullptr; }

void play(xuiSFX* sound) {
    if (sound) sound->play();
}

// Moves node from wherever it is to the end of to.
void moveTo(xuiControl* node, xuiContainer* to) {
    if (!node || !to) return;
    xuiContainer* from = xuiContainer::fromNode(node->getParent());
    if (!from) return;
    std::unique_ptr<xuiControl> taken = from->removeChild(node);
    if (taken) to->addChild(std::move(taken));
}

}  // namespace

// A texture over the picture's own pixels for one cell, clipped to the
// picture; null when nothing of the cell lies on it.
std::unique_ptr<xuiTexture> kelPictureView(xuiTexture* picture, std::int32_t x, std::int32_t y, std::int32_t w,
                                           std::int32_t h) {
    gfTexture* t = picture ? picture->getTexture() : nullptr;
    // Only 32-bit pixels fit the 4-byte step below, and a negative corner would put first ahead of
    // the picture's pixels.
    if (!t || !t->pixels || t->bitsPerPixel != 32 || x < 0 || y < 0) return nullptr;
    // A cell over the right or lower edge is cut short: in a picture 100 wide, x 90 with w 20
    // leaves w 10, and x 100 leaves 0 and so no view.
    w = std::min(w, t->width - x);
    h = std::min(h, t->height - y);
    if (w <= 0 || h <= 0) return nullptr;
    // With a pitch of 2560, x 10 and y 2 start the view 2 * 2560 + 10 * 4 = 5160 bytes in. It
    // keeps the picture's pitch, so each row steps over the rest of the picture, and the picture's
    // pixels must outlive it.
    auto* first = static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch + std::ptrdiff_t(x) * 4;
    gfTexture* view =
        gfCreateTextureFrom(first, w, h, 32, t->pitch, t->redMask, t->greenMask, t->blueMask, t->alphaMask);
    return view ? std::make_unique<xuiTexture>(view) : nullptr;
}

kelTileGame::kelTileGame() : kelNode<xuiContainer>(kelNodeType::TileGame), random([] { return crtRand(); }) {}

kelTileGame::~kelTileGame() = default;

void kelTileGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // These hold until setUp finds a picture, whose corner replaces them.
    originX = xuiGetIntAttribute(a, u"originx");
    originY = xuiGetIntAttribute(a, u"originy");
    foundSound = xuiGetReference<xuiSFX>(a, u"foundsfx", cache, xuiNodeType::SFX);
    clickedSound = xuiGetReference<xuiSFX>(a, u"clickedsfx", cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    scoreKeeper = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
}

kelTileGameObjects* kelTileGame::levelContainer() const {
    return dynamic_cast<kelTileGameObjects*>(getLevelData());
}

// The old tiles go first, so a level without a container or picture leaves the game empty. Further
// down, the rules need the finished grid, tiles_ needs the shuffle and the decorations need
// tiles_, in that order.
void kelTileGame::setUp(const std::u16string& levelName) {
    recordSetUp(levelName);
    releaseTiles();
    kelTileGameObjects* level = levelContainer();
    if (!level) return;

    xuiImage* picture = levelPicture.choose(firstChildOf(this), levelName);
    if (!picture) return;
    const xuiRect corner = picture->getRect(false);
    originX = corner.x;
    originY = corner.y;
    const std::int32_t frameW = picture->frameWidth > 0 ? picture->frameWidth : picture->width();
    const std::int32_t frameH = picture->frameHeight > 0 ? picture->frameHeight : picture->height();
    kelTileSwapRules::Grid grid;
    grid.x = originX;
    grid.y = originY;
    grid.columns = level->columns;
    grid.rows = level->rows;
    // Whole-number division: 600 pixels in 4 columns give 150 each, and 602 also give 150, leaving
    // 2 pixels outside the grid. A side of 0 must not reach the division.
    grid.tileWidth = grid.columns > 0 ? frameW / grid.columns : 0;
    grid.tileHeight = grid.rows > 0 ? frameH / grid.rows : 0;

    // The tiles in home order, then shuffled over the cells.
    objects = findContainer(level, u"objects");
    overlays = findContainer(level, u"overlays");
    std::vector<kelTileGameObject*> made;
    if (objects) {
        for (std::int32_t r = 0; r < grid.rows; ++r) {
            for (std::int32_t c = 0; c < grid.columns; ++c) {
                auto tile = std::make_unique<kelTileGameObject>();
                tile->setOwnedTexture(kelPictureView(picture->getTexture(), c * grid.tileWidth, r * grid.tileHeight,
                                                     grid.tileWidth, grid.tileHeight));
                tile->homeIndex = r * grid.columns + c;
                tile->setFlags(xuiNodeFlags::Visible, true);
                made.push_back(tile.get());
                objects->addChild(std::move(tile));
            }
        }
    } else {
        // No container means no tiles were made, so the grid must be empty too, or the rules would
        // count cells that made lacks.
        grid.rows = grid.columns = 0;
    }

    selectionFrame = findImage(firstChildOf(level), u"tile_select");
    chosenMarker = findImage(firstChildOf(level), u"tile_selected");
    for (xuiImage* frame : {selectionFrame, chosenMarker})
        if (frame) frame->setPosition(originX + level->ox, originY + level->oy);
    kelHideNode(chosenMarker);

    rules_.setUp(grid, random);
    tiles_.assign(made.size(), nullptr);
    // made is ordered by home, tiles_ by cell: if homeOf(2) is 5, cell 2 holds made[5], the tile
    // cut from cell 5.
    for (std::int32_t cell = 0; cell < rules_.tileCount(); ++cell) tiles_[cell] = made[rules_.homeOf(cell)];

    xuiContainer* shadows = findContainer(level, u"shadows");
    // The i-th overlay and shadow go to the tile now on cell i, whatever its home, and the tile
    // keeps them through its swaps. Spare images are ignored, and a tile beyond the last image
    // keeps its null pointer.
    for (auto [from, part] : {std::pair{overlays, &kelTileGameObject::overlay}, {shadows, &kelTileGameObject::shadow}}) {
        if (!from) continue;
        for (std::int32_t i = 0; i < from->childCount() && i < tileCount(); ++i)
            if (auto* image = dynamic_cast<xuiImage*>(from->childAt(i))) tiles_[i]->*part = image;
    }
    for (std::int32_t cell = 0; cell < tileCount(); ++cell) {
        kelTileGameObject* tile = tiles_[cell];
        // The offset must be set before placeAt, which places the overlay and shadow with it.
        tile->overlayX = level->ox;
        tile->overlayY = level->oy;
        tile->setSize(xuiPoint(tile->frameWidth, tile->frameHeight));
        tile->placeAt(rules_.cellX(cell), rules_.cellY(cell));
        if (rules_.isHome(cell)) tile->markHome();
    }
    pulse = true;
    // With every tile home, as with a single tile, nothing is left to swap, so the game ends at
    // once; an empty grid is no win.
    if (tileCount() > 0 && rules_.allHome()) solve();
}

void kelTileGame::releaseTiles() {
    for (kelTileGameObject* tile : tiles_) {
        // An overlay raised by a swap still lies in the level container. It goes back before the
        // tile is deleted, while overlays still names the container it came from; setUp looks up
        // the next one only later.
        if (tile->overlay && tile->overlay->getParent() != overlays) moveTo(tile->overlay, overlays);
        if (auto* parent = xuiContainer::fromNode(tile->getParent())) {
            std::unique_ptr<xuiControl> gone = parent->removeChild(tile);
        }
    }
    tiles_.clear();
    // Without its tiles the game has nothing to play until its next set-up.
    rules_ = kelTileSwapRules{};
}

void kelTileGame::placeFrame(xuiImage* frame, std::int32_t cell) {
    const kelTileGameObjects* level = levelContainer();
    if (!frame || !level) return;
    frame->setPosition(rules_.cellX(cell) + level->ox, rules_.cellY(cell) + level->oy);
}

bool kelTileGame::handleEvent(const xuiEvent& event) {
    // Any event stops new pulses of the selection frame, and in this method only a motion over a
    // choosable cell allows them again.
    pulse = false;
    if (!levelPicture.picture) return false;
    const xuiRect own = getRect(false);
    if (event.type == xuiEventType::MouseMotion) {
        const std::int32_t cell = rules_.choosableAt(event.motion.x - own.x, event.motion.y - own.y);
        if (cell >= 0 && selectionFrame) {
            selectionFrame->setFlags(xuiNodeFlags::Render, true);
            placeFrame(selectionFrame, cell);
            selectionFrame->setAlpha(1.0f);
            selectionFrame->invalidate();
            pulse = true;
        }
        return false;
    }
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    switch (rules_.press(event.button.x - own.x, event.button.y - own.y)) {
    case kelTileSwapRules::Press::Chosen:
        if (chosenMarker) {
            placeFrame(chosenMarker, rules_.firstCell());
            chosenMarker->setAlpha(1.0f);
            kelShowNode(chosenMarker);
        }
        if (selectionFrame) selectionFrame->setAlpha(1.0f);
        play(clickedSound);
        return true;
    case kelTileSwapRules::Press::SwapBegins:
        for (xuiImage* frame : {selectionFrame, chosenMarker}) {
            if (!frame) continue;
            kelSetNodeFlags(frame, xuiNodeFlags::Render, false);
            // Setting the alpha still also ends a running fade, which could otherwise bring the
            // frame back during the swap.
            kelSetAlphaStill(frame, 0.0f);
        }
        pulse = false;
        startSwap();
        return true;
    case kelTileSwapRules::Press::Ignored: break;
    }
    return false;
}

// The overlay follows its tile, so it ends up after it in the level container; the shadow stays in
// its own. lower takes both back.
void kelTileGame::raise(kelTileGameObject* tile) {
    moveTo(tile, levelContainer());
    moveTo(tile->overlay, levelContainer());
}

void kelTileGame::lower(kelTileGameObject* tile) {
    moveTo(tile, objects);
    moveTo(tile->overlay, overlays);
}

void kelTileGame::startSwap() {
    kelTileGameObject* first = tiles_[rules_.firstCell()];
    kelTileGameObject* second = tiles_[rules_.secondCell()];
    // Both corners are read before either tile starts, so each heads for the place the other
    // leaves.
    const xuiRect a = first->getRect(false), b = second->getRect(false);
    first->startMove(b.x, b.y);
    raise(first);
    second->startMove(a.x, a.y);
    raise(second);
    play(clickedSound);
}

void kelTileGame::finishSwap() {
    const std::int32_t cells[2] = {rules_.firstCell(), rules_.secondCell()};
    // From here tiles_[cell] is the tile that now lies there, which lower and the arrived cells
    // rely on.
    std::swap(tiles_[cells[0]], tiles_[cells[1]]);
    for (std::int32_t cell : cells) lower(tiles_[cell]);
    const std::vector<std::int32_t> arrived = rules_.finishSwap();
    for (std::int32_t cell : arrived) {
        kelTileGameObject* tile = tiles_[cell];
        tile->markHome();
        if (scoreKeeper) {
            const xuiRect r = tile->getRect(true);
            scoreKeeper->addTileSwap(r.x + r.w / 2, r.y + r.h / 2);
        }
        // The frame leaves the cell whose tile has vanished for the swap's other cell. If both
        // arrived, the last one handled decides.
        placeFrame(selectionFrame, cell == cells[0] ? cells[1] : cells[0]);
    }
    if (!arrived.empty()) {
        kelApplication* app = getApplication();
        if (app && app->profile) app->checkScoreMilestones();
        play(foundSound);
    }
    // A hint that waited for the swap is not taken up when that swap solved the game.
    if (rules_.state() == kelTileSwapRules::State::Solved) showSolved();
    else if (rules_.takeWaitingHint()) showHint();
}

void kelTileGame::showHint() {
    // Read before the request, which may choose other cells: when one hint replaces another, the
    // old pair must get its full alpha back or it would stay partly faded.
    const std::int32_t old[2] = {rules_.hintCell(0), rules_.hintCell(1)};
    const bool wasShowing = rules_.state() == kelTileSwapRules::State::Hint;
    switch (rules_.requestHint(random)) {
    case kelTileSwapRules::Hint::Shown:
        if (wasShowing)
            for (std::int32_t cell : old) kelSetAlphaStill(tiles_[cell], 1.0f);
        kelHideNode(chosenMarker);
        kelHideNode(selectionFrame);
        // Charged only here, so a refused hint costs nothing and a waiting one is charged when
        // finishSwap calls this method again.
        if (scoreKeeper) scoreKeeper->addHintPenalty();
        break;
    case kelTileSwapRules::Hint::Waits:
    case kelTileSwapRules::Hint::Refused: break;
    }
}

void kelTileGame::endHint() {
    kelShowNode(selectionFrame);
    for (std::int32_t which : {0, 1}) {
        const std::int32_t cell = rules_.hintCell(which);
        // The blink can stop at any alpha, so it is put back to 1. A hint cell outside the tiles
        // is passed over.
        if (cell >= 0 && cell < tileCount()) kelSetAlphaStill(tiles_[cell], 1.0f);
    }
}

void kelTileGame::solve() {
    recordFinish();
    if (rules_.solve()) showSolved();
}

void kelTileGame::showSolved() {
    kelApplication* app = getApplication();
    if (app && app->pda)
        for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) app->pda->setButtonEnabled(i, false);
    for (kelTileGameObject* tile : tiles_) {
        tile->hideAll();
        tile->atHome = false;
    }
    kelHideNode(selectionFrame);
    kelHideNode(chosenMarker);
    // This changes the alpha the picture came with; levelPicture.choose restores it at the next
    // set-up.
    if (levelPicture.picture) levelPicture.picture->fadeTo(1.0f, kPictureFadeSeconds, 0.0f);
}

void kelTileGame::update(float dt) {
    xuiContainer::update(dt);
    using State = kelTileSwapRules::State;
    switch (rules_.state()) {
    case State::Play:
        if (pulse) kelPulseAlpha(selectionFrame, 1.0f, kPulseLow, kPulseSeconds);
        break;
    case State::Chosen:
        kelPulseAlpha(chosenMarker, 1.0f, kPulseLow, kPulseSeconds);
        if (pulse) kelPulseAlpha(selectionFrame, 1.0f, kPulseLow, kPulseSeconds);
        break;
    case State::Swapping:
        // finishSwap puts both tiles back into their containers, so it has to wait for the slower
        // move.
        if (tiles_[rules_.firstCell()]->move.arrived() && tiles_[rules_.secondCell()]->move.arrived()) finishSwap();
        break;
    case State::Hint:
        // Each leg from 1 to 0 or back takes 0.25 seconds, so a tile blinks about twice a second.
        for (std::int32_t which : {0, 1}) kelPulseAlpha(tiles_[rules_.hintCell(which)], 1.0f, 0.0f, kBlinkSeconds);
        break;
    case State::Idle:
    case State::Solved: break;
    }
    // Runs after the switch, so a swap that ended in this update is already settled when the
    // rules' time moves on.
    switch (rules_.update(dt)) {
    case kelTileSwapRules::Tick::HintEnded: endHint(); break;
    case kelTileSwapRules::Tick::Complete:
        if (kelApplication* app = getApplication()) app->onLevelComplete();
        break;
    case kelTileSwapRules::Tick::None: break;
    }
}

}  // namespace kel
