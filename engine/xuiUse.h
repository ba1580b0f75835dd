// Shows, updates and feeds another control of the tree in its own place.
#pragma once

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"

namespace kel {

// Walks of uses run inside one another's when a use shows a use, or a
// container holding one. Past as many at once as a document may nest
// elements the innermost shows, updates, feeds and measures nothing, so no
// chain of uses can exhaust the stack; a use met again inside its own walk
// (a loop) is passed over.
inline constexpr int xuiMaxNestedUses = xmlMaxDepth;

class xuiUse : public xuiControl {
public:
    xuiUse();  // type 11

    // The referenced control's rectangle; 0, 0, 0, 0 without one.
    xuiRect getRect(bool absolute) override;
    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;

    // Not owned; becomes null by itself when that control is destroyed.
    xuiControl* getControl() const;
    void setControl(xuiControl* control);

private:
    xuiNodeGuard control_;
    // Set while this use walks its control, so a use that shows one of its
    // own ancestors is skipped when its walk comes back to it.
    bool walking_ = false;
    bool measuring_ = false;
};

}  // namespace kel
