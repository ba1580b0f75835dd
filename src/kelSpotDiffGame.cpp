/*
 * Plays the find-the-differences game on two pictures side by side. newRound deals a fresh set of
 * differences and restoreRound rebuilds a saved one; both begin with beginRound, fill differences
 * and end in showPictures with the game Waiting. While the state is Playing, update moves the
 * crosshair and looks for the end of the round, and handleEvent turns clicks into hits or misses.
 * differences holds plain pointers to pieces of the level, so methods that walk it first deal with
 * a round gone stale. The level's end is requested once the last feedback animation has finished.
 */
#include "src/kelSpotDiffGame.h"

#include <memory>

#include "engine/gf.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelMirelunePda.h"
#include "src/kelScore.h"
#include "src/kelSpotDiffObject.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kDrawn = xuiNodeFlags::Update | xuiNodeFlags::Render;
// The order must agree with the indices Hint, Success and Wrong, since bindAnimations fills
// templates by position.
constexpr const char16_t* kTemplateIds[] = {u"eyespyanimhint", u"eyespyanimsucess", u"eyespyanimwrong"};

xuiContainer* containerBelow(xuiNode* root, const char16_t* id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(root, xuiNodeType::Container, id));
}

xuiImage* imageBelow(xuiNode* root, const char16_t* id) {
    // A missing node and one not built as a control both give null, so callers have a single case
    // to check.
    xuiNode* node = xuiNodeSearchTraversal::findById(root, xuiNodeType::Image, id);
    return node && node->builtAs(xuiNode::BuiltControl) ? dynamic_cast<xuiImage*>(node) : nullptr;
}

kelSpotDiffObject* pieceBelow(xuiNode* root, const std::u16string& id) {
    return kelSpotDiffObject::fromNode(xuiNodeSearchTraversal::findById(root, kelNodeType::SpotDiffObject, id));
}

// The default for the pointer member, through which the game asks for the mouse position.
xuiPoint displayPointer() {
    std::int32_t x = 0, y = 0;
    gfGetMouseState(&x, &y);
    return {x, y};
}

}  // namespace

kelSpotDiffGame::kelSpotDiffGame() : kelNode<xuiContainer>(kelNodeType::SpotDiffGame), pointer(displayPointer) {}

kelSpotDiffGame::~kelSpotDiffGame() = default;

void kelSpotDiffGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    doorSound = xuiGetReference<xuiSFX>(a, u"doorsfx", cache, xuiNodeType::SFX);
    foundSound = xuiGetReference<xuiSFX>(a, u"foundsfx", cache, xuiNodeType::SFX);
    missSound = xuiGetReference<xuiSFX>(a, u"notfoundsfx", cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    score = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    view.sideWidth = xuiGetIntAttribute(a, u"sidewidth", u"0");
    view.rightX = xuiGetIntAttribute(a, u"rightx", u"0");
    view.playArea = xuiRect(xuiGetIntAttribute(a, u"px", u"0"), xuiGetIntAttribute(a, u"py", u"0"),
                            xuiGetIntAttribute(a, u"pw", u"0"), xuiGetIntAttribute(a, u"ph", u"0"));
}

void kelSpotDiffGame::bindAnimations() {
    // The animations and the crosshair are looked for below the first child, so that child must be
    // in place before this is called.
    xuiNode* root = childAt(0);
    if (!root) return;
    crosshair = imageBelow(root, u"crosshairs");
    for (std::size_t i = 0; i < templates.size(); ++i) {
        templates[i] = dynamic_cast<kelEyeSpyAnimation*>(
            xuiNodeSearchTraversal::findById(root, kelNodeType::EyeSpyAnimation, kTemplateIds[i]));
        if (!templates[i]) continue;
        templates[i]->setFrameDuration(i == Hint ? 0.14f : 0.09f);
        // A single pass lets an animation finish; checkRoundComplete holds back the level's end
        // while a feedback copy is unfinished.
        templates[i]->setPlayCount(1);
    }
}

// Must run before a round is set up, because beginRound records the round under this key. In
// unlimited play "garden" becomes "unlimited_garden", which keeps the two kinds of play apart;
// without an application or profile the plain name is used.
void kelSpotDiffGame::setLevelKey(const std::u16string& name) {
    const kelApplication* app = getApplication();
    const bool unlimited = app && app->profile && app->profile->playingUnlimited;
    levelKey = (unlimited ? u"unlimited_" : u"") + name;
}

// ---- rounds --------------------------------------------------------------------

bool kelSpotDiffGame::findSides(std::int32_t choice, xuiContainer*& leftSide, xuiContainer*& rightSide) {
    // A layoutSide of 1 plays the container "right", any other value "left".
    layoutSide = kelChooseLayout(choice, random);
    leftSide = rightSide = nullptr;
    xuiContainer* layout = containerBelow(getLevelData(), layoutSide == 1 ? u"right" : u"left");
    if (!layout) return false;
    // Only the layout played is drawn; the other one's pieces would add differences.
    kelShowNode(layout);
    kelHideNode(containerBelow(getLevelData(), layoutSide == 1 ? u"left" : u"right"));
    leftSide = containerBelow(layout, u"leftside");
    rightSide = containerBelow(layout, u"rightside");
    return leftSide && rightSide;
}

// Shows all the pieces of a side, those that will differ included; the round's set-up afterwards
// hides the twins it picks. Children that are not pieces are passed over.
void kelSpotDiffGame::showSide(xuiContainer* side) {
    for (std::int32_t i = 0; i < side->childCount(); ++i) {
        kelSpotDiffObject* piece = kelSpotDiffObject::fromNode(side->childAt(i));
        if (!piece) continue;
        kelSetNodeFlags(piece, kDrawn, true);
        piece->owner = this;
    }
}

// A round's common start: the last one cleared, the game waiting for the
// instructions whatever the level holds, the layout's two sides shown.
bool kelSpotDiffGame::beginRound(std::int32_t layout, xuiContainer*& leftSide, xuiContainer*& rightSide) {
    recordSetUp(levelKey);
    clearObjects();
    state = Waiting;
    roundLevel_ = getLevelData();
    differenceCount = 0;
    roundDealt_ = false;
    if (!findSides(layout, leftSide, rightSide)) return false;
    // Set once both sides are found; a level without them leaves no round dealt and the state at
    // Waiting.
    roundDealt_ = true;
    showSide(leftSide);
    showSide(rightSide);
    return true;
}

void kelSpotDiffGame::newRound(std::int32_t pairs, std::int32_t layout) {
    xuiContainer* leftSide = nullptr;
    xuiContainer* rightSide = nullptr;
    if (!beginRound(layout, leftSide, rightSide)) return;
    // The twins stand at the same places among their sides' children.
    std::vector<std::int32_t> pieces;
    // Collects the child positions of the pieces, because a deal counts pieces and not children.
    // If children 1 and 2 are pieces after a background at 0, deal index 1 means child 2.
    for (std::int32_t i = 0; i < leftSide->childCount(); ++i)
        if (kelSpotDiffObject::fromNode(leftSide->childAt(i))) pieces.push_back(i);
    pairCount = static_cast<std::int32_t>(pieces.size());
    for (const kelSpotDiffDeal& deal : kelDealDifferences(pairCount, pairs, random)) {
        const std::int32_t index = pieces[static_cast<std::size_t>(deal.index)];
        kelSpotDiffObject* left = kelSpotDiffObject::fromNode(leftSide->childAt(index));
        kelSpotDiffObject* right = kelSpotDiffObject::fromNode(rightSide->childAt(index));
        // A side without the twin is the level's fault; that pair makes no difference.
        if (!left || !right) continue;
        // Both twins are hidden and one is shown again below, which makes the pictures differ at
        // that place. Pairs that were not dealt stay visible on both sides.
        kelHideNode(left);
        kelHideNode(right);
        left->rightTwin = right;
        right->leftTwin = left;
        kelSpotDiffObject* shown = deal.showLeft ? left : right;
        // A fresh round of a level played before starts unfound.
        shown->found = false;
        shown->pulse.phase = kelSpotDiffPulse::Idle;
        kelSetNodeFlags(shown, kDrawn, true);
        differences.push_back(shown);
    }
    // Counted from the list and not taken from the number asked for, as pairs without a twin were
    // skipped.
    differenceCount = static_cast<std::int32_t>(differences.size());
    showPictures(leftSide, rightSide);
}

// Rebuilds a round from its saved entries. Here the twins are matched by id, while newRound
// matches them by their place among the children. Entries that cannot be parsed, or whose id is
// missing on a side, are left out.
void kelSpotDiffGame::restoreRound(std::int32_t layout, const std::vector<std::u16string>& found) {
    xuiContainer* leftSide = nullptr;
    xuiContainer* rightSide = nullptr;
    if (!beginRound(layout, leftSide, rightSide)) return;
    pairCount = 0;
    for (std::int32_t i = 0; i < leftSide->childCount(); ++i)
        if (kelSpotDiffObject::fromNode(leftSide->childAt(i))) ++pairCount;
    for (const std::u16string& text : found) {
        const std::optional<kelSpotDiffEntry> entry = kelParseSpotDiffEntry(text);
        if (!entry) continue;
        kelSpotDiffObject* left = pieceBelow(leftSide, entry->id);
        kelSpotDiffObject* right = pieceBelow(rightSide, entry->id);
        if (!left || !right) continue;
        kelHideNode(left);
        kelHideNode(right);
        left->rightTwin = right;
        right->leftTwin = left;
        kelSpotDiffObject* shown = entry->left ? left : right;
        // A difference already found stays hidden on both sides, so the pictures agree there, yet
        // it remains in the list and is saved again.
        if (!entry->found) kelSetNodeFlags(shown, kDrawn, true);
        shown->pulse.phase = kelSpotDiffPulse::Idle;
        shown->found = entry->found;
        differences.push_back(shown);
    }
    differenceCount = static_cast<std::int32_t>(differences.size());
    showPictures(leftSide, rightSide);
}

// The last step of setting up a round: draws the four pictures and leaves the game Waiting, so
// clicks count only after the state is set to Playing.
void kelSpotDiffGame::showPictures(xuiContainer* leftSide, xuiContainer* rightSide) {
    leftForeground = imageBelow(leftSide, u"foregroundleft");
    rightForeground = imageBelow(rightSide, u"foregroundright");
    kelSetNodeFlags(leftForeground, kDrawn, true);
    kelSetNodeFlags(rightForeground, kDrawn, true);
    kelSetNodeFlags(imageBelow(leftSide, u"backgroundleft"), kDrawn, true);
    kelSetNodeFlags(imageBelow(rightSide, u"backgroundright"), kDrawn, true);
    hintShowing = false;
    roundFinished = false;
    state = Waiting;
    const xuiPoint at = pointer();
    // Placed before the fade starts, so that the crosshair appears where the pointer is.
    moveCrosshair(at.x, at.y);
    if (crosshair) {
        crosshair->setAlpha(0.0f);
        crosshair->fadeTo(1.0f, 1.0f, 0.0f);
    }
}

// Forgets a stale round without touching its pieces, whereas clearObjects still changes and hides
// them.
void kelSpotDiffGame::dropStaleRound() {
    if (!roundIsStale()) return;
    differences.clear();
    differenceCount = 0;
    roundDealt_ = false;
    leftForeground = rightForeground = nullptr;
    roundLevel_ = getLevelData();
}

void kelSpotDiffGame::clearObjects() {
    // Has to come first: the steps below follow the pointers in differences, which a stale round
    // must not reach.
    dropStaleRound();
    finishFoundAnimations();
    leftForeground = rightForeground = nullptr;
    for (kelSpotDiffObject* piece : differences) {
        piece->pulse.phase = kelSpotDiffPulse::Idle;
        kelHideNode(piece);
    }
    differences.clear();
    // No round is set up any more: none is left to find, saved or ended.
    differenceCount = 0;
    roundDealt_ = false;
}

void kelSpotDiffGame::finishFoundAnimations() {
    dropStaleRound();
    for (kelSpotDiffObject* piece : differences) piece->finishFoundAnimation();
}

// Being const it cannot drop a stale round, so it counts that as nothing left. Otherwise 5
// differences with 3 settled give 2. No round gives 0 as well, so callers that need to tell the
// two apart ask hasRound.
std::int32_t kelSpotDiffGame::differencesLeft() const {
    if (differenceCount == 0 || roundIsStale()) return 0;
    std::int32_t settled = 0;
    for (const kelSpotDiffObject* piece : differences)
        if (piece->isSettled()) ++settled;
    return differenceCount - settled;
}

std::vector<kelStdObject> kelSpotDiffGame::savedObjects() const {
    std::vector<kelStdObject> objects;
    if (roundIsStale()) return objects;
    // The found ones are saved too, so that restoreRound can bring back the whole round.
    for (const kelSpotDiffObject* piece : differences) objects.push_back({piece->getId(), piece->side, piece->found});
    return objects;
}

void kelSpotDiffGame::skip() {
    // Recorded even when there is no application to ask for the level's end.
    recordFinish();
    kelApplication* app = getApplication();
    if (!app) return;
    // Stops update and handleEvent from going on with the round after the request.
    state = Waiting;
    app->requestLevelComplete();
}

// ---- play ----------------------------------------------------------------------

void kelSpotDiffGame::moveCrosshair(std::int32_t x, std::int32_t y) {
    if (!crosshair) return;
    // Drawn and updated, so that its fade-in runs.
    kelSetNodeFlags(crosshair, kDrawn, true);
    const std::int32_t c = crosshair->frameHeight / 2;
    // The pointer is mirrored by the view first, then half a frame is taken off so that the
    // crosshair's centre lies on the point.
    crosshair->setPosition(view.mirroredX(x) - c, y - c);
    if (rightForeground) rightForeground->invalidate();
}

void kelSpotDiffGame::update(float) {
    // The container's own fade is not run: the screen fades the game.
    if (state != Playing) return;
    // Done before the round is checked, so that checkRoundComplete does not judge pieces of
    // another level.
    dropStaleRound();
    const xuiPoint at = pointer();
    moveCrosshair(at.x, at.y);
    checkRoundComplete();
}

// Takes a left click on either picture. The point and the pieces are both brought into the left
// picture's space, so one test covers both sides. A hit returns true; a miss is scored and shown
// but returns false.
bool kelSpotDiffGame::handleEvent(const xuiEvent& event) {
    if (state != Playing || event.type != xuiEventType::MouseButtonDown || event.button.button != 1) return false;
    const std::int32_t x = event.button.x;
    const std::int32_t y = event.button.y;
    if (!view.takesClick(x, y)) return false;
    dropStaleRound();
    const std::int32_t leftX = view.leftPictureX(x);
    for (kelSpotDiffObject* piece : differences) {
        // Found pieces are passed over, so a click on one counts as a miss unless another piece
        // lies there.
        if (piece->found) continue;
        const xuiRect own = piece->getRect(false);
        xuiRect onLeft = own;
        // Pieces of side 1 lie one side width further right: with a width of 400, a piece at x 520
        // is tested at 120.
        if (piece->side == 1) onLeft.x -= view.sideWidth;
        if (!piece->hitTestPixel(onLeft, leftX, y)) continue;
        showSuccessAnimation(onLeft);
        // The same mark goes on the other picture, one side width to the right.
        showSuccessAnimation(xuiRect(onLeft.x + view.sideWidth, onLeft.y, onLeft.w, onLeft.h));
        piece->startFoundAnimation();
        if (score) score->addStdObjectFound(own.x, own.y);
        // Ends the search, so where pieces overlap one click finds a single difference.
        return true;
    }
    if (score) score->registerMissClick(x, y);
    showWrongAnimation(x, y);
    return false;
}

// Ends a round in two steps: roundFinished is set as soon as nothing is left to find, and the
// level's end is requested in the first update in which no feedback is running any more.
void kelSpotDiffGame::checkRoundComplete() {
    kelApplication* app = getApplication();
    // hasRound is needed because differencesLeft also gives 0 when no round is set up.
    if (hasRound() && differencesLeft() == 0) {
        // The buttons go off at once, not when the last animations end, so they cannot be used in
        // between.
        if (app && app->pda) {
            // The panel's buttons 2 and 3 go with the hint, skip, map and shuffle.
            static constexpr std::int32_t kOff[] = {kelPdaButton::Hint, kelPdaButton::Skip, kelPdaButton::Map,
                                                    kelPdaButton::Shuffle, kelPdaButton::Solve, kelPdaButton::Solve + 1};
            for (std::int32_t button : kOff)
                app->pda->setButtonEnabled(button, false);
        }
        roundFinished = true;
    }
    // Comes before the test below, so that finished copies are also removed in the middle of a
    // round.
    const bool playing = reapFeedback();
    if (!roundFinished || playing) return;
    roundFinished = false;
    if (hintShowing && templates[Hint] && templates[Hint]->finished) hintShowing = false;
    if (!app) return;
    // Leaving Playing before the request keeps update from making it a second time.
    state = Waiting;
    app->requestLevelComplete();
}

// Removes the finished feedback copies and tells whether any are still running.
bool kelSpotDiffGame::reapFeedback() {
    std::vector<kelEyeSpyAnimation*> running;
    for (kelEyeSpyAnimation* copy : feedback) {
        if (!copy->finished) {
            running.push_back(copy);
            continue;
        }
        // removeChild hands back ownership, and the local pointer destroys the copy at once. The
        // copy is not carried over into running, so no pointer to it remains.
        if (auto* parent = xuiContainer::fromNode(copy->getParent())) std::unique_ptr<xuiControl> gone = parent->removeChild(copy);
    }
    feedback = std::move(running);
    return !feedback.empty();
}

void kelSpotDiffGame::showSuccessAnimation(const xuiRect& r) {
    kelEyeSpyAnimation* t = templates[Success];
    // The wrong template is required here too, because playFeedback finds its layer through it.
    if (!t || !templates[Wrong]) return;
    const xuiPoint size = t->getSize();
    // Centres the animation on the piece: for x 100 and width 40, an animation 60 wide starts at
    // 90.
    playFeedback(t, r.x + r.w / 2 - size.x / 2, r.y + r.h / 2 - size.y / 2);
    play(foundSound);
}

void kelSpotDiffGame::showWrongAnimation(std::int32_t x, std::int32_t y) {
    kelEyeSpyAnimation* t = templates[Wrong];
    if (!t) return;
    const xuiPoint size = t->getSize();
    playFeedback(t, x - size.x / 2, y - size.y / 2);
    play(missSound);
}

// Works on a copy, so several marks can run at the same time. The template gets its position and
// its finished flag first, and the copy is made from it afterwards. Callers must have checked that
// the wrong template exists.
void kelSpotDiffGame::playFeedback(kelEyeSpyAnimation* t, std::int32_t left, std::int32_t top) {
    t->finished = false;
    t->setPosition(left, top);
    std::unique_ptr<kelEyeSpyAnimation> copy = kelEyeSpyAnimation::copyFromTemplate(*t);
    // The wrong template's container is the game's feedback layer.
    auto* layer = xuiContainer::fromNode(templates[Wrong]->getParent());
    // Without a layer the copy is destroyed on return and nothing is shown.
    if (!layer) return;
    kelEyeSpyAnimation* shown = copy.get();
    // feedback keeps a plain pointer, while the layer takes ownership in the next step.
    feedback.push_back(shown);
    layer->addChild(std::move(copy));
    kelSetNodeFlags(shown, kDrawn, true);
}

void kelSpotDiffGame::play(xuiSFX* sound) {
    // A sound without a loaded sample is passed over in silence.
    if (sound && sound->getSample() != 0) sound->play();
}

// Points at a random difference not yet found. With none left it returns before the penalty, so a
// useless hint costs nothing.
void kelSpotDiffGame::showHint() {
    dropStaleRound();
    std::vector<kelSpotDiffObject*> waiting;
    for (kelSpotDiffObject* piece : differences)
        if (!piece->found) waiting.push_back(piece);
    if (waiting.empty()) return;
    const std::int32_t draw = random.next();
    // The sign is dropped before the modulo, as a negative draw would give no valid index: -7 with
    // 4 waiting picks 3.
    const std::size_t pick = static_cast<std::size_t>(draw < 0 ? -draw : draw) % waiting.size();
    const xuiRect r = waiting[pick]->getRect(false);
    if (score) score->addHintPenalty();
    kelEyeSpyAnimation* hint = templates[Hint];
    if (!hint) return;
    hintShowing = true;
    // The hint plays on the template itself and not on a copy, so asking again moves and restarts
    // the same animation. Its finished flag and frame must be reset for that.
    hint->finished = false;
    const xuiPoint size = hint->getSize();
    hint->setPosition(r.x + r.w / 2 - size.x / 2, r.y + r.h / 2 - size.y / 2);
    hint->setFrame(0);
    hint->setPlayType(xuiPlayType::SingleShot);
    kelSetNodeFlags(hint, kDrawn, true);
}

}  // namespace kel
