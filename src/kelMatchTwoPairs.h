// The rules of the pairs game: the player opens two cards, they are judged
// a short while after the second has turned, a pair leaves the board and a
// miss turns back; the configured number of pairs wins. The board node
// drives it with the frame time, the hovered card and the clicks, and is
// told through Board what to show.
#pragma once

#include <cstdint>
#include <vector>

#include "src/kelMatchTwoCard.h"

namespace kel {

class kelMatchTwoPairs {
public:
    // The board's labels, in the order the board holds them.
    struct Label {
        enum : std::int32_t { Identical = 0, SameColor, SameType, UsedTogether, Miss, Match, End, MatchOf, MatchedIn, Count };
    };
    struct Sound {
        enum : std::int32_t { TileClicked = 0, TilesMatched = 1, LevelWin = 2 };
    };
    // The match types of a level; they choose the labels, not the rule.
    static constexpr std::int32_t kMatchTypes = 4;
    static constexpr float kCompareDelay = 0.35f;
    static constexpr float kWinDelay = 3.3f;

    class Board {
    public:
        virtual void playSound(std::int32_t sound) = 0;
        // Every label hidden, that one shown.
        virtual void showLabel(std::int32_t label) = 0;
        virtual void updateMatchLabel(std::int32_t pairsFound) = 0;
        virtual void updateEndLabel(std::int32_t attempts) = 0;
        // A pair was found: its points and the milestones.
        virtual void pairFound() = 0;
        // The last pair was found: the panel's buttons come back.
        virtual void won() = 0;
        // The win delay has run out: the cards go and the level ends.
        virtual void finished() = 0;

    protected:
        ~Board() = default;
    };

    explicit kelMatchTwoPairs(Board& board) : board_(board) {}

    // Equal values, and the groups both none or different.
    static bool isPair(const kelMatchTwoCard& a, const kelMatchTwoCard& b);
    // The most pairs those cards can make at once.
    static std::int32_t mostPairs(const std::vector<const kelMatchTwoCard*>& cards);

    // A new level: counters and pending work cleared, the type's label shown.
    void reset(std::int32_t pairsCount, std::int32_t matchType);
    // Play is over: nothing pending is judged any more.
    void stop();
    // The card under the pointer, or null.
    void hover(kelMatchTwoCard* card);
    // A left press over that card (null: none under the pointer).
    void click(kelMatchTwoCard* card);
    void update(float dt);
    // The one judgement of the open cards, whether its delay ran out or a
    // click came first.
    void compareOpenCards();

    std::int32_t pairsCount() const { return pairsCount_; }
    std::int32_t matchType() const { return matchType_; }
    std::int32_t pairsFound() const { return pairsFound_; }
    std::int32_t attempts() const { return attempts_; }
    kelMatchTwoCard* hovered() const { return hovered_; }
    kelMatchTwoCard* firstCard() const { return first_; }
    kelMatchTwoCard* secondCard() const { return second_; }
    bool waitingForTurn() const { return waiting_; }
    bool compareDue() const { return compareDue_; }
    bool isWon() const { return won_; }
    bool clearDue() const { return clearDue_; }
    float timer() const { return timer_; }

private:
    void unhover();

    Board& board_;
    std::int32_t pairsCount_ = 0;
    std::int32_t matchType_ = 0;
    std::int32_t pairsFound_ = 0;
    std::int32_t attempts_ = 0;
    kelMatchTwoCard* hovered_ = nullptr;
    kelMatchTwoCard* first_ = nullptr;
    kelMatchTwoCard* second_ = nullptr;
    float timer_ = 0.0f;
    bool waiting_ = false;
    bool compareDue_ = false;
    bool won_ = false;
    bool clearDue_ = false;
};

}  // namespace kel
