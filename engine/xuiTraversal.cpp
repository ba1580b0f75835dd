/*
 * The base walk visits nothing; traverseIfPresent reaches a derived walk's traverse virtually.
 */
#include "engine/xuiTraversal.h"

namespace kel {

xuiTraversal::~xuiTraversal() = default;

void xuiTraversal::traverse(xuiNode*) {}

void xuiTraversal::traverseIfPresent(xuiNode* root) {
    if (root != nullptr) traverse(root);
}

}  // namespace kel
