#include "src/kelLeaveDialog.h"

#include "engine/xuiFrame.h"
#include "engine/xuiSFX.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLeaveDialog::kelLeaveDialog() : kelNode<xuiDialog>(kelNodeType::LeaveDialog) {}

void kelLeaveDialog::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto sound = [&](std::u16string_view name) { return xuiGetReference<xuiSFX>(a, name, cache, xuiNodeType::SFX); };
    frame = xuiGetReference<xuiFrame>(a, u"frame", cache, xuiNodeType::Frame);
    underlay = kelGetNodeAttribute(a, u"underlay", cache);
    overlay = kelGetNodeAttribute(a, u"overlay", cache);
    openSound = sound(u"opendialogsfx");
    closeSound = sound(u"closedialogsfx");
    static constexpr std::u16string_view kSpecial[] = {u"specialsfx1", u"specialsfx2", u"specialsfx3", u"specialsfx4"};
    for (std::size_t i = 0; i < 4; ++i) specialSounds[i] = sound(kSpecial[i]);
    time = xuiGetFloatAttribute(a, u"time");
    width = xuiGetIntAttribute(a, u"width", u"1024");
    height = xuiGetIntAttribute(a, u"height", u"768");
    centered = kelParseBool(xmlGetAttribute(u"true", a, u"centered"));
    // A dialog starts hidden.
    setFlags(xuiNodeFlags::Visible, false);
}

xuiControl* kelLeaveDialog::fadeControl() { return xuiControl::fromNode(overlay); }

xuiControl* kelLeaveDialog::closedControl() { return xuiControl::fromNode(underlay); }

}  // namespace kel
