// The finale's item strip: a ring of items scrolled left and right.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelFinalPuzzle;
class kelFinalPuzzleObject;
class kelXMLExtension;
class xuiButton;

class kelFinalPuzzleScrollItemBox : public kelNode<xuiContainer> {
public:
    static constexpr std::int32_t kSlots = 7;
    enum : std::int32_t { Idle = 0, ItemOut = 2 };

    kelFinalPuzzleScrollItemBox();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
    bool handleEvent(const xuiEvent& event) override;

    void addItem(kelFinalPuzzleObject* item);
    void shuffleItems();
    void layout();
    void returnItem(kelFinalPuzzleObject* item);
    void removeItem(kelFinalPuzzleObject* item);
    void scrollLeft();
    void scrollRight();
    void reset();
    bool isBusy() const { return busy != Idle; }

    kelFinalPuzzle* owner = nullptr;
    std::array<xuiButton*, 4> arrows{};  // up, down, left, right
    std::deque<kelFinalPuzzleObject*> ring;
    std::vector<kelFinalPuzzleObject*> shown;
    std::int32_t busy = Idle;

private:
    bool takeItemAt(const xuiEvent& event);
    void putBack(kelFinalPuzzleObject* item);
    void updateArrows();
    // The item out of the strip, untouched by a layout until it is back.
    kelFinalPuzzleObject* away_ = nullptr;
};

}  // namespace kel
