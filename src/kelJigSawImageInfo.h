// Where one jigsaw piece lies in the picture, the mask that cuts it, its
// emboss, highlight and shadows, and whether it starts placed; found by id.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiResource.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiImage;
class xuiTexture;

class kelJigSawImageInfo : public kelNode<xuiResource> {
public:
    kelJigSawImageInfo();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t margin[4] = {};  // kept from the data, unused
    std::int32_t x = 0;
    std::int32_t y = 0;
    xuiTexture* piece = nullptr;  // kept from the data, unused
    xuiTexture* alpha = nullptr;  // the mask; its size is the piece's
    xuiTexture* emboss = nullptr;
    xuiTexture* highlight = nullptr;
    xuiTexture* shadowTextures[4] = {};  // normal, left, middle, right
    xuiImage* shadow = nullptr;
    xuiImage* shadow2 = nullptr;  // shown while dragged
    bool isfixed = false;
};

}  // namespace kel
