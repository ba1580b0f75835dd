// The score keeper: the points of the level and the events that earn or cost them.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelScore : public kelNode<xuiControl>, public kelApplicationLink {
public:
    kelScore();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The search scene's score events.
    void addObjectPicked(std::int32_t x, std::int32_t y);
    void addHintPenalty();
    bool registerMissClick(std::int32_t x, std::int32_t y);
    void countPerfectSearch(bool hintActive);
};

}  // namespace kel
