#include "src/kelMissionDialog.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMissionDialog::kelMissionDialog() : kelNode<xuiControl>(kelNodeType::MissionDialog) {}

void kelMissionDialog::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(a, u"underlay", cache);
    overlay = kelGetNodeAttribute(a, u"overlay", cache);
}

}  // namespace kel
