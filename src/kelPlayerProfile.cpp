#include "src/kelPlayerProfile.h"

#include "src/kelXMLExtension.h"

namespace kel {

kelPlayerProfile::kelPlayerProfile(std::int32_t type) : kelNode<xuiControl>(type) {}

void kelPlayerProfile::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

bool kelPlayerProfile::isSceneCompleted(const std::u16string& scene, bool unlimited) const {
    return picked_[unlimited ? 1 : 0].count(scene) != 0;
}

kelTextList& kelPlayerProfile::pickedList(const std::u16string& scene, bool unlimited) {
    return picked_[unlimited ? 1 : 0][scene];
}

void kelPlayerProfile::storePickedList(const std::u16string& scene, const kelTextList& list, bool unlimited) {
    if (!scene.empty()) picked_[unlimited ? 1 : 0][scene] = list;
}

}  // namespace kel
