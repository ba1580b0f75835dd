/*
 * Keeps a group of check boxes to one selection by polling: update() looks for a child box that is
 * on without being the selected one, and setSelectedState() switches the box at the current index.
 */
#include "src/kelRadioButton.h"

#include "engine/xuiCheckbox.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelRadioButton::kelRadioButton() : kelNode<xuiContainer>(kelNodeType::RadioButton) {}

void kelRadioButton::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    static constexpr std::u16string_view kNames[] = {u"gencheck", u"malecheck", u"femalecheck"};
    for (std::size_t i = 0; i < 3; ++i)
        named[i] = xuiGetReference<xuiCheckbox>(a, kNames[i], cache, xuiNodeType::Checkbox);
}

// Children that are not check boxes take no part in the group.
xuiCheckbox* kelRadioButton::checkboxAt(std::int32_t index) const {
    xuiControl* child = childAt(index);
    return child && child->isA(xuiNodeType::Checkbox) ? dynamic_cast<xuiCheckbox*>(child) : nullptr;
}

void kelRadioButton::setSelectedState(std::int32_t state) {
    if (xuiCheckbox* box = checkboxAt(selected)) box->setState(state);
    // Only indices 0 to 2 have a named box.
    if (selected >= 0 && selected < 3 && named[selected]) named[selected]->setState(state);
}

void kelRadioButton::update(float) {
    bool anyOn = false;
    for (std::int32_t i = 0; i < childCount(); ++i) {
        xuiCheckbox* box = checkboxAt(i);
        if (!box || box->getState() != xuiCheckboxState::On) continue;
        anyOn = true;
        if (i == selected) continue;
        // Must come before selected changes, as it acts on the old index.
        setSelectedState(xuiCheckboxState::Off);
        selected = i;
        // With 0 selected and 1 and 2 both on, this frame takes 1 and the next takes 2.
        return;
    }
    if (!anyOn) setSelectedState(xuiCheckboxState::On);
}

}  // namespace kel
