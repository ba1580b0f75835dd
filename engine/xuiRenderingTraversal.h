// Redraws the dirty parts of a tree: each control through its paint region,
// containers moving the origin for their children.
#pragma once

#include <vector>

#include "engine/xuiRect.h"
#include "engine/xuiTraversal.h"

namespace kel {

class xuiRenderContext;

class xuiRenderingTraversal : public xuiTraversal {
public:
    explicit xuiRenderingTraversal(xuiRenderContext& context);

    // Ends by clearing the dirty list of the document met, if any.
    void traverse(xuiNode* root) override;  // null does nothing
    virtual bool visitContainer(xuiContainer* container);
    virtual bool visitControl(xuiControl* control);
    virtual bool visitDocument(xuiDocument* document);
    virtual bool visitGroup(xuiGroup* group);
    virtual bool visitNode(xuiNode* node);
    // A child with these flags is not drawn.
    bool leaves(std::uint32_t flags) const {
        return (flags & (xuiNodeFlags::Traverse | xuiNodeFlags::Render)) != (xuiNodeFlags::Traverse | xuiNodeFlags::Render);
    }

protected:
    xuiDocument* document() const;
    // ancestorOffset of a control whose ancestors the walk is inside of, summed
    // from their stored rectangles without asking them; false when one of them
    // is not known to it or would complete an auto-size first.
    bool knownOffset(const xuiControl* control, xuiPoint& sum) const;
    // getRect(true) of the control, and in known the offset it was reckoned
    // from when the walk could reckon it itself.
    xuiRect absoluteRect(xuiControl* control, xuiPoint& offset, bool& known);

    xuiRenderContext& context_;
    xuiNodeGuard document_;  // the first document met
    std::vector<xuiContainer*> inside_;  // the containers the walk is inside of, outermost first
    xuiRectList room_;                   // a control's dirty parts, built again for each (its room kept)
};

}  // namespace kel
