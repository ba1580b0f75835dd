#include "src/kelEyeSpyArea.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelEyeSpyArea::kelEyeSpyArea() : kelNode<xuiContainer>(kelNodeType::EyeSpyArea) {}

void kelEyeSpyArea::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelEyeSpyArea::bindFeedbackAnimations() {}

void kelEyeSpyArea::buildPieceIndex() {}

bool kelEyeSpyArea::allListedSetsFound() const { return false; }

}  // namespace kel
