#include "src/kelDialogImage.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelDialogImage::kelDialogImage() : kelNode<xuiControl>(kelNodeType::DialogImage) {}

void kelDialogImage::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
