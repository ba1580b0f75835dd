// Offers one input event to a tree, topmost first, until a control consumes
// it; pointer positions are made relative to each container on the way down.
#pragma once

#include <vector>

#include "engine/xuiEvent.h"
#include "engine/xuiRect.h"
#include "engine/xuiTraversal.h"

namespace kel {

class xuiEventTraversal : public xuiTraversal {
public:
    explicit xuiEventTraversal(const xuiEvent& event);

    // Nothing for a null root or an event of type 0.
    void traverse(xuiNode* root) override;
    // Each returns false once the event is consumed.
    virtual bool visitContainer(xuiContainer* container);
    virtual bool visitControl(xuiControl* control);
    virtual bool visitGroup(xuiGroup* group);
    virtual bool visitNode(xuiNode* node);

protected:
    xuiEvent event_;
    std::vector<xuiPoint> offsets_;
    xuiPoint offset_;
};

}  // namespace kel
