#include "src/kelCluesFoundContainer.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelCluesFoundContainer::kelCluesFoundContainer() : kelNode<xuiContainer>(kelNodeType::CluesFoundContainer) {}

void kelCluesFoundContainer::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
