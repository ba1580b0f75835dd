/*
 * Slides four pictures apart from their closed places. open resets them and starts the clock, and
 * each update turns the time elapsed into a distance and moves the pictures by what was added
 * since the last frame. The final update hides the container and stops further updates.
 */
#include "src/kelMiniGameDoors.h"

#include <algorithm>
#include <cmath>

#include "engine/xuiImage.h"
#include "engine/xuiSFX.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

struct kelDoorPicture {
    const char16_t* attribute;
    std::int32_t closedX, closedY;
    std::int32_t direction;  // -1 slides left, +1 right
};
// The rows stand in the order of the Picture enum, which indexes this table and pictures alike.
constexpr kelDoorPicture kDoorPictures[kelMiniGameDoors::PictureCount] = {
    {u"doorleft", 187, 132, -1},
    {u"doorleftshadow", 565, 132, -1},
    {u"doorright", 551, 132, 1},
    {u"doorrightshadow", 551, 132, 1},
};

constexpr double kSoundDelay = 0.1f;

}  // namespace

std::int32_t kelDoorOffset(double elapsed, float duration) {
    // A zero duration is an opening already done.
    const double u = duration > 0.0f ? std::min(elapsed / duration, 1.0) : 1.0;
    // Rounded down to whole pixels: 1.0 of 2.5 seconds gives 512 * 0.4 = 204.8, so 204. The clamp
    // also holds a negative time at 0.
    const auto offset = static_cast<std::int32_t>(std::floor(kelDoorTravel * u));
    return std::clamp(offset, 0, kelDoorTravel);
}

kelMiniGameDoors::kelMiniGameDoors() : kelNode<xuiContainer>(kelNodeType::MiniGameDoors) {}

kelMiniGameDoors::~kelMiniGameDoors() = default;

void kelMiniGameDoors::open(float seconds) {
    // The slide moves pictures relative to where they stand, so a second opening must start from
    // the closed places again.
    for (std::int32_t i = 0; i < PictureCount; ++i)
        if (pictures[i]) pictures[i]->setPosition(kDoorPictures[i].closedX, kDoorPictures[i].closedY);
    setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    duration = seconds;
    soundPlayed = false;
    elapsed = 0.0;
    offset = 0;
    state = kelMiniGameDoorsState::Opening;
}

void kelMiniGameDoors::update(float dt) {
    elapsed += dt;
    if (state != kelMiniGameDoorsState::Opening) return;
    if (!soundPlayed && elapsed >= kSoundDelay) {
        soundPlayed = true;
        playOpenSound();
    }
    const std::int32_t next = kelDoorOffset(elapsed, duration);
    // Just the difference is applied. Since next comes from the total time, rounding does not add
    // up over the frames: going from 204 to 208 moves each picture by 4.
    const std::int32_t d = next - offset;
    for (std::int32_t i = 0; i < PictureCount; ++i) {
        xuiImage* picture = pictures[i];
        if (!picture || d == 0) continue;
        const xuiRect r = picture->getRect(false);
        picture->setPosition(r.x + kDoorPictures[i].direction * d, r.y);
    }
    offset = next;
    // Tested after the move, so the pictures have reached the full travel when they are hidden.
    if (elapsed >= duration) {
        setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events, false);
        state = kelMiniGameDoorsState::Open;
    }
}

void kelMiniGameDoors::playOpenSound() {
    if (openSound) openSound->play();
}

void kelMiniGameDoors::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    openSound = xuiGetReference<xuiSFX>(a, u"doorsopensfx", cache, xuiNodeType::SFX);
    for (std::int32_t i = 0; i < PictureCount; ++i)
        pictures[i] = xuiGetReference<xuiImage>(a, kDoorPictures[i].attribute, cache, xuiNodeType::Image);
}

}  // namespace kel
