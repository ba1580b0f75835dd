/*
 * Adapts the in-game panel to this game's counters and to two special-item-1 indicators per scene.
 * The class keeps no state of its own: the pickup count comes from the profile through
 * specialItem1Pickups, and decides both which indicators light up and which image
 * findSpecialItem1Image returns.
 */
#include "src/kelMirelunePda.h"

#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"

namespace kel {

namespace {

constexpr const char16_t* kFirstIndicator = u"specialitem1found1";
constexpr const char16_t* kSecondIndicator = u"specialitem1found2";

}  // namespace

kelMirelunePda::kelMirelunePda() : kelPda(kelNodeType::MirelunePda) {}

void kelMirelunePda::updateValueLabel(std::int32_t index) {
    if (index != kelPdaValueLabel::ItemsData && index != kelPdaValueLabel::TotalItemsData) {
        kelPda::updateValueLabel(index);
        return;
    }
    // Without a profile the label keeps its current text.
    if (!profile) return;
    const kelPdaProfileValues v = profileValues();
    const std::int32_t value = index == kelPdaValueLabel::ItemsData ? v.objects : v.pickedObjectsUnlimited;
    if (valueLabels[index]) valueLabels[index]->setText(kelFormat(u"%d", {value}));
}

void kelMirelunePda::showSpecialItem1Found(bool, bool visible) {
    showImage(kFirstIndicator, visible);
    showImage(kSecondIndicator, visible);
}

// One pickup shows the first indicator and two show both, so a new pickup must be in the profile
// before this call to be counted. The volume only decides whether the sound plays, even when
// visible is false.
void kelMirelunePda::onSpecialItem1Found(const std::u16string& sceneKey, std::int32_t volume, bool visible) {
    const std::int32_t taken = specialItem1Pickups(sceneKey);
    showImage(kFirstIndicator, taken >= 1 && visible);
    showImage(kSecondIndicator, taken >= 2 && visible);
    if (volume > 0) playSound(kelPdaSound::SpecialItem1Found);
}

void kelMirelunePda::showItemCounters(bool totals, bool visible, bool unlimited) {
    applyItemCounters(visible && unlimited && !totals, totals, visible, unlimited);
}

// Total items and special item 2 trade places: one pair is shown while the other is hidden.
void kelMirelunePda::showTotalCounters(bool show) {
    setValueLabelVisible(kelPdaValueLabel::TotalItems, show);
    setValueLabelVisible(kelPdaValueLabel::TotalItemsData, show);
    setValueLabelVisible(kelPdaValueLabel::SpecialItem1Picked, true);
    setValueLabelVisible(kelPdaValueLabel::SpecialItem1PickedData, true);
    setValueLabelVisible(kelPdaValueLabel::SpecialItem2Picked, !show);
    setValueLabelVisible(kelPdaValueLabel::SpecialItem2PickedData, !show);
    setValueLabelVisible(kelPdaValueLabel::RoundsLeft, false);
    setValueLabelVisible(kelPdaValueLabel::MatchesLeft, false);
    invalidate();
}

// A null profile, or one of another type, counts as 0 pickups.
std::int32_t kelMirelunePda::specialItem1Pickups(const std::u16string& sceneKey) const {
    const auto* player = dynamic_cast<const kelMirelunePlayerProfile*>(profile);
    return player ? player->countPickups(sceneKey) : 0;
}

// At a count of 0 this gives the first indicator, at 1 or 2 the second, so recording a pickup
// before or after the call can change the image.
xuiImage* kelMirelunePda::findSpecialItem1Image(const std::u16string& sceneKey) {
    const char16_t* id = specialItem1Pickups(sceneKey) >= 1 ? kSecondIndicator : kFirstIndicator;
    return dynamic_cast<xuiImage*>(findChild(id, xuiNodeType::Image));
}

}  // namespace kel
