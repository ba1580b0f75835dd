// A game that can show the player a hint. The hint button asks the game of
// the active scene through this; a game that is not one gives no hint.
#pragma once

namespace kel {

class xuiNode;

class kelHintTarget {
public:
    virtual void showHint() = 0;

    // Asks node for a hint when it is a game that gives one; false otherwise.
    static bool askHint(xuiNode* node);

protected:
    ~kelHintTarget() = default;
};

}  // namespace kel
