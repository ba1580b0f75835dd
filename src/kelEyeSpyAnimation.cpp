/*
 * Makes copies of a feedback animation and, when one ends, switches off its updates, drawing and
 * events and marks it finished for the area to remove.
 */
#include "src/kelEyeSpyAnimation.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelEyeSpyAnimation::kelEyeSpyAnimation() : kelNode<xuiImage>(kelNodeType::EyeSpyAnimation) {}

std::unique_ptr<kelEyeSpyAnimation> kelEyeSpyAnimation::copyFromTemplate(const kelEyeSpyAnimation& source) {
    return std::make_unique<kelEyeSpyAnimation>(source);
}

void kelEyeSpyAnimation::onAnimationEnd() {
    setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events, false);
    finished = true;
}

}  // namespace kel
