#include "src/kelSpotDiffObject.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSpotDiffObject::kelSpotDiffObject() : kelNode<xuiImage>(kelNodeType::SpotDiffObject) {}

void kelSpotDiffObject::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
