#include "src/kelUnpauseHotSpot.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelUnpauseHotSpot::kelUnpauseHotSpot() : kelNode<xuiControl>(kelNodeType::UnpauseHotSpot) {}

void kelUnpauseHotSpot::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                       xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
}

}  // namespace kel
