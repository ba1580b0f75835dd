#include "src/kelUnpauseHotSpot.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelUnpauseHotSpot::kelUnpauseHotSpot() : kelNode<xuiControl>(kelNodeType::UnpauseHotSpot) {}

void kelUnpauseHotSpot::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                       xuiXMLNodeCache& cache) {
    underlay = cache.find(xmlGetAttribute(u"", attributes, u"underlay"));
    overlay = cache.find(xmlGetAttribute(u"", attributes, u"overlay"));
}

}  // namespace kel
