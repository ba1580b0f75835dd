#include "src/kelJigSawGameScrollBox.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawGameScrollBox::kelJigSawGameScrollBox() : kelNode<xuiContainer>(kelNodeType::JigSawGameScrollBox) {}

void kelJigSawGameScrollBox::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void kelJigSawGameScrollBox::clear() {}

}  // namespace kel
