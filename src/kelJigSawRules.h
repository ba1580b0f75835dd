// The jigsaw's rules as plain code: cutting a piece through its mask, the
// snap and board tests, the scatter, a piece's animations and the game's
// closing waits. The nodes drive these; the generator is handed in.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gf.h"
#include "engine/xuiRect.h"

namespace kel {

// A uniform number in 0..1, both ends possible (the game passes rand01).
using kelUnitRandom = std::function<float()>;

// Where a piece's pixels come from: the rectangle's corner in the picture
// and the first column and row written inside the piece.
struct kelJigSawCut {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    // Eight pixels a step where the processor can (off: the same bits the portable way).
    bool wideSteps = true;
};

// Writes the piece's pixels (bytes red, green, blue, alpha of its format)
// from the picture where the mask's first byte is not 0, with that byte as
// alpha; a 0 writes a transparent pixel. Rows and columns before the offsets
// stay as they are. Every read and write is clipped to the piece, the mask
// and the picture, so a rectangle reaching past any of them writes less,
// never out of range. The textures must be locked. With clearRest every
// other pixel of the piece becomes transparent too (for a piece whose pixels
// start undefined). Returns the pixels cut.
std::int64_t kelCutPiecePixels(const gfTexture& mask, const gfTexture& picture, gfTexture& piece,
                               const kelJigSawCut& cut, bool clearRest = false);
// Every pixel of the texture transparent.
void kelClearPixels(gfTexture& texture);

// A piece's rectangle snaps home when it is unturned (360 is not 0) and its
// corner lies less than half its size from home + (5, 5).
bool kelJigSawFitsHome(const xuiRect& piece, xuiPoint home, float angle);

// A piece of that displayed size held at the pointer lies on the board.
bool kelJigSawOverBoard(xuiPoint pointer, xuiPoint size, const xuiRect& board);

// A dragged piece follows the pointer only while its corner stays right of
// the screen's left edge and below the top 41 rows.
bool kelJigSawDragAllowed(xuiPoint corner);
// The finale's: the corner and the pointer both inside the board.
bool kelFinalJigSawDragAllowed(xuiPoint pointer, xuiPoint corner, const xuiRect& board);

// A wrong drop flies back unless the piece lies in the scatter area off the
// picture: its left and top edges inside, its centre before the far edges
// and not over an opaque pixel of the picture.
bool kelJigSawDropFliesBack(bool hasPicture, const xuiRect& piece, const xuiRect& scatterArea, bool centreOnPicture);

// The scatter's turn: with probability 0.75 a quarter turn 0, 90, 180 or
// 270 (a draw of exactly 1 gives 360, kept as 0 so the piece can snap);
// false when the piece keeps its angle.
bool kelJigSawScatterAngle(const kelUnitRandom& random, float& angle);

// A loose position in the area, drawn x first, until the piece's frame no
// longer touches the rectangle to avoid. The draws are bounded: after
// maxDraws the last draw stands.
xuiPoint kelJigSawScatterPosition(const kelUnitRandom& random, const xuiRect& area, const xuiRect& avoid,
                                  xuiPoint frame, std::int32_t maxDraws = 1000);
// The finale's fixed region at the left of the screen, x drawn first.
xuiPoint kelFinalJigSawScatterPosition(const kelUnitRandom& random);

// Piece states.
struct kelJigSawPieceState {
    enum : std::int32_t {
        Loose = 0,
        Dragged = 1,
        Rotating = 2,
        Shrinking = 3,
        Growing = 4,
        ShrinkingLoose = 5,
        FlyingHome = 6,
        FlyingBack = 7,
        Placed = 8,
    };
};

// A piece's rotation, scale and flights over time.
class kelJigSawPieceMotion {
public:
    // What one step changed, for the node to apply.
    struct Step {
        bool angleChanged = false;   // setRotation with angle
        bool scaleChanged = false;   // setScale with scale
        bool moved = false;          // position changed
        bool moveShadows = false;    // and the shadows follow
        bool arrivedHome = false;    // the flight home ended: place it
    };

    // Toward target (degrees) over duration; a negative target turns from
    // 360 so that a quarter turn back from 0 runs 360 -> 270.
    void startRotation(float target, float duration);
    // The solve's flight from where it lies to home, unturning.
    void startFlightHome(xuiPoint from, float duration);
    // Back to the scatter position.
    void startFlyBack(xuiPoint from, float duration);
    // A scale change; Growing ends dragged, the others loose.
    void startScaling(std::int32_t kind, float from, float to, float duration);

    Step step(float dt);

    std::int32_t state = kelJigSawPieceState::Loose;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float angle = 0.0f;
    float startAngle = 0.0f;
    float targetAngle = 0.0f;
    float scale = 1.0f;
    float startScale = 1.0f;
    float targetScale = 1.0f;
    xuiPoint position;
    xuiPoint flightStart;
    xuiPoint home;
    xuiPoint scatter;
};

// The finale's highlight swinging between 0 and 1 in legs of 0.5 s.
class kelJigSawPulse {
public:
    // From 0 up again, as when a piece is taken.
    void restart();
    void step(float dt);

    float value = 1.0f;
    float start = 1.0f;
    float target = 1.0f;
    float duration = 0.2f;
    float elapsed = 0.0f;
};

// Game states.
struct kelJigSawGameState {
    enum : std::int32_t {
        Idle = 0,
        WaitingForDoors = 1,
        Playing = 2,
        Completed = 3,
        ShowingPicture = 4,
        FadingEmboss = 5,
        WaitingToFinish = 6,
        Finishing = 7,
    };
};

// The game's states and the waits of its closing sequence.
class kelJigSawSequence {
public:
    enum class Action { None, ShowHowToPlay, ShowFinishedPicture, Finish };

    // The last piece was placed.
    void complete() { state = kelJigSawGameState::Completed; }
    // The skip: the closing waits from any state.
    void solve();
    // One frame: what the game must do now.
    Action step(float dt, bool doorsOpen);

    std::int32_t state = kelJigSawGameState::Idle;
    float timer = 0.0f;
    float wait = 0.0f;
};

}  // namespace kel
