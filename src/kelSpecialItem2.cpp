#include "src/kelSpecialItem2.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelSpecialItem2::kelSpecialItem2() : kelSpecialItem1(kelNodeType::SpecialItem2) {}

}  // namespace kel
