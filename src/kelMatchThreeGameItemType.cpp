/*
 * Reads one item kind from its element's attributes: three textures, the frame size, duration and
 * offsets, and a type number worked out from the element's id.
 */
#include "src/kelMatchThreeGameItemType.h"

#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchThreeGameItemType::kelMatchThreeGameItemType() : kelNode<xuiControl>(kelNodeType::MatchThreeGameItemType) {}

void kelMatchThreeGameItemType::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                               xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    stillTexture = texture(u"statictex");
    animatedTexture = texture(u"animatedtex");
    bombTexture = texture(u"bombtex");
    // Taken from the element's id and not from an attribute, so the id has to be set before this
    // runs.
    number = typeFromId(getId());
    framew = xuiGetIntAttribute(a, u"framew");
    frameh = xuiGetIntAttribute(a, u"frameh");
    framedur = xuiGetFloatAttribute(a, u"framedur");
    ox = xuiGetIntAttribute(a, u"ox");
    oy = xuiGetIntAttribute(a, u"oy");
}

std::int32_t kelMatchThreeGameItemType::typeFromId(std::u16string_view id) {
    static constexpr std::u16string_view kPrefix = u"item";
    // One or two digits have to follow the prefix, so "item" and "item123" both give 0.
    if (id.size() <= kPrefix.size() || id.size() > kPrefix.size() + 2 || id.substr(0, kPrefix.size()) != kPrefix)
        return 0;
    const std::u16string_view digits = id.substr(kPrefix.size());
    if (digits.size() == 2 && digits[0] == u'0') return 0;  // "item05" is not "item5"
    std::int32_t n = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c - u'0');
    }
    // The shift by one keeps 0 free for ids that don't parse; "item21" passes the digit check but
    // gives 0 here.
    return n <= 20 ? n + 1 : 0;
}

}  // namespace kel
