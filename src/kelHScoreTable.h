// The high-score table: its rows, highest score first, ten shown at a time.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelHScoreTable : public kelNode<xuiContainer> {
public:
    kelHScoreTable();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
