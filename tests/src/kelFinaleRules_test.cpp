/*
 * Checks the finale's rules on plain board values, without nodes or a document. Each test fills a
 * board with what is fitted and open and compares the answer for a drop, the door, the win or the
 * silhouette count. The functions keep no state between calls, so rows and boards can be tried in
 * any order.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "src/kelFinaleRules.h"

namespace kel {
namespace {

using O = kelFinaleObject;
using V = kelFinaleVerdict;

// Sets only what is fitted and which view is open. The door, the gas cap and the strip keep the
// board's defaults, and tests that need them set them afterwards.
kelFinaleBoard boardWith(std::initializer_list<std::int32_t> fitted, bool basket = false) {
    kelFinaleBoard b;
    for (std::int32_t o : fitted) b.fitted[static_cast<std::size_t>(o)] = true;
    b.basketView = basket;
    return b;
}

TEST(kelFinaleRules, EveryRowOfTheFittingTable) {
    struct Row {
        std::int32_t object;
        bool basket, doorOpen, gasCapOpen;
        std::initializer_list<std::int32_t> fitted;
        std::int32_t verdict;
    };
    // Rows for the same object differ in as little as possible, so the deciding condition shows.
    // The tank is refused with the crowbar but a shut door, refused with an open door but no
    // crowbar, and fits with both. The motor is refused in the main view even with the wrench in.
    const Row rows[] = {
        // The main view.
        {O::Wrench, false, true, true, {}, V::Refuse},
        {O::Compass, false, true, true, {}, V::Refuse},
        {O::Motor, false, true, true, {O::Wrench}, V::Refuse},
        {O::FuelCan, false, true, true, {}, V::Refuse},
        {O::Battery, false, false, false, {}, V::Fit},
        {O::Gear, false, false, false, {}, V::Fit},
        {O::Key, false, false, false, {}, V::Fit},
        {O::Crank, false, false, false, {}, V::Fit},
        {O::Crowbar, false, false, false, {}, V::Fit},
        {O::Propeller, false, false, false, {}, V::Fit},
        {O::Hook, false, false, false, {}, V::Fit},
        {O::Tank, false, false, false, {O::Crowbar}, V::Refuse},
        {O::Tank, false, true, false, {}, V::Refuse},
        {O::Tank, false, true, false, {O::Crowbar}, V::Fit},
        {O::Tape, false, false, false, {}, V::Accept},
        {O::Basket, false, false, false, {}, V::Accept},
        {O::None, false, false, false, {}, V::Accept},
        // The basket view.
        {O::Battery, true, true, true, {}, V::Refuse},
        {O::Tank, true, true, true, {O::Crowbar}, V::Refuse},
        {O::Tape, true, false, false, {}, V::Refuse},
        {O::None, true, false, false, {}, V::Refuse},
        {O::Compass, true, false, false, {}, V::Fit},
        {O::Wrench, true, false, false, {}, V::Fit},
        {O::Motor, true, false, false, {}, V::Refuse},
        {O::Motor, true, false, false, {O::Wrench}, V::Fit},
        {O::FuelCan, true, false, false, {}, V::Refuse},
        {O::FuelCan, true, false, true, {}, V::FitWithCap},
    };
    for (const Row& r : rows) {
        kelFinaleBoard b = boardWith(r.fitted, r.basket);
        b.doorOpen = r.doorOpen;
        b.gasCapOpen = r.gasCapOpen;
        EXPECT_EQ(kelFinaleDecide(b, r.object), r.verdict) << "object " << r.object << " basket " << r.basket;
    }
}

TEST(kelFinaleRules, TheDoorNeedsAllThreeAndTheWinNeedsEverythingAtRest) {
    // Each of these boards lacks one part, first the crank and then the key.
    EXPECT_FALSE(kelFinaleDoorOpens(boardWith({O::Key, O::Gear})));
    EXPECT_FALSE(kelFinaleDoorOpens(boardWith({O::Crank, O::Gear})));
    EXPECT_TRUE(kelFinaleDoorOpens(boardWith({O::Crank, O::Key, O::Gear})));

    // The winning board lists neither the door's parts nor the wrench or crowbar: the open door is
    // a flag of its own, and the win does not look at those objects.
    kelFinaleBoard won = boardWith({O::Propeller, O::Battery, O::Hook, O::Tank, O::Cap, O::Motor, O::Compass, O::FuelCan});
    won.doorOpen = true;
    won.stripPresent = true;
    EXPECT_TRUE(kelFinaleWon(won));
    // Changes a copy, so each check starts from the full winning board and breaks exactly one
    // condition.
    auto without = [&](auto change) {
        kelFinaleBoard b = won;
        change(b);
        return kelFinaleWon(b);
    };
    EXPECT_FALSE(without([](kelFinaleBoard& b) { b.stripBusy = true; }));
    EXPECT_FALSE(without([](kelFinaleBoard& b) { b.stripPresent = false; }));
    EXPECT_FALSE(without([](kelFinaleBoard& b) { b.basketView = true; }));
    EXPECT_FALSE(without([](kelFinaleBoard& b) { b.doorOpen = false; }));
    // Takes out the eight needed objects one at a time; a rule that forgot one would still report
    // a win for it.
    for (std::int32_t o : {O::Propeller, O::Battery, O::Hook, O::Tank, O::Cap, O::Motor, O::Compass, O::FuelCan})
        EXPECT_FALSE(without([o](kelFinaleBoard& b) { b.fitted[static_cast<std::size_t>(o)] = false; })) << o;
}

// Nine must not count as complete, so an extra silhouette placed later does not complete the stage
// a second time.
TEST(kelFinaleRules, EightSilhouettesExactly) {
    EXPECT_FALSE(kelSilhouettesComplete(7));
    EXPECT_TRUE(kelSilhouettesComplete(8));
    EXPECT_FALSE(kelSilhouettesComplete(9));
}

}  // namespace
}  // namespace kel
