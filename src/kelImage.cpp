#include "src/kelImage.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelImage::kelImage() : kelNode<xuiImage>(kelNodeType::Image) {}

void kelImage::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
