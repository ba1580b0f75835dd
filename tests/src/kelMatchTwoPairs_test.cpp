/*
 * Tests the pairing rules and their timing without a document or pointer events. Fixture joins
 * plain cards, a board that records each callback, and the pairs object under test. Opening a card
 * is a hover followed by a click, and time passes only through frame, which updates the pairs and
 * then steps each card. Tests read the outcome from the pairs object, the cards and the recorded
 * callbacks. A second card is judged only after it has turned and the compare delay has run,
 * unless another click forces the judgement earlier.
 */
#include "src/kelMatchTwoPairs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace kel;
using Label = kelMatchTwoPairs::Label;
using Sound = kelMatchTwoPairs::Sound;

namespace {

// The smallest concrete card: removal only sets a flag, so a test can still inspect a card after
// its pair was found.
struct Card : kelMatchTwoCard {
    Card(std::int32_t v, std::int32_t g) {
        value = v;
        group = g;
    }
    bool removed = false;
    void remove() override { removed = true; }
};

// Keeps callbacks in call order, so the last entry is what the player would see or hear now, and
// an unchanged size proves that nothing new was shown.
struct Board : kelMatchTwoPairs::Board {
    std::vector<std::int32_t> labels, sounds, matchCounts, endCounts;
    int pairs = 0, wins = 0, finishes = 0;
    void playSound(std::int32_t s) override { sounds.push_back(s); }
    void showLabel(std::int32_t l) override { labels.push_back(l); }
    void updateMatchLabel(std::int32_t n) override { matchCounts.push_back(n); }
    void updateEndLabel(std::int32_t n) override { endCounts.push_back(n); }
    void pairFound() override { ++pairs; }
    void won() override { ++wins; }
    void finished() override { ++finishes; }
};

// Delays are measured in seconds but turns in steps, so changing this value alters how many frames
// a delay takes and leaves a turn at five.
constexpr float kDt = 0.033f;

struct Fixture {
    explicit Fixture(std::vector<Card> deal, std::int32_t pairsCount = 1, std::int32_t type = 0)
        : cards(std::move(deal)), pairs(board) {
        // Shows the match type's label at once, so the first recorded label is the type number.
        pairs.reset(pairsCount, type);
    }
    // The board's update, then the cards' (they come after it in the tree).
    void frame(float dt = kDt) {
        // With this order, the pairs see a turn that ends in this frame only at their next update.
        pairs.update(dt);
        for (Card& c : cards) c.stepTurn();
    }
    void open(std::size_t i) {
        pairs.hover(&cards[i]);
        pairs.click(&cards[i]);
    }
    // Frames until nothing is pending; the frames it took.
    int settle() {
        int n = 0;
        // A win counts as pending too, so settling after the last pair also runs through the win
        // delay. The limit of 1000 frames, 33 s, ends the loop if something never finishes.
        for (; n < 1000 && (pairs.waitingForTurn() || pairs.compareDue() || pairs.isWon() || pairs.clearDue()); ++n) frame();
        return n;
    }
    // The pairs object keeps the addresses of these cards, so the vector must not grow or be
    // reordered once play has begun.
    std::vector<Card> cards;
    Board board;
    // Declared after the board because it is constructed from it.
    kelMatchTwoPairs pairs;
};

TEST(kelMatchTwoPairs, OneRuleUnderEveryMatchType) {
    struct Case {
        std::int32_t v1, g1, v2, g2;
        bool pair;
    };
    // Values must be equal, and the groups must differ unless one of them is 0. So 5/2 with 5/2
    // fails, while 5/3 with 5/0 pairs.
    const Case cases[] = {
        {5, 0, 5, 0, true},  {5, 1, 5, 2, true},  {5, 0, 5, 3, true},  {5, 2, 5, 2, false},
        {5, 3, 5, 0, true},  {5, 0, 6, 0, false}, {5, 1, 6, 2, false}, {5, 2, 6, 2, false},
    };
    // The expected result is the same for each type; the type changes only the label shown.
    for (std::int32_t type = 0; type < kelMatchTwoPairs::kMatchTypes; ++type) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << c.v1 << "/" << c.g1 << " " << c.v2 << "/" << c.g2);
            EXPECT_EQ(kelMatchTwoPairs::isPair(Card(c.v1, c.g1), Card(c.v2, c.g2)), c.pair);
            Fixture f({Card(c.v1, c.g1), Card(c.v2, c.g2)}, 1, type);
            EXPECT_EQ(f.board.labels.front(), type);
            f.open(0);
            f.open(1);
            f.settle();
            EXPECT_EQ(f.pairs.pairsFound(), c.pair ? 1 : 0);
            EXPECT_EQ(f.cards[0].removed, c.pair);
            // An attempt is counted for a match as well as for a miss.
            EXPECT_EQ(f.pairs.attempts(), 1);
        }
    }
}

TEST(kelMatchTwoPairs, MostPairsTheCardsMake) {
    struct Case {
        const char* name;
        std::vector<std::array<std::int32_t, 2>> cards;  // value, group
        std::int32_t pairs;
    };
    // The large group shows the limit: three cards of group 1 cannot pair with each other, so the
    // two others, one without a group and one of group 2, allow two pairs and leave one card over.
    for (const Case& c : std::vector<Case>{
             {"two plain pairs", {{1, 0}, {1, 0}, {2, 0}, {2, 0}}, 2},
             {"one group never pairs inside", {{1, 2}, {1, 2}, {1, 2}}, 0},
             {"groups pair across", {{1, 1}, {1, 2}, {1, 1}, {1, 2}}, 2},
             {"a large group needs partners", {{1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 2}}, 2},
             {"unequal values never", {{1, 0}, {2, 0}, {3, 0}}, 0},
             {"odd card left", {{4, 0}, {4, 0}, {4, 0}}, 1},
             {"none", {}, 0},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<Card> cards;
        for (auto [v, g] : c.cards) cards.emplace_back(v, g);
        // The pointers are taken only after all cards are added, because growing the vector could
        // move them.
        std::vector<const kelMatchTwoCard*> view;
        for (const Card& card : cards) view.push_back(&card);
        EXPECT_EQ(kelMatchTwoPairs::mostPairs(view), c.pairs);
    }
}

TEST(kelMatchTwoPairs, AMissShowsForTheCompareDelayThenTurnsBack) {
    Fixture f({Card(1, 0), Card(2, 0), Card(1, 0), Card(2, 0)}, 2);
    f.open(0);
    f.open(1);
    int turn = 0;
    // Both cards were opened with no frame between them, so they turn together and finish in the
    // same five steps.
    while (f.cards[1].turning()) {
        f.frame();
        ++turn;
    }
    EXPECT_EQ(turn, 5);
    EXPECT_TRUE(f.cards[1].faceUp());
    // Judged 0.35 s after the second card has turned.
    float waited = 0.0f;
    while (f.pairs.attempts() == 0) {
        f.frame();
        waited += kDt;
    }
    // Accepts 11 or 12 frames, 0.363 or 0.396 s: the first frames that reach 0.35 s, with one to
    // spare for noticing that the turn has ended.
    EXPECT_NEAR(waited, kelMatchTwoPairs::kCompareDelay + kDt, kDt);
    EXPECT_EQ(f.board.labels.back(), Label::Miss);
    EXPECT_TRUE(f.cards[0].turning());
    EXPECT_EQ(f.cards[0].state(), kelMatchTwoCard::State::Normal);
    for (int i = 0; i < 5; ++i) f.frame();
    EXPECT_FALSE(f.cards[0].faceUp());
    EXPECT_FALSE(f.cards[1].faceUp());
    // One more update lets the pairs notice that both cards are face down again and release them.
    f.frame();
    EXPECT_EQ(f.pairs.firstCard(), nullptr);
    EXPECT_EQ(f.pairs.secondCard(), nullptr);
}

TEST(kelMatchTwoPairs, AThirdClickJudgesAtOnceThenOpensTheHoveredCard) {
    Fixture f({Card(1, 0), Card(1, 0), Card(2, 0), Card(2, 0)}, 2);
    f.open(0);
    // The first card finishes its turn here, so only the second is still moving when the third
    // click comes.
    for (int i = 0; i < 5; ++i) f.frame();
    f.open(1);
    f.frame();
    ASSERT_TRUE(f.cards[1].turning());
    // The click first completes the second card's turn and judges the pair, then opens card 2 as
    // the first of a new attempt.
    f.open(2);
    EXPECT_TRUE(f.cards[1].faceUp());
    EXPECT_FALSE(f.cards[1].turning());
    EXPECT_EQ(f.pairs.pairsFound(), 1);
    EXPECT_EQ(f.pairs.attempts(), 1);
    EXPECT_EQ(f.board.labels.back(), Label::Match);
    EXPECT_EQ(f.board.matchCounts, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(f.pairs.firstCard(), &f.cards[2]);
    EXPECT_TRUE(f.cards[2].turning());
    // A press over a card that is not the hovered one opens nothing.
    f.pairs.click(&f.cards[3]);
    EXPECT_EQ(f.pairs.secondCard(), nullptr);
}

TEST(kelMatchTwoPairs, TheTypeLabelReturnsUntilTheFirstPair) {
    Fixture f({Card(1, 0), Card(2, 0), Card(1, 0), Card(2, 0)}, 2, 3);
    f.open(0);
    EXPECT_EQ(f.board.labels.back(), 3);
    f.open(1);
    // Settling also waits until the missed cards are released, so card 0 can be opened again.
    f.settle();
    EXPECT_EQ(f.board.labels.back(), Label::Miss);
    f.open(0);
    EXPECT_EQ(f.board.labels.back(), 3);
    f.open(2);
    f.settle();
    EXPECT_EQ(f.board.labels.back(), Label::Match);
    // Comparing sizes catches even a repeat of the same label, which a look at the last entry
    // would miss.
    const std::size_t shown = f.board.labels.size();
    f.open(1);
    EXPECT_EQ(f.board.labels.size(), shown) << "after a pair the match label stays";
}

TEST(kelMatchTwoPairs, HoverSkipsFaceUpAndTurningCards) {
    Fixture f({Card(1, 0), Card(2, 0), Card(3, 0)}, 1);
    f.pairs.hover(&f.cards[0]);
    EXPECT_EQ(f.cards[0].state(), kelMatchTwoCard::State::Hovered);
    f.pairs.click(&f.cards[0]);  // opened: nothing hovered
    EXPECT_EQ(f.pairs.hovered(), nullptr);
    f.pairs.hover(&f.cards[1]);
    EXPECT_EQ(f.pairs.hovered(), &f.cards[1]);
    // Turned directly, without a click, so the pairs object holds no reference to this card.
    f.cards[2].startTurn();
    f.pairs.hover(&f.cards[2]);  // turning: the old hover goes, nothing new
    EXPECT_EQ(f.cards[1].state(), kelMatchTwoCard::State::Normal);
    EXPECT_EQ(f.pairs.hovered(), nullptr);
    EXPECT_EQ(f.cards[2].state(), kelMatchTwoCard::State::Normal);
    f.pairs.hover(&f.cards[1]);
    f.pairs.hover(nullptr);
    EXPECT_EQ(f.cards[1].state(), kelMatchTwoCard::State::Normal);
    EXPECT_EQ(f.pairs.hovered(), nullptr);
}

TEST(kelMatchTwoPairs, BothWaysToTheLastPairWinTheSame) {
    // Left to its delay, or cut short by the next click: either way the
    // panel's buttons are handled, the end label counts the attempts and the
    // level ends 3.3 s later, once.
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "cut short" : "delay");
        Fixture f({Card(7, 1), Card(7, 2), Card(8, 0), Card(8, 0)}, 2);
        // Three attempts in all: 8 with 7 is a miss, the two 8s pair, and the two 7s pair across
        // groups 1 and 2.
        f.open(2);
        f.open(0);  // a miss first
        f.settle();
        f.open(2);
        f.open(3);
        f.settle();
        f.open(0);
        f.open(1);
        if (cutShort) {
            f.frame();
            // Card 2 is already removed and nothing is hovered, so the press judges the waiting
            // pair and opens no card.
            f.pairs.click(&f.cards[2]);  // any card: its press judges
        } else {
            while (f.pairs.attempts() < 3) f.frame();
        }
        EXPECT_EQ(f.pairs.pairsFound(), 2);
        EXPECT_TRUE(f.pairs.isWon());
        EXPECT_EQ(f.board.wins, 1);
        EXPECT_EQ(f.board.endCounts, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(f.board.labels.back(), Label::End);
        EXPECT_EQ(f.board.pairs, 2);
        float waited = 0.0f;
        while (f.board.finishes == 0 && waited < 10.0f) {
            f.frame();
            waited += kDt;
        }
        EXPECT_NEAR(waited, kelMatchTwoPairs::kWinDelay, 2 * kDt);
        EXPECT_EQ(f.board.sounds.back(), Sound::LevelWin);
        // 200 frames are 6.6 s, twice the win delay, so a second ending would have shown by now.
        for (int i = 0; i < 200; ++i) f.frame();
        EXPECT_EQ(f.board.finishes, 1);
    }
}

TEST(kelMatchTwoPairs, StoppedPlayJudgesNothingMore) {
    Fixture f({Card(1, 0), Card(1, 0)}, 1);
    f.open(0);
    f.open(1);
    // Stopped while both cards are still turning, with a matching pair waiting.
    f.pairs.stop();
    // 9.9 s is well beyond the compare and win delays together, 3.65 s. The cards still step, so
    // only the stop keeps the pair from being judged.
    for (int i = 0; i < 300; ++i) f.frame();
    EXPECT_EQ(f.pairs.attempts(), 0);
    EXPECT_EQ(f.board.finishes, 0);
}

}  // namespace
