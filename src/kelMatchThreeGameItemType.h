// One kind of match-three item: its pictures.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiTexture;

class kelMatchThreeGameItemType : public kelNode<xuiControl> {
public:
    kelMatchThreeGameItemType();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // "item0" gives 1 up to "item20", 21; any other id 0, which never lines up.
    static std::int32_t typeFromId(std::u16string_view id);
    // Items can be made of it: it has all three pictures.
    bool hasPictures() const { return stillTexture && animatedTexture && bombTexture; }

    std::int32_t framew = 0;
    std::int32_t frameh = 0;
    float framedur = 0.0f;
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    std::int32_t number = 0;
    xuiTexture* stillTexture = nullptr;  // the document's
    xuiTexture* animatedTexture = nullptr;
    xuiTexture* bombTexture = nullptr;
};

}  // namespace kel
