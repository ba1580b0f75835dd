/*
 * Connects the rules object pairs_ to the nodes on the screen. Pointer events are turned into
 * tiles and passed to pairs_, which also gets each frame's time; the board in turn offers the
 * labels, sounds, scoring and level end as calls that take plain indices and counts. A level
 * arrives as another board: checkLevel tests it, takeLevel moves its tiles and settings over, and
 * reset then hands those settings to pairs_. Shuffling changes the order of the children, and
 * layoutTiles derives positions from that order, so a shuffle shows only after a new layout.
 */
#include "src/kelMatchTwoGameBoard.h"

#include <utility>

#include "engine/Exception.h"
#include "src/kelErrorSites.h"
#include "engine/nblPath.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "src/kelApplication.h"
#include "src/kelFormat.h"
#include "src/kelMatchTwoGameTile.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelPickingTraversal.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// A label's caption as the player sees it holds at most this many characters.
constexpr std::size_t kLabelLength = 80;

}  // namespace

kelMatchTwoGameBoard::kelMatchTwoGameBoard() : kelNode<xuiContainer>(kelNodeType::MatchTwoGameBoard), pairs_(*this) {}

kelMatchTwoGameBoard::~kelMatchTwoGameBoard() = default;

void kelMatchTwoGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                          xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    auto sound = [&](std::u16string_view name) { return xuiGetReference<xuiSFX>(a, name, cache, xuiNodeType::SFX); };
    pairsCount = xuiGetIntAttribute(a, u"pairscount");
    static constexpr std::u16string_view kTypes[] = {u"identical", u"samecolor", u"sametype", u"usedtogether"};
    // The position in kTypes becomes matchType, so "sametype" gives 2, the value reset() tests. A
    // name that is not in the list leaves matchType as it was.
    const std::u16string type = xmlGetAttribute(u"", a, u"type");
    for (std::int32_t i = 0; i < kelMatchTwoPairs::kMatchTypes; ++i)
        if (type == kTypes[i]) matchType = i;
    tileBack = texture(u"tileback");
    highlight = texture(u"highlight");
    select = texture(u"select");
    shadow = texture(u"shadow");
    sounds[kelMatchTwoPairs::Sound::TileClicked] = sound(u"sfxtileclicked");
    sounds[kelMatchTwoPairs::Sound::TilesMatched] = sound(u"sfxtilesmatched");
    sounds[kelMatchTwoPairs::Sound::LevelWin] = sound(u"levelwinsfx");
    static constexpr std::u16string_view kLabels[kelMatchTwoPairs::Label::Count] = {
        u"labelindentical", u"labelsamecolor", u"labelsametype", u"labelusedtogether", u"labelmiss",
        u"labelmatch",      u"labelend",       u"labelmatchof",  u"labelmatchedin"};
    for (std::int32_t i = 0; i < kelMatchTwoPairs::Label::Count; ++i)
        labels[i] = xuiGetReference<xuiLabel>(a, kLabels[i], cache, xuiNodeType::Label);
    rows = xuiGetIntAttribute(a, u"rows");
    cols = xuiGetIntAttribute(a, u"cols");
    score = xuiGetReference<kelScore>(a, u"score", cache, kelNodeType::Score);
}

// Keeps the order of the children but skips those that are not tiles, so a position in the result
// can differ from the child index.
std::vector<kelMatchTwoGameTile*> kelMatchTwoGameBoard::tiles() const {
    std::vector<kelMatchTwoGameTile*> out;
    for (std::int32_t i = 0; i < childCount(); ++i)
        if (auto* tile = kelMatchTwoGameTile::fromNode(childAt(i))) out.push_back(tile);
    return out;
}

// Throws unless the node is a board whose pair count lies between 1 and the most pairs its own
// tiles can form. A null node fails the cast and is reported like a node of another type.
void kelMatchTwoGameBoard::checkLevel(const xuiNode* node) {
    auto* board = dynamic_cast<const kelMatchTwoGameBoard*>(node);
    if (!board) throw ArgumentException(site::MatchTwoNoBoard);
    std::vector<const kelMatchTwoCard*> cards;
    for (kelMatchTwoGameTile* tile : board->tiles()) cards.push_back(tile);
    if (board->pairsCount < 1 || board->pairsCount > kelMatchTwoPairs::mostPairs(cards))
        throw ArgumentException(site::MatchTwoUnwinnable);
}

// Moves the tiles out of the level, which is left without children, and appends them to this
// board's own. The grid size, shadow, sounds, labels and score stay this board's. pairs_ learns of
// the new count and match type only through reset().
void kelMatchTwoGameBoard::takeLevel(kelMatchTwoGameBoard& level) {
    pairsCount = level.pairsCount;
    matchType = level.matchType;
    // Pictures the level does not name stay the screen's own.
    for (auto [from, to] : {std::pair{level.tileBack, &tileBack}, std::pair{level.highlight, &highlight},
                            std::pair{level.select, &select}})
        if (from) *to = from;
    for (auto& child : level.removeAllChildren()) addChild(std::move(child));
}

// Starts the rules afresh with the current settings and shows the board. Match types 1 and 3 hide
// all four instruction nodes.
void kelMatchTwoGameBoard::reset() {
    pairs_.reset(pairsCount, matchType);
    // The instructions of the identical and same-type levels sit beside the board.
    xuiNode* around = getParent();
    auto show = [&](std::u16string_view id, std::int32_t type, bool shown) {
        if (xuiNode* node = xuiNodeSearchTraversal::findById(around, type, id)) kelSetNodeFlags(node, xuiNodeFlags::Visible, shown);
    };
    show(u"instructions_indentical", xuiNodeType::Label, matchType == 0);
    show(u"instructionsimg_indentical", xuiNodeType::Image, matchType == 0);
    show(u"instructions_similar", xuiNodeType::Label, matchType == 2);
    show(u"instructionsimg_similar", xuiNodeType::Image, matchType == 2);
    setFlags(xuiNodeFlags::Visible, true);
}

// Walks forward and swaps each child with one at or after it: with 6 children and i = 2, r is 0 to
// 3 and the partner is child 2 to 5. A swap happens only between two tiles, so other children keep
// their index and with it their place in the grid.
void kelMatchTwoGameBoard::shuffleTiles() {
    const std::int32_t n = childCount();
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const std::int32_t r = crtRand() % (n - i);
        if (r != 0 && kelMatchTwoGameTile::fromNode(childAt(i)) && kelMatchTwoGameTile::fromNode(childAt(i + r)))
            swapChildren(i, i + r);
    }
}

// The child index gives the grid place row by row: with 4 columns, child 5 goes to row 1, column
// 1. A child that is not a tile uses up its place and leaves a gap. The spacing comes from the
// size of the tile's current back, while the tile keeps its own width and height; without a back
// it lands at 0, 0.
void kelMatchTwoGameBoard::layoutTiles() {
    std::int32_t index = 0;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t col = 0; col < cols; ++col, ++index) {
            kelMatchTwoGameTile* tile = kelMatchTwoGameTile::fromNode(childAt(index));
            if (!tile) continue;
            const xuiTexture* back = tile->currentBack();
            const std::int32_t w = back ? back->width() : 0;
            const std::int32_t h = back ? back->height() : 0;
            const xuiRect r = tile->getRect(false);
            tile->setRect(col * w, row * h, r.w, r.h, true);
        }
    }
}

void kelMatchTwoGameBoard::hideTiles(xuiContainer* container) {
    if (!container) return;
    for (std::int32_t i = 0; i < container->childCount(); ++i)
        if (kelMatchTwoGameTile* tile = kelMatchTwoGameTile::fromNode(container->childAt(i))) kelHideNode(tile);
}

void kelMatchTwoGameBoard::stopPlay() { pairs_.stop(); }

// Null when the pick gives no tile; hover and click receive that null too.
kelMatchTwoGameTile* kelMatchTwoGameBoard::pickTile(std::int32_t x, std::int32_t y) {
    kelPickingTraversal picking;
    return kelMatchTwoGameTile::fromNode(picking.pickSafe(1, this, x, y));
}

bool kelMatchTwoGameBoard::handleEvent(const xuiEvent& event) {
    if (event.type == xuiEventType::MouseMotion) {
        pairs_.hover(pickTile(event.motion.x, event.motion.y));
    } else if (event.type == xuiEventType::MouseButtonDown && event.button.button == 1) {
        // Stored before the click is passed on, because pairFound() gets no position and scores at
        // the last press. Presses that miss the tiles move it as well.
        pressX_ = event.button.x;
        pressY_ = event.button.y;
        pairs_.click(pickTile(event.button.x, event.button.y));
    }
    return false;
}

void kelMatchTwoGameBoard::update(float dt) {
    xuiContainer::update(dt);
    pairs_.update(dt);
}

// Hides all labels before showing one, so messages replace each other. An index out of range
// leaves the current label alone.
void kelMatchTwoGameBoard::showLabel(std::int32_t index) {
    if (index < 0 || index >= kelMatchTwoPairs::Label::Count) return;
    for (xuiLabel* label : labels) kelHideNode(label);
    kelShowNode(labels[index]);
}

void kelMatchTwoGameBoard::playSound(std::int32_t index) {
    if (index >= 0 && index < 3 && sounds[index]) sounds[index]->play();
}

// The pattern is read from one label and the result written to another, so the pattern survives
// for the next value. Neither index is checked here; callers must pass valid ones.
void kelMatchTwoGameBoard::formatLabel(std::int32_t target, std::int32_t format, std::int32_t value) {
    xuiLabel* label = labels[target];
    const xuiLabel* pattern = labels[format];
    if (!label || !pattern) return;
    std::u16string text = kelFormat(pattern->getText(), {value});
    if (text.size() > kLabelLength) text.resize(kLabelLength);
    label->setText(text);
}

void kelMatchTwoGameBoard::updateMatchLabel(std::int32_t pairsFound) {
    formatLabel(kelMatchTwoPairs::Label::Match, kelMatchTwoPairs::Label::MatchOf, pairsFound);
}

void kelMatchTwoGameBoard::updateEndLabel(std::int32_t attempts) {
    formatLabel(kelMatchTwoPairs::Label::End, kelMatchTwoPairs::Label::MatchedIn, attempts);
}

// The points are added before the milestones are checked.
void kelMatchTwoGameBoard::pairFound() {
    if (score) score->addMatchTwo(pressX_, pressY_);
    if (kelApplication* app = getApplication()) app->checkMilestonesAfterPairs();
}

void kelMatchTwoGameBoard::won() {
    if (kelApplication* app = getApplication()) app->enablePdaButtons(false, true, true);
}

// The tiles are hidden before the application is told that the level is complete.
void kelMatchTwoGameBoard::finished() {
    hideTiles(this);
    if (kelApplication* app = getApplication()) app->onLevelComplete();
}

}  // namespace kel
