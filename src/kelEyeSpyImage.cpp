#include "src/kelEyeSpyImage.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelEyeSpyImage::kelEyeSpyImage() : kelNode<xuiImage>(kelNodeType::EyeSpyImage) {}

kelEyeSpyImage::kelEyeSpyImage(std::int32_t type) : kelNode<xuiImage>(type) {}

void kelEyeSpyImage::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelEyeSpyImage::returnToHomeContainer() {}

}  // namespace kel
