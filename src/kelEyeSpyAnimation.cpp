#include "src/kelEyeSpyAnimation.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelEyeSpyAnimation::kelEyeSpyAnimation() : kelNode<xuiImage>(kelNodeType::EyeSpyAnimation) {}

}  // namespace kel
