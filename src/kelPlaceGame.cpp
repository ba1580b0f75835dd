/*
 * Runs one round as a small state machine. setUp hides one twin of each chosen pair, keeps a copy
 * of it and deals copies into the tray; presses switch between Playing and Holding; AllPlaced
 * lasts until the success animations end and the level is reported complete. Ownership of a copy
 * passes between spare_ and the tray container, while copies, tray and held are plain pointers to
 * the same objects, so a copy taken out of one owner has to reach the other. setUp has to run
 * before input has any effect, and bindAnimations before feedback can show.
 */
#include "src/kelPlaceGame.h"

#include <algorithm>

#include "engine/nblPath.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Same order as Feedback: bindAnimations uses one index for both this list and templates.
constexpr const char16_t* kTemplateIds[] = {u"eyespyanimhint", u"eyespyanimsucess", u"eyespyanimwrong"};
// Same order as the Door enum, and kDoorX runs parallel to it.
constexpr const char16_t* kDoorIds[] = {u"pog_doorleftside", u"pog_doorleftseam", u"pog_doorrightside",
                                        u"pog_doorrightseam"};
// The door panels stand over the seam between the pictures.
constexpr std::int32_t kDoorX[] = {503, 503, 507, 507};

xuiContainer* containerBelow(xuiNode* root, const char16_t* id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(root, xuiNodeType::Container, id));
}

// Null when nothing is found, when the node is not built as a control, or when it is another
// class.
xuiImage* imageBelow(xuiNode* root, const char16_t* id) {
    xuiNode* node = xuiNodeSearchTraversal::findById(root, xuiNodeType::Image, id);
    return node && node->builtAs(xuiNode::BuiltControl) ? dynamic_cast<xuiImage*>(node) : nullptr;
}

}  // namespace

kelPlaceGame::kelPlaceGame() : kelNode<xuiContainer>(kelNodeType::PlaceGame) {}

kelPlaceGame::~kelPlaceGame() = default;

// soundNames follows the order of the Sound enum, so a new sound needs its name at the same
// position here.
void kelPlaceGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    static constexpr const char16_t* soundNames[] = {u"pickupsfx", u"placedsfx", u"missplacedsfx", u"doorsfx"};
    for (std::size_t i = 0; i < sounds.size(); ++i)
        sounds[i] = xuiGetReference<xuiSFX>(a, soundNames[i], cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    score = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    trayArea.area = xuiRect(xuiGetIntAttribute(a, u"px", u"0"), xuiGetIntAttribute(a, u"py", u"0"),
                            xuiGetIntAttribute(a, u"pw", u"0"), xuiGetIntAttribute(a, u"ph", u"0"));
}

// A template that is not found leaves a null entry, which the feedback methods test before use.
void kelPlaceGame::bindAnimations() {
    xuiNode* root = childAt(0);
    if (!root) return;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        templates[i] = dynamic_cast<kelEyeSpyAnimation*>(
            xuiNodeSearchTraversal::findById(root, kelNodeType::EyeSpyAnimation, kTemplateIds[i]));
        if (!templates[i]) continue;
        templates[i]->setFrameDuration(i == Hint ? 0.14f : 0.09f);
        // A single play lets the animation come to an end, which the finished flag reports and
        // update waits for.
        templates[i]->setPlayCount(1);
    }
}

// ---- set-up ----------------------------------------------------------------------

void kelPlaceGame::setUp(std::int32_t count) {
    recordSetUp(std::u16string());
    // The old copies go before the layout is looked up, so the early returns below leave none
    // behind.
    releaseObjects();
    xuiContainer* layout = containerBelow(getLevelData(), u"left");
    if (!layout) return;
    xuiContainer* leftSide = containerBelow(layout, u"leftside");
    xuiContainer* rightSide = containerBelow(layout, u"rightside");
    if (!leftSide || !rightSide) return;
    std::vector<std::int32_t> objects;
    for (std::int32_t i = 0; i < leftSide->childCount(); ++i) {
        if (kelPlaceGameObject* object = kelPlaceGameObject::fromNode(leftSide->childAt(i))) {
            kelShowNode(object);
            // Indices are kept rather than pointers because twins pair up by child position: child
            // 5 on the left belongs to child 5 on the right.
            objects.push_back(i);
        }
    }
    for (std::int32_t i = 0; i < rightSide->childCount(); ++i)
        kelShowNode(kelPlaceGameObject::fromNode(rightSide->childAt(i)));
    // Shuffles positions in objects, not child indices. With objects {0, 2, 5}, order {2, 0, 1}
    // and a count of 2, children 5 and 0 are chosen. A negative count chooses none, too large a
    // count takes every object.
    const std::vector<std::int32_t> order = kelShuffledIndices(static_cast<std::int32_t>(objects.size()), random);
    const std::int32_t n = std::clamp(count, 0, static_cast<std::int32_t>(objects.size()));
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t index = objects[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        kelPlaceGameObject* left = kelPlaceGameObject::fromNode(leftSide->childAt(index));
        kelPlaceGameObject* right = kelPlaceGameObject::fromNode(rightSide->childAt(index));
        // Drawn even when there is no right twin, so a chosen object uses one number here in
        // either case.
        const float draw = random.unit();
        // Without its twin on the right, only the left object can go missing.
        kelPlaceGameObject* missing = !right || kelPlaceTargetIsLeft(draw, right->getRect(false).x) ? left : right;
        kelHideNode(missing);
        // Copied after the hiding: layoutTray takes a copy without the Render flag for one that is
        // still waiting.
        auto copy = std::make_unique<kelPlaceGameObject>(*missing);
        copy->missingObject = missing;
        // The plain pointer is stored first, since copy is empty once spare_ has taken it over.
        copies.push_back(copy.get());
        spare_.push_back(std::move(copy));
    }
    for (xuiContainer* side : {leftSide, rightSide}) {
        const bool isLeft = side == leftSide;
        kelShowNode(imageBelow(side, isLeft ? u"foregroundleft" : u"foregroundright"));
        kelShowNode(imageBelow(side, isLeft ? u"backgroundleft" : u"backgroundright"));
    }
    xuiNode* root = childAt(0);
    trayContainer = containerBelow(root, u"poguicontainer");
    // Must come before layoutTray, because moveToTray needs the container to add the copy to.
    for (kelPlaceGameObject* copy : copies) copy->trayContainer = trayContainer;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        doors[i] = root ? imageBelow(root, kDoorIds[i]) : nullptr;
        xuiImage* door = doors[i];
        if (!door) continue;
        kelShowNode(door);
        door->setAlpha(1.0f);
        door->targetAlpha = 1.0f;
        door->fadeDuration = 0.0f;
        door->setPosition(kDoorX[i], 0);
        door->invalidate();
    }
    tray.clear();
    layoutTray();
    hintShowing = false;
    state = Playing;
    invalidate();
}

// Fills free room with waiting copies in dealt order, then spaces the whole tray out again. It
// runs at set-up and after a placing, so copies already in the tray may shift too.
void kelPlaceGame::layoutTray() {
    // Without a container nothing may leave spare_: moveToTray would return early and destroy the
    // copy it was handed.
    if (!trayContainer) return;
    const std::int32_t slot = trayArea.slotWidth();
    std::int32_t used = slot * trayCount();
    for (kelPlaceGameObject* copy : copies) {
        if (used >= trayArea.area.w) break;
        // A placed copy is hidden again, so the Render flag alone would not tell it from a waiting
        // one.
        if (copy->placed || copy->hasFlags(xuiNodeFlags::Render)) continue;
        // Tests the width before scaling. With a strip of 500 and 400 used, a width of 90 goes in
        // and 120 does not; the wide copy is passed over, and a later, narrower one may still fit.
        if (!trayArea.admits(used, copy->width())) continue;
        const float scale = trayArea.fitScale(copy->frameWidth, copy->frameHeight);
        if (scale != 1.0f) copy->applyScale(scale);
        // Records the present position as the target, so it has to happen before the second loop
        // moves the copy to its slot.
        copy->moveToTray(takeSpare(copy));
        kelShowNode(copy);
        used += slot;
        tray.push_back(copy);
    }
    std::int32_t x = trayArea.firstSlotX(used);
    for (kelPlaceGameObject* copy : tray) {
        const xuiPoint at = trayArea.slotPosition(x, copy->width(), copy->height());
        copy->setPosition(at.x, at.y);
        // Kept so that flyBack knows where to return to.
        copy->traySlot = at;
        x += slot;
    }
}

// Hands ownership to the caller, or null when spare_ does not hold the copy. The pointer is moved
// out before its emptied entry is erased.
std::unique_ptr<xuiControl> kelPlaceGame::takeSpare(kelPlaceGameObject* copy) {
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        if (it->get() != copy) continue;
        std::unique_ptr<xuiControl> owned = std::move(*it);
        spare_.erase(it);
        return owned;
    }
    return nullptr;
}

// A copy in a container is deleted when gone leaves scope, the others by spare_.clear(). The loop
// runs first because it still calls getParent on the copies.
void kelPlaceGame::releaseObjects() {
    for (kelPlaceGameObject* copy : copies) {
        if (auto* parent = xuiContainer::fromNode(copy->getParent())) std::unique_ptr<xuiControl> gone = parent->removeChild(copy);
    }
    spare_.clear();
    copies.clear();
    tray.clear();
    held = nullptr;
}

// ---- play ------------------------------------------------------------------------

bool kelPlaceGame::handleEvent(const xuiEvent& event) {
    if (state == Playing) return pickUp(event);
    if (state == Holding) return handleHeldObject(event);
    // Idle and AllPlaced take no input.
    return false;
}

bool kelPlaceGame::pickUp(const xuiEvent& event) {
    if (event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    const std::int32_t x = event.button.x;
    const std::int32_t y = event.button.y;
    if (!trayArea.contains(x, y)) return false;
    // Searches from the back, so where two copies overlap the later one in the tray is picked.
    for (auto it = tray.rbegin(); it != tray.rend(); ++it) {
        kelPlaceGameObject* copy = *it;
        if (copy->placed || !copy->hitTest(false, x, y)) continue;
        playSound(PickUp);
        copy->raise();
        // The held copy stays in tray, so its slot remains counted until it is placed.
        held = copy;
        state = Holding;
        return true;
    }
    return false;
}

// Carrying goes from press to press: a release is not handled, and a second press of button 1
// drops the copy. Other buttons are swallowed meanwhile.
bool kelPlaceGame::handleHeldObject(const xuiEvent& event) {
    if (!held) return false;
    if (event.type == xuiEventType::MouseMotion) {
        // Centres the copy on the pointer: an 80 by 60 frame at (300, 200) is put at (260, 170).
        held->setPosition(event.motion.x - held->frameWidth / 2, event.motion.y - held->frameHeight / 2);
        return true;
    }
    if (event.type != xuiEventType::MouseButtonDown) return false;
    if (event.button.button != 1) return true;
    // Set before place, which may change the state to AllPlaced; setting it afterwards would undo
    // that.
    state = Playing;
    if (kelPlaceDropHits(held->target, event.button.x, event.button.y)) {
        place(held);
    } else {
        held->flyBack();
        playSound(Misplaced);
    }
    held = nullptr;
    return true;
}

void kelPlaceGame::place(kelPlaceGameObject* copy) {
    // copies still points to the copy, so its owner is kept until releaseObjects.
    if (std::unique_ptr<xuiControl> self = copy->placeOnTarget()) spare_.push_back(std::move(self));
    playSound(Placed);
    const xuiRect t = copy->target;
    showSuccessAnimation(t);
    // The same spot in the other picture: x 100 on the left matches 612 on the right.
    showSuccessAnimation(xuiRect(copy->side == 0 ? t.x + kPlacePictureShift : t.x - kPlacePictureShift, t.y, t.w, t.h));
    if (score) score->addStdObjectFound(t.x, t.y);
    if (kelApplication* app = getApplication()) app->onDifferenceFound();
    // Removed before the new layout, so that its slot is free for a waiting copy. An empty tray
    // afterwards means that no further copy went in.
    tray.erase(std::remove(tray.begin(), tray.end(), copy), tray.end());
    layoutTray();
    if (tray.empty()) state = AllPlaced;
}

// Skips score and animations and leaves the completion to update, which reports it once earlier
// feedback has ended.
void kelPlaceGame::solve() {
    recordFinish();
    for (kelPlaceGameObject* copy : copies) {
        if (copy->placed) continue;
        // A copy that never reached the tray still stands where its object does.
        if (std::find(tray.begin(), tray.end(), copy) == tray.end()) copy->target = copy->getRect(false);
        if (std::unique_ptr<xuiControl> self = copy->placeOnTarget()) spare_.push_back(std::move(self));
    }
    // Cleared after the loop, which asks tray whether a copy already has its target.
    tray.clear();
    held = nullptr;
    state = AllPlaced;
}

void kelPlaceGame::update(float) {
    // The container's own fade is not run: the screen fades the game.
    if (state != AllPlaced || !removeFinishedAnimations()) return;
    if (hintShowing && templates[Hint] && templates[Hint]->finished) hintShowing = false;
    kelApplication* app = getApplication();
    // The state stays AllPlaced without an application, so the next update tries again.
    if (!app) return;
    // Changed before the call, so the request is made once and a state set during the call is not
    // overwritten.
    state = Idle;
    app->requestLevelComplete();
}

// Works from the newest back and stops at the first unfinished one; older copies behind it wait
// for a later update.
bool kelPlaceGame::removeFinishedAnimations() {
    while (!feedback.empty()) {
        kelEyeSpyAnimation* copy = feedback.back();
        if (!copy->finished) return false;
        feedback.pop_back();
        if (auto* parent = xuiContainer::fromNode(copy->getParent())) std::unique_ptr<xuiControl> gone = parent->removeChild(copy);
    }
    return true;
}

// place calls this twice in a row, so a copy is shown and the template stays free. The template is
// centred first: for a rectangle (100, 50, 40, 30) and a size of 64 by 64 it goes to (88, 33).
void kelPlaceGame::showSuccessAnimation(const xuiRect& r) {
    kelEyeSpyAnimation* t = templates[Success];
    if (!t || !templates[Wrong]) return;
    t->finished = false;
    const xuiPoint size = t->getSize();
    t->setPosition(r.x + r.w / 2 - size.x / 2, r.y + r.h / 2 - size.y / 2);
    std::unique_ptr<kelEyeSpyAnimation> copy = kelEyeSpyAnimation::copyFromTemplate(*t);
    // The wrong template's container is the game's feedback layer.
    if (auto* layer = xuiContainer::fromNode(templates[Wrong]->getParent())) {
        kelEyeSpyAnimation* shown = copy.get();
        feedback.push_back(shown);
        layer->addChild(std::move(copy));
        kelShowNode(shown);
    }
    playSound(Placed);
}

void kelPlaceGame::playSound(std::size_t index) {
    xuiSFX* sound = index < sounds.size() ? sounds[index] : nullptr;
    // A sound without a sample is passed over silently.
    if (sound && sound->getSample() != 0) sound->play();
}

void kelPlaceGame::showHint() {
    if (tray.empty()) return;
    const std::int32_t draw = random.next();
    // The sign is dropped before the remainder: a draw of -7 with three copies picks index 1.
    // Waiting copies are left out, as they have no target yet.
    const kelPlaceGameObject* copy = tray[static_cast<std::size_t>(draw < 0 ? -draw : draw) % tray.size()];
    const xuiRect t = copy->target;
    // a target from the level may lie anywhere: the sums stop at the integer limits
    const std::int32_t cx = truncToInt32(static_cast<float>(t.x) + static_cast<float>(t.w) * 0.5f);
    const std::int32_t cy = truncToInt32(static_cast<float>(t.y) + static_cast<float>(t.h) * 0.5f);
    // Charged before the template is looked at, so the penalty does not depend on an animation
    // being there.
    if (score) score->addHintPenalty();
    kelEyeSpyAnimation* hint = templates[Hint];
    if (!hint) return;
    hintShowing = true;
    // The template itself is shown, not a copy, so a second hint moves and restarts the first.
    hint->finished = false;
    const xuiPoint size = hint->getSize();
    hint->setPosition(xuiControl::saturatedSum(cx, -(size.x / 2)), xuiControl::saturatedSum(cy, -(size.y / 2)));
    hint->setFrame(0);
    hint->setPlayType(xuiPlayType::SingleShot);
    kelShowNode(hint);
}

}  // namespace kel
