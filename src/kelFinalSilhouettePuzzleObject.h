// One object of the finale's silhouette stage.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelFinalPuzzleObject.h"

namespace kel {

class kelXMLExtension;

// placedImage is the only target: on a hit the object is hidden by a fade and stays in the tree as
// placed, which the puzzle counts.
class kelFinalSilhouettePuzzleObject : public kelFinalPuzzleObject {
public:
    kelFinalSilhouettePuzzleObject();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void take() override;
    void moveCentreTo(std::int32_t x, std::int32_t y) override;
    // Returns true for a left press, hit or miss, and false for other events, motion included.
    bool handleCarriedEvent(const xuiEvent& event) override;

    std::u16string itemParts;
};

}  // namespace kel
