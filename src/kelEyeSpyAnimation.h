// A feedback animation of a search scene (hint, success, wrong): the area
// plays copies of a template, each copy plays its frames once and hides.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xuiImage.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyAnimation : public kelNode<xuiImage> {
public:
    kelEyeSpyAnimation();

    // A fresh copy of the template's picture state and finished flag; no id, no parent.
    static std::unique_ptr<kelEyeSpyAnimation> copyFromTemplate(const kelEyeSpyAnimation& source);

    // The frame animation wrapped or ended: the copy hides and is finished.
    void onAnimationLoop() override { onAnimationEnd(); }
    void onAnimationEnd();

    bool finished = false;
};

}  // namespace kel
