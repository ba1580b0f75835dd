#include "src/kelAllButton.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelAllButton::kelAllButton() : kelNode<xuiButton>(kelNodeType::AllButton) {}

void kelAllButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                  xuiXMLNodeCache& cache) {
    underlay = cache.find(xmlGetAttribute(u"", attributes, u"underlay"));
    overlay = cache.find(xmlGetAttribute(u"", attributes, u"overlay"));
    overlay2 = cache.find(xmlGetAttribute(u"", attributes, u"overlay2"));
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
