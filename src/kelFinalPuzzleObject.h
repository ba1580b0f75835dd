// An interactive thing of the finale: an item to carry, a clickable part of the scene or a button.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiRect.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelFinalPuzzle;
class kelXMLExtension;
class xuiContainer;
class xuiCursor;
class xuiSFX;
class xuiTexture;
class xuiEvent;

// The numbers are written out, so the enum values don't depend on the order of the lines; a new
// state needs a number not yet used here.
#define KEL_FINAL_OBJECT_STATES(X) \
    X(Unread, 0)                   \
    X(InStrip, 1)                  \
    X(Clickable, 2)                \
    X(Idle, 3)                     \
    X(Button, 4)                   \
    X(Joystick, 5)                 \
    X(Carried, 6)                  \
    X(FlyingBack, 7)               \
    X(FlyingToStrip, 8)            \
    X(Placed, 9)                   \
    X(Turning, 10)                 \
    X(Fitted, 11)

struct kelFinalObjectState {
#define KEL_FINAL_OBJECT_STATE(name, value) name = value,
    enum : std::int32_t { KEL_FINAL_OBJECT_STATES(KEL_FINAL_OBJECT_STATE) };
#undef KEL_FINAL_OBJECT_STATE
};

// The object's own textures, by the index its attributes fill.
struct kelFinalObjectTexture {
    // Item to Alpha, 0 to 5, index the textures array, which has Count slots. Own lies past its
    // end: it can be stored in shownTexture but must not be used as an index.
    enum : std::int32_t { Item = 0, Drag = 1, Normal = 2, Over = 3, Down = 4, Alpha = 5, Count = 6, Own = 7 };
};

// One state value tells which phase the object is in, and the strip and the puzzle write that
// field and the placing fields directly. A subclass can replace single steps: the silhouette
// object overrides take, moveCentreTo and handleCarriedEvent and shares the rest of the fields.
class kelFinalPuzzleObject : public kelNode<xuiImage> {
public:
    explicit kelFinalPuzzleObject(std::int32_t type);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    virtual bool updateCursor(xuiCursor* cursor);
    virtual void take();
    virtual void takeQuietly();
    virtual void moveCentreTo(std::int32_t x, std::int32_t y);
    virtual bool handleCarriedEvent(const xuiEvent& event);
    virtual bool handleIdleEvent(const xuiEvent& event);
    virtual bool handleClickableEvent(const xuiEvent& event);
    virtual bool handleButtonEvent(const xuiEvent& event);
    virtual bool handleJoystickEvent(const xuiEvent& event);

    void markFitted();
    void resetToStart();
    void returnToIdle();
    void flyBack();
    void setTextureState(std::int32_t index);
    void playSound(std::int32_t index);
    void setRotationKeepSize(float degrees);
    void startRotation(float target, float duration);
    void hidePlaced();

    // The rectangle is x, y, width, height and counts from a size of 1 by 1, so the zeroed default
    // means there is none.
    bool hasHotRect() const { return hot[2] >= 1 && hot[3] >= 1; }
    // The right and bottom edges are outside: with hot at {10, 20, 5, 5}, x from 10 to 14 hits and
    // 15 misses.
    bool isInHotRect(std::int32_t x, std::int32_t y) const {
        return x >= hot[0] && x < hot[0] + hot[2] && y >= hot[1] && y < hot[1] + hot[3];
    }
    bool hitTestTexture(std::int32_t x, std::int32_t y, std::int32_t index);
    bool hitTestAlpha(std::int32_t x, std::int32_t y);
    bool isOnPlacedImage(std::int32_t x, std::int32_t y) const;
    // The picture drawn now: the turned or scaled copy, else the own texture.
    xuiTexture* displayedTexture() const { return derived ? derived.get() : texture; }
    // Placed is a different state: a silhouette object that found its place ends there and gives
    // false here.
    bool isFitted() const { return state == kelFinalObjectState::Fitted; }

    kelFinalPuzzle* owner = nullptr;
    // In the silhouette stage this picture's rectangle is the drop target, and the picture fades
    // in as the dropped object fades out. It can be null.
    xuiImage* placedImage = nullptr;
    std::array<xuiSFX*, 2> sounds{};
    std::u16string value;
    std::int32_t state = kelFinalObjectState::Unread;
    std::int32_t shownTexture = kelFinalObjectTexture::Own;
    // Set by the strip's addItem together with oldIndex, so that the strip's reset can hand the
    // object back to the same container.
    xuiContainer* previousParent = nullptr;
    std::array<xuiTexture*, kelFinalObjectTexture::Count> textures{};
    std::array<std::int32_t, 2> flightStart{};
    // The top left corner of the object's slot, written by the strip's layout in the coordinates
    // of the strip's parent.
    std::array<std::int32_t, 2> home{};
    std::array<std::int32_t, 4> drop{};
    std::array<std::int32_t, 4> hot{};
    // x, y, width and height in the strip, also in the coordinates of the strip's parent; subtract
    // the strip's origin to get a child position.
    std::array<std::int32_t, 4> stripSlot{};
    std::array<std::int32_t, 2> carriedSize{};
    // -1 means no known index, and the strip's reset then appends the object instead of inserting
    // it.
    std::int32_t oldIndex = -1;
    // The index among the strip's children, read just before the object is taken out; it is not
    // the position in the strip's ring.
    std::int32_t oldStripIndex = -1;
    bool disabled = false;
    bool placeable = false;
    bool takeable = false;
    bool carriedByTake = false;
    bool placed = false;
    bool item = false;
    bool animatedDrag = false;
    bool jigsaw = false;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float heldTime = 0.0f;
    float turnFrom = 0.0f;
    float turnTo = 0.0f;
    float scaleFrom = 1.0f;
    float scaleTo = 1.0f;
    // The factor with which layout last shrank the object to fit a slot; it stays 1 for one that
    // has fitted so far.
    float stripScale = 1.0f;
    // The pointer on the screen and its button mask (bit 0 the left button);
    // the display library's unless a test hands in its own.
    std::function<std::uint32_t(std::int32_t*, std::int32_t*)> pointer;

protected:
    // The drop in the parent's coordinates, as the absolute point.
    xuiPoint toAbsolute(std::int32_t x, std::int32_t y);
    void updateFlight(float dt);
    void updateTurn(float dt);
    void updateHeldButton(float dt);
    // The placed state's report goes out once.
    bool placedReported_ = false;
};

}  // namespace kel
