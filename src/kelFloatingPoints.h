// Points that rise and fade where they were earned. A template placed in a
// document is never drawn; every score event spawns a copy of it next to it,
// and the copy drifts, fades and goes away by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiLabel.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiFont;

class kelFloatingPoints : public kelNode<xuiControl> {
public:
    static constexpr std::int32_t kMaxLines = 3;
    // Pixels a line drifts per frame.
    static constexpr std::int32_t kDriftStep = 2;

    kelFloatingPoints();
    // State and lines; the copy has the default flags, no id and no parent.
    kelFloatingPoints(const kelFloatingPoints& other);
    kelFloatingPoints& operator=(const kelFloatingPoints&) = delete;
    ~kelFloatingPoints() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // A copy with the first lines (at most three) shown for duration seconds,
    // added to the template's parent. A template without a parent spawns
    // nothing and answers null.
    kelFloatingPoints* spawn(float duration, std::int32_t lines);
    // Line index at (x, y), width wide and as high as line 0's font.
    void placeLine(std::int32_t index, std::int32_t x, std::int32_t y, std::int32_t width);
    void setFont(xuiFont* font);
    // Pauses the drift (updateOnly) or hides the text; off restores what an
    // active copy needs.
    void setSuspended(bool on, bool updateOnly);

    xuiLabel& line(std::int32_t index) { return lines[index]; }

    // Asked by the template at each spawn: while it answers true (a popup
    // stands that the points would cover), a new copy starts hidden too.
    std::function<bool()> copiesStartHidden;

    // Copies spawned and not yet ended, program-wide.
    static std::int32_t liveClones;

    float remaining = 0.0f;
    std::int32_t mode = 0;  // 1 drifts up, 2 down
    bool active = false;
    std::int32_t lineCount = 1;
    bool positioned = false;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    xuiLabel lines[kMaxLines];

private:
    // Moves the block of lines inside the copy's rectangle, once.
    void keepOnScreen(xuiRenderContext& context);
    // The copy's time is up: it leaves its parent and waits in its
    // template's list until the walk that updated it is over.
    void end();
    void reapSpent();

    xuiNodeGuard template_;                       // a copy's template
    std::vector<std::unique_ptr<xuiNode>> spent_;  // a template's ended copies
};

}  // namespace kel
