// A group of check boxes of which exactly one is on: turning another on moves
// the selection to it, turning the selected one off turns it on again.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiCheckbox;

class kelRadioButton : public kelNode<xuiContainer> {
public:
    kelRadioButton();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // One change of the selection per frame; the group has no alpha fade.
    void update(float dt) override;

    // The index among the children of the box that is on (0 generic, 1 male,
    // 2 female in the new-player dialog).
    std::int32_t getSelected() const { return selected; }

    // "gencheck", "malecheck", "femalecheck": boxes of index 0, 1, 2 kept in
    // step with the selection (not owned).
    xuiCheckbox* named[3] = {};
    std::int32_t selected = 0;

private:
    xuiCheckbox* checkboxAt(std::int32_t index) const;
    // The selected child and its named box take the state.
    void setSelectedState(std::int32_t state);
};

}  // namespace kel
