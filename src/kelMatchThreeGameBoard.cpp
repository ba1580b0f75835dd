/*
 * Keeps the nodes of the match-three grid in step with a rules object that works on cell indexes.
 * The board translates both ways: calls from the game turn tiles into indexes, and the rules
 * report back through the view methods, which create, move and delete the real items and pictures.
 * Work starts with setUp, then enterCell for each tile, then fill; after that update lets the
 * rules advance, and itemSettled, itemGone and the like tell them how far the animations are.
 * Items belong to the items layer, while cells_, itemList_ and blasts_ hold plain pointers that
 * must be dropped when the nodes go.
 */
#include "src/kelMatchThreeGameBoard.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Exception.h"
#include "engine/nblPath.h"
#include "src/kelErrorSites.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMatchThreeGameItemType.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr float kClearFlashSeconds = 1.15f;
constexpr float kSweepSeconds = 0.1f;
constexpr float kBackgroundFadeSeconds = 0.25f;

// Places from a level's numbers may lie anywhere: they stop at the integer limits.
std::int32_t trunc(float v) { return truncToInt32(v); }
// a + b - c
std::int32_t plusMinus(std::int32_t a, std::int32_t b, std::int32_t c) {
    return xuiControl::saturatedSum(xuiControl::saturatedSum(a, b), c == INT32_MIN ? INT32_MAX : -c);
}

}  // namespace

kelMatchThreeGameBoard::kelMatchThreeGameBoard() : kelNode<xuiContainer>(kelNodeType::MatchThreeGameBoard) {
    rules_.view = this;
}

// The rules hold a plain pointer to this board, which must not be left behind while the members
// are torn down.
kelMatchThreeGameBoard::~kelMatchThreeGameBoard() { rules_.view = nullptr; }

void kelMatchThreeGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                            xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    normal = texture(u"normal");
    cleared = texture(u"cleared");
    clearedover = texture(u"clearedover");
    powerUpTextures[kelMatchThreePowerUp::Vertical] = texture(u"powerupv");
    powerUpTextures[kelMatchThreePowerUp::Horizontal] = texture(u"poweruph");
    powerUpTextures[kelMatchThreePowerUp::Both] = texture(u"powerupvh");
    rows = xuiGetIntAttribute(a, u"rows");
    cols = xuiGetIntAttribute(a, u"cols");
    tilex = xuiGetIntAttribute(a, u"tilex");
    tiley = xuiGetIntAttribute(a, u"tiley");
    powerupsizew = xuiGetIntAttribute(a, u"powerupsizew");
    powerupsizeh = xuiGetIntAttribute(a, u"powerupsizeh");
}

void kelMatchThreeGameBoard::setUp() {
    // The limits are checked before rules_ and cells_ are touched, so a level that is refused
    // leaves the old grid as it was.
    if (rows < 0 || cols < 0 || rows > kMaxSide || cols > kMaxSide) throw ArgumentException(site::Match3BoardTooLarge);
    // Cells and items are placed from the level's offsets and sizes: each stays near the screen.
    const auto nearScreen = [](std::int32_t v) { return v >= -kMaxOffset && v <= kMaxOffset; };
    const auto tileSized = [](std::int32_t v) { return v >= 0 && v <= kMaxTile; };
    if (!nearScreen(tilex) || !nearScreen(tiley) || (game && (!tileSized(game->tilew) || !tileSized(game->tileh))))
        throw ArgumentException(site::Match3BoardPlace);
    if (!tileSized(powerupsizew) || !tileSized(powerupsizeh)) throw ArgumentException(site::Match3ItemPlace);
    std::vector<xuiNode*> kinds;
    xuiNodeSearchTraversal::findAllOfType(kinds, this, kelNodeType::MatchThreeGameItemType);
    for (xuiNode* node : kinds) {
        auto* kind = static_cast<kelMatchThreeGameItemType*>(node);
        const xuiRect r = kind->getRect(false);
        if (!nearScreen(kind->ox) || !nearScreen(kind->oy) || !tileSized(r.w) || !tileSized(r.h) ||
            !tileSized(kind->framew) || !tileSized(kind->frameh))
            throw ArgumentException(site::Match3ItemPlace);
    }
    rules_.setUp(rows, cols);
    cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), nullptr);
    initialized_ = true;
    // The order up, down, left, right is the one startBlast relies on: it takes 0 and 1 for the
    // vertical pair and 2 and 3 for the horizontal.
    static constexpr std::u16string_view kTemplates[4] = {u"bombanim_up", u"bombanim_down", u"bombanim_left",
                                                          u"bombanim_right"};
    for (std::int32_t i = 0; i < 4; ++i) {
        templates_[i] = static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, kTemplates[i]));
        if (!templates_[i]) continue;
        templates_[i]->frameDuration = game ? game->tuning.kBombAnimFrameDuration : 0.0f;
        templates_[i]->playCount = 1;
    }
    auto container = [&](std::u16string_view id) {
        return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, id));
    };
    itemTypes_ = container(u"itemtypes");
    backgroundTiles_ = container(u"backgroundtiles");
    powerUps_ = container(u"powerups");
    for (std::int32_t k = 0; k < 3; ++k) rules_.powerUpPictures[k] = powerUpTextures[k] != nullptr;
    rules_.state = kelMatchThreeBoardState::Idle;
}

// Throws for a wrong place or before setUp, unlike cellOf, which answers null. The result can
// still be null for a place without a tile.
kelMatchThreeGameTile* kelMatchThreeGameBoard::cellAt(std::int32_t col, std::int32_t row) const {
    if (!initialized_) throw ArgumentException(site::Match3BoardUninit121);
    if (row < 0 || col < 0 || row >= rules_.rows() || col >= rules_.cols()) throw ArgumentException(site::Match3BoardBounds119);
    return cells_[static_cast<std::size_t>(rules_.index(row, col))];
}

kelMatchThreeGameTile* kelMatchThreeGameBoard::cellOf(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(cells_.size()) ? cells_[static_cast<std::size_t>(index)] : nullptr;
}

// The place must hold this very tile: one that was replaced by a later tile with the same column
// and row gets -1, as does null or a place outside the grid.
std::int32_t kelMatchThreeGameBoard::indexOf(const kelMatchThreeGameTile* cell) const {
    if (!cell || !rules_.inGrid(cell->row, cell->col)) return -1;
    const std::int32_t i = rules_.index(cell->row, cell->col);
    return cells_[static_cast<std::size_t>(i)] == cell ? i : -1;
}

void kelMatchThreeGameBoard::enterCell(kelMatchThreeGameTile* cell) {
    if (!cell) return;
    cellAt(cell->col, cell->row);  // throws outside the grid
    const std::int32_t i = rules_.index(cell->row, cell->col);
    if (kelMatchThreeGameTile* earlier = cells_[static_cast<std::size_t>(i)]; earlier && earlier != cell)
        earlier->item = nullptr;
    cells_[static_cast<std::size_t>(i)] = cell;
    // The rules get the rectangle as it is now, so the tile has to be positioned before this call.
    const xuiRect r = cell->getRect(false);
    rules_.addCell(cell->row, cell->col, r.x, r.y, r.w, r.h);
}

std::int32_t kelMatchThreeGameBoard::cellCount() const {
    return static_cast<std::int32_t>(std::count_if(cells_.begin(), cells_.end(), [](auto* c) { return c != nullptr; }));
}

void kelMatchThreeGameBoard::fill(bool tutorial) {
    // Walks a copy, because deleteItem takes entries out of itemList_ during the loop.
    for (auto* item : std::vector<kelMatchThreeGameItem*>(itemList_)) deleteItem(item);
    itemsLayer_ = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"items"));
    rules_.kinds.clear();
    if (itemTypes_) {
        for (std::int32_t i = 0; i < itemTypes_->childCount(); ++i) {
            // A child that is not a kind still gets an entry, marked as absent. That keeps the
            // index in kinds equal to the child index, which itemCreated uses to find the kind.
            auto* kind = dynamic_cast<kelMatchThreeGameItemType*>(itemTypes_->childAt(i));
            rules_.kinds.push_back({kind != nullptr, kind && kind->hasPictures(), kind ? kind->number : 0});
        }
    }
    rules_.tutorial = tutorial;
    rules_.hasGame = game != nullptr;
    rules_.tileW = game ? game->tilew : 0;
    rules_.tileH = game ? game->tileh : 0;
    if (itemsLayer_) {
        if (tutorial) rules_.fillTutorial();
        else rules_.fillRandom();
    }
    itemsReordered();
    // dropPowerUpPictures takes this link away when a level ends, so the tiles get it again for
    // the new one.
    for (auto* cell : cells_)
        if (cell) cell->powerUpContainer = powerUps_;
    if (game) game->tuning.fallAcceleration = game->tuning.kDropVelIncr;
    rules_.cascadeCount = 0;
    // The tutorial's layout counts as settled from the start, while a random one has to come to
    // rest; the game waits in Starting until the state is Idle.
    rules_.state = tutorial ? kelMatchThreeBoardState::Idle : kelMatchThreeBoardState::Settling;
}

// Like the other forwards below, this passes tiles to the rules as indexes; a tile that is null or
// not on the board goes in as -1.
void kelMatchThreeGameBoard::swap(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b) {
    rules_.swapItems(indexOf(a), indexOf(b));
}

bool kelMatchThreeGameBoard::swapMakesLine(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b) const {
    return rules_.swapMakesLine(indexOf(a), indexOf(b));
}

void kelMatchThreeGameBoard::createPowerUpsAfterSwap(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b) {
    rules_.createPowerUpsAfterSwap(indexOf(a), indexOf(b));
}

void kelMatchThreeGameBoard::showHint() {
    std::int32_t a = -1, b = -1;
    rules_.showHint(a, b);
}

void kelMatchThreeGameBoard::startTutorialHint(kelMatchThreeGameTile*& a, kelMatchThreeGameTile*& b) {
    std::int32_t ia = -1, ib = -1;
    rules_.startTutorialHint(ia, ib);
    a = cellOf(ia);
    b = cellOf(ib);
}

void kelMatchThreeGameBoard::pointBetween(kelMatchThreeGameTile* a, kelMatchThreeGameTile* b, std::int32_t& x,
                                          std::int32_t& y) const {
    rules_.pointBetween(indexOf(a), indexOf(b), x, y);
}

void kelMatchThreeGameBoard::update(float) { rules_.update(); }

void kelMatchThreeGameBoard::dropPowerUpPictures() {
    // The tiles let go of their pictures before the container is emptied, so none keeps a pointer
    // to a deleted one.
    for (auto* cell : cells_)
        if (cell) {
            cell->forgetPowerUpPicture();
            cell->powerUpContainer = nullptr;
        }
    if (powerUps_) (void)powerUps_->removeAllChildren();
}

// cells_ is cleared near the end, because the item links and dropPowerUpPictures still walk it.
// Afterwards cellAt throws until setUp has run again.
void kelMatchThreeGameBoard::clear() {
    if (itemsLayer_) (void)itemsLayer_->removeAllChildren();
    itemsLayer_ = nullptr;
    itemList_.clear();
    for (auto* cell : cells_)
        if (cell) cell->item = nullptr;
    dropPowerUpPictures();
    powerUps_ = nullptr;
    for (const Blast& blast : std::vector<Blast>(blasts_)) deleteBlast(blast);
    blasts_.clear();
    if (itemTypes_)
        for (std::int32_t i = 0; i < itemTypes_->childCount(); ++i)
            if (auto* kind = dynamic_cast<kelMatchThreeGameItemType*>(itemTypes_->childAt(i))) kind->stillTexture = nullptr;
    cells_.clear();
    rules_.clear();
    initialized_ = false;
}

// --- the rules' view ---

kelMatchThreeGameItem* kelMatchThreeGameBoard::itemOf(std::int32_t cell) const {
    kelMatchThreeGameTile* c = cellOf(cell);
    return c ? c->item : nullptr;
}

void kelMatchThreeGameBoard::deleteItem(kelMatchThreeGameItem* item) {
    if (!item) return;
    // The link is cut just if it still leads to this item; by now the tile may hold another one.
    if (item->cell && item->cell->item == item) item->cell->item = nullptr;
    // Taken out of the list while the pointer is still good: removeChild ends the layer's hold on
    // the item, which may be destroyed there.
    itemList_.erase(std::remove(itemList_.begin(), itemList_.end(), item), itemList_.end());
    if (auto* parent = xuiContainer::fromNode(item->getParent())) (void)parent->removeChild(item);
}

void kelMatchThreeGameBoard::itemCreated(std::int32_t cell, std::int32_t kindIndex, bool dropIn) {
    kelMatchThreeGameTile* c = cellOf(cell);
    auto* kind = itemTypes_ ? dynamic_cast<kelMatchThreeGameItemType*>(itemTypes_->childAt(kindIndex)) : nullptr;
    // The still texture's size is read further down, so a kind without pictures creates no item.
    if (!c || !kind || !kind->hasPictures() || !itemsLayer_) return;
    auto item = std::make_unique<kelMatchThreeGameItem>(kind->stillTexture, kind->animatedTexture, kind->bombTexture);
    item->offset = xuiPoint(kind->ox, kind->oy);
    item->setFrameSize(kind->framew, kind->frameh);
    item->frameDuration = kind->framedur;
    item->playCount = -1;
    item->cell = c;
    c->clearPowerUp();
    c->item = item.get();
    item->typeNumber = kind->number;
    // A pointer, not a copy: changes to fallAcceleration during a cascade reach items already
    // made.
    item->tuning = game ? &game->tuning : nullptr;
    const xuiRect cr = c->getRect(false);
    const xuiRect kr = kind->getRect(false);
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    // Centres the kind's size on the tile and adds its offset. Tile x 100 and width 50, kind width
    // 60 and ox 4 give 100 + 4 - 5 = 99. The item's own size is that of the still texture.
    item->setRect(trunc(f(cr.x) + f(kind->ox) - (f(kr.w) - f(cr.w)) / 2.0f),
                  trunc(f(cr.y) + f(kind->oy) - (f(kr.h) - f(cr.h)) / 2.0f),
                  kind->stillTexture->width(), kind->stillTexture->height(), false);
    item->setFlagWord(xuiNodeFlags::Traverse | xuiNodeFlags::Update | xuiNodeFlags::Render);
    if (dropIn) item->startDropIn();
    // The raw pointer is noted before the move below leaves item empty; from then on the layer
    // owns it.
    itemList_.push_back(item.get());
    itemsLayer_->addChild(std::move(item));
}

void kelMatchThreeGameBoard::itemFalls(std::int32_t from, std::int32_t to) {
    kelMatchThreeGameTile* source = cellOf(from);
    kelMatchThreeGameItem* item = source ? source->item : nullptr;
    if (!item) return;
    source->item = nullptr;
    item->startFallTo(cellOf(to));
}

void kelMatchThreeGameBoard::itemsSwapped(std::int32_t a, std::int32_t b) {
    kelMatchThreeGameTile* ca = cellOf(a);
    kelMatchThreeGameTile* cb = cellOf(b);
    if (!ca || !cb) return;
    kelMatchThreeGameTile::swapPowerUps(*ca, *cb);
    kelMatchThreeGameItem* ia = ca->item;
    kelMatchThreeGameItem* ib = cb->item;
    // Both links are read and cleared before either item moves. Clearing cb after ia had set off
    // could wipe a link made by that move.
    ca->item = nullptr;
    cb->item = nullptr;
    if (ia) ia->startMoveTo(cb);
    if (ib) ib->startMoveTo(ca);
}

void kelMatchThreeGameBoard::itemScaleOut(std::int32_t cell, bool quick) {
    if (auto* item = itemOf(cell)) item->startScaleOut(quick);
}

void kelMatchThreeGameBoard::itemArmed(std::int32_t cell, bool armed) {
    auto* item = itemOf(cell);
    if (!item) return;
    if (armed) {
        item->arm();
    } else {
        item->disarm();
        item->showStillPicture();
    }
}

void kelMatchThreeGameBoard::itemDeleted(std::int32_t cell) { deleteItem(itemOf(cell)); }

void kelMatchThreeGameBoard::itemHint(std::int32_t cell) {
    if (auto* item = itemOf(cell)) item->startHintAnimation();
}

void kelMatchThreeGameBoard::itemPulse(std::int32_t cell, bool on) {
    if (auto* item = itemOf(cell)) item->setPulsing(on);
}

void kelMatchThreeGameBoard::powerUpChanged(std::int32_t cell) {
    kelMatchThreeGameTile* c = cellOf(cell);
    if (!c) return;
    // The kind is read from the rules, so they must have changed the cell before this is called.
    // None is handled first, as it has no texture to look up.
    const std::int32_t kind = rules_.cell(cell).powerUp;
    if (kind == kelMatchThreePowerUp::None) c->clearPowerUp();
    else c->setPowerUp(powerUpTextures[kind], kind);
}

void kelMatchThreeGameBoard::backgroundCleared(std::int32_t cell, bool first) {
    kelMatchThreeGameTile* c = cellOf(cell);
    if (!c) return;
    // The shadow goes on the first clearing; a later one on the same tile repeats just the flash.
    if (first && c->shadow) kelSetNodeFlags(c->shadow, xuiNodeFlags::Visible, false);
    c->startFade(kelMatchThreeBackground::Cleared, kClearFlashSeconds);
}

void kelMatchThreeGameBoard::backgroundSwept(std::int32_t cell) {
    if (kelMatchThreeGameTile* c = cellOf(cell)) c->startFade(rules_.cell(cell).background, kSweepSeconds);
}

void kelMatchThreeGameBoard::playSound(std::int32_t sound) {
    if (sound >= 0 && sound < 4 && sounds[sound]) sounds[sound]->play();
}

void kelMatchThreeGameBoard::score(std::int32_t x, std::int32_t y, std::int32_t run, std::int32_t clearedTiles,
                                   std::int32_t cascades) {
    if (scoreKeeper) scoreKeeper->addMatchThree(x, y, run, clearedTiles, cascades);
}

void kelMatchThreeGameBoard::itemsReordered() {
    if (!itemsLayer_) return;
    // Takes the nodes out, sorts by y and adds them back, so that items lower on the screen come
    // later in the layer: y 120, 40, 80 becomes 40, 80, 120. The stable sort keeps the order among
    // items of equal y.
    std::vector<std::unique_ptr<xuiControl>> shown = itemsLayer_->removeAllChildren();
    std::stable_sort(itemList_.begin(), itemList_.end(),
                     [](kelMatchThreeGameItem* a, kelMatchThreeGameItem* b) { return a->getRect(false).y < b->getRect(false).y; });
    for (kelMatchThreeGameItem* item : itemList_) {
        auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& p) { return p.get() == item; });
        // Moving leaves a null in shown, which is how the last loop tells what has been put back.
        if (it != shown.end()) itemsLayer_->addChild(std::move(*it));
    }
    // Anything else the layer held keeps its place after the items.
    for (auto& other : shown)
        if (other) itemsLayer_->addChild(std::move(other));
}

xuiImage* kelMatchThreeGameBoard::cloneBlastAnimation(xuiImage* blastTemplate) {
    auto* parent = xuiContainer::fromNode(blastTemplate->getParent());
    if (!parent) return nullptr;
    // Set on the template so that the copy takes it over; removeFinishedBlasts later looks for
    // Stop as the sign that the copy has played out.
    blastTemplate->playType = xuiPlayType::SingleShot;
    auto copy = std::make_unique<xuiImage>(*blastTemplate);
    copy->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    copy->currentFrame = 0;
    xuiImage* raw = copy.get();
    parent->addChild(std::move(copy));
    raw->invalidate();
    return raw;
}

std::int32_t kelMatchThreeGameBoard::startBlast(std::int32_t cell, std::int32_t direction, std::int32_t& frames) {
    frames = 0;
    kelMatchThreeGameTile* c = cellOf(cell);
    const bool vertical = direction == kelMatchThreeBlastDir::Up || direction == kelMatchThreeBlastDir::Down;
    // Both pictures of the axis must exist, even though one is shown: a level with bombanim_up but
    // no bombanim_down gets -1 for either direction.
    xuiImage* first = templates_[vertical ? 0 : 2];
    xuiImage* second = templates_[vertical ? 1 : 3];
    xuiImage* t = templates_[direction];
    if (!c || !first || !second || !game || !t) return -1;
    // A picture that could never play to its end would hold the level for ever:
    // its cells are blasted at once instead.
    if (t->frameCount < 2 || !(t->frameDuration > 0.0f)) return -1;
    const xuiRect r = c->getRect(false);
    const float fw = static_cast<float>(t->frameWidth), fh = static_cast<float>(t->frameHeight);
    // The template itself is moved and then copied. Up and Left end at the far side of the
    // power-up: y 200, powerupsizeh 40 and frame height 300 put the top at -60 and the bottom at
    // 240. Down and the default case start at the tile's own edge. Across the axis the picture is
    // centred on the tile: x 100, width 50 and frame width 70 give 90.
    switch (direction) {
    case kelMatchThreeBlastDir::Up:
        t->setPosition(trunc(static_cast<float>(r.x) - (fw - static_cast<float>(r.w)) / 2.0f), plusMinus(r.y, powerupsizeh, t->frameHeight));
        break;
    case kelMatchThreeBlastDir::Down:
        t->setPosition(trunc(static_cast<float>(r.x) - (fw - static_cast<float>(r.w)) / 2.0f), r.y);
        break;
    case kelMatchThreeBlastDir::Left:
        t->setPosition(plusMinus(r.x, powerupsizew, t->frameWidth), trunc(static_cast<float>(r.y) - (fh - static_cast<float>(r.h)) / 2.0f));
        break;
    default:
        t->setPosition(r.x, trunc(static_cast<float>(r.y) - (fh - static_cast<float>(r.h)) / 2.0f));
        break;
    }
    xuiImage* copy = cloneBlastAnimation(t);
    if (!copy) return -1;
    frames = copy->frameCount;
    blasts_.push_back({nextBlastId_, copy});
    return nextBlastId_++;
}

std::int32_t kelMatchThreeGameBoard::blastFrame(std::int32_t blast) const {
    for (const Blast& b : blasts_)
        if (b.id == blast) return b.copy->currentFrame;
    return -1;
}

void kelMatchThreeGameBoard::deleteBlast(const Blast& blast) {
    kelSetNodeFlags(blast.copy, xuiNodeFlags::Visible, false);
    if (auto* parent = xuiContainer::fromNode(blast.copy->getParent())) (void)parent->removeChild(blast.copy);
}

// Works from the newest backwards and stops at the first one still playing, so an older finished
// blast may stay a while. With 1, 2 and 3, where 3 has stopped and 2 plays, 3 is removed and the
// answer is false. True means that none is left; ids are added to gone, which is not emptied
// first.
bool kelMatchThreeGameBoard::removeFinishedBlasts(std::vector<std::int32_t>& gone) {
    while (!blasts_.empty()) {
        const Blast newest = blasts_.back();
        if (newest.copy->playType != xuiPlayType::Stop) return false;
        blasts_.pop_back();
        deleteBlast(newest);
        gone.push_back(newest.id);
    }
    return true;
}

// An empty cell never holds a move up: it answers true here and in itemGone, and false in
// itemClearRequested and itemFalling.
bool kelMatchThreeGameBoard::itemSettled(std::int32_t cell) const {
    auto* item = itemOf(cell);
    return !item || item->isSettled();
}

bool kelMatchThreeGameBoard::itemGone(std::int32_t cell) const {
    auto* item = itemOf(cell);
    return !item || item->state == kelMatchThreeItemState::Gone;
}

bool kelMatchThreeGameBoard::itemClearRequested(std::int32_t cell) const {
    auto* item = itemOf(cell);
    return item && item->state == kelMatchThreeItemState::ClearRequested;
}

bool kelMatchThreeGameBoard::itemFalling(std::int32_t cell) const {
    auto* item = itemOf(cell);
    return item && item->state == kelMatchThreeItemState::Falling;
}

// False holds the cascade while the second help bubble is open; a board without a game runs on.
bool kelMatchThreeGameBoard::continueCascade() { return !game || game->showSecondHelp(); }

void kelMatchThreeGameBoard::cascadeStep() {
    // Adds to the acceleration on each step, so later cascades fall faster when the increment is
    // positive. The sum grows until the game leaves Resolving or fill starts a level, and either
    // puts it back.
    if (game) game->tuning.fallAcceleration += game->tuning.kDropVelCascadeIncr;
}

void kelMatchThreeGameBoard::noMoreMoves() {
    if (game) game->onNoMoreMoves();
}

void kelMatchThreeGameBoard::fadeBackgroundPictures() {
    if (!backgroundTiles_) return;
    for (std::int32_t i = 0; i < backgroundTiles_->childCount(); ++i) {
        xuiControl* child = backgroundTiles_->childAt(i);
        if (!child || !child->isA(xuiNodeType::Image)) continue;
        auto* image = static_cast<xuiImage*>(child);
        // Alpha and elapsed time start afresh, so with a picture present backgroundPicturesFaded
        // is false until the quarter-second fade has run.
        image->setAlpha(1.0f);
        image->targetAlpha = 0.0f;
        image->fadeDuration = kBackgroundFadeSeconds;
        image->fadeElapsed = 0.0f;
        image->fadeDelay = 0.0f;
    }
}

// Counts a board without background pictures as faded, so that waiting for the fade cannot last
// for ever there.
bool kelMatchThreeGameBoard::backgroundPicturesFaded() const {
    if (!backgroundTiles_) return true;
    for (std::int32_t i = 0; i < backgroundTiles_->childCount(); ++i) {
        xuiControl* child = backgroundTiles_->childAt(i);
        if (child && child->isA(xuiNodeType::Image) && static_cast<xuiImage*>(child)->alpha > 0.0f) return false;
    }
    return true;
}

}  // namespace kel
