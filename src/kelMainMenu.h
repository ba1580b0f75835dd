// The main menu screen.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiImage;

class kelMainMenu : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    kelMainMenu();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // "mmlink": the link picture, kept by the application (not owned).
    xuiImage* linkImage = nullptr;
};

}  // namespace kel
