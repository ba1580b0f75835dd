// One frame's update of a tree: every control under the update gate gets dt.
#pragma once

#include "engine/xuiTraversal.h"

namespace kel {

class xuiUpdateTraversal : public xuiTraversal {
public:
    explicit xuiUpdateTraversal(float dt);

    void traverse(xuiNode* root) override;  // null does nothing
    virtual bool visitContainer(xuiContainer* container);
    virtual bool visitControl(xuiControl* control);
    virtual bool visitDocument(xuiDocument* document);
    virtual bool visitGroup(xuiGroup* group);
    virtual bool visitNode(xuiNode* node);
    // Nothing below the node being visited would be updated.
    bool idle() const { return !updateGate_ && document_ != nullptr; }
    // A child with these flags would be visited for nothing.
    bool leaves(std::uint32_t flags) const {
        return (flags & xuiNodeFlags::Traverse) == 0 ||
               (document_ != nullptr && (!updateGate_ || (flags & xuiNodeFlags::Update) == 0));
    }

protected:
    float dt_;
    xuiDocument* document_ = nullptr;  // the first met; not used further
    bool updateGate_ = true;
    bool renderGate_ = true;
};

}  // namespace kel
