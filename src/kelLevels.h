// A level list: the campaign's or unlimited play's.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMissionLevels.h"

namespace kel {

class kelXMLExtension;

class kelLevels : public kelMissionLevels {
public:
    kelLevels();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
