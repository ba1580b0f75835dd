/*
 * Checks at run time whether a node can give hints; null gives false.
 */
#include "src/kelHintTarget.h"

#include "engine/xuiNode.h"

namespace kel {

bool kelHintTarget::askHint(xuiNode* node) {
    auto* target = dynamic_cast<kelHintTarget*>(node);
    if (!target) return false;
    target->showHint();
    return true;
}

}  // namespace kel
