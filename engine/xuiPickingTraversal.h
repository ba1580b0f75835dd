// Finds the topmost drawn control under a point, down to a depth limit.
#pragma once

#include <cstdint>
#include <vector>

namespace kel {

class xuiContainer;
class xuiControl;
class xuiGroup;
class xuiNode;
class xuiUse;

class xuiPickingTraversal {
public:
    explicit xuiPickingTraversal(std::int32_t depthLimit = -1);  // -1: no limit
    virtual ~xuiPickingTraversal();

    // Children last to first, the point moved into the container; never the container itself.
    virtual xuiControl* visitContainer(xuiContainer* container, std::int32_t x, std::int32_t y, std::int32_t depth);
    virtual xuiControl* hitControl(xuiControl* control, std::int32_t x, std::int32_t y);
    virtual xuiControl* visitGroup(xuiGroup* group, std::int32_t x, std::int32_t y, std::int32_t depth);
    virtual xuiControl* visitNode(xuiNode* node, std::int32_t x, std::int32_t y, std::int32_t depth);

    // x, y in the root's parent space; the root is at depth -1.
    xuiControl* pick(std::int32_t depthLimit, xuiNode* root, std::int32_t x, std::int32_t y);
    xuiControl* pickSafe(std::int32_t depthLimit, xuiNode* root, std::int32_t x, std::int32_t y);
    bool withinDepth(std::int32_t depth) const { return depthLimit_ == -1 || depth < depthLimit_; }
    // The referenced control in the use's place; null without one, or when the
    // use is already being looked through (a use that shows its own ancestor).
    xuiControl* visitUse(xuiUse* use, std::int32_t x, std::int32_t y, std::int32_t depth);

protected:
    std::int32_t depthLimit_;

private:
    std::vector<const xuiUse*> usePath_;
};

}  // namespace kel
