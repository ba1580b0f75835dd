/*
 * Gives an item of the silhouette stage its own way of being picked up, carried and dropped. The
 * strip calls take and then moveCentreTo; while carried, the item follows the pointer until a left
 * press. A press on the silhouette picture fades the item out and the picture in and reports the
 * drop to the owner, and a press elsewhere sets up the flight back.
 */
#include "src/kelFinalSilhouettePuzzleObject.h"

#include "engine/gf.h"
#include "engine/xuiEvent.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Shared by the two crossing fades of a hit and by the flight after a miss.
constexpr float kFadeSeconds = 0.25f;

}  // namespace

kelFinalSilhouettePuzzleObject::kelFinalSilhouettePuzzleObject()
    : kelFinalPuzzleObject(kelNodeType::FinalSilhouettePuzzleObject) {}

// Takes in itemparts alone and doesn't call the base class's reader.
void kelFinalSilhouettePuzzleObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                                    xuiXMLNodeCache&) {
    itemParts = xuiGetTextAttribute(a, u"itemparts");
}

void kelFinalSilhouettePuzzleObject::take() {
    // The owner comes first: it moves the object into the puzzle before the object is made
    // visible.
    if (owner) owner->onObjectTaken(this);
    setTextureState(kelFinalObjectTexture::Drag);
    setFlags(xuiNodeFlags::Visible, true);
    state = kelFinalObjectState::Carried;
    // Undoes the shrinking done by the strip's layout, so the object is carried at full size and
    // upright.
    setScale(1.0f, 1.0f);
    xuiImage::setRotation(0.0f);
}

// Half sizes are cut to whole pixels: a picture 61 wide centred on x 100 starts at 70. Without a
// picture the point itself becomes the position.
void kelFinalSilhouettePuzzleObject::moveCentreTo(std::int32_t x, std::int32_t y) {
    xuiTexture* t = displayedTexture();
    const std::int32_t tw = t ? t->width() : 0, th = t ? t->height() : 0;
    setPosition(x - static_cast<std::int32_t>(static_cast<float>(tw) * 0.5f),
                y - static_cast<std::int32_t>(static_cast<float>(th) * 0.5f));
}

// Motion returns false even though it moves the object, so the event isn't claimed. A left press
// ends the carrying in either case and returns true.
bool kelFinalSilhouettePuzzleObject::handleCarriedEvent(const xuiEvent& e) {
    if (e.type == xuiEventType::MouseMotion) {
        moveCentreTo(e.motion.x, e.motion.y);
        return false;
    }
    if (e.type != xuiEventType::MouseButtonDown || e.button.button != gfButtonLeft) return false;
    const xuiPoint at = toAbsolute(e.button.x, e.button.y);
    // The pointer decides, not the object's outline: it has to lie inside the picture's rectangle
    // on the screen.
    if (placedImage && !disabled && placedImage->getRect(true).contains(at.x, at.y)) {
        playSound(1);
        fadeTo(0.0f, kFadeSeconds, 0.0f);
        disabled = true;
        placed = true;
        state = kelFinalObjectState::Placed;
        placedImage->setFlags(xuiNodeFlags::Visible, true);
        // Starts from zero so that the picture fades in; the puzzle's update waits until this
        // alpha reaches 1.
        placedImage->setAlpha(0.0f);
        placedImage->fadeTo(1.0f, kFadeSeconds, 0.0f);
        setFlags(xuiNodeFlags::Events, false);
        // The drop is reported here; the placed state does not report it again.
        placedReported_ = true;
        if (owner) (void)owner->onObjectDropped(this);
        return true;
    }
    if (owner) owner->playSound(kelFinalPuzzleSound::Missplaced);
    carriedByTake = false;
    const xuiRect r = getRect(false);
    // The flight starts where the object was let go. Start, duration and elapsed time are set
    // before the state changes, so the flight finds them ready.
    flightStart = {r.x, r.y};
    duration = kFadeSeconds;
    elapsed = 0.0f;
    scaleFrom = 1.0f;
    state = kelFinalObjectState::FlyingBack;
    return true;
}

}  // namespace kel
