#include "src/kelMirelunePlayerProfile.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMirelunePlayerProfile::kelMirelunePlayerProfile() : kelPlayerProfile(kelNodeType::MirelunePlayerProfile) {}

}  // namespace kel
