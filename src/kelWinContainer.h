// The level and mission summary panel.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelPda;
class kelXMLExtension;

class kelWinContainer : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    explicit kelWinContainer(std::int32_t type);

    kelPda* pda = nullptr;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
