/*
 * Loads the panel's texts and two sounds from its attributes, and gives derived panels helpers to
 * play those sounds and write into labels found by id below the panel.
 */
#include "src/kelWinContainer.h"

#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Expanded from the same list as the enum, so entry i names the attribute for texts[i]; index 5 is
// Mission in both.
constexpr const char16_t* kTextAttributes[kelSummaryText::Count] = {
#define KEL_SUMMARY_TEXT_ATTRIBUTE(index, name, attribute) attribute,
    KEL_SUMMARY_TEXTS(KEL_SUMMARY_TEXT_ATTRIBUTE)
#undef KEL_SUMMARY_TEXT_ATTRIBUTE
};

}  // namespace

kelWinContainer::kelWinContainer(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelWinContainer::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    for (std::int32_t i = 0; i < kelSummaryText::Count; ++i) texts[i] = xmlGetAttribute(u"", a, kTextAttributes[i]);
    sounds[kelSummarySound::Reveal] = xuiGetReference<xuiSFX>(a, u"sfx", cache, xuiNodeType::SFX);
    sounds[kelSummarySound::Star] = xuiGetReference<xuiSFX>(a, u"levelstarsfx", cache, xuiNodeType::SFX);
}

void kelWinContainer::playSound(std::int32_t index) {
    // An index outside 0 to 1, or a sound that was not set, stays silent.
    if (index >= 0 && index < kelSummarySound::Count && sounds[index]) sounds[index]->play();
}

xuiLabel* kelWinContainer::findLabel(std::u16string_view id) {
    return dynamic_cast<xuiLabel*>(xuiNodeSearchTraversal::findById(this, xuiNodeType::Label, id));
}

void kelWinContainer::setLabelText(std::u16string_view id, const std::u16string& text) {
    if (xuiLabel* label = findLabel(id)) label->setText(text);
}

}  // namespace kel
