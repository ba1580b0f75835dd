// One piece of a search scene: a picture the player finds. A found piece
// pulses twice, shrinks to nothing above the scene, then goes home hidden.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"
#include "src/kelPulse.h"

namespace kel {

class kelEyeSpyArea;
class kelEyeSpySet;
class kelXMLExtension;
class xuiContainer;

// The phases of the found animation.
struct kelPiecePhase {
    enum : std::int32_t { Idle = 0, Growing = 1, Shrinking = 2, Vanishing = 4 };
};

class kelEyeSpyImage : public kelNode<xuiImage> {
public:
    kelEyeSpyImage();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    // Presses are tested by the search area.
    bool handleEvent(const xuiEvent&) override { return false; }

    virtual void setDone(bool isDone) { done = isDone; }
    // The piece was hit: it moves above the scene and starts its found animation.
    virtual void onFound(kelEyeSpyArea* area);

    // Back from the search area into the container it was read in.
    void returnToHomeContainer();
    // A found piece becomes findable again at its home place.
    void resetToUnfound();

    kelEyeSpySet* set = nullptr;  // the owning set (not owned)
    xuiContainer* homeContainer = nullptr;
    std::int32_t homeIndex = -1;
    std::int32_t homeX = 0;
    std::int32_t homeY = 0;
    bool found = false;
    bool done = false;
    bool isClue = false;
    kelPulse pulse{0.2f, 1.4f, 0.001f, 0.04f, 2};
    float vanishSeconds = 0.85f;
    float elapsed = 0.0f;
    float scale = 1.0f;
    std::int32_t phase = kelPiecePhase::Idle;

protected:
    explicit kelEyeSpyImage(std::int32_t type);  // a subclass passes its own id

private:
    void stepFoundAnimation();
    void applyScale();
};

}  // namespace kel
