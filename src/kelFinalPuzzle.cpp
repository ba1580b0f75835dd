/*
 * Runs the finale's three stages and the dragging of objects into place, up to the end of the
 * mission. setStage enters a stage, finds its containers and makes the puzzle the owner of its
 * objects, which then report being taken, released, dropped or clicked. A drop is judged by rules
 * that read the snapshot made by board, and the result is shown in the stage's images. update
 * drives the timed steps through state, with previousState as the way back from the basket view.
 * resetStage3 must run before the stages are deleted, as it clears the pointers into them.
 */
#include "src/kelFinalPuzzle.h"

#include "engine/xuiButton.h"
#include "engine/xuiCursor.h"
#include "engine/xuiImage.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelFinalMahjongGame.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelPickingTraversal.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr float kBasketFadeSeconds = 0.4f;
constexpr float kBalloonFadeSeconds = 0.8f;

// Null stands for a missing root, a missing node and a node of another class alike, so callers
// need one test.
template <class T>
T* findAs(const char16_t* id, std::int32_t type, xuiNode* under) {
    if (!under) return nullptr;
    xuiNode* n = kelFindNodeByNameAndType(id, type, under);
    return n ? dynamic_cast<T*>(n) : nullptr;
}

// A finale object or a silhouette object (which answers only to its own type).
kelFinalPuzzleObject* asObject(xuiNode* node) { return dynamic_cast<kelFinalPuzzleObject*>(node); }

// Flags are set and never cleared here: with events false, an image that already takes events
// keeps doing so.
void showImage(xuiImage* image, bool events = false) {
    if (image) image->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | (events ? xuiNodeFlags::Events : 0u), true);
}

void restart(xuiImage* image, std::int32_t playType) {
    if (!image) return;
    image->setFrame(0);
    image->setPlayType(playType);
    showImage(image);
}

void stop(xuiImage* image) {
    if (!image) return;
    image->setFlags(xuiNodeFlags::Visible, false);
    image->setPlayType(xuiPlayType::Stop);
}

}  // namespace

kelFinalPuzzle::kelFinalPuzzle(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelFinalPuzzle::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto sfx = [&](const char16_t* name) { return xuiGetReference<xuiSFX>(a, name, cache, xuiNodeType::SFX); };
    sounds[kelFinalPuzzleSound::Picked] = sfx(u"objectpickedsfx");
    sounds[kelFinalPuzzleSound::Missplaced] = sfx(u"objectmissplacedsfx");
    sounds[kelFinalPuzzleSound::Completed] = sfx(u"completedsfx");
    sounds[kelFinalPuzzleSound::EngineOn] = sfx(u"engineonsfx");
    sounds[kelFinalPuzzleSound::DoorsOpen] = sfx(u"doorsopensfx");
    scoreKeeper = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
}

// An index out of range or a sound the level file does not name plays nothing.
void kelFinalPuzzle::playSound(std::int32_t index) {
    if (index >= 0 && index < kelFinalPuzzleSound::Count && sounds[static_cast<std::size_t>(index)])
        sounds[static_cast<std::size_t>(index)]->play();
}

bool kelFinalPuzzle::handleEvent(const xuiEvent&) { return false; }

void kelFinalPuzzle::showHint() {
    if (finalMahjong) finalMahjong->showHint();
}

void kelFinalPuzzle::bindSuccessAnimation() {
    successAnimation = findAs<xuiImage>(u"finalanimminisucess", xuiNodeType::Image, this);
    if (!successAnimation) return;
    successAnimation->setFrameDuration(0.09f);
    successAnimation->setPlayCount(1);
}

// ---- stages ---------------------------------------------------------------------------

void kelFinalPuzzle::setStage(std::int32_t next) {
    // Stage numbers start at 0 while the containers' names start at 1, so setStage(1) enters
    // stage2. Another number is stored but enters no stage.
    stage = next;
    if (next == 0) enterStage1();
    else if (next == 1) enterStage2();
    else if (next == 2) enterStage3();
    setFlags(xuiNodeFlags::Render, true);
}

void kelFinalPuzzle::adoptStageObjects() {
    if (!currentStage) return;
    // Direct children only; the objects inside the container named objects get their owner from
    // the enter methods.
    for (std::int32_t i = currentStage->childCount() - 1; i >= 0; --i)
        if (kelFinalPuzzleObject* o = asObject(currentStage->childAt(i))) o->owner = this;
}

void kelFinalPuzzle::leaveStageFor(xuiContainer* next) {
    if (currentStage && currentStage != next) currentStage->setFlags(xuiNodeFlags::Visible, false);
}

void kelFinalPuzzle::enterStage1() {
    auto* stage1 = findAs<xuiContainer>(u"stage1", xuiNodeType::Container, this);
    leaveStageFor(stage1);
    currentStage = stage1;
    if (!currentStage) return;
    // Live, not only drawn: its own buttons are the way on.
    currentStage->setFlags(xuiNodeFlags::Visible, true);
    adoptStageObjects();
    objectContainer = findAs<xuiContainer>(u"objects", xuiNodeType::Container, currentStage);
    if (objectContainer) {
        objectContainer->setFlags(xuiNodeFlags::Visible, false);
        for (std::int32_t i = objectContainer->childCount() - 1; i >= 0; --i) {
            kelFinalPuzzleObject* o = asObject(objectContainer->childAt(i));
            if (!o) continue;
            o->hidePlaced();
            o->resetToStart();
            o->setFlags(xuiNodeFlags::Visible, false);
            o->owner = this;
        }
    }
    state = previousState = kelFinalPuzzleState::Playing;
}

void kelFinalPuzzle::enterStage2() {
    auto* found = findAs<kelFinalPuzzleScrollItemBox>(u"finalpuzzlescrollitembox", kelNodeType::FinalPuzzleScrollItemBox,
                                                      getParent());
    auto* stage2 = findAs<xuiContainer>(u"stage2", xuiNodeType::Container, this);
    // Both are looked up before anything is changed, so if one is missing the old stage stays
    // current and visible.
    if (!found || !stage2) return;
    strip = found;
    // The stage left behind would still draw and answer below this one.
    leaveStageFor(stage2);
    currentStage = stage2;
    stage2->setFlags(xuiNodeFlags::Visible, true);
    objectContainer = findAs<xuiContainer>(u"objects", xuiNodeType::Container, stage2);
    if (objectContainer) {
        strip->owner = this;
        // One slot for each kelFinaleObject index, in that order; an id not found leaves its slot
        // null. Drops and clicks are told apart by comparing with these.
        for (std::int32_t i = 0; i < kelFinaleObject::Count; ++i)
            named[static_cast<std::size_t>(i)] = asObject(
                kelFindNodeByNameAndType(kelFinaleObjectId(i), kelNodeType::FinalPuzzleObject, objectContainer));
        // Counting down keeps the remaining indices valid should addItem take the object out of
        // this container.
        for (std::int32_t i = objectContainer->childCount() - 1; i >= 0; --i) {
            kelFinalPuzzleObject* o = asObject(objectContainer->childAt(i));
            if (!o) continue;
            o->hidePlaced();
            o->setFlags(xuiNodeFlags::Visible, true);
            o->owner = this;
            if (o->item) {
                o->resetToStart();
                strip->addItem(o);
            }
        }
        strip->shuffleItems();
    }
    state = previousState = kelFinalPuzzleState::Playing;
    basketViewOpen = gasCapOpen = doorOpen = false;
}

void kelFinalPuzzle::enterStage3() {
    if (currentStage) currentStage->setFlags(xuiNodeFlags::Visible, false);
    currentStage = findAs<xuiContainer>(u"stage3", xuiNodeType::Container, this);
    if (!currentStage) return;
    currentStage->setFlags(xuiNodeFlags::Visible, true);
    adoptStageObjects();
    objectContainer = findAs<xuiContainer>(u"objects", xuiNodeType::Container, currentStage);
    if (!objectContainer) return;
    for (std::int32_t i = objectContainer->childCount() - 1; i >= 0; --i) {
        kelFinalPuzzleObject* o = asObject(objectContainer->childAt(i));
        if (!o) continue;
        o->hidePlaced();
        o->setFrame(0);
        o->resetToStart();
        // Transparent and without events at first, yet updated and rendered, which lets a fade
        // bring the object in.
        o->setAlpha(0.0f);
        o->setFlags(xuiNodeFlags::Events, false);
        o->owner = this;
        o->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    }
}

// ---- objects --------------------------------------------------------------------------

void kelFinalPuzzle::raise(kelFinalPuzzleObject* o) {
    // Makes the object a direct child of the puzzle, outside its stage, and notes the place
    // putBack returns it to. The index must be read before the object is removed.
    auto* parent = xuiContainer::fromNode(o->getParent());
    if (!parent) return;
    if (!o->item) {
        o->previousParent = parent;
        o->oldIndex = parent->indexOfChild(o);
    } else {
        // An item always goes back to the strip: the puzzle is its remembered place.
        o->previousParent = this;
        o->oldIndex = -1;
    }
    if (parent == this) {
        moveChildToTop(indexOfChild(o));
        return;
    }
    if (std::unique_ptr<xuiControl> owned = parent->removeChild(o)) addChild(std::move(owned));
}

void kelFinalPuzzle::putBack(kelFinalPuzzleObject* o) {
    std::unique_ptr<xuiControl> owned = removeChild(o);
    if (!owned) return;
    // The puzzle itself holds raised objects, so as a remembered parent it means no place;
    // objectContainer serves then.
    xuiContainer* to = o->previousParent && o->previousParent != this ? o->previousParent : objectContainer;
    if (!to) {
        addChild(std::move(owned));
        return;
    }
    // A negative index or a refused insert appends instead. owned is tested again because the
    // object is still here only if insertChild did not take it.
    if (o->oldIndex < 0 || !to->insertChild(std::move(owned), o->oldIndex))
        if (owned) to->addChild(std::move(owned));
}

void kelFinalPuzzle::setCloseButtonState(std::int32_t buttonState) const {
    if (auto* close = findAs<xuiButton>(u"finalestage3closebtn", kelNodeType::AllButton, getParent())) close->setState(buttonState);
}

void kelFinalPuzzle::onObjectTaken(kelFinalPuzzleObject* o) {
    playSound(kelFinalPuzzleSound::Picked);
    // The view must not close under a held object; onObjectReleased and onObjectDropped both set
    // the button back to normal.
    if (basketViewOpen) setCloseButtonState(xuiButtonState::Disabled);
    raise(o);
}

void kelFinalPuzzle::onObjectReleased(kelFinalPuzzleObject* o) {
    if (basketViewOpen) setCloseButtonState(xuiButtonState::Normal);
    if (o->item) {
        // Items belong to the strip and go back there; other objects return to the parent and
        // index noted by raise.
        if (strip) strip->returnItem(o);
        return;
    }
    putBack(o);
    o->returnToIdle();
}

void kelFinalPuzzle::refuseObject(kelFinalPuzzleObject* o) {
    o->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    if (o->placedImage) {
        o->hidePlaced();
        o->placedImage->setAlpha(0.0f);
    }
    // Cleared before the flight, so that the object no longer counts as placed on its way back.
    o->placed = false;
    o->flyBack();
}

bool kelFinalPuzzle::fitted(std::int32_t which) const {
    const kelFinalPuzzleObject* o = object(which);
    return o && o->isFitted();
}

kelFinaleBoard kelFinalPuzzle::board() const {
    // Built anew on each call, so a snapshot taken before a fit does not show it; callers ask
    // again after a change.
    kelFinaleBoard b;
    for (std::int32_t i = 0; i < kelFinaleObject::Count; ++i) b.fitted[static_cast<std::size_t>(i)] = fitted(i);
    b.basketView = basketViewOpen;
    b.doorOpen = doorOpen;
    b.gasCapOpen = gasCapOpen;
    b.stripPresent = strip != nullptr;
    b.stripBusy = strip && strip->isBusy();
    return b;
}

void kelFinalPuzzle::fit(std::int32_t which) {
    if (kelFinalPuzzleObject* o = object(which)) o->markFitted();
}

xuiImage* kelFinalPuzzle::stageImage(const char16_t* id) const {
    return findAs<xuiImage>(id, xuiNodeType::Image, currentStage);
}

bool kelFinalPuzzle::onObjectDropped(kelFinalPuzzleObject* o) {
    using O = kelFinaleObject;
    // None stays for an object that has no named slot; the rules judge that case as well.
    std::int32_t which = O::None;
    for (std::int32_t i = 0; i < O::Count; ++i)
        if (o && object(i) == o) which = i;
    if (basketViewOpen) setCloseButtonState(xuiButtonState::Normal);
    // The rules read the board as it was before this drop.
    const std::int32_t verdict = kelFinaleDecide(board(), which);
    if (verdict == kelFinaleVerdict::Refuse) {
        refuseObject(o);
        return false;
    }
    // Accept lets the drop through without marking anything fitted; any other verdict left here
    // fits the object.
    if (verdict != kelFinaleVerdict::Accept) fit(which);
    if (basketViewOpen) {
        switch (which) {
        case O::Compass: showImage(stageImage(u"completedcompass")); break;
        case O::Wrench:
            if (xuiImage* old = stageImage(u"oldmotor")) old->setFlags(xuiNodeFlags::Visible, false);
            o->playSound(1);
            break;
        case O::Motor:
            if (xuiImage* off = stageImage(u"motoroff")) off->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, false);
            break;
        case O::FuelCan:
            // The can settles the cap too: it counts as fitted from here on, and its image is
            // shown below.
            fit(O::Cap);
            if (xuiImage* gauge = stageImage(u"gauge")) gauge->setFlags(xuiNodeFlags::Visible, false);
            showImage(stageImage(u"gascap"), true);
            o->playSound(1);
            break;
        default: break;
        }
    } else {
        switch (which) {
        case O::Battery:
            // The battery itself is already fitted at this point. It starts smoke and engine sound
            // while motor and wrench are both missing, and the compass decides which picture
            // smokes.
            if (!fitted(O::Motor) && !fitted(O::Wrench)) {
                restart(stageImage(fitted(O::Compass) ? u"basketsmokewithcompass" : u"basketsmoke"), xuiPlayType::Repeat);
                playSound(kelFinalPuzzleSound::EngineOn);
            }
            break;
        // Each of the three tries the door; openDoor asks the rules again with this object fitted
        // and returns if the door does not open yet.
        case O::Gear: case O::Key: case O::Crank: openDoor(); break;
        case O::Tank:
            if (xuiImage* balloon = stageImage(u"balloon")) {
                balloon->setAlpha(0.0f);
                showImage(balloon);
                balloon->fadeTo(1.0f, kBalloonFadeSeconds, 0.0f);
            }
            break;
        default: break;
        }
    }
    // Refused drops returned above, so an item leaves the strip when it has been accepted and not
    // before.
    if (o && o->item && strip) strip->removeItem(o);
    // A placed object that stays in the puzzle is not reported again.
    if (o && o->state == kelFinalObjectState::Placed) o->placeable = false;
    return true;
}

void kelFinalPuzzle::openDoor() {
    if (!kelFinaleDoorOpens(board())) return;
    for (std::int32_t which : {kelFinaleObject::Crank, kelFinaleObject::Gear, kelFinaleObject::Key})
        if (kelFinalPuzzleObject* o = object(which)) restart(o->placedImage, xuiPlayType::Repeat);
    // The door plays once while the crank, gear and key repeat; its stopping is what ends
    // DoorOpening in update, which then halts the three.
    restart(stageImage(u"door"), xuiPlayType::SingleShot);
    playSound(kelFinalPuzzleSound::DoorsOpen);
    previousState = state;
    state = kelFinalPuzzleState::DoorOpening;
}

void kelFinalPuzzle::onObjectClicked(kelFinalPuzzleObject* o, std::int32_t, std::int32_t) {
    if (!o) return;
    if (o == object(kelFinaleObject::Basket)) {
        // Keeps further clicks out while the view is open; update clears it after the fade-out
        // unless the basket is complete.
        o->disabled = true;
        openBasketView();
        return;
    }
    if (o != object(kelFinaleObject::Cap)) return;
    xuiImage* capImage = stageImage(u"gascap");
    if (!capImage) return;
    // The image shows the closed cap, so it gets the old value of gasCapOpen: a first click hides
    // it and opens the cap, a second shows it and closes the cap. Closing with the fuel can fitted
    // fits the cap.
    capImage->setFlags(xuiNodeFlags::Visible, gasCapOpen);
    if (gasCapOpen) {
        if (fitted(kelFinaleObject::FuelCan)) fit(kelFinaleObject::Cap);
        gasCapOpen = false;
    } else {
        gasCapOpen = true;
    }
    o->playSound(1);
}

void kelFinalPuzzle::onObjectHover(kelFinalPuzzleObject*) {}

void kelFinalPuzzle::pressButton(kelFinalPuzzleObject*, const std::u16string& name) {
    if (kelApplication* app = getApplication()) app->onButtonClicked(name);
}

// ---- the basket view ------------------------------------------------------------------

void kelFinalPuzzle::openBasketView() {
    // Opening the view makes the cap clickable unless it is fitted; closeBasketView disables it
    // again.
    if (kelFinalPuzzleObject* cap = object(kelFinaleObject::Cap)) cap->disabled = fitted(kelFinaleObject::Cap);
    if (auto* close = findAs<xuiButton>(u"finalestage3closebtn", kelNodeType::AllButton, getParent())) {
        close->setFlags(xuiNodeFlags::Visible, true);
        close->setAlpha(0.0f);
        close->startAlpha = 0.0f;
        close->targetAlpha = 1.0f;
        close->fadeElapsed = 0.0f;
        close->fadeDelay = 0.0f;
        close->fadeDuration = kBasketFadeSeconds;
    }
    auto* basket = findAs<xuiContainer>(u"basketinsert", xuiNodeType::Container, currentStage);
    if (!basket) return;
    basket->setFlags(xuiNodeFlags::Visible, true);
    basket->setAlpha(0.0f);
    basket->fadeTo(1.0f, kBasketFadeSeconds, 0.0f);
    basketViewOpen = true;
    previousState = state;
    state = kelFinalPuzzleState::BasketFadingIn;
}

void kelFinalPuzzle::closeBasketView() {
    // Only an open view closes; a second close during the fade changes nothing.
    if (!basketViewOpen || state == kelFinalPuzzleState::BasketFadingOut) return;
    using O = kelFinaleObject;
    if (kelFinalPuzzleObject* cap = object(O::Cap)) cap->disabled = true;
    if (auto* close = findAs<xuiButton>(u"finalestage3closebtn", kelNodeType::AllButton, getParent())) {
        close->setFlags(xuiNodeFlags::Visible, false);
        close->setAlpha(0.0f);
    }
    // The first match wins, so the compass branch means the basket is not complete and no wrench
    // is waiting for its motor. There the smoke with the compass runs if the battery is fitted and
    // the motor is not.
    if (isComplete()) {
        stop(stageImage(u"basketsmoke"));
    } else if (fitted(O::Wrench) && !fitted(O::Motor)) {
        showImage(stageImage(u"motoroff"));
        stop(stageImage(u"basketsmoke"));
        stop(stageImage(u"basketsmokewithcompass"));
    } else if (fitted(O::Compass)) {
        stop(stageImage(u"basketsmoke"));
        xuiImage* withCompass = stageImage(u"basketsmokewithcompass");
        if (fitted(O::Motor)) {
            stop(withCompass);
        } else if (fitted(O::Battery)) {
            restart(withCompass, xuiPlayType::Repeat);
            playSound(kelFinalPuzzleSound::EngineOn);
        }
    }
    // The container is hidden and basketViewOpen cleared in update, once the alpha has reached 0;
    // until then the rules still see an open view.
    if (auto* basket = findAs<xuiContainer>(u"basketinsert", xuiNodeType::Container, currentStage))
        basket->fadeTo(0.0f, kBasketFadeSeconds, 0.0f);
    // Closed during its fade-in, the view still returns to the state it was opened from.
    if (state != kelFinalPuzzleState::BasketFadingIn) previousState = state;
    state = kelFinalPuzzleState::BasketFadingOut;
}

bool kelFinalPuzzle::isComplete() const { return kelFinaleBasketComplete(board()); }

bool kelFinalPuzzle::isWon() const { return kelFinaleWon(board()); }

// ---- per frame ------------------------------------------------------------------------

void kelFinalPuzzle::update(float dt) {
    kelApplication* app = getApplication();
    switch (state) {
    case kelFinalPuzzleState::Playing:
        // Tested in Playing alone, so a winning fit made during a fade or while the door opens
        // counts when Playing returns.
        if (isWon()) startWinDelay();
        break;
    case kelFinalPuzzleState::WinDelay:
        elapsed += dt;
        if (elapsed < winDelay) break;
        // The state changes in the same step, so the bonus is added once.
        if (scoreKeeper) scoreKeeper->setTotal(scoreKeeper->total + scoreKeeper->constants.kFinalePuzzle);
        state = kelFinalPuzzleState::AdventureCompleted;
        if (app) app->completeAdventure();
        break;
    case kelFinalPuzzleState::BasketFadingIn: {
        auto* basket = findAs<xuiContainer>(u"basketinsert", xuiNodeType::Container, currentStage);
        // A missing container counts as faded in; otherwise the puzzle would stay in this state.
        if (!basket || basket->getAlpha() >= 1.0f) state = previousState;
        break;
    }
    case kelFinalPuzzleState::BasketFadingOut: {
        auto* basket = findAs<xuiContainer>(u"basketinsert", xuiNodeType::Container, currentStage);
        if (basket && basket->getAlpha() > 0.0f) break;
        if (basket) basket->setFlags(xuiNodeFlags::Visible, false);
        // The basket can be clicked again unless nothing is left to do in it.
        if (kelFinalPuzzleObject* b = object(kelFinaleObject::Basket)) b->disabled = isComplete();
        basketViewOpen = false;
        state = previousState;
        break;
    }
    case kelFinalPuzzleState::DoorOpening:
        // A door that cannot play (missing, one frame, no frame time) counts as open at once.
        if (xuiImage* door = stageImage(u"door");
            !door || door->getPlayType() == xuiPlayType::Stop || door->getFrameCount() < 2 || door->getFrameDuration() <= 0.0f) {
            // The crank, gear and key return to their first frame and stand still with the open
            // door.
            for (std::int32_t which : {kelFinaleObject::Gear, kelFinaleObject::Key, kelFinaleObject::Crank})
                if (kelFinalPuzzleObject* o = object(which); o && o->placedImage) {
                    o->placedImage->setFrame(0);
                    o->placedImage->setPlayType(xuiPlayType::Stop);
                }
            state = kelFinalPuzzleState::Playing;
            // Set when the animation is over, so the rules take the door for closed while it is
            // still moving.
            doorOpen = true;
        }
        break;
    case kelFinalPuzzleState::AdventureCompleted:
        // The end waits until the stage's dialog is gone; without an application the puzzle stays
        // in this state.
        if (app && !app->isFinalPuzzleDialogShown(stage)) {
            state = kelFinalPuzzleState::WaitingToEnd;
            app->saveAndRestorePdaButtons();
        }
        break;
    case kelFinalPuzzleState::WaitingToEnd:
        // Asked again on a later update, so a dialog shown in between also holds the end back.
        if (app && !app->isFinalPuzzleDialogShown(stage)) {
            state = kelFinalPuzzleState::Finished;
            app->showEndMissionDialog();
        }
        break;
    default: break;
    }
}

void kelFinalPuzzle::updateCursor(xuiCursor* cursor) {
    if (!currentStage) return;
    const xuiPoint at = xuiGetMousePosition();
    kelPickingTraversal picking;
    // Children are tried from last to first and the first hit sets the cursor; the return keeps an
    // object underneath from changing it.
    for (std::int32_t i = currentStage->childCount() - 1; i >= 0; --i) {
        kelFinalPuzzleObject* o = asObject(currentStage->childAt(i));
        if (!o || !picking.hitFinalPuzzleObject(o, at.x, at.y)) continue;
        (void)o->updateCursor(cursor);
        return;
    }
}

// ---- resets ---------------------------------------------------------------------------

void kelFinalPuzzle::resetStage3() {
    if (auto* close = findAs<xuiButton>(u"finalestage3closebtn", kelNodeType::AllButton, getParent())) {
        close->setFlags(xuiNodeFlags::Visible, false);
        close->setAlpha(1.0f);
    }
    if (strip) strip->reset();
    if (objectContainer) {
        // An object still raised hangs directly under the puzzle and would outlive its stage, so
        // it is put back. Counting down is needed because putBack takes children out.
        for (std::int32_t i = childCount() - 1; i >= 0; --i) {
            kelFinalPuzzleObject* o = asObject(childAt(i));
            if (!o) continue;
            o->resetToStart();
            putBack(o);
        }
    }
    // Cleared after the loop, since putBack falls back on it.
    objectContainer = nullptr;
    // The stages are deleted after this; nothing may point into them.
    named.fill(nullptr);
    currentStage = nullptr;
    basketViewOpen = false;
    state = previousState = kelFinalPuzzleState::Playing;
}

void kelFinalPuzzle::resetStages() {
    for (const char16_t* id : {u"stage2", u"stage3"}) {
        // currentStage serves as the loop's variable here; resetStage3 sets it to null at the end.
        // stage1 is not hidden by this.
        currentStage = findAs<xuiContainer>(id, xuiNodeType::Container, this);
        if (currentStage) currentStage->setFlags(xuiNodeFlags::Visible, false);
    }
    state = kelFinalPuzzleState::Playing;
    resetStage3();
}

}  // namespace kel
