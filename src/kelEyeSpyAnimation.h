// A feedback animation template of a search scene (hint, success, wrong).
#pragma once

#include <cstdint>

#include "engine/xuiImage.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyAnimation : public kelNode<xuiImage> {
public:
    kelEyeSpyAnimation();
};

}  // namespace kel
