/*
 * Makes the nodes of the game's own XML elements and routes their attributes to a reader. One
 * table macro, KEL_NODE_TYPES, is expanded several times with different row macros, so creation,
 * dispatch, the pass lookup and the forwarding readers all follow the same rows. A node made by
 * createNode goes to readAttributes with a phase, and its reader runs only in the pass its row
 * names. The one state kept between elements is the last pause button, which ties a later overlay
 * container to it, so the order of elements in a document matters.
 */
#include "src/kelXMLExtension.h"

#include <type_traits>

#include "engine/xuiContainer.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelAllButton.h"
#include "src/kelBlockPuzzleGame.h"
#include "src/kelBlockPuzzleGameBlock.h"
#include "src/kelBlockPuzzleGameBoard.h"
#include "src/kelClock.h"
#include "src/kelCluesFoundContainer.h"
#include "src/kelDialogImage.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyObjects.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelFinalBlockPuzzleGame.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalJigSawGamePiece.h"
#include "src/kelFinalMahjongGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelFinalSilhouettePuzzleObject.h"
#include "src/kelFloatingPoints.h"
#include "src/kelHScoreRow.h"
#include "src/kelHScoreTable.h"
#include "src/kelHiddenItem.h"
#include "src/kelHint.h"
#include "src/kelImage.h"
#include "src/kelImageFader.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveSet.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelJigSawGamePuzzle.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelJigSawImageInfo.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelListBox.h"
#include "src/kelMahjongGame.h"
#include "src/kelMahjongGameBoard.h"
#include "src/kelMahjongGameTilePiece.h"
#include "src/kelMainMenu.h"
#include "src/kelMatchThreeGame.h"
#include "src/kelMatchThreeGameBoard.h"
#include "src/kelMatchThreeGameItem.h"
#include "src/kelMatchThreeGameItemType.h"
#include "src/kelMatchThreeGameTile.h"
#include "src/kelMatchTwoGame.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelMatchTwoGameTile.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMireluneSceneButton.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelMission.h"
#include "src/kelMissionDialog.h"
#include "src/kelMissions.h"
#include "src/kelPauseButton.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelPlaceGameObjects.h"
#include "src/kelPlayerOnList.h"
#include "src/kelQuitButton.h"
#include "src/kelRadioButton.h"
#include "src/kelScore.h"
#include "src/kelSimonSaysGame.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSimonSaysGameObjects.h"
#include "src/kelSlider.h"
#include "src/kelSpecialItem1.h"
#include "src/kelSpecialItem2.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelSpotDiffObject.h"
#include "src/kelSpotDiffObjects.h"
#include "src/kelTileGame.h"
#include "src/kelTileGameObject.h"
#include "src/kelTileGameObjects.h"
#include "src/kelTileRotGame.h"
#include "src/kelTileRotGameObject.h"
#include "src/kelTileRotGameObjects.h"
#include "src/kelUnpauseHotSpot.h"
#include "src/kelWordSearchGame.h"
#include "src/kelWordSearchGameTile.h"
#include "src/kelWordSearchGameTiles.h"

namespace kel {

// The extern declaration in the header gives this const external linkage; without it a const at
// namespace scope would be private to this file.
const std::u16string kelNamespacePrefix = u"mir";

namespace {

// The few classes whose constructor takes the type id (so that a subclass
// can pass its own) get their element's id; the others are default-made.
template <class T>
std::unique_ptr<xuiNode> makeNode(std::int32_t type) {
    // Decided when compiled: the branch not taken is discarded, so a class without such a
    // constructor still builds. The test also accepts a single parameter that an int32 merely
    // converts to, so a class built from a bool or float would be handed the type id as its value.
    if constexpr (std::is_constructible_v<T, std::int32_t>) {
        return std::make_unique<T>(type);
    } else {
        (void)type;
        return std::make_unique<T>();
    }
}

// Special and hidden items take clicks whatever their "flags" say.
void markForEvents(xuiNode* node) {
    // The mark readers are public and pass their node on unchecked, so null is stopped here.
    if (node) node->setFlags(xuiNodeFlags::Events, true);
}

}  // namespace

kelXMLExtension::kelXMLExtension() : xuiXMLExtension(kelNamespacePrefix, u"") {}

kelXMLExtension::~kelXMLExtension() = default;

// Expands to one comparison per row in table order; the match is exact, letter case included. The
// row arguments not needed here fall into the variadic tail, which lets one macro serve the rows
// with a reader and those without.
std::unique_ptr<xuiNode> kelXMLExtension::createNode(std::u16string_view localName) {
// Each name's length is fixed when compiled: a miss costs a length compare.
#define KEL_CREATE(element, name, cls, id, ...) \
    if (constexpr std::u16string_view known(element); localName == known) return makeNode<cls>(id);
    KEL_NODE_TYPES(KEL_CREATE, KEL_CREATE, KEL_CREATE)
#undef KEL_CREATE
    return nullptr;
}

// Picks the case by the node's stored type id. A type in the table is finished inside the switch
// whatever the phase, because its case returns even when the pass does not match; only other types
// reach the container test at the end.
void kelXMLExtension::readAttributes(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes,
                                     xuiXMLNodeCache& cache, std::int32_t phase) {
    if (!node) return;
    // A game node's stored id is the one game id it answers, so the switch
    // finds the reader that asking isA id by id would.
    switch (node->getType()) {
// Each row becomes a case label, so two rows with the same id would not compile. The stored id
// picks the case, but the reader still runs only if isA agrees.
#define KEL_DISPATCH(element, name, cls, id, kinds, reader, pass)                    \
    case id:                                                                         \
        if (phase == (pass) && node->isA(id)) reader(parent, node, attributes, cache); \
        return;
// Rows without a reader need a case too: returning keeps their nodes out of the container step
// that the default leads to.
#define KEL_NO_DISPATCH(element, name, cls, id, kinds) \
    case id:                                          \
        return;
        KEL_NODE_TYPES(KEL_DISPATCH, KEL_DISPATCH, KEL_NO_DISPATCH)
#undef KEL_DISPATCH
#undef KEL_NO_DISPATCH
        default:
            break;
    }
    // Asks isA rather than comparing the stored id, so a type outside the table that also answers
    // as a container gets its overlay id looked at.
    if (phase == xuiReadPass::Second && node->isA(xuiNodeType::Container))
        readContainerAttributes(parent, node, attributes, cache);
}

// The prefix is ignored. Other names that createNode does make still give 0, so this is no test
// for whether an element is known.
std::int32_t kelXMLExtension::typeId(std::u16string_view, std::u16string_view localName) {
    return localName == u"imagefader" ? kelNodeType::ImageFader : 0;
}

// Built from the same rows readAttributes dispatches on, so a pass changed in the table changes in
// both places at once.
std::int32_t kelXMLExtension::readPass(std::int32_t type) {
    switch (type) {
#define KEL_PASS(element, name, cls, id, kinds, reader, pass) \
    case id:                                                  \
        return pass;
#define KEL_NO_PASS(element, name, cls, id, kinds) \
    case id:                                      \
        return xuiReadPass::None;
        KEL_NODE_TYPES(KEL_PASS, KEL_PASS, KEL_NO_PASS)
#undef KEL_PASS
#undef KEL_NO_PASS
    }
    // Reached only by an id without a row. None is the answer even for a type whose nodes get the
    // container step of readAttributes.
    return xuiReadPass::None;
}

// The guard holds a general node. The unchecked cast relies on setLastPauseButton being the one
// place that fills it, and with nothing but a kelPauseButton.
kelPauseButton* kelXMLExtension::lastPauseButton() const { return static_cast<kelPauseButton*>(lastPauseButton_.get()); }

// The class readers are handed this extension as their first argument, which is how a pause button
// can report itself here.
void kelXMLExtension::setLastPauseButton(kelPauseButton* button) { lastPauseButton_.watch(button); }

// The class readers: the node goes to its class's own readAttributes.
#define KEL_FORWARD_READER(element, name, cls, id, kinds, reader, pass)                               \
    void kelXMLExtension::reader(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes, \
                                 xuiXMLNodeCache& cache) {                                            \
        if (auto* n = dynamic_cast<cls*>(node)) n->readAttributes(*this, parent, attributes, cache); \
    }
#define KEL_NOT_FORWARDED(...)
// Defines the readers of the table's first group. Those of the second group are written out below
// and the third has none, so both expand to nothing; a new row in the second group without a
// definition below compiles but does not link. A node that is not of the row's class is skipped
// silently by the dynamic_cast.
KEL_NODE_TYPES(KEL_FORWARD_READER, KEL_NOT_FORWARDED, KEL_NOT_FORWARDED)
#undef KEL_FORWARD_READER
#undef KEL_NOT_FORWARDED

// A pause overlay container placed after its pause button becomes that
// button's overlay; any other container, or one with no button before it,
// binds nothing.
void kelXMLExtension::readContainerAttributes(xuiNode*, xuiNode* node, const xmlAttributeList& attributes,
                                              xuiXMLNodeCache&) {
    const std::u16string_view id = xmlGetAttributeView(u"", attributes, u"id");
    if (id != u"pauseoverlay" && id != u"eyespypauseoverlay") return;
    kelPauseButton* button = lastPauseButton();
    // The button stays remembered after the binding, so a second overlay container after the same
    // button replaces the first.
    if (button && node) button->overlay = node;
}

// This and the two item readers below ignore all but the node; they keep the full signature
// because the dispatch calls every reader with the same arguments.
void kelXMLExtension::markHiddenItem(xuiNode*, xuiNode* node, const xmlAttributeList&, xuiXMLNodeCache&) {
    markForEvents(node);
}

void kelXMLExtension::markSpecialItem1(xuiNode*, xuiNode* node, const xmlAttributeList&, xuiXMLNodeCache&) {
    markForEvents(node);
}

void kelXMLExtension::markSpecialItem2(xuiNode*, xuiNode* node, const xmlAttributeList&, xuiXMLNodeCache&) {
    markForEvents(node);
}

// The silhouette stage's objects read everything a finale object reads first.
void kelXMLExtension::readFinalSilhouettePuzzleObjectAttributes(xuiNode* parent, xuiNode* node,
                                                                const xmlAttributeList& attributes,
                                                                xuiXMLNodeCache& cache) {
    // Calls the generated reader directly, without another pass test. The order counts: where both
    // readers set the same value, the one from the silhouette class stands.
    readFinalPuzzleObjectAttributes(parent, node, attributes, cache);
    if (auto* object = dynamic_cast<kelFinalSilhouettePuzzleObject*>(node))
        object->readAttributes(*this, parent, attributes, cache);
}

bool kelParseBool(std::u16string_view text) { return text == u"true"; }

std::int32_t kelParseHorizontalAlign(std::u16string_view text) { return xuiParseHAlign(text); }

std::int32_t kelParseVerticalAlign(std::u16string_view text) { return xuiParseVAlign(text); }

xuiNode* kelGetNodeAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                             const xuiXMLNodeCache& cache) {
    // Sees only what the cache holds at this moment, so it must run after the named node was
    // registered. The node's kind is not checked; the caller has to do that before casting.
    return cache.find(xmlGetAttributeView(u"", attributes, name));
}

void kelReadPictureSide(const xmlAttributeList& attributes, std::int32_t& side, xuiImage& picture) {
    const std::u16string_view sideText = xmlGetAttributeView(u"left", attributes, u"side");
    // An absent "side" reads as "left" and so writes 0, while an unknown text such as "top" writes
    // nothing. The caller must therefore give side a value beforehand.
    if (sideText == u"left") side = 0;
    else if (sideText == u"right") side = 1;
    picture.frameOriginX = xuiGetIntAttribute(attributes, u"ox", u"0");
    picture.frameOriginY = xuiGetIntAttribute(attributes, u"oy", u"0");
}

xuiNode* kelFindNodeByIdOfType(std::u16string_view id, const xuiXMLNodeCache& cache, std::int32_t type) {
    // An unknown id and a node of the wrong kind both give null, so the caller cannot tell the two
    // apart.
    return cache.findOfKind(id, type);
}

}  // namespace kel
