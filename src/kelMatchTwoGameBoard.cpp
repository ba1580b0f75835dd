#include "src/kelMatchTwoGameBoard.h"

#include "engine/xuiTexture.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchTwoGameBoard::kelMatchTwoGameBoard() : kelNode<xuiContainer>(kelNodeType::MatchTwoGameBoard) {}

// The rules and card backs the pairs loader copies; the labels come with the game.
void kelMatchTwoGameBoard::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                          xuiXMLNodeCache& cache) {
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    pairsCount = xuiGetIntAttribute(a, u"pairscount");
    static constexpr std::u16string_view kTypes[] = {u"identical", u"samecolor", u"sametype", u"usedtogether"};
    const std::u16string type = xmlGetAttribute(u"", a, u"type");
    for (std::int32_t i = 0; i < 4; ++i)
        if (type == kTypes[i]) matchType = i;
    tileBack = texture(u"tileback");
    highlight = texture(u"highlight");
    select = texture(u"select");
}

void kelMatchTwoGameBoard::reset() {}

void kelMatchTwoGameBoard::shuffleTiles() {}

void kelMatchTwoGameBoard::layoutTiles() {}

}  // namespace kel
