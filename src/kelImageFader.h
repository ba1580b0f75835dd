// A mouse-over effect: while the pointer is over a hot spot (a circle or a
// rectangle) a picture fades towards one alpha and a caption fades in;
// away from it the picture goes to another alpha and the caption fades out.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiImage;
class xuiLabel;

struct kelHotSpotShape {
    enum : std::int32_t { Circle = 0, Rectangle = 1 };
};

class kelImageFader : public kelNode<xuiControl> {
public:
    // Seconds the caption takes to fade in or out.
    static constexpr float kLabelFade = 0.4f;

    kelImageFader();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    // Looks at pointer motion only, and never consumes it.
    bool handleEvent(const xuiEvent& event) override;

    xuiImage* image = nullptr;  // not owned; the hot spot is relative to it
    std::int32_t shape = kelHotSpotShape::Circle;
    xuiRect hotRect;
    xuiPoint centre;
    float radius = 0.0f;
    float outerAlpha = 0.0f;
    float hotSpotAlpha = 0.0f;
    float speed = 0.0f;  // largest alpha change per frame
    float currentAlpha = 0.0f;
    float targetAlpha = 0.0f;
    xuiLabel* label = nullptr;  // not owned
    bool inside = false;
};

}  // namespace kel
