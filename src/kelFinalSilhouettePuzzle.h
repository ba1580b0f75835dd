// The silhouette stage of the finale.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelFinalPuzzle.h"

namespace kel {

class kelXMLExtension;
class xuiControl;

class kelFinalSilhouettePuzzle : public kelFinalPuzzle {
public:
    // The stage passes through these in rising order; returnObjects leads back to Playing.
    enum : std::int32_t { Playing = 0, AllPlaced = 3, AllShown = 4, Told = 5 };

    kelFinalSilhouettePuzzle();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;
    void onObjectTaken(kelFinalPuzzleObject* object) override;
    bool onObjectDropped(kelFinalPuzzleObject* object) override;
    void onObjectReleased(kelFinalPuzzleObject* object) override;

    // Starts the silhouette stage on the panel.
    void setUp(xuiControl* panel);
    // Puts every object back.
    void returnObjects();
    // True only for exactly kelSilhouettesToPlace placed objects among the children, neither fewer
    // nor more.
    bool allPlaced() const;

    // Moved on by onObjectDropped for the first step and by update for the later ones, so the
    // ending needs running updates.
    std::int32_t silhouetteState = Playing;
};

}  // namespace kel
