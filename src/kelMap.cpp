/*
 * Shows the reached scenes as icon buttons, one page at a time. Marking a scene done sets its
 * button's Visible flag; collectEnabledButtons gathers the flagged buttons into enabledButtons,
 * and showPage picks the range from pageBegin to pageEnd and has layoutIcons bind those buttons to
 * pre-drawn slots. showDay or a page turn then fades the page in, and update gives the buttons
 * their events back once the page is opaque. The order reset, mark, collect, show matters, because
 * Visible serves both as the mark and as the sign that a button is on the page.
 */
#include "src/kelMap.h"

#include <algorithm>

#include "engine/gf.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelAllButton.h"
#include "src/kelFormat.h"
#include "src/kelLevel.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelSceneButton.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// The order fixes the index into texts. The null entry keeps place 12 reserved: readAttributes
// skips it, so texts[12] stays empty.
constexpr const char16_t* kTextAttributes[kelMap::kTexts] = {
    u"beginmission1", u"beginmission2",  u"beginmission3", u"beginmission4", u"missionstart",
    u"maplocation",   u"mapwedgemission", u"mapclues2",    u"mapclues3",     u"mapbestscore",
    u"maptotalscore", u"maptotalscoreseekandfind", nullptr, u"mapbonusdaydatastart", u"mapbonusdaydata",
};

// Built from the same rows as the kelMapSound enum, but filled by position. The rows must
// therefore stay in index order, or a sound would be read from another sound's attribute.
constexpr const char16_t* kSoundAttributes[kelMapSound::Count] = {
#define KEL_MAP_SOUND_ATTRIBUTE(index, name, attribute) attribute,
    KEL_MAP_SOUNDS(KEL_MAP_SOUND_ATTRIBUTE)
#undef KEL_MAP_SOUND_ATTRIBUTE
};

// Page sizes for 9 to 25 buttons; up to 8 make one page.
const std::vector<std::int32_t> kPageTable[] = {
    {5, 4}, {5, 5}, {6, 5}, {6, 6}, {7, 6}, {7, 7}, {8, 7}, {8, 8}, {6, 6, 5},
    {6, 6, 6}, {7, 6, 6}, {7, 7, 6}, {7, 7, 7}, {8, 7, 7}, {8, 8, 7}, {8, 8, 8}, {5, 5, 5, 5, 5},
};

void setShown(xuiNode* node, std::uint32_t flags, bool on) {
    if (node) node->setFlags(flags, on);
}

// Gives null for a null parent as well as for a child of another type, so a slot may lack parts
// without special handling.
template <class T>
T* childAs(const xuiContainer* parent, std::int32_t index) {
    return parent ? dynamic_cast<T*>(parent->childAt(index)) : nullptr;
}

// Pads the day to two digits: day 7 with "mapbgend%02d" gives "mapbgend07".
std::u16string dayPicture(const char16_t* format, std::int32_t day) { return kelFormat(format, {day}); }

}  // namespace

kelMap::kelMap(std::int32_t type) : kelNode<xuiContainer>(type) {}

void kelMap::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // Attribute names count from 1 while the arrays count from 0, so "rank1" fills rankLabels[0]
    // and "rank15" the last entry.
    for (std::int32_t i = 0; i < kRanks; ++i)
        rankLabels[i] = xuiGetReference<xuiLabel>(a, kelFormat(u"rank%d", {i + 1}), cache, xuiNodeType::Label);
    for (std::int32_t i = 0; i < kRanks; ++i)
        rankScores[i] = xuiGetIntAttribute(a, kelFormat(u"rankscore%d", {i + 1}), u"0");
    for (std::int32_t i = 0; i < kTexts; ++i)
        if (kTextAttributes[i]) texts[i] = xmlGetAttribute(u"", a, kTextAttributes[i]);
    for (std::int32_t i = 0; i < kelMapSound::Count; ++i)
        sounds[i] = xuiGetReference<xuiSFX>(a, kSoundAttributes[i], cache, xuiNodeType::SFX);
    leftArrow = xuiGetReference<kelAllButton>(a, u"unlimitedmaparrowleft", cache, kelNodeType::AllButton);
    rightArrow = xuiGetReference<kelAllButton>(a, u"unlimitedmaparrowright", cache, kelNodeType::AllButton);
    iconOffsetX = xuiGetIntAttribute(a, u"mapiconoffsetx", u"0");
    iconOffsetY = xuiGetIntAttribute(a, u"mapiconoffsety", u"0");
}

// Searches the tree on each call and may return null, which is why the loops over the result test
// it in their condition. The const_cast lets const methods share this search.
xuiContainer* kelMap::scenes() const {
    auto* self = const_cast<kelMap*>(this);
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(self, xuiNodeType::Container, u"scenes"));
}

bool kelMap::playingUnlimited() const { return profile && profile->playingUnlimited; }

bool kelMap::arrowsInUse() const { return arrowsInUse_; }

xuiPoint kelMap::pointer() const {
    if (pointerSource) return pointerSource();
    std::int32_t x = 0;
    std::int32_t y = 0;
    gfGetMouseState(&x, &y);
    return xuiPoint(x, y);
}

// Null detaches the player. Afterwards showSceneCounts returns 0, showLocationValues does nothing
// and playingUnlimited is false.
void kelMap::setProfile(kelMirelunePlayerProfile* player) {
    profile = player;
    if (profile) {
        profile->rankTitles = rankLabels;
        profile->rankThresholds = rankScores;
    }
    invalidate();
}

// An index out of range or a sound that was not found is silently ignored, so callers need no
// check.
void kelMap::playSound(std::int32_t index) {
    if (index >= 0 && index < kelMapSound::Count && sounds[index]) sounds[index]->play();
}

// Clears the Visible marks left from earlier, so that the next collection finds just the scenes
// marked after this call.
void kelMap::resetSceneButtons() {
    xuiContainer* list = scenes();
    for (std::int32_t i = 0; list && i < list->childCount(); ++i) {
        auto* button = dynamic_cast<kelSceneButton*>(list->childAt(i));
        if (!button) continue;
        button->setState(xuiButtonState::Disabled);
        button->setFlags(xuiNodeFlags::Visible, false);
        button->showAll(false);
        button->invalidate();
    }
}

kelSceneButton* kelMap::findSceneButton(const std::u16string& name) const {
    xuiContainer* list = scenes();
    for (std::int32_t i = 0; list && i < list->childCount(); ++i) {
        auto* button = dynamic_cast<kelSceneButton*>(list->childAt(i));
        if (button && button->hasName(name)) return button;
    }
    return nullptr;
}

std::u16string kelMap::sceneButtonCaption(const std::u16string& name) const {
    const kelSceneButton* button = findSceneButton(name);
    return button ? button->getCaption() : std::u16string();
}

// Sets the mark that collectEnabledButtons looks for. A name without a button is ignored, and
// marking the same scene twice has no further effect on the list.
void kelMap::markSceneDone(const std::u16string& name) {
    kelSceneButton* button = findSceneButton(name);
    if (!button) return;
    button->setState(xuiButtonState::Normal);
    button->setFlags(xuiNodeFlags::Visible, true);
    button->invalidate();
}

void kelMap::markLevelScenesDone(const kelLevel* level, bool unlimited) {
    if (!level) return;
    // In unlimited play a level stands for its single location. Nothing is collected here, so the
    // caller must do it, as markLevelsScenesDone does after its loop.
    if (unlimited) {
        markSceneDone(level->location);
        return;
    }
    for (const std::u16string& scene : level->scenes) markSceneDone(scene);
    collectEnabledButtons(false);
}

void kelMap::markLevelsScenesDone(xuiNode* levels, bool unlimited) {
    xuiContainer* list = xuiContainer::fromNode(levels);
    for (std::int32_t i = 0; list && i < list->childCount(); ++i) {
        const kelLevel* level = kelLevel::fromNode(list->childAt(i));
        if (!level) continue;
        if (unlimited) {
            markSceneDone(level->location);
        } else {
            markLevelScenesDone(level, false);
        }
    }
    // The unlimited flag doubles as the paging choice: unlimited locations are split into pages
    // even when they are few.
    collectEnabledButtons(unlimited);
}

// Covers the buttons of all pages, not just the current one, so it can run before the page range
// changes.
void kelMap::hideIcons() {
    for (kelSceneButton* button : enabledButtons) {
        button->setFlags(xuiNodeFlags::Visible, false);
        button->setAlpha(0.0f);
        button->invalidate();
    }
}

std::vector<kelSceneButton*> kelMap::pageButtons() const {
    // The range is half open. An empty range, or one reaching past a list that has since shrunk,
    // gives no buttons instead of reading beyond the end.
    if (pageBegin >= pageEnd || pageEnd > enabledButtons.size()) return {};
    return std::vector<kelSceneButton*>(enabledButtons.begin() + static_cast<std::ptrdiff_t>(pageBegin),
                                        enabledButtons.begin() + static_cast<std::ptrdiff_t>(pageEnd));
}

void kelMap::showDayBackground(std::int32_t day, bool start) {
    startBackground = start;
    auto* backgrounds = xuiContainer::fromNode(
        xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"mapbackgrounds"));
    // The images directly under "mapbackgrounds" are switched off first, so the picture of another
    // day cannot stay behind the new one.
    for (std::int32_t i = 0; backgrounds && i < backgrounds->childCount(); ++i)
        setShown(dynamic_cast<xuiImage*>(backgrounds->childAt(i)), xuiNodeFlags::Update | xuiNodeFlags::Render, false);
    // The start picture is looked up under "mapbackgrounds" only, the end picture anywhere in the
    // map.
    xuiNode* picture = start ? xuiNodeSearchTraversal::findById(backgrounds, xuiNodeType::Image,
                                                                dayPicture(u"mapbgstart%02d", day))
                             : xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, dayPicture(u"mapbgend%02d", day));
    if (auto* image = dynamic_cast<xuiImage*>(picture)) {
        image->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        image->setAlpha(1.0f);
        image->invalidate();
    }
    // The page is made ready but transparent. Icons and arrows become visible when showDay starts
    // their fade.
    for (kelSceneButton* button : pageButtons()) {
        button->setFlags(xuiNodeFlags::Render, true);
        button->setAlpha(0.0f);
    }
    if (!arrowsInUse()) return;
    for (kelAllButton* arrow : {leftArrow, rightArrow}) {
        if (!arrow) continue;
        // Arrows take no events while transparent; finishPageFade gives them back.
        arrow->setFlags(xuiNodeFlags::Events, false);
        arrow->setAlpha(0.0f);
    }
}

std::int32_t kelMap::computePages(std::int32_t n) {
    pageSizes.clear();
    if (n >= 1 && n <= 8) {
        pageSizes.push_back(n);
    } else if (n > 8 && n <= kMostPaged) {
        // The table starts at 9 buttons: n = 9 reads entry 0 (5 and 4), n = 17 entry 8 (6, 6 and
        // 5) and n = 25 entry 16 (five pages of 5). For 0 or more than 25 the list stays empty and
        // showPage shows no icons.
        pageSizes = kPageTable[n - 9];
    }
    pageCount = static_cast<std::int32_t>(pageSizes.size());
    return pageCount;
}

std::int32_t kelMap::collectEnabledButtons(bool paged) {
    enabledButtons.clear();
    xuiContainer* list = scenes();
    for (std::int32_t i = 0; list && i < list->childCount(); ++i) {
        auto* button = dynamic_cast<kelSceneButton*>(list->childAt(i));
        if (!button || !button->hasFlags(xuiNodeFlags::Visible)) continue;
        // Collecting uses up the mark. Visible comes back only for the buttons that layoutIcons
        // places on the page shown, so a second collection without new marks finds just those.
        button->setFlags(xuiNodeFlags::Visible, false);
        enabledButtons.push_back(button);
    }
    currentPage = 0;
    // Nine buttons make one page when unpaged, but 5 and 4 when paged. Ten are split in either
    // case. In this branch pageSizes and pageCount keep older values, which showPage does not read
    // while there is no split.
    if (!paged && enabledButtons.size() <= kLargestGroup) {
        pageBegin = 0;
        pageEnd = enabledButtons.size();
    } else {
        computePages(static_cast<std::int32_t>(enabledButtons.size()));
    }
    // Returns the number of buttons on the first page, not the number collected.
    return showPage(paged, true);
}

std::int32_t kelMap::showPage(bool paged, bool startTransparent) {
    hideIcons();
    // The labels belong to the slots, and the next page uses the same slots again. Without this, a
    // button that left the page would still point to labels now showing another scene.
    for (kelSceneButton* button : enabledButtons) {
        for (std::int32_t look = kelSceneButtonLook::Normal; look <= kelSceneButtonLook::Hover; ++look) {
            button->numberLabels[look] = nullptr;
            button->titleLabels[look] = nullptr;
        }
    }
    const bool split = paged || enabledButtons.size() > kLargestGroup;
    if (split) {
        pageBegin = pageEnd = 0;
        if (pageCount > 0) {
            currentPage = std::clamp(currentPage, 0, pageCount - 1);
            // The sizes of the earlier pages add up to the start: with 6, 6 and 5, page 2 covers
            // buttons 12 up to but not including 17.
            for (std::int32_t p = 0; p < currentPage; ++p) pageBegin += static_cast<std::size_t>(pageSizes[p]);
            pageEnd = std::min(pageBegin + static_cast<std::size_t>(pageSizes[currentPage]), enabledButtons.size());
        }
    }
    const std::size_t k = pageEnd > pageBegin ? pageEnd - pageBegin : 0;
    // The group is chosen by the number of icons on the page, so five buttons use "map_5icons". An
    // empty page leaves the former group as it was, with its buttons hidden.
    if (k >= 1 && k <= kLargestGroup) layoutIcons(kelFormat(u"map_%dicons", {static_cast<std::int32_t>(k)}), startTransparent);
    // Every scene stays reachable: a campaign level with more buttons than
    // one page gets the arrows too.
    arrowsInUse_ = paged || (split && pageCount > 1);
    // Must follow the clamping of currentPage, from which the arrows' disabled states are worked
    // out. A paged list with a single page shows both arrows disabled.
    enableArrows(arrowsInUse_);
    return static_cast<std::int32_t>(k);
}

void kelMap::layoutIcons(const std::u16string& groupId, bool startTransparent) {
    auto* icons = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(this, xuiNodeType::Container, u"map_icons"));
    // Every group is cleared, not just the last one used, because the page size and with it the
    // group can change at each turn.
    for (std::int32_t g = 0; icons && g < icons->childCount(); ++g) {
        auto* group = xuiContainer::fromNode(icons->childAt(g));
        if (!group) continue;
        group->setFlags(xuiNodeFlags::Visible, false);
        for (std::int32_t s = 0; s < group->childCount(); ++s) {
            auto* slot = xuiContainer::fromNode(group->childAt(s));
            for (std::int32_t c = 0; slot && c < slot->childCount(); ++c) {
                xuiControl* part = slot->childAt(c);
                if (dynamic_cast<xuiImage*>(part) || dynamic_cast<xuiLabel*>(part))
                    part->setFlags(xuiNodeFlags::Visible, false);
            }
        }
    }
    auto* group = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(icons, xuiNodeType::Container, groupId));
    // With no such group the buttons stay hidden, since showPage has already called hideIcons.
    if (!group) return;
    group->setFlags(xuiNodeFlags::Visible, true);
    const std::vector<kelSceneButton*> page = pageButtons();
    for (std::size_t i = 0; i < page.size(); ++i) {
        kelSceneButton* button = page[i];
        auto* slot = xuiContainer::fromNode(group->childAt(static_cast<std::int32_t>(i)));
        if (!slot) continue;
        // A slot's children are read by position: 0 to 3 are the state images, the number labels
        // start at 4 and the title labels at 7. Reordering them in the layout would bind the wrong
        // parts.
        for (std::int32_t p = 0; p < 4; ++p) button->setStateImage(p, childAs<xuiImage>(slot, p));
        for (std::int32_t look = 0; look < kelSceneButtonLook::Count; ++look) {
            button->numberLabels[look] = childAs<xuiLabel>(slot, 4 + look);
            button->titleLabels[look] = childAs<xuiLabel>(slot, 7 + look);
            if (button->titleLabels[look]) button->titleLabels[look]->setText(button->getCaption());
        }
        auto* first = childAs<xuiImage>(slot, 0);
        // The first image gives the button its place and size. Without it the button is not made
        // visible.
        if (!first) continue;
        const xuiRect r = first->getRect(false);
        button->setRect(r.x, r.y, r.w, r.h, true);
        button->homeX = r.x;
        button->homeY = r.y;
        button->iconOffsetX = iconOffsetX;
        button->iconOffsetY = iconOffsetY;
        button->setFlags(xuiNodeFlags::Visible, true);
        // The count is measured with the title, so the fresh labels get it first.
        button->setNumber(button->number);
        button->showAndMeasure(true, false);
        button->setAlpha(startTransparent ? 0.0f : 1.0f);
    }
}

void kelMap::enableArrows(bool show) {
    // Both arrows are needed; if one is missing, neither is touched.
    if (!leftArrow || !rightArrow) return;
    leftArrow->setFlags(xuiNodeFlags::Visible, show);
    rightArrow->setFlags(xuiNodeFlags::Visible, show);
    if (!show) return;
    const bool first = currentPage <= 0;
    const bool last = currentPage >= pageCount - 1;
    if (first) {
        leftArrow->setState(xuiButtonState::Disabled);
    } else if (leftArrow->getState() == xuiButtonState::Disabled) {
        // Only a disabled arrow is set back to Normal, so one that is hovered or pressed during
        // the turn keeps its look. The right arrow follows the same rule.
        leftArrow->setState(xuiButtonState::Normal);
    }
    if (last) {
        rightArrow->setState(xuiButtonState::Disabled);
    } else if (rightArrow->getState() == xuiButtonState::Disabled) {
        rightArrow->setState(xuiButtonState::Normal);
    }
}

void kelMap::fadePageIn(float duration) {
    if (!enabledButtons.empty()) {
        for (kelSceneButton* button : pageButtons()) {
            button->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
            button->showAll(true);
            button->setVisualState(xuiButtonState::Normal);
            button->invalidate();
            // A page turn of 1 second gives each button a fade of 1.75 seconds after a delay of
            // 0.35, so the page is opaque after about 2.1 seconds.
            button->fadeIn(duration + kButtonFadeExtra, kButtonFadeDelay);
        }
    }
    // Set even for an empty page; pageOpaque is then true at once and the next update returns the
    // map to Idle.
    state = kelMapState::FadingPage;
}

void kelMap::showDay(std::int32_t day, float duration, bool fadeBackground) {
    if (auto* picture = dynamic_cast<xuiImage*>(
            xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, dayPicture(u"mapbgend%02d", day)))) {
        picture->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        // Without the background fade the picture is switched on with whatever alpha it already
        // has.
        if (fadeBackground) {
            picture->setAlpha(0.0f);
            picture->fadeTo(1.0f, duration, 0.0f);
        }
    }
    fadePageIn(duration);
    if (arrowsInUse()) {
        for (kelAllButton* arrow : {leftArrow, rightArrow}) {
            if (!arrow) continue;
            arrow->setFlags(xuiNodeFlags::Events, false);
            arrow->setAlpha(0.0f);
            // The arrows' fade is set up field by field and, unlike the icons, uses the plain
            // duration without delay, so they are opaque before the buttons are.
            arrow->startAlpha = 0.0f;
            arrow->targetAlpha = 1.0f;
            arrow->fadeDuration = duration;
            arrow->fadeElapsed = 0.0f;
            arrow->fadeDelay = 0.0f;
        }
    }
    playSound(kelMapSound::MapIcons);
    // Must come after fadePageIn, which sets FadingPage. update ends both states in the same way.
    state = kelMapState::ShowingDay;
}

void kelMap::turnPage(std::int32_t step) {
    kelAllButton* arrow = step > 0 ? rightArrow : leftArrow;
    const std::int32_t next = currentPage + step;
    // A step past either end changes nothing, so there is no wrap from the last page to the first.
    if (!arrow || next < 0 || next >= pageCount) return;
    currentPage = next;
    // Reuses the page sizes already computed. Passing true keeps the arrows in use, also for a
    // campaign level that was split because of its size.
    showPage(true, true);
    fadePageIn(kPageTurnSeconds);
}

void kelMap::nextPage() { turnPage(1); }

void kelMap::previousPage() { turnPage(-1); }

void kelMap::setSceneButtonsEnabled(bool enable) {
    // The buttons live in "scenes", not directly under the map.
    xuiContainer* list = scenes();
    for (std::int32_t i = 0; list && i < list->childCount(); ++i) {
        auto* button = dynamic_cast<kelSceneButton*>(list->childAt(i));
        if (!button) continue;
        if (!enable) {
            // Works on the buttons of all pages. Enabling leaves Disabled ones alone, so scenes
            // not marked done since the reset stay without events.
            button->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, false);
        } else if (button->getState() != xuiButtonState::Disabled) {
            // A button paused under the pointer never saw it leave: it comes
            // back plain, else it would stay hovered and deaf for good.
            if (button->getState() != xuiButtonState::Normal) button->setState(xuiButtonState::Normal);
            button->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Events, true);
        }
    }
}

void kelMap::fadeSceneButtons(bool dim, bool) {
    // While a page fades in, the buttons' alpha belongs to the fade and pageOpaque reads it.
    // Setting it here could end the fade early or hold it back, so the call is ignored then.
    if (state != kelMapState::Idle) return;
    xuiContainer* list = scenes();
    for (std::int32_t i = 0; list && i < list->childCount(); ++i) {
        auto* button = dynamic_cast<kelSceneButton*>(list->childAt(i));
        if (button && button->hasFlags(xuiNodeFlags::Render)) button->setAlpha(dim ? 0.5f : 1.0f);
    }
}

void kelMap::setSceneButtonCount(const std::u16string& name, std::int32_t count, bool, bool) {
    kelSceneButton* button = findSceneButton(name);
    if (!button) return;
    button->setNumber(count);
    // A scene with nothing left to count keeps its button, which is told to disable itself.
    button->disableIf(count == 0);
}

std::int32_t kelMap::showSceneCounts(const kelLevel* level, std::int32_t mode) {
    if (!profile || !level) return 0;
    std::int32_t sum = 0;
    for (const std::u16string& scene : level->scenes) {
        const std::int32_t count = profile->pickedListSize(scene, mode != 0);
        setSceneButtonCount(scene, count);
        // The count is added even if the scene has no button, so the sum covers the whole level.
        sum += count;
    }
    return sum;
}

void kelMap::showLocationValues(std::int32_t mode, std::int32_t mapIndex) {
    (void)mode;
    if (!profile) return;
    for (const auto& [key, value] : profile->locationValues(mapIndex)) {
        // The scene name follows the first underscore: "2_old_mill" gives "old_mill". A key
        // without an underscore is used whole.
        const std::size_t cut = key.find(u'_');
        setSceneButtonCount(cut == std::u16string::npos ? key : key.substr(cut + 1), value);
    }
}

// True for an empty page, so a map without buttons does not stay in its fading state.
bool kelMap::pageOpaque() const {
    for (kelSceneButton* button : pageButtons())
        if (button->getAlpha() < 1.0f) return false;
    return true;
}

void kelMap::finishPageFade() {
    state = kelMapState::Idle;
    // Only the current page's buttons get events here, and arrows that are not in use have theirs
    // turned off.
    for (kelSceneButton* button : pageButtons()) button->setFlags(xuiNodeFlags::Events, true);
    for (kelAllButton* arrow : {leftArrow, rightArrow})
        setShown(arrow, xuiNodeFlags::Events, arrowsInUse());
    // The finished-mode notice belongs to the application's dialogs.
}

void kelMap::update(float dt) {
    xuiContainer::update(dt);
    if (state != kelMapState::ShowingDay && state != kelMapState::FadingPage) return;
    // The end of the fade is polled: the state stays as it is until the slowest button of the page
    // reaches full alpha.
    if (pageOpaque()) finishPageFade();
}

}  // namespace kel
