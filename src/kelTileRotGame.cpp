/*
 * Plays a picture puzzle in which tiles stay on their cells and are turned until they stand right.
 * setUp copies each tile out of the picture through the level's mask and gives it the angle that
 * rules_ dealt. A press makes the rules select a cell and a turn, the tile animates it, and update
 * calls finishTurn when the tile reports its end. tiles_ is in cell order, which here is also home
 * order, so one index serves the rules, the tiles and their decorations. After a solve, update
 * reports the level complete when the rules' tick says so.
 */
#include "src/kelTileRotGame.h"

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
#include "src/kelTilePicture.h"
#include "src/kelTilePulse.h"
#include "src/kelTileRotGameObject.h"
#include "src/kelTileRotGameObjects.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint8_t kLeftButton = 1;
constexpr std::uint8_t kRightButton = 4;

xuiImage* findImage(xuiNode* under, std::u16string_view id) {
    return dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(under, xuiNodeType::Image, id));
}

xuiContainer* findContainer(xuiNode* under, std::u16string_view id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(under, xuiNodeType::Container, id));
}

xuiNode* firstChildOf(xuiContainer* container) { return container ? container->childAt(0) : nullptr; }

kelPixelView viewOf(const gfTexture* t) {
    // A missing texture, or one that is not 32-bit, becomes an empty view instead of a null
    // pointer for the cutter to follow.
    if (!t || !t->pixels || t->bitsPerPixel != 32) return {};
    return {static_cast<const std::uint8_t*>(t->pixels), t->width, t->height, t->pitch, t->redMask, t->greenMask,
            t->blueMask};
}

}  // namespace

kelTileRotGame::kelTileRotGame() : kelNode<xuiContainer>(kelNodeType::TileRotGame), random([] { return rand01(); }) {}

kelTileRotGame::~kelTileRotGame() = default;

void kelTileRotGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    foundSound = xuiGetReference<xuiSFX>(a, u"foundsfx", cache, xuiNodeType::SFX);
    clickedSound = xuiGetReference<xuiSFX>(a, u"clickedsfx", cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    scoreKeeper = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
}

kelTileRotGameObjects* kelTileRotGame::levelContainer() const {
    return dynamic_cast<kelTileRotGameObjects*>(getLevelData());
}

std::unique_ptr<xuiTexture> kelTileRotGame::cutMaskedTile(xuiTexture* picture, xuiTexture* mask, std::int32_t x,
                                                          std::int32_t y, std::int32_t w, std::int32_t h,
                                                          std::int32_t maskX, std::int32_t maskY) {
    if (w <= 0 || h <= 0) return nullptr;
    gfTexture* tile = gfCreateTexture(w, h);
    if (!tile) return nullptr;
    // Owned from here on, so the new texture is released on any way out. Unlike a view onto the
    // picture, it has pixels of its own.
    auto owned = std::make_unique<xuiTexture>(tile);
    gfTexture* from = picture ? picture->getTexture() : nullptr;
    gfTexture* through = mask ? mask->getTexture() : nullptr;
    // All three are locked before viewOf reads their pixel pointers, and unlocked only after the
    // cut. The picture and the mask may be missing.
    for (gfTexture* t : {from, through, tile})
        if (t) gfLockTexture(t);
    kelCutMaskedTile(viewOf(from), viewOf(through), x, y, w, h, maskX, maskY, static_cast<std::uint8_t*>(tile->pixels),
                     tile->pitch, viewOf(tile));
    for (gfTexture* t : {from, through, tile})
        if (t) gfUnlockTexture(t);
    return owned;
}

void kelTileRotGame::setUp(const std::u16string& levelName) {
    recordSetUp(levelName);
    releaseTiles();
    kelTileRotGameObjects* level = levelContainer();
    // The score keeper is required here because finishTurn uses it without a test. The old tiles
    // are already gone, so returning leaves an empty game.
    if (!level || !scoreKeeper) return;

    xuiImage* picture = levelPicture.choose(firstChildOf(this), levelName);
    if (!picture) return;
    const xuiRect corner = picture->getRect(false);
    originX = corner.x;
    originY = corner.y;

    kelTileRotRules::Grid grid;
    grid.x = originX + level->tileX;
    grid.y = originY + level->tileY;
    grid.columns = level->columns;
    grid.rows = level->rows;
    grid.tileWidth = level->blockW;
    grid.tileHeight = level->blockH;

    objects = findContainer(level, u"objects");
    overlays = findContainer(level, u"overlays");
    shadows = findContainer(level, u"shadows");
    // No container means no tiles, so the grid must be empty as well to match tiles_.
    if (!objects) grid.rows = grid.columns = 0;
    for (std::int32_t r = 0; r < grid.rows; ++r) {
        for (std::int32_t c = 0; c < grid.columns; ++c) {
            auto tile = std::make_unique<kelTileRotGameObject>();
            // The cut is measured within the picture, so the origin is left out: with tileX 10 and
            // a tile width of 50, column 2 is cut at x 110. Every tile uses the same part of the
            // mask.
            tile->setOwnedTexture(cutMaskedTile(picture->getTexture(), level->mask, level->tileX + c * grid.tileWidth,
                                                level->tileY + r * grid.tileHeight, grid.tileWidth, grid.tileHeight,
                                                level->maskX, level->maskY));
            tile->owner = this;
            tile->homeIndex = r * grid.columns + c;
            tile->square = level->square;
            tile->setFlags(xuiNodeFlags::Visible, true);
            tiles_.push_back(tile.get());
            objects->addChild(std::move(tile));
        }
    }

    backgroundOverlay = findImage(firstChildOf(level), u"tile_background_overlay");
    selectionFrame = findImage(firstChildOf(level), u"tile_select");
    if (selectionFrame) {
        kelSetNodeFlags(selectionFrame, xuiNodeFlags::Render, false);
        selectionFrame->setPosition(originX + level->ox, originY + level->oy);
    }

    // The rules must be set up before their angles are read below.
    rules_.setUp(grid, random);
    for (std::int32_t i = 0; i < tileCount(); ++i) {
        kelTileRotGameObject* tile = tiles_[i];
        // The same column now counts from the grid's corner: with originX 40 and tileX 10 it is 50
        // + 2 * 50 = 150. In 4 columns, tile 6 is in column 2, row 1. With no columns there are no
        // tiles, so nothing is divided by 0.
        tile->homeX = grid.x + (i % grid.columns) * grid.tileWidth;
        tile->homeY = grid.y + (i / grid.columns) * grid.tileHeight;
        tile->setRotation(rules_.angle(i));
    }
    for (auto [from, part] :
         {std::pair{overlays, &kelTileRotGameObject::overlay}, {shadows, &kelTileRotGameObject::shadow}}) {
        if (!from) continue;
        for (std::int32_t i = 0; i < from->childCount() && i < tileCount(); ++i) {
            auto* image = dynamic_cast<xuiImage*>(from->childAt(i));
            if (!image) continue;
            kelShowNode(image);
            // Placed once, from the tile's home, since the tiles turn but never change cells.
            image->setPosition(tiles_[i]->homeX + level->ox, tiles_[i]->homeY + level->oy);
            tiles_[i]->*part = image;
        }
    }
    pulse = true;
}

void kelTileRotGame::releaseTiles() {
    for (kelTileRotGameObject* tile : tiles_) {
        if (auto* parent = xuiContainer::fromNode(tile->getParent())) {
            // gone holds the only ownership, so the tile is deleted at the end of this block. Its
            // overlay and shadow were never moved and stay in their containers.
            std::unique_ptr<xuiControl> gone = parent->removeChild(tile);
        }
    }
    tiles_.clear();
    // Without its tiles the game has nothing to play until its next set-up.
    rules_ = kelTileRotRules{};
}

bool kelTileRotGame::handleEvent(const xuiEvent& event) {
    pulse = false;
    // Nothing is taken while a tile turns or after the end, so one turn has to finish before the
    // next press counts.
    if (!levelPicture.picture || rules_.state() != kelTileRotRules::State::Play) return false;
    const xuiRect own = getRect(false);
    const xuiRect area = levelPicture.picture->getRect(false);
    if (event.type == xuiEventType::MouseMotion) {
        const std::int32_t x = event.motion.x - own.x, y = event.motion.y - own.y;
        const std::int32_t cell = area.contains(x, y) ? rules_.cellAt(x, y) : -1;
        // A tile already in place cannot be picked, so the frame stays where it was and, with
        // pulse off, starts no new fade.
        if (cell >= 0 && !rules_.isDone(cell) && selectionFrame) {
            const kelTileRotGameObjects* level = levelContainer();
            const xuiRect r = tiles_[cell]->getRect(false);
            selectionFrame->setFlags(xuiNodeFlags::Render, true);
            selectionFrame->setPosition(r.x + level->ox, r.y + level->oy);
            selectionFrame->setAlpha(1.0f);
            selectionFrame->invalidate();
            pulse = true;
        }
        return false;
    }
    if (event.type != xuiEventType::MouseButtonDown) return false;
    const std::uint8_t button = event.button.button;
    if (button != kLeftButton && button != kRightButton) return false;
    const std::int32_t x = event.button.x - own.x, y = event.button.y - own.y;
    if (!area.contains(x, y)) return false;
    // The button only tells the rules which kind of press this is; a negative cell means that they
    // selected nothing.
    const std::int32_t cell = rules_.press(x, y, button == kLeftButton);
    if (cell < 0) return false;
    // Hides the frame during the turn. With pulse off, update will not fade it in again; the next
    // motion over an unfinished tile brings it back.
    kelSetAlphaStill(selectionFrame, 0.0f);
    if (clickedSound) clickedSound->play();
    // selectedDelta belongs to the press just made, so it is read only after rules_.press.
    tiles_[cell]->startRotation(rules_.selectedDelta());
    return true;
}

void kelTileRotGame::finishTurn() {
    // Fetched before the rules end the turn, while their selected cell is still the one that
    // turned.
    kelTileRotGameObject* turned = tiles_[rules_.selectedCell()];
    const std::vector<std::int32_t> done = rules_.finishTurn();
    for (std::int32_t cell : done) tiles_[cell]->markInPlace();
    // One turn scores and sounds once, however many cells it finished, and the points appear at
    // the centre of the turned tile.
    if (!done.empty()) {
        const xuiRect r = turned->getRect(true);
        scoreKeeper->addTileRotatedInPlace(r.x + r.w / 2, r.y + r.h / 2);
        if (foundSound) foundSound->play();
    }
    if (rules_.state() == kelTileRotRules::State::Solved) showSolved();
}

void kelTileRotGame::solve() {
    recordFinish();
    if (rules_.solve()) showSolved();
}

void kelTileRotGame::showSolved() {
    kelApplication* app = getApplication();
    if (app && app->pda)
        for (std::int32_t i = 0; i < kelPdaButton::Count; ++i) app->pda->setButtonEnabled(i, false);
    kelHideNode(backgroundOverlay);
    for (kelTileRotGameObject* tile : tiles_) {
        // The qualified call runs xuiImage's own setRotation, whatever the tile's class does under
        // that name. Tiles still askew are straightened at once, without a turn.
        tile->xuiImage::setRotation(0.0f);
        // Tiles finished earlier are already marked, so only the rest are marked now, as after a
        // skip.
        if (!tile->inPlace) tile->markInPlace();
    }
    kelHideNode(selectionFrame);
    if (levelPicture.picture) levelPicture.picture->fadeTo(1.0f, kPictureFadeSeconds, 0.0f);
}

void kelTileRotGame::update(float dt) {
    xuiContainer::update(dt);
    switch (rules_.state()) {
    case kelTileRotRules::State::Play:
        if (pulse) kelPulseAlpha(selectionFrame, 1.0f, kPulseLow, kPulseSeconds);
        break;
    case kelTileRotRules::State::Turning:
        // The tile's animation decides when the turn is over; the rules stay in Turning until
        // finishTurn tells them.
        if (tiles_[rules_.selectedCell()]->turnEnded()) finishTurn();
        break;
    case kelTileRotRules::State::Idle:
    case kelTileRotRules::State::Solved: break;
    }
    // Asked in every state, after any finished turn has been settled, so the rules can time the
    // end while the picture fades in.
    if (rules_.update(dt) == kelTileRotRules::Tick::Complete) {
        if (kelApplication* app = getApplication()) app->onLevelComplete();
    }
}

}  // namespace kel
