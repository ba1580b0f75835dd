// The level clock of the PDA: counts the seconds of play against the level's
// limit, shows the time left (the time spent in unlimited play), warns the
// application as the end nears and reports when time is up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiLabel.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelClock : public kelNode<xuiControl>, public kelApplicationLink {
public:
    kelClock();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    // Restarts or restores the count; time up may be reported again.
    void setElapsed(float seconds);
    // The test made at each new whole second.
    void checkTime(float seconds);

    // "hh:mm:ss" of whole seconds; negative shows as zero.
    static std::u16string formatTime(std::int32_t seconds);
    // The whole seconds shown now.
    std::int32_t shownSeconds() const;

    float elapsed = 0.0f;  // seconds counted
    float limit = 600.0f;  // seconds allowed
    bool relaxed = false;  // no warnings and no time up
    xuiLabel timeLabel;

private:
    bool playingUnlimited() const;

    // Time up is told once per run of the clock, not at every later second.
    bool timeUpReported_ = false;
};

}  // namespace kel
