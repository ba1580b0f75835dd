// Showing, hiding and freezing a node by its flags: shown has update, render
// and events; hidden has none of them; frozen keeps only render, so it stays
// drawn but still and deaf. A control is invalidated after the change.
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"
#include "engine/xuiNode.h"

namespace kel {

inline void kelSetNodeFlags(xuiNode* node, std::uint32_t mask, bool on) {
    if (!node) return;
    node->setFlags(mask, on);
    if (xuiControl* control = xuiControl::fromNode(node)) control->invalidate();
}

inline void kelShowNode(xuiNode* node) { kelSetNodeFlags(node, xuiNodeFlags::Visible, true); }
inline void kelHideNode(xuiNode* node) { kelSetNodeFlags(node, xuiNodeFlags::Visible, false); }
inline void kelFreezeNode(xuiNode* node) {
    kelSetNodeFlags(node, xuiNodeFlags::Update | xuiNodeFlags::Events, false);
}
inline void kelThawNode(xuiNode* node) { kelSetNodeFlags(node, xuiNodeFlags::Update | xuiNodeFlags::Events, true); }

}  // namespace kel
