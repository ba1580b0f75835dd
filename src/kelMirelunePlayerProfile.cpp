#include "src/kelMirelunePlayerProfile.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMirelunePlayerProfile::kelMirelunePlayerProfile() : kelPlayerProfile(kelNodeType::MirelunePlayerProfile) {}

bool kelMirelunePlayerProfile::isSpecialItemPicked(std::int32_t, const std::u16string&, const std::u16string&) const {
    return false;
}

}  // namespace kel
