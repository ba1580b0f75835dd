#include "src/kelAllButton.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelAllButton::kelAllButton() : kelNode<xuiButton>(kelNodeType::AllButton) {}

void kelAllButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                  xuiXMLNodeCache& cache) {
    underlay = kelGetNodeAttribute(attributes, u"underlay", cache);
    overlay = kelGetNodeAttribute(attributes, u"overlay", cache);
    overlay2 = kelGetNodeAttribute(attributes, u"overlay2", cache);
    value = xmlGetAttribute(u"", attributes, u"value");
    if (kelParseBool(xmlGetAttribute(u"", attributes, u"center"))) centerInParent();
}

void kelAllButton::centerInParent() {
    xuiControl* parent = xuiControl::fromNode(getParent());
    if (!parent) return;
    const xuiRect r = getRect(false);
    setRect(parent->getSize().x / 2 - r.w / 2, r.y, r.w, r.h, false);  // invalidates both rectangles
    notifyRectChanged();
}

}  // namespace kel
