// The base of the update, invalidation, rendering and event walks.
#pragma once

namespace kel {

class xuiNode;

class xuiTraversal {
public:
    virtual ~xuiTraversal();
    virtual void traverse(xuiNode* root);
};

}  // namespace kel
