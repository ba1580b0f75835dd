// Showing, hiding and freezing the nodes that buttons name: the flags, then
// a redraw of the node's place. Shown is update, render and events; frozen
// lacks update and events only, so it stays drawn.
#pragma once

#include <cstdint>

#include "engine/xuiControl.h"

namespace kel {

inline constexpr std::uint32_t kelFrozenFlags = xuiNodeFlags::Update | xuiNodeFlags::Events;

// Nothing for a null node; a node that is no control only changes flags.
inline void kelSwitchNode(xuiNode* node, std::uint32_t mask, bool on) {
    if (!node) return;
    node->setFlags(mask, on);
    if (xuiControl* control = xuiControl::fromNode(node)) control->invalidate();
}

}  // namespace kel
