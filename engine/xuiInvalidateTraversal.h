// Collects every drawn control's paint region into the document's dirty list.
#pragma once

#include "engine/xuiTraversal.h"

namespace kel {

class xuiInvalidateTraversal : public xuiTraversal {
public:
    xuiInvalidateTraversal();

    void traverse(xuiNode* root) override;  // null does nothing
    virtual bool visitContainer(xuiContainer* container);
    virtual bool visitControl(xuiControl* control);
    virtual bool visitDocument(xuiDocument* document);
    virtual bool visitGroup(xuiGroup* group);
    virtual bool visitNode(xuiNode* node);
    // Nothing below the node being visited would be collected.
    bool idle() const { return !renderGate_ && document_.alive(); }
    // A child with these flags would be visited for nothing.
    bool leaves(std::uint32_t flags) const {
        return (flags & xuiNodeFlags::Traverse) == 0 ||
               (document_.alive() && (!renderGate_ || (flags & xuiNodeFlags::Render) == 0));
    }

protected:
    xuiDocument* document() const;

    xuiNodeGuard document_;  // the first document met
    bool updateGate_ = true;
    bool renderGate_ = true;
};

}  // namespace kel
