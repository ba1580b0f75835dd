// One copy of a difference: the piece drawn over one of the two pictures.
// Its twin on the other picture has the same id; a round hides one of them.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"
#include "src/kelSpotDiffRules.h"

namespace kel {

class kelXMLExtension;
class kelSpotDiffGame;
class xuiContainer;

class kelSpotDiffObject : public kelNode<xuiImage> {
public:
    kelSpotDiffObject();

    // The node as a piece, or null.
    static kelSpotDiffObject* fromNode(xuiNode* node);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The pulse runs on top of the image's own update.
    void update(float dt) override;
    // While it pulses the enlarged picture is not cut at its rectangle.
    void render(xuiRenderContext& context) override;

    // Found: the piece leaves its picture for the top of the game and pulses.
    void startFoundAnimation();
    // Ends a running found animation at once, as its last update would.
    void finishFoundAnimation();
    // Found and its animation over.
    bool isSettled() const { return found && pulse.phase == kelSpotDiffPulse::Idle; }
    bool isAnimating() const { return pulse.phase != kelSpotDiffPulse::Idle; }

    bool found = false;
    std::int32_t side = 0;  // 0 the left picture, 1 the right
    kelSpotDiffPulse pulse;
    xuiPoint home;
    xuiContainer* previousParent = nullptr;
    std::int32_t previousIndex = 0;
    kelSpotDiffGame* owner = nullptr;
    kelSpotDiffObject* leftTwin = nullptr;   // set on the right copy
    kelSpotDiffObject* rightTwin = nullptr;  // set on the left copy

private:
    void applyScale();
    void returnHome();
};

}  // namespace kel
