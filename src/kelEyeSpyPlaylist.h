// The object list of a search scene: it owns every set of the scene and
// shows ten of them at a time in ten cells, two rows of five.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyArea;
class kelEyeSpySet;
class kelXMLExtension;

class kelEyeSpyPlaylist : public kelNode<xuiContainer> {
public:
    static constexpr std::int32_t kSlotCount = 10;

    kelEyeSpyPlaylist();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // While the list fills: once every cell is ready the scene is played.
    void update(float dt) override;

    // Ten fresh sets (shuffled first when the list is new) laid out in their cells.
    void fill(bool unlimited, bool miniGameScene);
    void restoreFromPickedList(const std::vector<std::u16string>& entries, bool unlimited);
    void resetSlots() { slots.fill(nullptr); }
    void putSetInSlot(std::int32_t slot, kelEyeSpySet* set);
    void layoutSlots(bool fresh);
    // The set's replacement takes its cell.
    void replaceSet(kelEyeSpySet* set);

    void shuffleAll();
    // Interactive and ordinary sets are shuffled among their own positions,
    // then the clue set is moved into or out of the first ten.
    void shuffleGrouped(bool miniGameScene);

    void setListHidden(bool hidden);
    void onSetCrossedOff(kelEyeSpySet* set);
    // Every listed set is crossed off (empty cells count as crossed off).
    bool allSlotsCrossedOff() const;
    bool isListed(const kelEyeSpySet* set) const;
    // Sets not listed, not queued and not done.
    std::int32_t countWaitingSets() const;
    // The next waiting set from the cursor on (one lap at most), or null.
    kelEyeSpySet* nextWaitingSet();

    // The set that is the child at index, or null.
    kelEyeSpySet* setAt(std::int32_t index) const;
    kelEyeSpySet* slotSet(std::int32_t slot) const {
        return slot >= 0 && slot < kSlotCount ? slots[static_cast<std::size_t>(slot)] : nullptr;
    }

    kelEyeSpyArea* searchArea = nullptr;  // the area it lists the sets of (not owned)
    std::array<kelEyeSpySet*, kSlotCount> slots{};
    std::int32_t interactiveCount = 0;
    std::int32_t cursor = 0;
    std::int32_t px = 0;
    std::int32_t py = 0;
    std::int32_t pw = 0;
    std::int32_t ph = 0;

private:
    bool slotReady(const kelEyeSpySet* set) const;
    void seedRandom();
};

}  // namespace kel
