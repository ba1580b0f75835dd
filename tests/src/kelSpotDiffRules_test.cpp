// The rules of spot the difference: layouts, deals, saved entries, the two
// pictures' coordinates and the found piece's pulse and fade.
#include "src/kelSpotDiffRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ScriptedRandom.h"

using namespace kel;
using kel::test::ScriptedRandom;

TEST(kelSpotDiffRules, AChoiceOfLayoutIsKeptOrDrawnAtEvenOdds) {
    // Any choice other than 0 or 1 is drawn, so 7 and -1 act like 2. A draw below 0.5 gives the
    // right layout, and 0.5 itself the left.
    const struct {
        int choice;
        float draw;
        int layout;
    } cases[] = {{0, 0.1f, 0}, {0, 0.9f, 0}, {1, 0.1f, 1}, {1, 0.9f, 1}, {2, 0.49f, 1},
                 {2, 0.5f, 0}, {2, 1.0f, 0}, {2, 0.0f, 1}, {7, 0.2f, 1}, {-1, 0.8f, 0}};
    for (const auto& c : cases) {
        ScriptedRandom script{{}, {c.draw}};
        kelPictureRandom random = script.source();
        EXPECT_EQ(kelChooseLayout(c.choice, random), c.layout) << c.choice << " " << c.draw;
        // A fixed choice must not use up a draw, or the draws that follow in the same round would
        // shift by one.
        EXPECT_EQ(script.unitsDrawn, c.choice == 0 || c.choice == 1 ? 0u : 1u);
    }
}

TEST(kelSpotDiffRules, TheShuffleSwapsEachPlaceWithALaterOneDrawn) {
    // Place i swaps with i plus the draw modulo the places left, itself included. For four places
    // and draws 5, 0, 3: 5 mod 4 = 1 swaps places 0 and 1; 0 leaves place 1; 3 mod 2 = 1 swaps
    // places 2 and 3, giving 1, 0, 3, 2.
    const struct {
        int n;
        std::vector<int> draws;
        std::vector<int> order;
        std::size_t drawn;
    } cases[] = {
        {0, {}, {}, 0},
        {1, {5}, {0}, 0},
        {4, {5, 0, 3}, {1, 0, 3, 2}, 3},
        {4, {3, 2, 1}, {3, 0, 1, 2}, 3},
        {3, {32767, 32767}, {1, 2, 0}, 2},
    };
    for (const auto& c : cases) {
        ScriptedRandom script{c.draws, {}};
        kelPictureRandom random = script.source();
        EXPECT_EQ(kelShuffledIndices(c.n, random), c.order) << c.n;
        // The last place has nothing to swap with, so n places take n - 1 draws, and none or one
        // take no draw.
        EXPECT_EQ(script.numbersDrawn, c.drawn);
    }
}

TEST(kelSpotDiffRules, ARoundDealsAtMostItsPairsEachShownOnADrawnPicture) {
    // The number of deals is the count held between zero and the number of pairs: 9 of 2 gives 2,
    // and -4 gives none. A draw of exactly 0.5 shows the right copy.
    const struct {
        int pairs, count;
        std::vector<float> draws;
        std::vector<kelSpotDiffDeal> deals;
    } cases[] = {
        {4, 2, {0.2f, 0.7f}, {{0, true}, {1, false}}},
        {2, 9, {0.5f, 0.49f}, {{0, false}, {1, true}}},
        {3, 0, {0.2f}, {}},
        {3, -4, {0.2f}, {}},
        {0, 5, {0.2f}, {}},
    };
    for (const auto& c : cases) {
        // A shuffle draw of zero swaps a place with itself, so the pairs come out as 0, 1, 2 and
        // the table can name them directly.
        ScriptedRandom script{{0}, c.draws};
        kelPictureRandom random = script.source();
        const std::vector<kelSpotDiffDeal> deals = kelDealDifferences(c.pairs, c.count, random);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(deals.size(), c.deals.size()) << c.pairs << " " << c.count;
        for (std::size_t i = 0; i < deals.size(); ++i) {
            EXPECT_EQ(deals[i].index, c.deals[i].index);
            EXPECT_EQ(deals[i].showLeft, c.deals[i].showLeft);
        }
    }
}

TEST(kelSpotDiffRules, ASavedEntryNamesTheShownCopyItsPictureAndWhetherItWasFound) {
    // The id ends at the colon, the side at the comma after it, and what follows is read as a
    // number that means found only when it is 1. So "01" is found, while "2" and an empty number
    // are not. An entry without both marks in that order is not read at all.
    const struct {
        const char16_t* text;
        bool read;
        const char16_t* id;
        bool left, found;
    } cases[] = {
        {u"lamp:right,1", true, u"lamp", false, true},
        {u"lamp:left,0", true, u"lamp", true, false},
        {u"lamp:left,01", true, u"lamp", true, true},
        {u"lamp:left,2", true, u"lamp", true, false},
        {u"lamp:left,", true, u"lamp", true, false},
        {u"lamp:Left,1", true, u"lamp", false, true},  // only "left" exactly is the left picture
        {u":left,1", true, u"", true, true},
        {u"lamp,1", false, u"", false, false},
        {u"lamp:left", false, u"", false, false},
        {u"lamp,x:left", false, u"", false, false},
        {u"", false, u"", false, false},
    };
    for (const auto& c : cases) {
        const std::optional<kelSpotDiffEntry> entry = kelParseSpotDiffEntry(c.text);
        ASSERT_EQ(entry.has_value(), c.read) << std::u16string(c.text).size();
        if (!entry) continue;
        EXPECT_EQ(entry->id, c.id);
        EXPECT_EQ(entry->left, c.left);
        EXPECT_EQ(entry->found, c.found);
    }
}

TEST(kelSpotDiffRules, APointAndItsTwinLieASideWidthApart) {
    // A side width of 512, the left picture's last x of 511 and the area that takes clicks. The
    // two numbers have different jobs: 511 decides which picture a point is on, 512 is the
    // distance it moves.
    kelSpotDiffView view{512, 511, xuiRect(0, 40, 1024, 500)};
    const struct {
        int x, mirrored, onLeft;
    } cases[] = {{100, 612, 100}, {511, 1023, 511}, {512, 0, 0}, {1023, 511, 511}, {0, 512, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(view.mirroredX(c.x), c.mirrored) << c.x;
        EXPECT_EQ(view.leftPictureX(c.x), c.onLeft) << c.x;
    }
    EXPECT_TRUE(view.takesClick(0, 40));
    // The area starts at y 40 and is 500 high, so 539 is its last row and 540 is out, just as 1023
    // is its last column.
    EXPECT_TRUE(view.takesClick(1023, 539));
    EXPECT_FALSE(view.takesClick(1024, 100)) << "px + pw is outside";
    EXPECT_FALSE(view.takesClick(100, 540));
    EXPECT_FALSE(view.takesClick(100, 39));
}

TEST(kelSpotDiffRules, AFoundPiecePulsesTwiceInSixteenUpdatesThenFadesForAQuarterSecond) {
    // Three frame times show which part depends on time: the number of pulse updates must stay the
    // same, while the number of fade updates changes.
    for (float dt : {0.033f, 0.01f, 0.1f}) {
        SCOPED_TRACE(dt);
        kelSpotDiffPulse pulse;
        pulse.start();
        std::vector<float> scales;
        int updates = 0;
        while (pulse.phase == kelSpotDiffPulse::Growing || pulse.phase == kelSpotDiffPulse::Shrinking) {
            ASSERT_EQ(pulse.advance(dt, 0.8f), kelSpotDiffPulse::Step::Scaled);
            scales.push_back(pulse.scale);
            // Ends the test if the phase never moves on, where the loop would otherwise run for
            // ever.
            ASSERT_LT(++updates, 100);
        }
        // The pulse steps by update, not by time.
        ASSERT_EQ(updates, 16);
        EXPECT_NEAR(scales[0], 1.0083333f, 1e-6f);
        EXPECT_NEAR(scales[2], 1.085f, 1e-5f);
        EXPECT_FLOAT_EQ(scales[3], 1.1f) << "the peak of the first pulse";
        EXPECT_FLOAT_EQ(scales[7], 1.0f);
        EXPECT_FLOAT_EQ(scales[11], 1.1f);
        EXPECT_FLOAT_EQ(scales[15], 1.0f);
        EXPECT_EQ(pulse.pulses, 2);
        EXPECT_EQ(pulse.phase, kelSpotDiffPulse::Fading);

        float seconds = 0.0f;
        // The fade starts from the 0.8 passed in during the pulse. The loop passes 1.0 instead,
        // and the alpha must still never rise above 0.8 or above its last value.
        float alpha = 0.8f;
        kelSpotDiffPulse::Step step = kelSpotDiffPulse::Step::Faded;
        while (step == kelSpotDiffPulse::Step::Faded) {
            step = pulse.advance(dt, 1.0f);
            seconds += dt;
            EXPECT_LE(pulse.alpha, alpha);
            alpha = pulse.alpha;
            ASSERT_LT(seconds, 1.0f);
        }
        EXPECT_EQ(step, kelSpotDiffPulse::Step::Ended);
        // The fade ends on the first update that reaches a quarter second. At 0.1 s that is the
        // third, after 0.3 s, which is why the upper bound leaves room for one more dt.
        EXPECT_GE(seconds, 0.25f - 1e-6f);
        EXPECT_LT(seconds, 0.25f + dt);
        EXPECT_FLOAT_EQ(pulse.alpha, 0.0f);
        // An ended pulse reports nothing more, so a caller that goes on updating the piece cannot
        // see it end twice.
        EXPECT_EQ(pulse.advance(dt, 1.0f), kelSpotDiffPulse::Step::None) << "over";
    }
}
