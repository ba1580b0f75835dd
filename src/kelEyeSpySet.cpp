#include "src/kelEyeSpySet.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelEyeSpySet::kelEyeSpySet() : kelNode<xuiControl>(kelNodeType::EyeSpySet) {}

kelEyeSpySet::kelEyeSpySet(std::int32_t type) : kelNode<xuiControl>(type) {}

void kelEyeSpySet::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

bool kelEyeSpySet::isComplete() const { return false; }

}  // namespace kel
