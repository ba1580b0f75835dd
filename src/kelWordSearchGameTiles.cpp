/*
 * Reads one grid element's attributes into plain fields for the game to build from. A missing size
 * is read as 0, and the size limit is tested last, so the fields are already filled when an
 * oversized grid throws.
 */
#include "src/kelWordSearchGameTiles.h"

#include "engine/Exception.h"
#include "engine/xuiFont.h"
#include "engine/xuiTexture.h"
#include "src/kelErrorSites.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelWordSearchGameTiles::kelWordSearchGameTiles() : kelNode<xuiContainer>(kelNodeType::WordSearchGameTiles) {}

void kelWordSearchGameTiles::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                            xuiXMLNodeCache& cache) {
    // Entry i names the attribute for normal[i], so this table and that array must keep the same
    // length and order.
    static constexpr const char16_t* kNormals[6] = {u"normal01", u"normal02", u"normal03",
                                                     u"normal04", u"normal05", u"normal06"};
    rows = xuiGetIntAttribute(a, u"rows", u"0");
    columns = xuiGetIntAttribute(a, u"columns", u"0");
    font1 = xuiGetReference<xuiFont>(a, u"font1", cache, xuiNodeType::Font);
    font2 = xuiGetReference<xuiFont>(a, u"font2", cache, xuiNodeType::Font);
    for (std::size_t i = 0; i < normal.size(); ++i)
        normal[i] = xuiGetReference<xuiTexture>(a, kNormals[i], cache, xuiNodeType::Texture);
    selected = xuiGetReference<xuiTexture>(a, u"selected", cache, xuiNodeType::Texture);
    ns = xuiGetReference<xuiTexture>(a, u"ns", cache, xuiNodeType::Texture);
    we = xuiGetReference<xuiTexture>(a, u"we", cache, xuiNodeType::Texture);
    se = xuiGetReference<xuiTexture>(a, u"se", cache, xuiNodeType::Texture);
    sw = xuiGetReference<xuiTexture>(a, u"sw", cache, xuiNodeType::Texture);
    text = xuiGetTextAttribute(a, u"text");
    // A side of 64 passes and 65 throws. Negative sizes pass here; the board's reset turns them
    // into 0. The message quotes the attribute text, columns first.
    if (rows > kMaxSide || columns > kMaxSide)
        throw ArgumentException(site::WordSearchGridTooLarge, u"word-search grid too large: " + xuiGetTextAttribute(a, u"columns") +
                                                                  u" by " + xuiGetTextAttribute(a, u"rows"));
}

}  // namespace kel
