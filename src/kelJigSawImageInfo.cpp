/*
 * Reads from a node's attributes where one jigsaw piece lies and which mask, emboss, highlight and
 * shadows belong to it. Textures and images are references looked up through the node cache and
 * kept as plain pointers, so this object does not own them.
 */
#include "src/kelJigSawImageInfo.h"

#include <vector>

#include "engine/nblPath.h"
#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawImageInfo::kelJigSawImageInfo() : kelNode<xuiResource>(kelNodeType::JigSawImageInfo) {}

void kelJigSawImageInfo::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                        xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    auto image = [&](std::u16string_view name) { return xuiGetReference<xuiImage>(a, name, cache, xuiNodeType::Image); };
    piece = texture(u"piece");
    alpha = texture(u"alpha");
    emboss = texture(u"emboss");
    highlight = texture(u"highlight");
    shadowTextures[0] = texture(u"shadownormal");
    shadowTextures[1] = texture(u"shadowleft");
    shadowTextures[2] = texture(u"shadowmiddle");
    shadowTextures[3] = texture(u"shadowright");
    shadow = image(u"shadow");
    shadow2 = image(u"shadow2");
    x = xuiGetIntAttribute(a, u"x", u"0");
    y = xuiGetIntAttribute(a, u"y", u"0");
    std::vector<std::int32_t> values;
    splitCommaInts(values, xmlGetAttributeView(u"", a, u"margin"));
    // Taken only with exactly four numbers; a list of three or five leaves the margin as it was.
    if (values.size() == 4)
        for (int i = 0; i < 4; ++i) margin[i] = values[std::size_t(i)];
    // Without the attribute the piece is not fixed.
    isfixed = kelParseBool(xmlGetAttribute(u"false", a, u"isfixed"));
    // Only the position changes; the resource keeps the width and height it had.
    const xuiRect r = getRect(false);
    setRect(x, y, r.w, r.h, false);
}

}  // namespace kel
