#include "src/kelSpecialItem1.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelSpecialItem1::kelSpecialItem1() : kelSpecialItem(kelNodeType::SpecialItem1) {}

kelSpecialItem1::kelSpecialItem1(std::int32_t type) : kelSpecialItem(type) {}

}  // namespace kel
