#include "src/kelMireluneMap.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMireluneMap::kelMireluneMap() : kelMap(kelNodeType::MireluneMap) {}

}  // namespace kel
