#include "engine/xuiTraversal.h"

namespace kel {

xuiTraversal::~xuiTraversal() = default;

void xuiTraversal::traverse(xuiNode*) {}

}  // namespace kel
