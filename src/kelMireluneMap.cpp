/*
 * Runs the achievement icon panel on the map. The icon containers are looked up by name in the
 * node tree on each use, and their parts by child position. An icon counts as unlocked when its
 * Unlocked part has the Render flag, so showAchievementIcon must run before showAchievementPopup,
 * which reads that flag to choose its text. update refreshes the icons once a page fading in is
 * opaque, and when idle it follows the pointer, with currentPopup holding the popup last chosen.
 * In unlimited play the refresh, the icon fade and the hover are skipped.
 */
#include "src/kelMireluneMap.h"

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"

namespace kel {

namespace {

// The id is dropped and the position serves as index, so the list must stay in id order from 0
// without gaps and have kelAchievementCount entries, the bound kelAchievementName checks.
constexpr const char16_t* kAchievementNames[] = {
#define KEL_ACHIEVEMENT_NAME(id, name) name,
    KEL_ACHIEVEMENTS(KEL_ACHIEVEMENT_NAME)
#undef KEL_ACHIEVEMENT_NAME
};

// Gives null for a null parent or a child of another type, so lookups can be nested without checks
// between them.
template <class T>
T* childAs(const xuiContainer* parent, std::int32_t index) {
    return parent ? dynamic_cast<T*>(parent->childAt(index)) : nullptr;
}

void showPart(xuiControl* part, bool on) {
    if (part) part->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, on);
}

}  // namespace

const char16_t* kelAchievementName(std::int32_t id) {
    return id >= 0 && id < kelAchievementCount ? kAchievementNames[id] : nullptr;
}

kelMireluneMap::kelMireluneMap() : kelMap(kelNodeType::MireluneMap) {}

xuiContainer* kelMireluneMap::achievementIcons() const {
    auto* self = const_cast<kelMireluneMap*>(this);
    return xuiContainer::fromNode(
        xuiNodeSearchTraversal::findById(self, xuiNodeType::Container, u"achievement_icons"));
}

xuiContainer* kelMireluneMap::infoPopup() const {
    return childAs<xuiContainer>(childAs<xuiContainer>(achievementIcons(), 0), kelAchievementPart::Popup);
}

xuiContainer* kelMireluneMap::findAchievementIcon(xuiNode* root, std::int32_t id) const {
    const char16_t* name = kelAchievementName(id);
    if (!name || !root) return nullptr;
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(root, xuiNodeType::Container, name));
}

void kelMireluneMap::hideAchievementIcons() {
    xuiContainer* icons = achievementIcons();
    if (!icons) return;
    icons->setFlags(xuiNodeFlags::Visible, false);
    icons->invalidate();
}

// Without a profile the Unlocked part is hidden, as for a locked achievement.
void kelMireluneMap::showAchievementIcon(std::int32_t id) {
    xuiContainer* icon = findAchievementIcon(this, id);
    showPart(childAs<xuiImage>(icon, kelAchievementPart::Unlocked), profile && profile->isAchievementUnlocked(id));
}

void kelMireluneMap::showAchievementPopup(xuiContainer* popup, bool show) {
    if (!popup) return;
    auto* icon = xuiContainer::fromNode(popup->getParent());
    showPart(childAs<xuiControl>(icon, kelAchievementPart::Highlight), show);
    if (xuiControl* unlocked = childAs<xuiControl>(icon, kelAchievementPart::Unlocked)) {
        // The state comes from the Render flag showAchievementIcon set, not from the profile.
        // Opening the popup of a locked icon shows Highlight and LockedText; for an unlocked one
        // it shows Highlight, UnlockedExtra and UnlockedText.
        const bool isUnlocked = unlocked->hasFlags(xuiNodeFlags::Render);
        showPart(childAs<xuiControl>(icon, kelAchievementPart::UnlockedExtra), show && isUnlocked);
        showPart(childAs<xuiControl>(popup, kelAchievementPart::LockedText), !isUnlocked);
        showPart(childAs<xuiControl>(popup, kelAchievementPart::UnlockedText), isUnlocked);
    }
    if (show) {
        popup->fadeTo(1.0f, kPopupFadeSeconds, 0.0f);
    } else {
        // hoverIcons opens a popup only at alpha 0, so hiding has to bring the alpha down at once;
        // a value left above 0 would keep the popup from reopening.
        popup->setAlpha(0.0f);
        popup->fadeTo(0.0f, 0.0f, 0.0f);
    }
    showPart(popup, show);
    popup->invalidate();
}

void kelMireluneMap::refreshAchievementIcons(xuiNode*, bool unlimited) {
    xuiContainer* icons = achievementIcons();
    if (!icons || unlimited) return;
    // Icons first, since closing the popups below reads their unlocked state.
    for (std::int32_t id = 0; id < kelAchievementCount; ++id) showAchievementIcon(id);
    currentPopup = nullptr;
    for (std::int32_t i = 0; i < icons->childCount(); ++i)
        showAchievementPopup(childAs<xuiContainer>(childAs<xuiContainer>(icons, i), kelAchievementPart::Popup), false);
    if (profile && profile->achievementCount() > 0) return;
    // With no achievement yet, the info popup becomes the current one, but stays closed while
    // isfirsttimemap is set.
    currentPopup = infoPopup();
    showAchievementPopup(currentPopup, !(profile && profile->isfirsttimemap));
}

void kelMireluneMap::fadeAchievementIcons(float duration) {
    if (playingUnlimited()) return;
    xuiContainer* icons = achievementIcons();
    if (!icons) return;
    // The panel stays hidden without a profile, while an achievement is queued or while
    // isfirsttimemap is set; the fade is started either way.
    const bool shown = profile && !profile->hasQueuedAchievement() && !profile->isfirsttimemap;
    icons->setFlags(xuiNodeFlags::Visible, shown);
    icons->setAlpha(0.0f);
    icons->fadeTo(1.0f, duration, kIconsFadeDelay);
}

void kelMireluneMap::showDay(std::int32_t day, float duration, bool fadeBackground) {
    // The base's steps, with the icons fading in right after the page.
    kelMap::showDay(day, duration, fadeBackground);
    fadeAchievementIcons(duration);
}

void kelMireluneMap::fadeSceneButtons(bool dim, bool ignored) {
    xuiNode* notice = xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"achievementunlocked");
    if (notice && notice->hasFlags(xuiNodeFlags::Render)) return;
    kelMap::fadeSceneButtons(dim, ignored);
}

void kelMireluneMap::hoverIcons() {
    const xuiPoint at = pointer();
    for (std::int32_t id = 0; id < kelAchievementCount; ++id) {
        xuiContainer* icon = findAchievementIcon(this, id);
        auto* target = childAs<xuiImage>(icon, kelAchievementPart::Icon);
        if (!target || !target->hitTest(true, at.x, at.y)) continue;
        auto* popup = childAs<xuiContainer>(icon, kelAchievementPart::Popup);
        // A popup still showing or fading is left as it is.
        if (!popup || popup == currentPopup || popup->getAlpha() != 0.0f) return;
        showAchievementPopup(currentPopup, false);
        playSound(kelMapSound::AchievementOver);
        currentPopup = popup;
        showAchievementPopup(popup, true);
        return;
    }
    // The pointer is over no icon. Once an achievement is unlocked, the open popup just closes;
    // before that, the panel falls back to the info popup. The id test keeps that popup from being
    // closed and faded in again on each idle frame.
    if (!currentPopup) return;
    if (profile && profile->achievementCount() > 0) {
        showAchievementPopup(currentPopup, false);
        currentPopup = nullptr;
    } else if (currentPopup->getId() != u"info0") {
        showAchievementPopup(currentPopup, false);
        currentPopup = infoPopup();
        showAchievementPopup(currentPopup, true);
    }
}

void kelMireluneMap::update(float dt) {
    xuiContainer::update(dt);
    const bool unlimited = playingUnlimited();
    if (state == kelMapState::Idle) {
        if (!unlimited) hoverIcons();
        return;
    }
    if (!pageOpaque()) return;
    if (!unlimited) refreshAchievementIcons(nullptr, false);
    finishPageFade();
}

}  // namespace kel
