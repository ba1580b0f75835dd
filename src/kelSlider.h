// A volume slider of the options dialog: the toolkit's slider with the kind
// of volume it stands for.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiSlider.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

struct kelVolumeType {
    enum : std::int32_t { Music = 1, Sound = 2 };
};

class kelSlider : public kelNode<xuiSlider> {
public:
    kelSlider();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // With live volume on, a drag applies the value to the global volume at once.
    void onValueChanged() override;

    bool liveVolume = false;  // nothing turns it on: the options dialog applies the values
    std::int32_t volumeType = 0;  // "typevalue": 1 music, anything else sound effects
};

}  // namespace kel
