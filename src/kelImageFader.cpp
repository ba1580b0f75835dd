#include "src/kelImageFader.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelImageFader::kelImageFader() : kelNode<xuiControl>(kelNodeType::ImageFader) {}

void kelImageFader::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
