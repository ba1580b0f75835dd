/*
 * Supplies the do-nothing defaults of an XML extension and the conversions from attribute text to
 * values. A derived extension overrides just the hooks it needs. The attribute getters look the
 * text up first and then convert it, so a default is written as text and parsed by the same rules
 * as a value.
 */
#include "engine/xuiXMLExtension.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/nblPath.h"
#include "engine/xuiNode.h"

namespace kel {

xuiXMLExtension::xuiXMLExtension(std::u16string prefix, std::u16string basePrefix)
    : prefix_(std::move(prefix)), basePrefix_(std::move(basePrefix)) {}

xuiXMLExtension::~xuiXMLExtension() = default;

std::unique_ptr<xuiNode> xuiXMLExtension::createNode(std::u16string_view) { return nullptr; }

void xuiXMLExtension::readAttributes(xuiNode*, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&, std::int32_t) {}

std::int32_t xuiXMLExtension::typeId(std::u16string_view, std::u16string_view) { return 0; }

void xuiXMLExtension::finishFirstPass() {}

void xuiXMLExtension::finishSecondPass() {}

std::int32_t xuiToInt(std::u16string_view text) { return crtWtoi(text); }

float xuiToFloat(std::u16string_view text) {
    const double d = crtWcstod(text);
    if (std::isnan(d)) return static_cast<float>(d);
    // Converting a double beyond float's range is undefined, so such values become infinity here:
    // 1e39 gives HUGE_VALF and -1e39 its negative. NaN has already returned, as it fails both
    // comparisons.
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

// The match is exact: "True", "1" and empty text all give false.
bool xuiToBool(std::u16string_view text) { return text == u"true"; }

std::int32_t xuiGetIntAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                                std::u16string_view defaultText) {
    return xuiToInt(xmlGetAttributeView(defaultText, attributes, name));
}

float xuiGetFloatAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                           std::u16string_view defaultText) {
    return xuiToFloat(xmlGetAttributeView(defaultText, attributes, name));
}

std::u16string xuiGetTextAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                                   std::u16string_view defaultText) {
    return xmlGetAttribute(defaultText, attributes, name);
}

}  // namespace kel
