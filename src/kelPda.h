// The in-game panel: its buttons, value labels, text panels and the score keeper it carries.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelClock;
class kelScore;
class kelXMLExtension;

class kelPda : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    explicit kelPda(std::int32_t type);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The score keeper and the clock it carries ("score", "clock"; not owned).
    kelScore* score = nullptr;
    kelClock* clock = nullptr;
    bool relaxedMode = false;

    void setRelaxedMode(bool relaxed);
    // Places the score keeper's penalty texts.
    void placePenaltyTexts();
    // The image "specialitem2full" below the panel, or null.
    xuiImage* findSpecialItem2Image();
};

}  // namespace kel
