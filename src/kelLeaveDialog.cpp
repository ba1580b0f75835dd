#include "src/kelLeaveDialog.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLeaveDialog::kelLeaveDialog() : kelNode<xuiDialog>(kelNodeType::LeaveDialog) {}

void kelLeaveDialog::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
