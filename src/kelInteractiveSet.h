// A listed object found by carrying its items to their targets. Its name
// blinks while an item is carried. A multi-step set has two steps done in
// order; a sequence-step set's items must be dropped in document order.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelEyeSpySet.h"

namespace kel {

class kelInteractiveStartItem;
class kelXMLExtension;

class kelInteractiveSet : public kelEyeSpySet {
public:
    kelInteractiveSet();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void showPieces(bool skipDone) override;

    // The item at index exists and is found.
    bool isStepFound(std::size_t index) const;
    // A set found in an earlier play: its items hidden, its targets as they were left.
    void showAllTargets();

    void startBlinking();
    void stopBlinking();
    // After a drop: a multi-step set's second step comes into the scene.
    void showNextStep(const kelInteractiveStartItem* dropped);

    static constexpr float kBlinkSeconds = 0.5f;
    static constexpr float kBlinkLow = 0.5f;

    float blinkTarget = 1.0f;
    float blinkStart = 1.0f;
    bool isMultiStep = false;
    bool isSequenceStep = false;
};

}  // namespace kel
