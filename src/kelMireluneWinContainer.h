// This game's summary panel: the level's score settled into the total, zero
// to five stars that appear one after the other, and the labels fading in.
#pragma once

#include <cstdint>
#include <string>

#include "src/kelWinContainer.h"

namespace kel {

class kelMireluneWinContainer : public kelWinContainer {
public:
    static constexpr std::int32_t kMostStars = 5;
    static constexpr std::int32_t kStarRowWidth = 230;
    static constexpr std::int32_t kStarStep = 46;
    // A level finished with at least this share of its clock left earns a star.
    static constexpr std::int32_t kFastFinishPercent = 65;
    // From this many clues on the collected line reads as the last clue.
    static constexpr std::int32_t kLastClue = 25;
    static constexpr float kRevealSeconds = 2.0f;

    kelMireluneWinContainer();

    // The next star once the one before has finished.
    void update(float dt) override;
    // Settles the score and fills every label, all of them still transparent.
    void showSummary(bool relaxed) override;
    // Fades the labels in and starts the stars.
    void revealSummary(xuiDialog* dialog) override;

    // Whether a level of `limit` seconds finished after `seconds` earns the fast-finish star.
    static bool fastFinish(std::int32_t limit, std::int32_t seconds);
    // Whole seconds as "hh:mm:ss"; negative as zero.
    static std::u16string formatTime(std::int32_t seconds);

    std::int32_t starIndex = 0;
    std::int32_t starCount = 0;

private:
    void placeStars(std::int32_t count);
    void fillTexts(bool relaxed, std::int32_t levelTime, std::int32_t dayTime);
};

}  // namespace kel
