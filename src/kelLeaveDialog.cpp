#include "src/kelLeaveDialog.h"

#include "engine/xuiFrame.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelLeaveDialog::kelLeaveDialog() : kelNode<xuiDialog>(kelNodeType::LeaveDialog) {}

void kelLeaveDialog::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                    xuiXMLNodeCache& cache) {
    frame = xuiGetReference<xuiFrame>(attributes, u"frame", cache, xuiNodeType::Frame);
    underlay = xuiGetReference<xuiControl>(attributes, u"underlay", cache, xuiNodeType::Control);
    overlay = xuiGetReference<xuiControl>(attributes, u"overlay", cache, xuiNodeType::Control);
    width = xuiGetIntAttribute(attributes, u"width", u"1024");
    height = xuiGetIntAttribute(attributes, u"height", u"768");
    centered = kelParseBool(xuiGetTextAttribute(attributes, u"centered", u"true"));
    time = xuiGetFloatAttribute(attributes, u"time", u"0");
    auto sound = [&](std::u16string_view name) {
        return xuiGetReference<xuiSFX>(attributes, name, cache, xuiNodeType::SFX);
    };
    openSound = sound(u"opendialogsfx");
    closeSound = sound(u"closedialogsfx");
    static constexpr std::u16string_view kSpecial[] = {u"specialsfx1", u"specialsfx2", u"specialsfx3", u"specialsfx4"};
    for (std::size_t i = 0; i < 4; ++i) specialSounds[i] = sound(kSpecial[i]);
    // A dialog starts hidden.
    setFlags(xuiNodeFlags::Visible, false);
}

}  // namespace kel
