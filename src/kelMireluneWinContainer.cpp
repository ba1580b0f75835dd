#include "src/kelMireluneWinContainer.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMireluneWinContainer::kelMireluneWinContainer() : kelWinContainer(kelNodeType::MireluneWinContainer) {}

}  // namespace kel
