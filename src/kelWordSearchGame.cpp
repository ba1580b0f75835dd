/*
 * Runs a word-search level inside a grid that belongs to the level data. Set-up builds one tile
 * per cell and lets the rules place the words; a left drag then marks a line of cells, and its
 * release checks that line against the words still to be found. The state field decides which
 * input and which timers count, and the last word leads through Finishing, Fading and Ending to
 * the application's level-complete call. Tiles and strokes are owned by containers of the grid and
 * held here as plain pointers, so entry points first call forgetReleasedGrid.
 */
#include "src/kelWordSearchGame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/nblPath.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelImage.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelScore.h"
#include "src/kelWordSearchGameTile.h"
#include "src/kelWordSearchGameTiles.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::int32_t kPdaButtons = 9;
constexpr float kStrokeFade = 0.5f;

xuiContainer* findContainer(xuiNode* root, std::u16string_view id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(root, xuiNodeType::Container, id));
}

// Turns a distance into a step of one cell: 3 gives 1, -3 gives -1 and 0 gives 0.
std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

kelWordSearchGame::kelWordSearchGame() : kelNode<xuiContainer>(kelNodeType::WordSearchGame), rules_(rand01) {}

kelWordSearchGame::~kelWordSearchGame() = default;

void kelWordSearchGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    foundSound = xuiGetReference<xuiSFX>(a, u"foundsfx", cache, xuiNodeType::SFX);
    clickedSound = xuiGetReference<xuiSFX>(a, u"clickedsfx", cache, xuiNodeType::SFX);
    score = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    originX = xuiGetIntAttribute(a, u"originx", u"0");
    originY = xuiGetIntAttribute(a, u"originy", u"0");
    tileX = xuiGetIntAttribute(a, u"tilex", u"0");
    tileY = xuiGetIntAttribute(a, u"tiley", u"0");
}

// Looked up afresh on each call and not kept, so it follows the level data; null when there is
// none or it is of another kind.
kelWordSearchGameTiles* kelWordSearchGame::grid() const {
    xuiNode* node = getLevelData();
    return node && node->isA(kelNodeType::WordSearchGameTiles) ? dynamic_cast<kelWordSearchGameTiles*>(node) : nullptr;
}

// Null outside the grid, and also while the rules already have a size but the tiles are not built
// yet. Callers pass the result on or test it.
kelWordSearchGameTile* kelWordSearchGame::cellAt(std::int32_t c, std::int32_t r) const {
    if (!rules_.inside(c, r)) return nullptr;
    const auto i = static_cast<std::size_t>(rules_.index(c, r));
    return i < cells_.size() ? cells_[i] : nullptr;
}

kelWordSearchGameTile* kelWordSearchGame::cellAtPoint(std::int32_t x, std::int32_t y) const {
    for (kelWordSearchGameTile* cell : cells_)
        if (cell->getRect(false).contains(x, y)) return cell;
    return nullptr;
}

// ---- set-up ------------------------------------------------------------------------

void kelWordSearchGame::showLevelImage(const std::u16string& levelName) {
    // The previous image gets back the alpha it had when shown and is hidden first, because
    // levelImageAlpha_ is about to be overwritten with the new image's value.
    if (levelImage_) {
        levelImage_->setAlpha(levelImageAlpha_);
        levelImage_->setFlags(xuiNodeFlags::Visible, false);
        levelImage_ = nullptr;
    }
    auto* image = dynamic_cast<xuiImage*>(
        xuiNodeSearchTraversal::findById(childAt(0), xuiNodeType::Image, u"minigame_" + levelName));
    if (!image) return;
    levelImage_ = image;
    levelImageAlpha_ = image->getAlpha();
    image->setAlpha(levelImageAlpha_);
    image->fadeTo(levelImageAlpha_, 0.0f, 0.0f);
    image->setFlags(xuiNodeFlags::Visible, true);
    image->invalidate();
}

// Needs the rules' size set, tiles_ and locked_ found, and cells_ empty, since it only appends.
// Tiles go in row by row, so k = r * columns + c: with 10 columns, row 2 and column 3 make k 23.
// The same k picks the locked image and the shadow by their place in their containers.
void kelWordSearchGame::buildCells(kelWordSearchGameTiles& tiles) {
    const std::int32_t count = rules_.columns() * rules_.rows();
    cells_.reserve(static_cast<std::size_t>(count));
    xuiContainer* shadows = findContainer(&tiles, u"shadows");
    for (std::int32_t r = 0, k = 0; r < rules_.rows(); ++r)
        for (std::int32_t c = 0; c < rules_.columns(); ++c, ++k) {
            auto cell = std::make_unique<kelWordSearchGameTile>();
            // An even draw gives font1, an odd one font2: 0.3 becomes 0 and 0.7 becomes 1. A draw
            // of exactly 1 becomes 2, which is even and still valid.
            cell->font = static_cast<std::int32_t>(rand01() * 2.0f) % 2 == 0 ? tiles.font1 : tiles.font2;
            std::copy(tiles.normal.begin(), tiles.normal.end(), cell->backgrounds.begin());
            cell->selectedTexture = tiles.selected;
            cell->setFlags(xuiNodeFlags::Visible, true);
            cell->pickBackground(rand01);
            const std::int32_t x = originX + c * cellW_;
            const std::int32_t y = originY + r * cellH_;
            cell->setRect(x, y, cellW_, cellH_, true);
            cell->letterOffsetX = tileX;
            cell->letterOffsetY = tileY;
            if (auto* lockedImage = dynamic_cast<xuiImage*>(locked_->childAt(k))) {
                lockedImage->setPosition(x, y);
                lockedImage->setFlags(xuiNodeFlags::Render, true);
                cell->locked = lockedImage;
            }
            // Shadows are optional, so a tile without one keeps a null pointer, which later code
            // tests. The shadow sits 6 pixels left of and 4 above its tile.
            if (auto* shadow = shadows ? dynamic_cast<xuiImage*>(shadows->childAt(k)) : nullptr) {
                shadow->setPosition(x - 6, y - 4);
                shadow->setFlags(xuiNodeFlags::Render, true);
                cell->shadow = shadow;
            }
            // The plain pointer is stored before the move, which leaves cell empty. From then on
            // tiles_ owns the tile and cells_ only borrows it.
            cells_.push_back(cell.get());
            tiles_->addChild(std::move(cell));
        }
    tiles_->invalidate();
}

// Handles a grid that went away or was replaced since set-up. Its tiles, strokes and containers
// may be destroyed by then, so the pointers are dropped without being used, the rules are emptied
// and play stops. Nothing happens while the built grid is still the current one, or when nothing
// was built.
void kelWordSearchGame::forgetReleasedGrid() {
    if (builtGrid_.get() && builtGrid_.get() == grid()) return;
    if (!builtGrid_.get() && cells_.empty()) return;
    builtGrid_.watch(nullptr);
    cells_.clear();
    hintCells_.clear();
    selectionMarks_.clear();
    selectionStrokes_.clear();
    foundStrokes_.clear();
    lastCell_ = nullptr;
    lines_ = tiles_ = locked_ = nullptr;
    rules_.reset(0, 0);
    state = kelWordSearchState::Idle;
}

// The order matters: the rules get their size before the tiles are built from it, and the words
// are placed before letters are copied to tiles and labels are shown. Without level data of the
// right kind, or without both the "tiles" and "locked" containers, it returns before the state
// becomes Playing, so presses do nothing.
void kelWordSearchGame::setUpLevel(const std::u16string& levelName) {
    recordSetUp(levelName);
    forgetReleasedGrid();
    kelWordSearchGameTiles* tiles = grid();
    if (!tiles) return;
    showLevelImage(levelName);
    // The first normal texture sets the cell size for the whole grid. Without it the size is 0,
    // which colOf and rowOf guard against before dividing.
    cellW_ = tiles->normal[0] ? tiles->normal[0]->width() : 0;
    cellH_ = tiles->normal[0] ? tiles->normal[0]->height() : 0;
    locked_ = findContainer(tiles, u"locked");
    tiles_ = findContainer(tiles, u"tiles");
    if (!tiles_ || !locked_) {
        tiles_ = locked_ = nullptr;
        return;
    }
    builtGrid_.watch(tiles);
    rules_.reset(std::clamp(tiles->columns, 0, kMaxGridSide), std::clamp(tiles->rows, 0, kMaxGridSide));
    buildCells(*tiles);
    lines_ = findContainer(tiles, u"lines");
    const std::vector<std::u16string> chosen = rules_.build(tiles->text);
    // A word of n letters needs n - 1 strokes, so the sum of the lengths is enough room for all
    // found strokes. Words of 5 and 4 letters reserve 9 and use 7.
    std::size_t letters = 0;
    for (const std::u16string& word : chosen) letters += word.size();
    foundStrokes_.reserve(letters);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const kelWordSearchLetter& letter = rules_.letter(static_cast<std::int32_t>(i));
        cells_[i]->setLetters(letter.real, letter.shown);
        cells_[i]->inWord = letter.inWord;
    }
    state = kelWordSearchState::Playing;
    showLabels(chosen);
    strokes_ = findContainer(this, u"strokes");
    if (strokes_)
        for (std::int32_t i = 0; i < strokes_->childCount(); ++i)
            if (xuiControl* child = strokes_->childAt(i); child && child->isA(kelNodeType::Image))
                child->setFlags(xuiNodeFlags::Visible, false);
    if (auto* anim = dynamic_cast<kelEyeSpyAnimation*>(
            xuiNodeSearchTraversal::findById(this, kelNodeType::EyeSpyAnimation, u"eyespyanimpda"))) {
        anim->setFrameDuration(0.0675f);
        anim->setPlayCount(1);
    }
}

// Labels are filled in the order of the chosen words. The position in shownLabels_ matters later,
// as strikeWordLabel uses it to pick the stroke image.
void kelWordSearchGame::showLabels(const std::vector<std::u16string>& chosen) {
    shownLabels_.clear();
    xuiContainer* labels = findContainer(this, u"labels");
    if (!labels) return;
    for (std::int32_t i = 0; i < labels->childCount(); ++i)
        if (xuiControl* child = labels->childAt(i); child && child->isA(xuiNodeType::Label))
            child->setFlags(xuiNodeFlags::Visible, false);
    // With fewer labels than words, none is shown: all were hidden just above and shownLabels_
    // stays empty, so no word is struck through either.
    if (static_cast<std::size_t>(labels->childCount()) < chosen.size()) return;
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        auto* label = dynamic_cast<xuiLabel*>(labels->childAt(static_cast<std::int32_t>(j)));
        if (!label || rules_.words().count(chosen[j]) == 0) continue;
        label->setFlags(xuiNodeFlags::Visible, true);
        label->setText(chosen[j]);
        label->setAlpha(1.0f);
        shownLabels_.push_back(label);
    }
}

// ---- selection ---------------------------------------------------------------------

bool kelWordSearchGame::gridArea(std::int32_t x, std::int32_t y) const {
    // The right and bottom edges are outside. With originX 100 and 10 columns of 40 pixels, x from
    // 100 to 499 counts.
    return x >= originX && y >= originY && x < originX + rules_.columns() * cellW_ &&
           y < originY + rules_.rows() * cellH_;
}

std::int32_t kelWordSearchGame::colOf(std::int32_t x) const {
    // Whole cells from the origin: x 185 with originX 100 and width 40 gives 85 / 40 = 2. The
    // inner max keeps the clamp's upper bound at 0 when the grid has no columns, since a bound
    // below the lower one is undefined.
    return cellW_ > 0 ? std::clamp((x - originX) / cellW_, 0, std::max(rules_.columns() - 1, 0)) : 0;
}

std::int32_t kelWordSearchGame::rowOf(std::int32_t y) const {
    return cellH_ > 0 ? std::clamp((y - originY) / cellH_, 0, std::max(rules_.rows() - 1, 0)) : 0;
}

// A press, the moves and the release make one selection. The press is taken only in Playing and
// moves to Selecting; motion and release count only there, so a hint or the ending blocks new
// selections. Press and motion are consumed when they change the selection, while the release is
// always passed on with false.
bool kelWordSearchGame::handleEvent(const xuiEvent& event) {
    forgetReleasedGrid();
    if (event.type == xuiEventType::MouseButtonDown && event.button.button == 1 &&
        state == kelWordSearchState::Playing) {
        const std::int32_t x = event.button.x, y = event.button.y;
        if (!gridArea(x, y)) return false;
        kelWordSearchGameTile* cell = cellAtPoint(x, y);
        if (!cell) return false;
        startCol = endCol = colOf(x);
        startRow = endRow = rowOf(y);
        state = kelWordSearchState::Selecting;
        lastCell_ = cell;
        selectionMarks_.clear();
        markCell(cell);
        return true;
    }
    if (event.type == xuiEventType::MouseMotion && event.motion.buttons == 1 &&
        state == kelWordSearchState::Selecting) {
        const std::int32_t x = event.motion.x, y = event.motion.y;
        if (!gridArea(x, y)) return false;
        kelWordSearchGameTile* cell = nullptr;
        for (kelWordSearchGameTile* c : cells_)
            if (c != lastCell_ && c->getRect(false).contains(x, y)) {
                cell = c;
                break;
            }
        // Moving about within the last cell changes nothing, so the line is not rebuilt and the
        // click sound does not repeat on every small motion.
        if (!cell) return false;
        // The line is rebuilt from the start cell whenever the pointer enters another cell, so the
        // old marks and strokes must go first or they would pile up.
        clearSelectionMarks();
        removeStrokes(selectionStrokes_);
        lastCell_ = cell;
        endCol = colOf(x);
        endRow = rowOf(y);
        const std::int32_t d = directionCode(endCol, endRow, startCol, startRow);
        // Codes up to NorthWest are the eight straight directions. Back on the start cell only
        // that cell is marked; any other code leaves nothing marked, and releasing there finds no
        // word.
        if (d <= kelWordSearchDirection::NorthWest) {
            addStrokes(endCol, endRow, startCol, startRow, d);
            playSound(clickedSound);
            markLine(endCol, endRow, startCol, startRow);
        } else if (d == kelWordSearchDirection::Same) {
            markCell(cellAt(startCol, startRow));
        }
        if (tiles_) tiles_->invalidate();
        return true;
    }
    if (event.type == xuiEventType::MouseButtonUp && event.button.button == 1 &&
        state == kelWordSearchState::Selecting) {
        // Set before the check, because complete() replaces it with Finishing when the last word
        // falls; setting it afterwards would cancel the ending.
        state = kelWordSearchState::Playing;
        const std::int32_t d = directionCode(endCol, endRow, startCol, startRow);
        // A word may be dragged from either end. If CAT is dragged from its T, the first check
        // reads TAC and fails; the second swaps the ends and turns the direction by half a circle,
        // so code 1 becomes 5 and code 5 becomes 1.
        if (d <= kelWordSearchDirection::NorthWest &&
            (checkSelection(startCol, startRow, endCol, endRow, d) ||
             checkSelection(endCol, endRow, startCol, startRow, (d + 4) % 8))) {
            // The strokes of a found word move to the other list and the selection list is
            // emptied, so the clean-up below does not remove them. They stay on screen until the
            // fade.
            foundStrokes_.insert(foundStrokes_.end(), selectionStrokes_.begin(), selectionStrokes_.end());
            selectionStrokes_.clear();
            if (rules_.words().empty()) complete();
        }
        clearSelectionMarks();
        removeStrokes(selectionStrokes_);
    }
    return false;
}

// Takes null, as cellAt may give it. The cell is also recorded, which is how clearSelectionMarks
// and checkSelection know the selection without searching the grid.
void kelWordSearchGame::markCell(kelWordSearchGameTile* cell) {
    if (!cell) return;
    cell->selected = true;
    cell->invalidate();
    selectionMarks_.push_back(cell);
}

// The end comes first in the parameters, but marking goes from the start and includes both ends.
// From (2,5) to (5,2), n is 3 and the step is (1,-1), marking (2,5), (3,4), (4,3) and (5,2).
void kelWordSearchGame::markLine(std::int32_t ec, std::int32_t er, std::int32_t sc, std::int32_t sr) {
    const std::int32_t n = std::max(std::abs(ec - sc), std::abs(er - sr));
    const std::int32_t sx = sign(ec - sc), sy = sign(er - sr);
    for (std::int32_t i = 0; i <= n; ++i) markCell(cellAt(sc + i * sx, sr + i * sy));
}

void kelWordSearchGame::clearSelectionMarks() {
    for (kelWordSearchGameTile* cell : selectionMarks_)
        if (cell->selected) {
            cell->selected = false;
            cell->invalidate();
        }
    selectionMarks_.clear();
}

// Lays one stroke piece between each pair of neighbouring cells, so n steps give n pieces and not
// n + 1. Opposite directions share a texture. Straight pieces take the size of the ns texture,
// diagonal ones that of their own.
void kelWordSearchGame::addStrokes(std::int32_t ec, std::int32_t er, std::int32_t sc, std::int32_t sr,
                                   std::int32_t d) {
    kelWordSearchGameTiles* tiles = grid();
    if (!lines_ || !tiles) return;
    xuiTexture* texture = nullptr;
    switch (d) {
    case kelWordSearchDirection::North: case kelWordSearchDirection::South: texture = tiles->ns; break;
    case kelWordSearchDirection::East: case kelWordSearchDirection::West: texture = tiles->we; break;
    case kelWordSearchDirection::NorthEast: case kelWordSearchDirection::SouthWest: texture = tiles->sw; break;
    default: texture = tiles->se; break;
    }
    const std::int32_t n = std::max(std::abs(ec - sc), std::abs(er - sr));
    const std::int32_t sx = sign(ec - sc), sy = sign(er - sr);
    const std::int32_t wns = tiles->ns ? tiles->ns->width() : 0;
    const std::int32_t hns = tiles->ns ? tiles->ns->height() : 0;
    // Half the difference between texture and cell centres a piece on its cell; half a cell more
    // towards the next one puts it over their border. With cells of 40, a texture 60 wide and a
    // cell at x 180, going east gives 180 + 20 - 10 = 190, so the piece is centred on 220, where
    // the next cell begins.
    const auto offX = static_cast<std::int32_t>(0.5f * static_cast<float>(wns - cellW_));
    const auto offY = static_cast<std::int32_t>(0.5f * static_cast<float>(hns - cellH_));
    const auto halfW = static_cast<std::int32_t>(0.5f * static_cast<float>(cellW_));
    const auto halfH = static_cast<std::int32_t>(0.5f * static_cast<float>(cellH_));
    const bool diagonal = sx != 0 && sy != 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t c = sc + i * sx, r = sr + i * sy;
        if (!cellAt(c, r)) continue;
        const std::int32_t cx = originX + c * cellW_, cy = originY + r * cellH_;
        auto piece = std::make_unique<xuiImage>();
        piece->setFlags(xuiNodeFlags::Visible, true);
        piece->setTexture(texture);
        const std::int32_t w = diagonal ? (texture ? texture->width() : 0) : wns;
        const std::int32_t h = diagonal ? (texture ? texture->height() : 0) : hns;
        piece->setRect(cx + sx * halfW - offX, cy + sy * halfH - offY, w, h, true);
        xuiImage* raw = piece.get();
        lines_->addChild(std::move(piece));
        raw->invalidate();
        selectionStrokes_.push_back(raw);
    }
    lines_->invalidate();
}

// Destroys the listed pieces and empties the list, whose pointers are dead afterwards. Without
// lines_ there is nothing to detach from, so the list is only forgotten.
void kelWordSearchGame::removeStrokes(std::vector<xuiImage*>& list) {
    if (!lines_) {
        list.clear();
        return;
    }
    for (xuiImage* piece : list) {
        // removeChild hands back ownership, and the piece is destroyed when this local goes out of
        // scope at the end of the pass.
        std::unique_ptr<xuiControl> removed = lines_->removeChild(piece);
    }
    if (lines_->childCount() > 0) lines_->invalidate();
    list.clear();
}

// Must run while selectionMarks_ still holds the line, since those tiles become the found ones. On
// a match it marks them, scores, plays the sound, strikes the label and removes the word; on
// failure it changes nothing.
bool kelWordSearchGame::checkSelection(std::int32_t fc, std::int32_t fr, std::int32_t tc, std::int32_t tr,
                                       std::int32_t d) {
    std::vector<std::int32_t> indices;
    const std::u16string text = rules_.lineText(fc, fr, tc, tr, &indices);
    if (text.empty()) return false;
    auto& words = rules_.words();
    const auto found = words.find(text);
    // Matching letters are not enough: direction and cells must be those where the word was
    // placed, so the same letters appearing elsewhere by chance do not count.
    if (found == words.end() || found->second.direction != d || found->second.cells != indices) return false;
    for (kelWordSearchGameTile* cell : selectionMarks_)
        if (cell->selected) {
            cell->found = true;
            if (cell->shadow) cell->shadow->setFlags(xuiNodeFlags::Render, false);
            cell->invalidate();
        }
    if (score) {
        // A match is in the word's own order, so this is the cell of its last letter whichever way
        // it was dragged. The score is given the tile's centre: x 220 and width 40 give 240.
        if (kelWordSearchGameTile* last = cells_[static_cast<std::size_t>(indices.back())]) {
            const xuiRect r = last->getRect(false);
            score->addWordFound(static_cast<std::int32_t>(r.x + 0.5f * r.w), static_cast<std::int32_t>(r.y + 0.5f * r.h));
        }
    }
    playSound(foundSound);
    strikeWordLabel(text);
    // Erasing keeps the word from being scored twice or hinted again, and an empty map is what
    // tells the release handler that the level is done.
    words.erase(found);
    return true;
}

void kelWordSearchGame::strikeWordLabel(const std::u16string& word) {
    if (!strokes_) return;
    for (std::size_t i = 0; i < shownLabels_.size(); ++i) {
        if (shownLabels_[i]->getText() != word) continue;
        if (auto* stroke = dynamic_cast<kelImage*>(strokes_->childAt(static_cast<std::int32_t>(i)))) {
            stroke->setAlpha(1.0f);
            stroke->setFlags(xuiNodeFlags::Visible, true);
            stroke->startGauge(0.0f, 1.0f, 1.0f);
        }
        return;
    }
}

void kelWordSearchGame::playSound(xuiSFX* sound) {
    if (sound) sound->play();
}

// ---- hint, pause, end --------------------------------------------------------------

void kelWordSearchGame::showHint() {
    forgetReleasedGrid();
    const auto& words = rules_.words();
    if (state != kelWordSearchState::Playing || words.empty()) return;
    const auto k = static_cast<std::int32_t>(words.size());
    // The draw is scaled to the number of words: with 5 words, 0.5 gives 2. A draw of exactly 1
    // would give 5, one past the end, so it is held at 4.
    const std::int32_t at = std::min(static_cast<std::int32_t>(rand01() * static_cast<float>(k)), k - 1);
    auto it = words.begin();
    std::advance(it, at);
    hintCells_.clear();
    for (std::int32_t i : it->second.cells)
        if (static_cast<std::size_t>(i) < cells_.size()) hintCells_.push_back(cells_[static_cast<std::size_t>(i)]);
    // A full blink interval passes before the cells first light up. The Hinting state refuses
    // presses and further hints until the time is over, and the penalty is charged only for a hint
    // that really starts.
    blinkTimer_ = kBlinkTime;
    state = kelWordSearchState::Hinting;
    hintTimer_ = kHintTime;
    if (score) score->addHintPenalty();
}

void kelWordSearchGame::setPaused(bool paused) {
    kelMiniGameLevel::setPaused(paused);
    forgetReleasedGrid();
    if (paused) {
        clearSelectionMarks();
        removeStrokes(selectionStrokes_);
    }
    auto showInUse = [paused](xuiContainer* container, std::int32_t type) {
        if (!container) return;
        for (std::int32_t i = 0; i < container->childCount(); ++i) {
            xuiControl* child = container->childAt(i);
            if (!child || !child->isA(type)) continue;
            // Only Render is switched, so Update still tells after the pause which labels and
            // strokes were in use; those without it stay undrawn on resume.
            child->setFlags(xuiNodeFlags::Render, child->hasFlags(xuiNodeFlags::Update) && !paused);
        }
    };
    showInUse(findContainer(this, u"labels"), xuiNodeType::Label);
    showInUse(strokes_, kelNodeType::Image);
    for (kelWordSearchGameTile* cell : cells_) {
        cell->paused = paused;
        cell->invalidate();
    }
}

void kelWordSearchGame::complete() {
    recordFinish();
    if (kelApplication* app = getApplication(); app && app->pda)
        for (std::int32_t i = 0; i < kPdaButtons; ++i) app->pda->setButtonEnabled(i, false);
    // The blink timer is reused for the wait before the fade. A hint cannot be running then, as
    // the two belong to different states.
    blinkTimer_ = kEndDelay;
    state = kelWordSearchState::Finishing;
}

void kelWordSearchGame::startFadeOut() {
    if (locked_)
        for (std::int32_t i = 0; i < locked_->childCount(); ++i)
            if (auto* image = dynamic_cast<xuiImage*>(locked_->childAt(i))) image->fadeTo(0.0f, kStrokeFade, 0.0f);
    for (kelWordSearchGameTile* cell : cells_) {
        // Each tile draws its own delay, up to 0.25, and duration, from 0.25 to 1, so the grid
        // dissolves unevenly. Draws of 0.2 and 0.4 give a delay of 0.05 and a duration of 0.55.
        const float delay = rand01() * 0.25f;
        const float duration = rand01() * 0.75f + 0.25f;
        cell->startFade(0.0f, duration, delay);
        if (cell->shadow) cell->shadow->fadeTo(0.0f, duration, 0.0f);
    }
    for (xuiImage* stroke : foundStrokes_) stroke->fadeTo(0.0f, kStrokeFade, 0.0f);
}

void kelWordSearchGame::update(float dt) {
    xuiContainer::update(dt);
    // Comes before the switch because several states use the tiles. If the grid is gone, the state
    // is Idle by now and no case runs.
    forgetReleasedGrid();
    switch (state) {
    case kelWordSearchState::Hinting:
        blinkTimer_ -= dt;
        if (blinkTimer_ <= 0.0f) {
            blinkTimer_ = kBlinkTime;
            for (kelWordSearchGameTile* cell : hintCells_) {
                cell->selected = !cell->selected;
                cell->invalidate();
            }
        }
        hintTimer_ -= dt;
        if (hintTimer_ <= 0.0f) {
            // The time may run out while the cells are lit, so they are switched off here or the
            // hinted word would stay highlighted.
            for (kelWordSearchGameTile* cell : hintCells_)
                if (cell->selected) {
                    cell->selected = false;
                    cell->invalidate();
                }
            hintCells_.clear();
            state = kelWordSearchState::Playing;
        }
        break;
    case kelWordSearchState::Finishing:
        blinkTimer_ -= dt;
        if (blinkTimer_ <= 0.0f) {
            blinkTimer_ = 0.0f;
            state = kelWordSearchState::Fading;
            startFadeOut();
        }
        break;
    case kelWordSearchState::Fading:
        // The slowest tile decides when the fade is over. With no tiles the test holds at once and
        // the ending goes on.
        if (std::none_of(cells_.begin(), cells_.end(), [](const kelWordSearchGameTile* c) { return c->alpha > 0.0f; }))
            state = kelWordSearchState::Ending;
        break;
    case kelWordSearchState::Ending:
        if (kelApplication* app = getApplication()) {
            // Idle is set before the call, so the end is reported once and a state set during the
            // call is not overwritten. Without an application the state stays Ending and the next
            // frame tries again.
            state = kelWordSearchState::Idle;
            app->onLevelComplete();
        }
        break;
    default:
        break;
    }
}

void kelWordSearchGame::render(xuiRenderContext&) {}

// Marks and strokes are cleared while the tiles and lines_ still exist, since both steps use them;
// only then are the tiles destroyed and the pointers dropped. If the grid was already released,
// the first call has emptied everything and the rest finds nothing to do.
void kelWordSearchGame::clearLevel() {
    forgetReleasedGrid();
    clearSelectionMarks();
    removeStrokes(foundStrokes_);
    removeStrokes(selectionStrokes_);
    if (tiles_)
        for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) std::unique_ptr<xuiControl> gone = tiles_->removeChild(*it);
    // Cells a missing "tiles" never took are gone with the level's document.
    cells_.clear();
    hintCells_.clear();
    lastCell_ = nullptr;
    lines_ = tiles_ = locked_ = nullptr;
    builtGrid_.watch(nullptr);
    rules_.reset(0, 0);
    state = kelWordSearchState::Idle;
}

}  // namespace kel
