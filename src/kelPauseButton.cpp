#include "src/kelPauseButton.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPauseButton::kelPauseButton() : kelNode<xuiButton>(kelNodeType::PauseButton) {}

void kelPauseButton::readAttributes(kelXMLExtension& factory, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache& cache) {
    underlay = cache.find(xmlGetAttribute(u"", attributes, u"underlay"));
    overlay = cache.find(xmlGetAttribute(u"", attributes, u"overlay"));
    factory.setLastPauseButton(this);
}

}  // namespace kel
