// The doors that open onto a mini-game: shown closed over the game when it
// starts, they slide apart at a constant speed, play their sound once as
// they start to move and hide themselves when fully open.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiImage;
class xuiSFX;

namespace kelMiniGameDoorsState {
enum : std::int32_t { New = 0, Opening = 1, Open = 3 };
}

// How far each door has slid after elapsed seconds of an opening that takes
// duration: whole pixels, 0 .. kelDoorTravel.
inline constexpr std::int32_t kelDoorTravel = 512;
std::int32_t kelDoorOffset(double elapsed, float duration);

class kelMiniGameDoors : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    kelMiniGameDoors();
    ~kelMiniGameDoors() override;

    // The pictures back at their closed places, shown, sliding over that many seconds.
    void open(float duration);
    // The slide; the doors do not fade as a container does.
    void update(float dt) override;
    void playOpenSound();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The pictures, by their place in the closed positions' table.
    enum Picture : std::int32_t { LeftDoor, LeftShadow, RightDoor, RightShadow, PictureCount };

    xuiSFX* openSound = nullptr;
    xuiImage* pictures[PictureCount] = {};
    // Summed in double so that frame times add up to the whole seconds they
    // make (25 frames of 0.1 s are 2.5 s, not a hair less).
    double elapsed = 0.0;
    float duration = 0.0f;
    std::int32_t offset = 0;
    bool soundPlayed = false;
    std::int32_t state = kelMiniGameDoorsState::New;
};

}  // namespace kel
