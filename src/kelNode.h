// The base of the game's node classes: a toolkit class whose isA answers by
// the game's table for the stored type id.
#pragma once

#include <cstdint>

#include "src/kelNodeTypes.h"

namespace kel {

template <class Base>
class kelNode : public Base {
public:
    explicit kelNode(std::int32_t type) : Base(type) {}

    // The node's type id (a slider's own getType is its slider kind).
    bool isA(std::int32_t type) const override { return kelNodeTypeAnswers(this->xuiNode::getType(), type); }
};

}  // namespace kel
