// What a mini-game keeps of the level the application loaded for it: the
// node taken from the level file (null when the file had none) and what its
// last set-up was given. Each game builds its play on these.
#pragma once

#include <cstdint>
#include <string>

namespace kel {

class xuiNode;

class kelMiniGameLevel {
public:
    // A game that keeps links into its level's document drops them here.
    virtual void setLevelData(xuiNode* node) { levelData_ = node; }
    xuiNode* getLevelData() const { return levelData_; }

    // The level name of the last set-up and how many set-ups ran.
    const std::u16string& setUpLevelName() const { return setUpLevelName_; }
    std::int32_t setUpCount() const { return setUpCount_; }
    // How often the game was told to finish itself, won or skipped.
    std::int32_t finishCount() const { return finishCount_; }
    // The pause of the games that hide their board while paused.
    bool isPaused() const { return paused_; }
    virtual void setPaused(bool paused) { paused_ = paused; }

protected:
    kelMiniGameLevel() = default;
    ~kelMiniGameLevel() = default;

    void recordSetUp(const std::u16string& levelName) {
        setUpLevelName_ = levelName;
        ++setUpCount_;
    }
    void recordFinish() { ++finishCount_; }

private:
    xuiNode* levelData_ = nullptr;
    std::u16string setUpLevelName_;
    std::int32_t setUpCount_ = 0;
    std::int32_t finishCount_ = 0;
    bool paused_ = false;
};

}  // namespace kel
