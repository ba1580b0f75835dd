/*
 * Stores special item 1 pickups and achievements, and turns both into comma-separated text and
 * back. Set 0 of the name sets lives in two maps from scene to item id, which act as two slots per
 * scene; the clear, add, remove, test, parse and format methods pass other indexes to the base.
 * Achievement flags and the announcement queue are separate: unlocking an id does not queue it,
 * and queueing does not unlock it.
 */
#include "src/kelMirelunePlayerProfile.h"

#include <vector>

#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "src/kelNodeTypes.h"
#include "src/kelTextPieces.h"

namespace kel {

namespace {

// Guards the index into the flag array; kelNoAchievement, 11, fails it as well.
bool validAchievement(kelAchievementId id) { return id >= 0 && id < kelAchievementCount; }

std::u16string idOf(const xuiNode* item) { return item ? item->getId() : std::u16string(); }

}  // namespace

kelMirelunePlayerProfile::kelMirelunePlayerProfile() : kelPlayerProfile(kelNodeType::MirelunePlayerProfile) {}
kelMirelunePlayerProfile::~kelMirelunePlayerProfile() = default;

std::int32_t kelMirelunePlayerProfile::nameSetSize(std::int32_t) const {
    return static_cast<std::int32_t>(pickups_[0].size() + pickups_[1].size());
}

void kelMirelunePlayerProfile::clearPickupMaps(std::int32_t index) {
    // The base method is named explicitly: an unqualified clearNameSet would reach this class's
    // override, which calls back here without end. The same holds for the other base calls below.
    if (index != 0) return kelPlayerProfile::clearNameSet(index);
    pickups_[0].clear();
    pickups_[1].clear();
}

void kelMirelunePlayerProfile::recordSpecialItemPickup(std::int32_t index, const std::u16string& scene,
                                                       const xuiNode* item) {
    if (index != 0) return kelPlayerProfile::addToNameSet(index, scene, item);
    const std::u16string id = idOf(item);
    // A null item has an empty id, so it is ignored here too.
    if (scene.empty() || id.empty()) return;
    // With items x and then y in scene A, the first map gets A:x and the second A:y; a third item
    // is dropped. An entry with an empty id counts as a free slot.
    for (auto& map : pickups_) {
        auto it = map.find(scene);
        if (it == map.end() || it->second.empty()) {
            map[scene] = id;
            return;
        }
    }
}

// If both slots were full, the second map's entry stays, countPickups gives 1, and the next pickup
// recorded for the scene fills the first map again.
void kelMirelunePlayerProfile::removeSpecialItemPickup(std::int32_t index, const std::u16string& scene) {
    if (index != 0) return kelPlayerProfile::removeFromNameSet(index, scene);
    for (auto& map : pickups_)
        if (map.erase(scene) != 0) return;
}

bool kelMirelunePlayerProfile::isSpecialItemPicked(std::int32_t index, const std::u16string& scene,
                                                   const xuiNode* item) const {
    if (index != 0) return kelPlayerProfile::isInNameSet(index, scene, item);
    const std::u16string id = idOf(item);
    for (const auto& map : pickups_) {
        auto it = map.find(scene);
        if (it != map.end() && it->second == id) return true;
    }
    return false;
}

void kelMirelunePlayerProfile::parsePickupMap(std::int32_t index, const std::u16string& text, std::int32_t which) {
    if (index != 0) return kelPlayerProfile::parseNameSet(index, text, which);
    // Any value but 1 selects the first map. A scene repeated in the text keeps its last item.
    auto& map = pickups_[which == 1 ? 1 : 0];
    map.clear();
    kelForEachPiece(text, [&](std::u16string_view piece) {
        map[std::u16string(kelTextBeforeFirstColon(piece))] = std::u16string(kelTextAfterLastColon(piece));
    });
}

void kelMirelunePlayerProfile::formatPickupMap(std::u16string& out, std::int32_t index, std::int32_t which) const {
    if (index != 0) return kelPlayerProfile::formatNameSet(out, index, which);
    out.clear();
    for (const auto& [scene, item] : pickups_[which == 1 ? 1 : 0]) {
        if (!out.empty()) out += u',';
        // Nothing is escaped, so a comma or colon inside a scene or id would not read back as the
        // same pair.
        out += scene + u':' + item;
    }
}

// Each map holds a scene at most once, so the result is 0, 1 or 2.
std::int32_t kelMirelunePlayerProfile::countPickups(const std::u16string& scene) const {
    return static_cast<std::int32_t>(pickups_[0].count(scene) + pickups_[1].count(scene));
}

// Clears the flags and the pending announcements together; the pickups are kept.
void kelMirelunePlayerProfile::resetAchievements() {
    achievements_.fill(false);
    queue_.clear();
}

std::int32_t kelMirelunePlayerProfile::achievementCount() const {
    std::int32_t n = 0;
    for (bool unlocked : achievements_) n += unlocked ? 1 : 0;
    return n;
}

bool kelMirelunePlayerProfile::isAchievementUnlocked(kelAchievementId id) const {
    return validAchievement(id) && achievements_[id];
}

void kelMirelunePlayerProfile::setAchievementUnlocked(kelAchievementId id, bool value) {
    if (validAchievement(id)) achievements_[id] = value;
}

void kelMirelunePlayerProfile::queueAchievement(kelAchievementId id) {
    // The map indexes its announcements by the id.
    if (validAchievement(id)) queue_.push_back(id);
}

kelAchievementId kelMirelunePlayerProfile::takeQueuedAchievement() {
    // 11 lies outside the valid ids 0 to 9, so it can't be mistaken for a queued one.
    if (queue_.empty()) return kelNoAchievement;
    const kelAchievementId id = queue_.front();
    queue_.pop_front();
    return id;
}

void kelMirelunePlayerProfile::parseAchievementFlags(const std::u16string& text) {
    achievements_.fill(false);
    std::vector<std::u16string> items;
    splitOnComma(text, items);
    // Flags past the end of a short text stay locked and surplus items are ignored: "1,0,1"
    // unlocks only 0 and 2.
    for (std::size_t i = 0; i < items.size() && i < achievements_.size(); ++i) achievements_[i] = crtWtoi(items[i]) == 1;
}

void kelMirelunePlayerProfile::formatAchievementFlags(std::u16string& out) const {
    out.clear();
    for (bool unlocked : achievements_) {
        if (!out.empty()) out += u',';
        out += unlocked ? u'1' : u'0';
    }
}

void kelMirelunePlayerProfile::parseAchievementQueue(const std::u16string& text) {
    queue_.clear();
    // Going through queueAchievement drops ids out of range: "3,12,0" queues 3, then 0.
    kelForEachPiece(text, [&](std::u16string_view piece) { queueAchievement(crtWtoi(piece)); });
}

void kelMirelunePlayerProfile::formatAchievementQueue(std::u16string& out) const {
    out.clear();
    // Reads the queue without taking from it, so the announcements stay pending after a save.
    for (kelAchievementId id : queue_) {
        if (!out.empty()) out += u',';
        out += fromAscii(std::to_string(id));
    }
}

}  // namespace kel
