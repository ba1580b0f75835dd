/*
 * Runs a search scene: a press is tested against the pieces of the sets in the list's slots, and a
 * find is scored, logged and answered with an animation. buildPieceIndex has to run before
 * enterScene, which replays the find log through that index and then fills the list. Feedback is
 * played by copies of the templates that bindFeedbackAnimations looks up; running_ points at the
 * copies, while their parent containers own them. update removes the finished copies and reports a
 * completed scene once none is left.
 */
#include "src/kelEyeSpyArea.h"
#include "src/kelErrorSites.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiFont.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelHint.h"
#include "src/kelImage.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveSet.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelSpecialItem1.h"
#include "src/kelXMLExtension.h"

namespace kel {

// The order must be that of kelFeedback's values, since the node found under name i is stored in
// templates_[i] and later fetched by that value.
const std::array<const char16_t*, kelFeedback::Count> kelFeedbackAnimationNames = {
    u"eyespyanimhint", u"eyespyanimsucess", u"eyespyanimminisucess", u"eyespyanimwrong", u"eyespyanimpda"};

namespace {

// Counted down by update's dt before the first-time hint notice may show.
constexpr float kStartDelay = 30.0f;
constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render;
// Render is left out on purpose: setSceneSuspended switches these two off and later reads Render
// to tell which items were showing.
constexpr std::uint32_t kLive = xuiNodeFlags::Update | xuiNodeFlags::Events;

std::u16string number(std::int32_t n) { return fromAscii(std::to_string(n)); }

// The piece's drawn picture: the rotated or scaled copy only while an angle
// or a scale is set (a stale copy would answer for a picture no longer shown).
const xuiTexture* drawnPicture(const kelEyeSpyImage& piece) {
    const bool transformed = piece.angle != 0.0f || piece.scaleX != 1.0f || piece.scaleY != 1.0f;
    if (transformed && piece.getDerivedTexture()) return piece.getDerivedTexture();
    return piece.getTexture();
}

// A press at (130, 75) on a piece whose rectangle starts at (100, 50) reads the alpha at (30, 25).
// The caller has already checked that the press lies in the rectangle; a piece without a picture
// can't be hit.
bool hitsOpaquePixel(const kelEyeSpyImage& piece, const xuiRect& r, std::int32_t x, std::int32_t y) {
    const xuiTexture* picture = drawnPicture(piece);
    return picture && picture->pixelAlpha(x - r.x, y - r.y) != 0;
}

// Found, still striking through, and not yet in the profile's counts.
bool foundNotCounted(kelEyeSpySet* s) { return s && s->isComplete() && !s->crossedOff && !s->pickCounted; }

}  // namespace

kelEyeSpyArea::kelEyeSpyArea() : kelNode<xuiContainer>(kelNodeType::EyeSpyArea) {}

kelEyeSpyArea::~kelEyeSpyArea() = default;

void kelEyeSpyArea::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // In the order of kelSceneSound's values, by which playSceneSound picks from sounds.
    static constexpr std::array<const char16_t*, kelSceneSound::Count> soundNames = {
        u"foundsfx", u"notfoundsfx", u"interactivepickupsfx", u"cluerevealsfx", u"itemfillsfx"};
    for (std::size_t i = 0; i < soundNames.size(); ++i)
        sounds[i] = xuiGetReference<xuiSFX>(a, soundNames[i], cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clockeyespy", cache, kelNodeType::Clock);
    score = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    font1 = xuiGetReference<xuiFont>(a, u"font1", cache, xuiNodeType::Font);
    font2 = xuiGetReference<xuiFont>(a, u"font2", cache, xuiNodeType::Font);
    px = xuiGetIntAttribute(a, u"px", u"0");
    py = xuiGetIntAttribute(a, u"py", u"0");
    pw = xuiGetIntAttribute(a, u"pw", u"0");
    ph = xuiGetIntAttribute(a, u"ph", u"0");
}

// Without a profile the play counts as limited.
bool kelEyeSpyArea::unlimitedPlay() const { return profile && profile->playingUnlimited; }

void kelEyeSpyArea::seedRandom() {
    if (kelApplication* app = getApplication()) app->seedRandom();
    else crtSrandFromTime();
}

// ---- presses ---------------------------------------------------------------------

bool kelEyeSpyArea::handleEvent(const xuiEvent& event) {
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    const std::int32_t x = event.button.x;
    const std::int32_t y = event.button.y;
    if (!xuiRect(px, py, pw, ph).contains(x, y)) return false;
    // Any left press inside the play area, hit or miss, also cancels the first-time hint notice in
    // update.
    clicked = true;
    if (objectList) {
        // Slots are tried in order and the first set that takes the press ends the search. Within
        // that set the loop runs on, so one press can find two of its pieces that overlap.
        for (std::int32_t slot = 0; slot < kelEyeSpyPlaylist::kSlotCount; ++slot) {
            kelEyeSpySet* set = objectList->slotSet(slot);
            if (!set) continue;
            bool consumed = false;
            // The list is copied: a found piece leaves its container, not its set.
            const std::vector<kelEyeSpyImage*> pieces = set->pieces;
            auto* steps = dynamic_cast<kelInteractiveSet*>(set);
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                kelEyeSpyImage* piece = pieces[j];
                if (piece->found) continue;
                auto* pickUp = dynamic_cast<kelInteractiveStartItem*>(piece);
                // A carried item takes the press itself: it lies on top of the area.
                if (pickUp && pickUp->taken) {
                    consumed = true;
                    continue;
                }
                // Taken before onFound, which may move the piece, so the animation plays where the
                // piece lay when it was pressed.
                const xuiRect r = piece->getRect(false);
                if (!r.contains(x, y) || !hitsOpaquePixel(*piece, r, x, y)) continue;
                const bool earlierMissing = j > 0 && !pieces[j - 1]->found;
                if (pickUp && steps) {
                    // In a multi-step set a later item pressed too early ends the handling with
                    // nothing found. In a sequence set it may be taken, but is marked before
                    // onFound runs.
                    if (steps->isMultiStep && earlierMissing) return false;
                    if (steps->isSequenceStep) pickUp->outOfOrder = earlierMissing;
                }
                consumed = true;
                piece->onFound(this);
                // Interactive sets are left out here because finishInteractiveSet reports them at
                // their target; doing both would score one find twice. The call follows onFound so
                // that isComplete already counts this piece.
                if (!steps) reportFind(set, x, y);
                // Picked-up items count as finds here too. On every second one the hint button is
                // told and the count starts again; showHint also sets it back to zero.
                if (++findCounter >= 2) {
                    findCounter = 0;
                    if (hintButton) hintButton->applyHintMode();
                }
                // A picked-up item gets the small animation and no log line; its line is written
                // by finishInteractiveSet.
                if (pickUp) {
                    playMiniSuccessAnimation(r);
                } else {
                    appendFindLogLine(slot, piece->getId(), unlimitedPlay());
                    playSuccessAnimation(r);
                }
            }
            // A find lets the press go on to the area's children.
            if (consumed) return false;
        }
    }
    // Reached when no listed piece took the press. Collectibles come next, and a press that they
    // refuse as well counts as a miss, with the wrong animation at the pointer.
    if (!offerToCollectibles(event)) {
        if (score) score->registerMissClick(x, y);
        playWrongAnimation(x, y);
    }
    return true;
}

void kelEyeSpyArea::reportFind(kelEyeSpySet* set, std::int32_t x, std::int32_t y) {
    if (score) {
        score->addObjectPicked(x, y);
        if (set->isComplete() && score->getApplication()) score->countPerfectSearch(hintActive);
    }
    if (kelApplication* app = getApplication()) app->onSceneObjectFound(set);
}

// Every kind is offered the press, even after an earlier kind took it.
bool kelEyeSpyArea::offerToCollectibles(const xuiEvent& event) {
    xuiNode* root = childAt(0);
    if (!root) return false;
    bool consumed = false;
    for (std::int32_t type : {kelNodeType::SpecialItem1, kelNodeType::SpecialItem2, kelNodeType::HiddenItem}) {
        std::vector<xuiNode*> items;
        kelFindAllNodesOfType(type, root, items);
        for (xuiNode* node : items) {
            xuiEventTraversal offer(event);
            // The traversal's own result is not used: an item found collecting afterwards is what
            // shows that the press was taken. The break ends the search within this kind alone.
            offer.traverse(node);
            auto* item = dynamic_cast<kelSpecialItem1*>(node);
            if (item && item->collecting) {
                consumed = true;
                break;
            }
        }
    }
    return consumed;
}

// ---- per frame -------------------------------------------------------------------

void kelEyeSpyArea::update(float dt) {
    xuiContainer::update(dt);
    // The first frame after entering starts the filling of the list and does nothing more. The
    // sound is skipped when every slot is empty.
    if (sceneState == kelSceneState::Entered && pda) {
        sceneState = kelSceneState::Filling;
        if (objectList && std::any_of(objectList->slots.begin(), objectList->slots.end(),
                                      [](const kelEyeSpySet* s) { return s != nullptr; }))
            playSceneSound(kelSceneSound::ItemFill);
        return;
    }
    // The notice waits until the delay has run out, no hint is active, nothing has been pressed
    // and no animation is running. Setting clicked afterwards keeps later frames from asking
    // again.
    if (startDelay > 0.0f) {
        startDelay -= dt;
    } else if (!hintActive && !clicked && running_.empty()) {
        // The first-time hint notice is the application's to show once.
        if (kelApplication* app = getApplication()) app->showEyeSpyHintOnce();
        clicked = true;
    }
    // Done before the test below, so a scene can complete in the same frame in which its last
    // animation is removed.
    reapAnimations();
    kelApplication* app = getApplication();
    if (!sceneCompletePending || !running_.empty() || sceneState != kelSceneState::Playing) return;
    // An open dialog holds the report back. sceneCompletePending stays set, so the next frames try
    // again.
    if (app && app->dialogState != DialogState::None) return;
    // Cleared before the application is called, so one completion is reported once.
    sceneCompletePending = false;
    if (hintActive && templates_[kelFeedback::Hint] && templates_[kelFeedback::Hint]->finished) hintActive = false;
    if (app) app->onAllObjectsPicked();
}

// finished is read before dropCopy destroys the copy, and the list is rebuilt from the copies
// still playing, so no pointer to a destroyed one stays in it.
void kelEyeSpyArea::reapAnimations() {
    std::vector<kelEyeSpyAnimation*> playing;
    for (kelEyeSpyAnimation* copy : running_) {
        if (!copy->finished) playing.push_back(copy);
        else dropCopy(copy);
    }
    running_ = std::move(playing);
}

void kelEyeSpyArea::dropCopy(kelEyeSpyAnimation* copy) {
    // removeChild hands over the ownership and gone ends with this statement, which destroys the
    // copy. Callers must then take the pointer out of running_.
    if (auto* parent = xuiContainer::fromNode(copy->getParent())) std::unique_ptr<xuiControl> gone = parent->removeChild(copy);
}

// ---- feedback --------------------------------------------------------------------

void kelEyeSpyArea::playOverRect(std::int32_t which, const xuiRect& r) {
    const kelEyeSpyAnimation* t = templates_[static_cast<std::size_t>(which)];
    if (!t) return;
    const xuiPoint size = t->getSize();
    // Centres the template on the rectangle: with x = 100, width 60 and a template 40 wide, the
    // left edge is 100 + 30 - 20 = 110.
    play(which, r.x + r.w / 2 - size.x / 2, r.y + r.h / 2 - size.y / 2);
}

// Centred on the point, with shift moving it sideways only. For x = 200, a width of 51 and a shift
// of 5 the sum is 179.5, and the cast drops the half to give 179.
void kelEyeSpyArea::playAtPoint(std::int32_t which, std::int32_t x, std::int32_t y, std::int32_t shift) {
    const kelEyeSpyAnimation* t = templates_[static_cast<std::size_t>(which)];
    if (!t) return;
    const xuiPoint size = t->getSize();
    play(which, static_cast<std::int32_t>(x - 0.5 * size.x + shift), static_cast<std::int32_t>(y - 0.5 * size.y));
}

void kelEyeSpyArea::play(std::int32_t which, std::int32_t left, std::int32_t top) {
    kelEyeSpyAnimation* t = templates_[static_cast<std::size_t>(which)];
    auto* parent = t ? xuiContainer::fromNode(t->getParent()) : nullptr;
    if (!parent) return;
    // Set on the template first because the copy takes over its position and finished flag. A flag
    // still true, as resetFeedback leaves it on the hint, would have the copy removed at the next
    // update.
    t->finished = false;
    t->setPosition(left, top);
    std::unique_ptr<kelEyeSpyAnimation> copy = kelEyeSpyAnimation::copyFromTemplate(*t);
    kelEyeSpyAnimation* shown = copy.get();
    running_.push_back(shown);
    parent->addChild(std::move(copy));
    shown->setFlags(kShown, true);
    // The hint and the remaining kind play without a sound from here.
    switch (which) {
        case kelFeedback::Success: playSceneSound(kelSceneSound::Found); break;
        case kelFeedback::MiniSuccess: playSceneSound(kelSceneSound::InteractivePickUp); break;
        case kelFeedback::Wrong: playSceneSound(kelSceneSound::NotFound); break;
        default: break;
    }
}

void kelEyeSpyArea::playSceneSound(std::int32_t index) {
    // An index out of range, an unset sound and a sound without a sample are all passed over in
    // silence.
    if (index < 0 || index >= kelSceneSound::Count) return;
    xuiSFX* sound = sounds[static_cast<std::size_t>(index)];
    if (sound && sound->getSample() != 0) sound->play();
}

void kelEyeSpyArea::bindFeedbackAnimations() {
    // The search is repeated at each call until these links and three templates are present. The
    // other two templates are not part of the test, so a scene without them still counts as bound.
    if (objectList && hintButton && clock && templates_[kelFeedback::Hint] && templates_[kelFeedback::Wrong] &&
        templates_[kelFeedback::Success])
        return;
    xuiNode* root = childAt(0);
    if (!root) return;
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        templates_[i] = dynamic_cast<kelEyeSpyAnimation*>(
            xuiNodeSearchTraversal::findById(root, kelNodeType::EyeSpyAnimation, kelFeedbackAnimationNames[i]));
        if (!templates_[i]) continue;
        // Played once, the animation reaches its end and finishes, which is what reapAnimations
        // waits for. Copies take both settings over from the template.
        templates_[i]->setPlayCount(1);
        templates_[i]->setFrameDuration(i == kelFeedback::Hint ? 0.1075f : 0.0675f);
    }
}

void kelEyeSpyArea::resetFeedback() {
    hintActive = false;
    sceneCompletePending = false;
    // Copies are removed at once, finished or not, and the list is emptied after the loop because
    // its pointers are then dead.
    for (kelEyeSpyAnimation* copy : running_) {
        copy->setFlags(xuiNodeFlags::Visible, false);
        dropCopy(copy);
    }
    running_.clear();
    if (kelEyeSpyAnimation* hint = templates_[kelFeedback::Hint]) {
        hint->finished = true;
        hint->setFlags(xuiNodeFlags::Visible, false);
    }
    for (std::int32_t k = 0; k < kelEyeSpyPlaylist::kSlotCount; ++k)
        if (kelImage* line = lineImage(k)) line->setFlags(xuiNodeFlags::Visible, false);
}

kelImage* kelEyeSpyArea::lineImage(std::int32_t slot) {
    return dynamic_cast<kelImage*>(
        xuiNodeSearchTraversal::findById(this, kelNodeType::Image, u"scroll_line" + number(slot)));
}

// ---- the scene -------------------------------------------------------------------

void kelEyeSpyArea::buildPieceIndex() {
    if (!objectList) return;
    pieceIndex_.clear();
    for (std::int32_t i = 0; i < objectList->childCount(); ++i) {
        kelEyeSpySet* set = objectList->setAt(i);
        if (!set) continue;
        // Later code relies on a first piece, for instance when it builds the picked list, so an
        // empty set is refused here by its id.
        if (set->pieces.empty()) throw ArgumentException(site::EyeSpySetWithoutPieces, u"set without pieces: " + set->getId());
        // The index leads from a piece id to one set, so an id may occur once in the whole list;
        // emplace reports a second one by returning false.
        for (kelEyeSpyImage* piece : set->pieces)
            if (!pieceIndex_.emplace(piece->getId(), set).second) throw ArgumentException(site::EyeSpyDuplicateId);
    }
    // A cell without its line would never be struck through.
    if (objectList->childCount() > 0)
        for (std::int32_t k = 0; k < kelEyeSpyPlaylist::kSlotCount; ++k)
            if (!lineImage(k)) throw ArgumentException(site::EyeSpyMissingLine, u"missing scroll_line" + number(k));
}

// Only a set of the list now linked is handed out: after a scene is released
// without the area being told, its index names sets that are gone.
kelEyeSpySet* kelEyeSpyArea::findSetOfPiece(const std::u16string& id) const {
    const auto found = pieceIndex_.find(id);
    if (found == pieceIndex_.end() || !objectList || objectList->indexOfChild(found->second) < 0) return nullptr;
    return found->second;
}

void kelEyeSpyArea::releaseSceneNodes() {
    // Runs backwards because a piece going home may leave this container, which moves the children
    // after it but not those still to be visited.
    for (std::int32_t i = childCount() - 1; i >= 0; --i)
        if (auto* piece = dynamic_cast<kelEyeSpyImage*>(childAt(i))) piece->returnToHomeContainer();
    for (kelEyeSpyAnimation* copy : running_) dropCopy(copy);
    running_.clear();
    // The index holds plain pointers to sets, which must not outlast the scene.
    pieceIndex_.clear();
    if (objectList) objectList->resetSlots();
}

xuiContainer* kelEyeSpyArea::objectHolder() const {
    xuiContainer* level = xuiContainer::fromNode(childAt(0));
    // Goes down through first children: the holder is the first child of the first child of the
    // area's first child. A level that is missing or is no container gives null.
    for (int depth = 0; depth < 2 && level; ++depth) level = xuiContainer::fromNode(level->childAt(0));
    return level;
}

void kelEyeSpyArea::resetPieces() {
    startDelay = kStartDelay;
    clicked = false;
    xuiContainer* holder = objectHolder();
    if (!holder) return;
    // Collected before any is reset, so that a piece changing its container can't disturb the walk
    // over the children.
    std::vector<kelEyeSpyImage*> pieces;
    for (std::int32_t i = 0; i < holder->childCount(); ++i)
        if (holder->childAt(i)->isA(kelNodeType::EyeSpyImage)) pieces.push_back(static_cast<kelEyeSpyImage*>(holder->childAt(i)));
    for (kelEyeSpyImage* piece : pieces) piece->resetToUnfound();
}

void kelEyeSpyArea::enterScene(bool unlimited, bool miniGameScene) {
    // Each visit counts its own finds.
    for (std::int32_t i = 0; objectList && i < objectList->childCount(); ++i)
        if (kelEyeSpySet* set = objectList->setAt(i)) set->pickCounted = false;
    // Needs the index from buildPieceIndex, without which no log line finds its set.
    restoreFromFindLog();
    // A completed scene gets its stored picks back and is not filled again.
    if (profile && profile->isSceneCompleted(sceneKey, unlimited)) {
        const std::vector<std::u16string>& stored = profile->pickedList(sceneKey, unlimited);
        if (!stored.empty() && objectList) objectList->restoreFromPickedList(stored, unlimited);
        return;
    }
    if (objectList && profile) objectList->fill(profile->playingUnlimited, miniGameScene);
    resetPieces();
    // Stored last, so that it records the sets which fill has just put into the slots.
    if (profile) profile->storePickedList(sceneKey, buildPickedList(), unlimited);
}

// Names one play-through of one scene: the key attic with 2 games, 3 levels and level 1 gives
// "(attic:2,3,1)". Without a profile the numbers are zero.
std::u16string kelEyeSpyArea::playThrough() const {
    const std::int32_t games = profile ? profile->gamesplayed : 0;
    const std::int32_t levels = profile ? profile->levels : 0;
    const std::int32_t level = profile ? profile->level : 0;
    return u"(" + sceneKey + u":" + number(games) + u"," + number(levels) + u"," + number(level) + u")";
}

// A find of obj_key in slot 4 becomes "(attic:2,3,1):4['obj_key']". restoreFromFindLog takes this
// form apart again, so the two must change together.
void kelEyeSpyArea::appendFindLogLine(std::int32_t slot, const std::u16string& pieceId, bool unlimited) {
    findLog(unlimited).push_back(playThrough() + u":" + number(slot) + u"['" + pieceId + u"']");
}

void kelEyeSpyArea::restoreFromFindLog() {
    if (!objectList) return;
    objectList->resetSlots();
    const bool unlimited = unlimitedPlay();
    kelFindLog& log = findLog(unlimited);
    // "(" + key + ":" so that a key that begins another scene's key is not taken for it.
    const std::u16string keyMark = u"(" + sceneKey + u":";
    const std::u16string present = playThrough();
    std::vector<std::size_t> oldLines;
    std::vector<kelEyeSpySet*> oldSets;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::u16string& line = log[i];
        const std::size_t key = line.find(keyMark);
        const std::size_t open = line.find(u"['");
        // Lines of other scenes, and lines whose id does not begin with obj, are passed over and
        // stay in the log.
        if (key == std::u16string::npos || line.find(u"['obj") == std::u16string::npos || open == std::u16string::npos)
            continue;
        const std::size_t close = line.find(u"']", open + 2);
        if (close == std::u16string::npos) continue;
        const std::u16string id = line.substr(open + 2, close - open - 2);
        kelEyeSpySet* set = findSetOfPiece(id);
        const std::int32_t index = set ? set->pieceIndex(id) : -1;
        if (index < 0) continue;
        // In limited play a line from another play-through does not mark its piece as found. Its
        // number and its set, listed once, are kept for the decision after the loop; unlimited
        // play accepts lines of any play-through.
        if (!unlimited && line.find(present) == std::u16string::npos) {
            oldLines.push_back(i);
            if (std::find(oldSets.begin(), oldSets.end(), set) == oldSets.end()) oldSets.push_back(set);
            continue;
        }
        kelEyeSpyImage* piece = set->pieces[static_cast<std::size_t>(index)];
        piece->found = true;
        piece->setDone(true);
        piece->setFlags(xuiNodeFlags::Visible, false);
        // A first step done before brings its second back into the scene.
        if (auto* steps = dynamic_cast<kelInteractiveSet*>(set); steps && steps->isMultiStep && steps->isStepFound(0) &&
                                                                  !steps->isStepFound(1))
            steps->showNextStep(dynamic_cast<const kelInteractiveStartItem*>(steps->pieceAt(0)));
        // In "(attic:2,3,1):4['obj_key']" the mark is at 12 and the bracket at 15, so the number
        // is read from 14 and gives slot 4. A line without the mark restores the piece but no
        // slot.
        const std::size_t slotAt = line.find(u"):", key);
        if (slotAt < open) objectList->putSetInSlot(crtWtoi(std::u16string_view(line).substr(slotAt + 2)), set);
    }
    std::int32_t sets = 0;
    for (std::int32_t i = 0; i < objectList->childCount(); ++i)
        if (objectList->setAt(i)) ++sets;
    // Sets found in an earlier play-through leave when more than nine others remain. Of 14 sets
    // with 4 old ones, 10 remain and the old ones go; with 5 old ones 9 remain, so their log lines
    // are erased and the sets can be searched for again.
    if (sets - static_cast<std::int32_t>(oldSets.size()) > 9) {
        for (kelEyeSpySet* set : oldSets) removeSet(set);
    } else {
        // Erased from the last line to the first, so that the smaller positions still waiting stay
        // right.
        for (auto line = oldLines.rbegin(); line != oldLines.rend(); ++line)
            log.erase(log.begin() + static_cast<std::ptrdiff_t>(*line));
    }
}

// A set found in an earlier play-through leaves the scene: nothing keeps a
// link to it, and its pieces, owned by no set, are hidden.
void kelEyeSpyArea::removeSet(kelEyeSpySet* set) {
    if (objectList->indexOfChild(set) < 0) return;
    // Its items go and its targets stand as the finished set left them.
    if (auto* steps = dynamic_cast<kelInteractiveSet*>(set)) steps->showAllTargets();
    for (kelEyeSpyImage* piece : set->pieces) {
        pieceIndex_.erase(piece->getId());
        piece->set = nullptr;
        piece->setFlags(xuiNodeFlags::Visible, false);
    }
    for (kelEyeSpySet*& entry : objectList->slots)
        if (entry == set) entry = nullptr;
    for (std::int32_t i = 0; i < objectList->childCount(); ++i)
        if (kelEyeSpySet* other = objectList->setAt(i); other && other->replacement == set) other->replacement = nullptr;
    // The set is destroyed when gone ends at the return. The index, the pieces, the slots and the
    // replacement links were cleared above because each held a plain pointer to it.
    std::unique_ptr<xuiControl> gone = objectList->removeChild(set);
}

// ---- hints and interactive sets ----------------------------------------------------

void kelEyeSpyArea::showHint() {
    findCounter = 0;
    clicked = true;
    // Hints in unlimited play are not noted, so countPerfectSearch is not told of them.
    hintActive = !unlimitedPlay();
    if (!objectList) return;
    std::vector<kelEyeSpySet*> open;
    for (kelEyeSpySet* set : objectList->slots)
        if (set && !set->isComplete()) open.push_back(set);
    if (open.empty()) return;
    seedRandom();
    kelEyeSpySet* set = open[static_cast<std::size_t>(crtRand()) % open.size()];
    auto* steps = dynamic_cast<kelInteractiveSet*>(set);
    kelEyeSpyImage* piece = nullptr;
    if (steps && steps->isMultiStep) {
        // The step to do now: the second stays hidden until the first is done.
        piece = steps->pieceAt(steps->isStepFound(0) ? 1 : 0);
    } else {
        std::vector<kelEyeSpyImage*> unfound;
        for (kelEyeSpyImage* p : set->pieces)
            if (!p->found) unfound.push_back(p);
        // Relies on an incomplete set having an unfound piece, since the remainder needs a size
        // above zero.
        piece = unfound[static_cast<std::size_t>(crtRand()) % unfound.size()];
    }
    if (!piece) return;
    // Charged once there is a piece to show; the returns above cost the player nothing.
    if (score) score->addHintPenalty();
    auto* item = steps ? dynamic_cast<kelInteractiveStartItem*>(piece) : nullptr;
    if (!item) {
        playHintAnimation(piece->getRect(false));
        return;
    }
    // An item on the cursor or flying home is not marked; where it goes is.
    if (item->itemState != kelCarryState::Carried && !item->taken) playHintAnimation(item->getRect(false));
    // An item still lying in the scene gets two animations, one on itself and one on its target.
    if (item->target) playHintAnimation(item->target->getRect(false));
}

void kelEyeSpyArea::finishInteractiveSet(xuiControl* target, kelEyeSpySet* set, const std::u16string& itemId) {
    if (!target) return;
    const xuiRect r = target->getRect(false);
    playSuccessAnimation(r);
    if (!set) return;
    // The same steps as reportFind, placed at the target's corner, since handleEvent leaves them
    // out for interactive sets.
    if (score) {
        score->addObjectPicked(r.x, r.y);
        if (set->isComplete() && score->getApplication()) score->countPerfectSearch(hintActive);
    }
    if (kelApplication* app = getApplication()) app->onSceneObjectFound(set);
    const xuiRect a = set->getRect(true);
    playPdaAnimation(static_cast<std::int32_t>(a.x + 0.5 * a.w), static_cast<std::int32_t>(a.y + 0.5 * a.h));
    // The set's own slot goes into the line, so that a later visit puts the finished set back in
    // its place.
    appendFindLogLine(set->slot, itemId, unlimitedPlay());
}

// ---- counting and pausing ----------------------------------------------------------

void kelEyeSpyArea::countPickAndAwardAchievements(kelEyeSpySet* set) {
    std::int32_t total = 0;
    // Counted before the test, so the pick that brings 499 to 500 earns the award itself. Without
    // a profile the total stays 0 and no award is asked for, but the application still hears of
    // the set.
    if (profile) total = ++profile->totalpickeditems;
    kelApplication* app = getApplication();
    if (!app) return;
    if (total >= 1000) app->unlockAchievement(7);
    else if (total >= 500) app->unlockAchievement(6);
    app->onSearchSetDone(set);
}

void kelEyeSpyArea::queueReplacementSet(kelEyeSpySet* set) {
    if (!set || !objectList || objectList->countWaitingSets() <= 0) return;
    set->replacement = objectList->nextWaitingSet();
    // Marked at once, before another found set can ask for a waiting one.
    if (set->replacement) set->replacement->queued = true;
}

void kelEyeSpyArea::setSceneSuspended(bool suspended) {
    if (objectList) objectList->setListHidden(suspended);
    std::vector<xuiNode*> items;
    kelFindAllNodesOfType(kelNodeType::SpecialItem1, childAt(0), items);
    for (xuiNode* item : items)
        if (suspended) item->setFlags(kLive, false);
        else if (item->hasFlags(xuiNodeFlags::Render)) item->setFlags(kLive, true);
}

// ---- answers -----------------------------------------------------------------------

bool kelEyeSpyArea::allListedSetsFound() const {
    // No list, like an empty slot, counts as nothing left to find; anyListedSetFound answers false
    // in both cases.
    if (!objectList) return true;
    return std::all_of(objectList->slots.begin(), objectList->slots.end(),
                       [](kelEyeSpySet* s) { return !s || s->isComplete(); });
}

bool kelEyeSpyArea::anyListedSetFound() const {
    if (!objectList) return false;
    return std::any_of(objectList->slots.begin(), objectList->slots.end(),
                       [](kelEyeSpySet* s) { return s && s->isComplete(); });
}

std::int32_t kelEyeSpyArea::countFoundSetsNotCrossedOff() const {
    if (!objectList) return 0;
    return static_cast<std::int32_t>(std::count_if(objectList->slots.begin(), objectList->slots.end(), foundNotCounted));
}

std::int32_t kelEyeSpyArea::markFoundSetsCounted() {
    if (!objectList) return 0;
    std::int32_t marked = 0;
    for (kelEyeSpySet* set : objectList->slots) {
        if (!foundNotCounted(set)) continue;
        // The mark makes a second call return 0 for the same sets, until enterScene clears it for
        // a new visit.
        set->pickCounted = true;
        ++marked;
    }
    return marked;
}

std::int32_t kelEyeSpyArea::countOpenListSlots() const {
    if (!objectList) return 0;
    // An empty slot counts as open here, unlike in allListedSetsFound: two unfinished sets and
    // three empty slots give 5.
    return static_cast<std::int32_t>(std::count_if(objectList->slots.begin(), objectList->slots.end(),
                                                   [](const kelEyeSpySet* s) { return !s || !s->allPiecesDone(); }));
}

std::vector<kelPickedListEntry> kelEyeSpyArea::buildPickedList() const {
    std::vector<kelPickedListEntry> entries;
    if (!objectList) return entries;
    for (std::int32_t k = 0; k < kelEyeSpyPlaylist::kSlotCount; ++k) {
        kelEyeSpySet* set = objectList->slotSet(k);
        if (!set || set->isComplete()) continue;
        // A negative index is read as 0, and one past the end falls back to the first piece below.
        // The entry for obj_key in slot 4 is "obj_key:4"; completed sets get none.
        const kelEyeSpyImage* piece = set->pieceAt(static_cast<std::size_t>(std::max(set->currentPieceIndex, 0)));
        if (!piece) piece = set->pieceAt(0);
        if (piece) entries.push_back(piece->getId() + u":" + number(k));
    }
    return entries;
}

void kelEyeSpyArea::clearListSlots() {
    if (objectList) objectList->resetSlots();
}

}  // namespace kel
