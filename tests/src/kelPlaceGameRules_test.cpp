// The rules of object placement: the tray's slots, which twin goes missing,
// the drop window and the flight back.
#include "src/kelPlaceGameRules.h"

#include <gtest/gtest.h>

using namespace kel;

// The slot width is a tenth of the strip in whole pixels, so 600 and 609 both give 60. The tests
// below that use a 600 pixel strip rely on this.
TEST(kelPlaceGameRules, ATrayHasTenSlotsCentredAsTheyFill) {
    const kelPlaceTray tray{xuiRect(212, 640, 600, 50)};
    EXPECT_EQ(tray.slotWidth(), 60);
    EXPECT_EQ(kelPlaceTray{xuiRect(0, 0, 609, 50)}.slotWidth(), 60) << "whole pixels";
    const struct {
        int used, firstX;
    } starts[] = {{0, 512}, {60, 482}, {120, 452}, {540, 242}, {600, 212}};
    // Filling is centred on the strip's middle, 212 + 300 = 512, and starts half the used width
    // left of it: 120 used gives 512 - 60 = 452, and a full 600 gives the strip's own left edge.
    for (const auto& s : starts) EXPECT_EQ(tray.firstSlotX(s.used), s.firstX) << s.used;
    EXPECT_EQ(tray.slotPosition(212, 40, 30).x, 222);
    EXPECT_EQ(tray.slotPosition(212, 40, 30).y, 650);
    // The spare room is halved as an integer: (60 - 45) / 2 gives 7 and (50 - 31) / 2 gives 9.
    EXPECT_EQ(tray.slotPosition(212, 45, 31).x, 219) << "halves truncated";
    EXPECT_EQ(tray.slotPosition(212, 45, 31).y, 649);
    // The sum must stay strictly below the strip's width: 540 + 59 = 599 fits, 600 does not.
    EXPECT_TRUE(tray.admits(540, 59));
    EXPECT_FALSE(tray.admits(540, 60));
    EXPECT_FALSE(tray.admits(0, 600)) << "a picture as wide as the tray never goes in";
    EXPECT_TRUE(tray.contains(212, 640));
    EXPECT_FALSE(tray.contains(812, 640));
}

TEST(kelPlaceGameRules, APictureLargerThanASlotIsScaledToFitIt) {
    const kelPlaceTray tray{xuiRect(0, 0, 600, 50)};
    const struct {
        int w, h;
        float scale;
    } cases[] = {{60, 50, 1.0f}, {40, 20, 1.0f}, {120, 40, 0.5f}, {60, 100, 0.5f}, {240, 100, 0.25f}, {90, 200, 0.25f}};
    // The tighter direction decides, and small pictures are not enlarged. For 90x200 the ratios
    // are 60/90 and 50/200, so 0.25 wins.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tray.fitScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(kelPlaceGameRules, TheLeftTwinGoesMissingOnALowDrawOrWhenTheRightOneLiesLeftOfTheMiddle) {
    const struct {
        float draw;
        int rightX;
        bool left;
    } cases[] = {{0.49f, 600, true}, {0.5f, 600, false}, {1.0f, 512, false}, {0.9f, 511, true}, {0.0f, 900, true}};
    // Either condition suffices: a draw below 0.5, or a right twin at x below 512. Both limits are
    // exclusive, as 0.5 and 512 show.
    for (const auto& c : cases) EXPECT_EQ(kelPlaceTargetIsLeft(c.draw, c.rightX), c.left) << c.draw << " " << c.rightX;
}

TEST(kelPlaceGameRules, ADropCountsWithinFivePixelsOfItsPlace) {
    const xuiRect target(100, 200, 40, 30);
    const struct {
        int x, y;
        bool right;
    } cases[] = {{95, 200, true},   {94, 200, false},  {144, 200, true},  {145, 200, false},
                 {120, 195, true},  {120, 194, false}, {120, 234, true},  {120, 235, false},
                 {95, 195, true},   {144, 234, true},  {300, 300, false}};
    // The window includes its left and top edges but not its right and bottom ones: x runs from 95
    // to 144 and y from 195 to 234.
    for (const auto& c : cases) EXPECT_EQ(kelPlaceDropHits(target, c.x, c.y), c.right) << c.x << "," << c.y;
}

TEST(kelPlaceGameRules, AWrongDropFliesBackToItsSlotInHalfASecond) {
    kelPlaceFlight flight;
    flight.start(xuiPoint(300, 100), xuiPoint(500, 640), 0.5f);
    ASSERT_TRUE(flight.advance(0.25f));
    EXPECT_EQ(flight.position.x, 400);
    EXPECT_EQ(flight.position.y, 370);
    EXPECT_FLOAT_EQ(flight.scale, 0.75f);
    EXPECT_TRUE(flight.flying);
    // The total of 0.55 s overshoots the flight, so the position is held at the end. The arriving
    // step still returns true; the next one returns false.
    ASSERT_TRUE(flight.advance(0.3f));
    EXPECT_EQ(flight.position.x, 500);
    EXPECT_EQ(flight.position.y, 640);
    EXPECT_FLOAT_EQ(flight.scale, 0.5f);
    EXPECT_FALSE(flight.flying);
    EXPECT_FALSE(flight.advance(0.1f)) << "arrived";

    flight.start(xuiPoint(0, 0), xuiPoint(10, 0), 3.0f);
    flight.advance(0.5f);
    EXPECT_FLOAT_EQ(flight.scale, 1.0f) << "never above its own size";
    flight.start(xuiPoint(0, 0), xuiPoint(10, 0), 0.5f);
    flight.stop();
    EXPECT_FALSE(flight.advance(0.1f)) << "a copy picked up in flight stops flying";
}
