#include "src/kelSlider.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSlider::kelSlider() : kelNode<xuiSlider>(kelNodeType::Slider) {}

void kelSlider::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
