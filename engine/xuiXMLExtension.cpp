#include "engine/xuiXMLExtension.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/xuiNode.h"

namespace kel {

xuiXMLExtension::xuiXMLExtension(std::u16string prefix, std::u16string basePrefix)
    : prefix_(std::move(prefix)), basePrefix_(std::move(basePrefix)) {}

xuiXMLExtension::~xuiXMLExtension() = default;

std::unique_ptr<xuiNode> xuiXMLExtension::createNode(std::u16string_view) { return nullptr; }

void xuiXMLExtension::readAttributes(xuiNode*, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&, std::int32_t) {}

std::int32_t xuiXMLExtension::typeId(std::u16string_view, std::u16string_view) { return 0; }

namespace {

bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

std::int32_t xuiToInt(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i] - u'0');
        if (v > 0x80000000LL) v = 0x80000000LL;  // saturate; the sign decides below
    }
    if (negative) v = -v;
    if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    return static_cast<std::int32_t>(v);
}

float xuiToFloat(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    std::string narrow;
    for (; i < text.size() && text[i] > 0 && text[i] < 0x80 && narrow.size() < 400; ++i)
        narrow.push_back(static_cast<char>(text[i]));
    if (narrow.empty()) return 0.0f;
    const double d = std::strtod(narrow.c_str(), nullptr);
    if (std::isnan(d)) return static_cast<float>(d);
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

bool xuiToBool(std::u16string_view text) { return text == u"true"; }

std::int32_t xuiGetIntAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                                std::u16string_view defaultText) {
    return xuiToInt(xmlGetAttribute(defaultText, attributes, name));
}

float xuiGetFloatAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                           std::u16string_view defaultText) {
    return xuiToFloat(xmlGetAttribute(defaultText, attributes, name));
}

std::u16string xuiGetTextAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                                   std::u16string_view defaultText) {
    return xmlGetAttribute(defaultText, attributes, name);
}

}  // namespace kel
