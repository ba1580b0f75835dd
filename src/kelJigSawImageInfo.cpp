#include "src/kelJigSawImageInfo.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawImageInfo::kelJigSawImageInfo() : kelNode<xuiResource>(kelNodeType::JigSawImageInfo) {}

void kelJigSawImageInfo::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
