/*
 * Fades a picture and a caption as the pointer enters or leaves a hot spot. handleEvent only
 * chooses targetAlpha and, when the pointer crosses the edge, starts the caption's fade; inside
 * remembers the side it was on. update then moves currentAlpha towards the target and gives it to
 * the picture.
 */
#include "src/kelImageFader.h"

#include <algorithm>
#include <cmath>

#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelImageFader::kelImageFader() : kelNode<xuiControl>(kelNodeType::ImageFader) {}

void kelImageFader::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                   xuiXMLNodeCache& cache) {
    image = xuiGetReference<xuiImage>(attributes, u"image", cache, xuiNodeType::Image);
    // Any other text, or none, means a circle.
    shape = xuiGetTextAttribute(attributes, u"hotspot") == u"rect" ? kelHotSpotShape::Rectangle
                                                                   : kelHotSpotShape::Circle;
    hotRect = xuiRect(xuiGetIntAttribute(attributes, u"hotspotx"), xuiGetIntAttribute(attributes, u"hotspoty"),
                      xuiGetIntAttribute(attributes, u"hotspotw"), xuiGetIntAttribute(attributes, u"hotspoth"));
    // The same two attributes serve both shapes: the corner of the rectangle, or the centre of the
    // circle.
    centre = xuiPoint(hotRect.x, hotRect.y);
    radius = static_cast<float>(xuiGetIntAttribute(attributes, u"radius"));
    // Whole numbers only: "0.5" reads as 0.
    hotSpotAlpha = static_cast<float>(xuiGetIntAttribute(attributes, u"hotspotalpha"));
    outerAlpha = static_cast<float>(xuiGetIntAttribute(attributes, u"outeralpha"));
    speed = xuiGetFloatAttribute(attributes, u"speed");
    label = xuiGetReference<xuiLabel>(attributes, u"label", cache, xuiNodeType::Label);
}

bool kelImageFader::handleEvent(const xuiEvent& event) {
    if (event.type != xuiEventType::MouseMotion) return false;
    const std::int32_t x = event.motion.x;
    const std::int32_t y = event.motion.y;
    xuiPoint at;
    if (image) {
        const xuiRect r = image->getRect(false);
        at = xuiPoint(r.x, r.y);
    }
    bool in = false;
    if (shape == kelHotSpotShape::Circle) {
        // The hot spot moves with the picture: a centre of 40 on a picture at 100 is tested at
        // 140.
        const double dx = x - (centre.x + at.x);
        const double dy = y - (centre.y + at.y);
        in = std::sqrt(dx * dx + dy * dy) < radius;
    } else if (shape == kelHotSpotShape::Rectangle) {
        in = xuiRect(hotRect.x + at.x, hotRect.y + at.y, hotRect.w, hotRect.h).contains(x, y);
    } else {
        return false;
    }
    if (in) {
        targetAlpha = hotSpotAlpha;
        // Only the first motion inside starts the fade; otherwise each further motion would
        // restart it.
        if (!inside) {
            inside = true;
            if (label) {
                label->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
                // The fade starts from clear, even if the last fade-out was not finished.
                label->setAlpha(0.0f);
                label->fadeTo(1.0f, kLabelFade, 0.0f);
            }
        }
    } else {
        targetAlpha = outerAlpha;
        if (inside) {
            inside = false;
            if (label) {
                label->setAlpha(1.0f);
                label->fadeTo(0.0f, kLabelFade, 0.0f);
            }
        }
    }
    return false;
}

// Steps per frame, whatever the frame's length.
void kelImageFader::update(float) {
    if (!image) return;
    // The last step is cut short, so the target is not overshot: from 0 to 1 at speed 0.4 the
    // values are 0.4, 0.8 and 1. The test for a positive speed also keeps the clamp's lower bound
    // below its upper one; at 0 or less the alpha jumps.
    if (speed > 0.0f)
        currentAlpha += std::clamp(targetAlpha - currentAlpha, -speed, speed);
    else
        currentAlpha = targetAlpha;
    // Set on each update, so an alpha given to the picture elsewhere does not last.
    image->setAlpha(currentAlpha);
}

}  // namespace kel
