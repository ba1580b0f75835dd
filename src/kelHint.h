// The hint button: asks the game of the active scene for a hint, then
// recharges; a gauge fills while it does, and each recharge is longer than
// the last, up to a ceiling. With unlimited hints it never recharges.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiButton.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiImage;
class xuiSFX;

// The games that can give a hint, in the order of their links.
struct kelHintGame {
    enum : std::int32_t {
        SearchArea,
        SpotDifference,
        TileSwap,
        Placement,
        WordSearch,
        Mahjong,
        MatchThree,
        FinalPuzzle,
        Count
    };
};

class kelHint : public kelNode<xuiButton>, public kelApplicationLink {
public:
    kelHint();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;
    bool updateCursor(xuiCursor* cursor) override;
    void onClick() override;

    // The recharge time back to its start (1 s with unlimited hints).
    void applyHintMode();
    // Idle and clickable, the recharge time back to its start.
    void reset();

    static constexpr float kFirstRecharge = 20.0f;
    static constexpr float kUnlimitedRecharge = 1.0f;
    static constexpr float kRechargeGrowth = 1.5f;
    static constexpr float kLongestRecharge = 90.0f;

    xuiNode* games[kelHintGame::Count] = {};  // not owned; by kelHintGame
    xuiSFX* hintMeterSound = nullptr;         // plays when a recharge completes
    xuiImage* hintDivider = nullptr;          // shown when a hint is given
    float rechargeTime = kFirstRecharge;
    float elapsed = 0.0f;
    bool recharging = false;

private:
    bool unlimitedHints() const;
    void drawState(xuiRenderContext& context, std::int32_t state);
};

}  // namespace kel
