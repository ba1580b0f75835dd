// The layout of one spot-the-difference level: its two pictures and their differences.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/xuiContainer.h"
#include "src/kelNode.h"

namespace kel {

class kelSpotDiffObjects : public kelNode<xuiContainer> {
public:
    kelSpotDiffObjects();
};

// What is wrong with the two-picture level data of spot the difference or
// object placement, in words; empty when it is sound. The layout "left" (and
// "right" too, when both are asked for) must hold "leftside" and
// "rightside", whose pieces of pieceType are twins in order: as many on each
// side, the same id at the same place, and sideOf answering 0 on the left
// and 1 on the right.
std::u16string kelTwinPicturesProblem(xuiNode* levelData, std::int32_t pieceType, bool bothLayouts,
                                      const std::function<std::int32_t(xuiNode*)>& sideOf);

}  // namespace kel
