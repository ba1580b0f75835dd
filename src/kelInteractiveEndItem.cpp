#include "src/kelInteractiveEndItem.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelInteractiveEndItem::kelInteractiveEndItem() : kelInteractiveItem(kelNodeType::InteractiveEndItem) {}

void kelInteractiveEndItem::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    onActiveDisplayOn = kelParseBool(xmlGetAttributeView(u"true", a, u"onactivedisplayon"));
}

void kelInteractiveEndItem::applyDrop(float fadeSeconds) {
    invalidate();
    setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, onActiveDisplayOn);
    if (fadeSeconds <= 0.0f) return;
    setAlpha(onActiveDisplayOn ? 0.0f : 1.0f);
    // A target that vanishes has lost its render flag already; the fade only
    // matters to one shown again later.
    fadeTo(onActiveDisplayOn ? 1.0f : 0.0f, fadeSeconds, 0.0f);
    invalidate();
}

}  // namespace kel
