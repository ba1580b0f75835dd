/*
 * Runs the stage in which items from the strip are dropped on their silhouettes. setUp moves the
 * items from the objects container into the strip; a taken item becomes a direct child of this
 * puzzle, and a drop either leaves it here as placed or sends it back to the strip. The puzzle's
 * own children are therefore what gets counted. Once the count is complete, update waits for the
 * pictures to fade in and then tells the application once. returnObjects undoes it all for a new
 * run.
 */
#include "src/kelFinalSilhouettePuzzle.h"

#include "engine/xuiUse.h"
#include "src/kelApplication.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzleObject.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Gives null for a null node or another type, so the loops below can pass over foreign children.
kelFinalSilhouettePuzzleObject* asSilhouette(xuiNode* node) {
    return node && node->isA(kelNodeType::FinalSilhouettePuzzleObject) ? dynamic_cast<kelFinalSilhouettePuzzleObject*>(node)
                                                                        : nullptr;
}

}  // namespace

kelFinalSilhouettePuzzle::kelFinalSilhouettePuzzle() : kelFinalPuzzle(kelNodeType::FinalSilhouettePuzzle) {}

void kelFinalSilhouettePuzzle::readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& a,
                                              xuiXMLNodeCache& cache) {
    kelFinalPuzzle::readAttributes(factory, parent, a, cache);
}

// The puzzle itself uses no event and doesn't pass it to the base class.
bool kelFinalSilhouettePuzzle::handleEvent(const xuiEvent&) { return false; }

// The strip is looked up under this puzzle's parent, the objects under the puzzle itself. If
// either is missing, no item is moved and strip and objectContainer keep their values.
void kelFinalSilhouettePuzzle::setUp(xuiControl* panel) {
    if (auto* use = dynamic_cast<xuiUse*>(kelFindNodeByNameAndType(u"usecontrol", xuiNodeType::Use, this))) use->setControl(panel);
    xuiNode* found = getParent() ? kelFindNodeByNameAndType(u"finalsilhouettepuzzlescrollitembox",
                                                            kelNodeType::FinalPuzzleScrollItemBox, getParent())
                                 : nullptr;
    auto* box = dynamic_cast<kelFinalPuzzleScrollItemBox*>(found);
    auto* objects = xuiContainer::fromNode(kelFindNodeByNameAndType(u"objects", xuiNodeType::Container, this));
    if (!box || !objects) return;
    strip = box;
    objectContainer = objects;
    strip->owner = this;
    // addItem takes the object out of this container, so the loop runs backwards to keep the
    // remaining indexes valid.
    for (std::int32_t i = objects->childCount() - 1; i >= 0; --i) {
        kelFinalSilhouettePuzzleObject* o = asSilhouette(objects->childAt(i));
        if (!o || !o->item) continue;
        o->setFlags(xuiNodeFlags::Visible, false);
        o->owner = this;
        o->setAlpha(1.0f);
        o->hidePlaced();
        strip->addItem(o);
    }
    // Must come after the loop, because the ring is built from the children the strip has at this
    // moment.
    strip->shuffleItems();
    strip->layout();
}

// Raises the item from its present container to this puzzle, where allPlaced and update look for
// it. An item already here keeps its place among the children.
void kelFinalSilhouettePuzzle::onObjectTaken(kelFinalPuzzleObject* o) {
    playSound(kelFinalPuzzleSound::Picked);
    if (!o || !o->item) return;
    auto* parent = xuiContainer::fromNode(o->getParent());
    if (parent == this) return;
    if (std::unique_ptr<xuiControl> owned = parent ? parent->removeChild(o) : nullptr) addChild(std::move(owned));
}

// The object has marked itself as placed before this call, so the count includes it. The state
// moves on only from Playing, and a later drop can't start the ending again.
bool kelFinalSilhouettePuzzle::onObjectDropped(kelFinalPuzzleObject* o) {
    if (strip && o && o->item) strip->removeItem(o);
    if (silhouetteState == Playing && allPlaced()) silhouetteState = AllPlaced;
    return true;
}

void kelFinalSilhouettePuzzle::onObjectReleased(kelFinalPuzzleObject* o) {
    if (o && o->item && strip) strip->returnItem(o);
}

// Counts this puzzle's direct children; items still in the strip are not among them.
bool kelFinalSilhouettePuzzle::allPlaced() const {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < childCount(); ++i)
        if (const kelFinalSilhouettePuzzleObject* o = asSilhouette(childAt(i)); o && o->placed) ++count;
    return kelSilhouettesComplete(count);
}

void kelFinalSilhouettePuzzle::update(float) {
    if (silhouetteState == AllPlaced) {
        std::int32_t placedCount = 0, shown = 0;
        for (std::int32_t i = 0; i < childCount(); ++i) {
            const kelFinalSilhouettePuzzleObject* o = asSilhouette(childAt(i));
            if (!o || !o->placed) continue;
            ++placedCount;
            if (o->placedImage && o->placedImage->getAlpha() >= 1.0f) ++shown;
        }
        // Goes on when the pictures that have reached full alpha are as many as the placed
        // objects, so the last fade ends first.
        if (placedCount == shown) silhouetteState = AllShown;
    } else if (silhouetteState == AllShown) {
        // Without an application the state stays at AllShown and the next update tries again. Told
        // is set before the call, so the call isn't repeated.
        if (kelApplication* app = getApplication()) {
            silhouetteState = Told;
            app->hidePdaForFinale();
        }
    }
}

// Handles the objects on this puzzle first, placed or in hand, and then lets the strip return the
// ones it still holds. Without a container an object is appended here again, behind the indexes
// still to be visited, so the backward loop doesn't meet it twice.
void kelFinalSilhouettePuzzle::returnObjects() {
    for (std::int32_t i = childCount() - 1; i >= 0; --i) {
        kelFinalSilhouettePuzzleObject* o = asSilhouette(childAt(i));
        if (!o) continue;
        o->disabled = false;
        o->placed = false;
        std::unique_ptr<xuiControl> owned = removeChildAt(i);
        if (objectContainer) objectContainer->addChild(std::move(owned));
        else addChild(std::move(owned));
    }
    if (strip) strip->reset();
    silhouetteState = Playing;
}

}  // namespace kel
