// What a mini-game keeps of its loaded level: the node the level loader
// gave it and the name of its last set-up.
#pragma once

#include <string>

namespace kel {

template <class Data>
class kelMiniGameLevel {
public:
    Data* levelData = nullptr;  // not owned; null when the level file had none
    std::u16string levelName;

protected:
    kelMiniGameLevel() = default;
    ~kelMiniGameLevel() = default;
};

}  // namespace kel
