#include "src/kelPauseButton.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPauseButton::kelPauseButton() : kelNode<xuiButton>(kelNodeType::PauseButton) {}

void kelPauseButton::readAttributes(kelXMLExtension& factory, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
    factory.setLastPauseButton(this);
}

}  // namespace kel
