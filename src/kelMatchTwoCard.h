// What the pairs game's rules know of one card: its value and group, how
// it is drawn (normal, hovered, pressed), which side is up and its turn.
#pragma once

#include <cstdint>

namespace kel {

class kelMatchTwoCard {
public:
    struct State {
        enum : std::int32_t { Normal = 0, Hovered = 1, Pressed = 2 };
    };
    struct Group {
        enum : std::int32_t { None = 0, First = 1, Second = 2, Third = 3 };
    };
    // A turn takes five updates: the progress moves by four steps a count.
    static constexpr float kTurnStep = 0.06f;

    virtual ~kelMatchTwoCard() = default;

    // Something about the card to be drawn again changed.
    virtual void changed() {}
    // The card of a found pair leaves the board.
    virtual void remove() {}

    void setState(std::int32_t state);
    std::int32_t state() const { return state_; }
    // Unless already turning.
    void startTurn();
    // Unless turning.
    void setFaceUp(bool faceUp);
    bool faceUp() const { return faceUp_; }
    bool turning() const { return turning_; }
    // The turn ends at once, face up.
    void finishTurnFaceUp();
    // One update of a turn; true while the card was turning.
    bool stepTurn();

    std::int32_t value = 0;
    std::int32_t group = Group::None;

private:
    std::int32_t state_ = State::Normal;
    bool faceUp_ = false;
    bool turning_ = false;
    float counter_ = 0.0f;
    float progress_ = 0.0f;
};

}  // namespace kel
