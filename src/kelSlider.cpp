/*
 * Keeps the kind of volume a slider stands for and, while liveVolume is on, passes a changed value
 * to BASS as the global volume of streams or samples.
 */
#include "src/kelSlider.h"

#include "engine/xuiXMLExtension.h"
#include "platform/audio/Audio.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSlider::kelSlider() : kelNode<xuiSlider>(kelNodeType::Slider) {}

void kelSlider::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    volumeType = xuiGetIntAttribute(a, u"typevalue");
}

void kelSlider::onValueChanged() {
    if (!liveVolume) return;
    // DWORD is unsigned, so a negative value would turn into a huge volume.
    const DWORD volume = static_cast<DWORD>(value < 0 ? 0 : value);
    if (volumeType == kelVolumeType::Music) {
        BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, volume);
    } else {
        volumeType = kelVolumeType::Sound;
        BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, volume);
    }
}

}  // namespace kel
