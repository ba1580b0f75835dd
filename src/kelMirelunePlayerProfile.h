// This game's player profile: adds the special-item pickups and the achievements.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "src/kelPlayerProfile.h"

namespace kel {

// The ten achievements 0..9; 11 is none.
using kelAchievementId = std::int32_t;
inline constexpr kelAchievementId kelAchievementCount = 10;
inline constexpr kelAchievementId kelNoAchievement = 11;

class kelMirelunePlayerProfile : public kelPlayerProfile {
public:
    kelMirelunePlayerProfile();
    ~kelMirelunePlayerProfile() override;

    // Set 0 is the two pickup maps here; the other sets are the base's.
    void clearNameSet(std::int32_t index) override { clearPickupMaps(index); }
    void addToNameSet(std::int32_t index, const std::u16string& scene, const xuiNode* item) override {
        recordSpecialItemPickup(index, scene, item);
    }
    void removeFromNameSet(std::int32_t index, const std::u16string& scene) override {
        removeSpecialItemPickup(index, scene);
    }
    bool isInNameSet(std::int32_t index, const std::u16string& scene, const xuiNode* item) const override {
        return isSpecialItemPicked(index, scene, item);
    }
    void parseNameSet(std::int32_t index, const std::u16string& text, std::int32_t which) override {
        parsePickupMap(index, text, which);
    }
    void formatNameSet(std::u16string& out, std::int32_t index, std::int32_t which) const override {
        formatPickupMap(out, index, which);
    }
    std::int32_t nameSetSize(std::int32_t index) const override;

    void clearPickupMaps(std::int32_t index);
    // One scene holds up to two special items 1: the first map whose entry
    // for the scene is empty takes the item's id; with both full nothing changes.
    void recordSpecialItemPickup(std::int32_t index, const std::u16string& scene, const xuiNode* item);
    // Erases the scene from the first map that holds it only.
    void removeSpecialItemPickup(std::int32_t index, const std::u16string& scene);
    bool isSpecialItemPicked(std::int32_t index, const std::u16string& scene, const xuiNode* item) const;
    // Map `which` (0 or 1) from / as "scene:item,..." in scene order.
    void parsePickupMap(std::int32_t index, const std::u16string& text, std::int32_t which);
    void formatPickupMap(std::u16string& out, std::int32_t index, std::int32_t which) const;
    // How many of the two maps hold the scene.
    std::int32_t countPickups(const std::u16string& scene) const;

    std::int32_t totalStars() const override { return totalStars_; }
    void setTotalStars(std::int32_t value) override { totalStars_ = value; }
    std::int32_t levelStars() const override { return levelStars_; }
    void setLevelStars(std::int32_t value) override { levelStars_ = value; }
    // The puzzle skips left in the level.
    std::int32_t remainingSkips() const { return remainingSkips_; }
    void setRemainingSkips(std::int32_t count) { remainingSkips_ = count; }

    void resetAchievements() override;
    std::int32_t achievementCount() const override;
    bool hasQueuedAchievement() const override { return !queue_.empty(); }
    bool isAchievementUnlocked(kelAchievementId id) const override;
    void setAchievementUnlocked(kelAchievementId id, bool value) override;
    void queueAchievement(kelAchievementId id) override;
    // The oldest queued id, or 11 when none is queued.
    kelAchievementId takeQueuedAchievement() override;
    // "1,0,1,...": flag i set when item i is 1.
    void parseAchievementFlags(const std::u16string& text) override;
    void formatAchievementFlags(std::u16string& out) const override;
    // The queued ids oldest first, "3,0".
    void parseAchievementQueue(const std::u16string& text) override;
    void formatAchievementQueue(std::u16string& out) const override;

    const std::map<std::u16string, std::u16string>& pickupMap(std::int32_t which) const {
        return pickups_[which == 1 ? 1 : 0];
    }

private:
    std::array<std::map<std::u16string, std::u16string>, 2> pickups_;  // scene -> special item 1's id
    std::int32_t totalStars_ = 0;  // not saved
    std::int32_t levelStars_ = 5;  // not saved
    std::int32_t remainingSkips_ = 5;  // not saved
    std::array<bool, kelAchievementCount> achievements_{};
    std::deque<kelAchievementId> queue_;
};

}  // namespace kel
