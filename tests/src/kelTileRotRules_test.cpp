/*
 * Checks the turning-tile puzzle as plain arithmetic, without nodes or textures. A set-up grid
 * gets its start angles from a random source; press names the cell and begins a turn, finishTurn
 * returns the cells that have just become done, and update runs the wait after the last one. Most
 * tests feed scripted draws so that the start angles are known. The angle, corner and
 * pixel-cutting helpers are called directly with small tables and pictures.
 */
#include "src/kelTileRotRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/nblPath.h"

using namespace kel;

namespace {

using Rules = kelTileRotRules;

// The position lives inside the returned function, and the index is held at the last element, so
// the final draw repeats without end. The list needs at least one value, or size() - 1 wraps
// round.
kelUnitRandomSource sequence(std::vector<float> values) {
    return [values, i = std::size_t(0)]() mutable { return values[std::min(i++, values.size() - 1)]; };
}

// The corner is (10, 20) and a tile is 50 x 40, so a 2 x 2 grid takes x from 10 to 109 and y from
// 20 to 99.
Rules::Grid grid(std::int32_t columns, std::int32_t rows) { return {10, 20, columns, rows, 50, 40}; }

// Presses five pixels inside the cell's corner: cell 4 of a 3 x 3 grid is hit at (65, 65). The
// grid must be set up with at least one column, and the turn stays open until the caller ends it
// with finishTurn.
std::int32_t turnCell(Rules& rules, std::int32_t cell, bool left) {
    const Rules::Grid& g = rules.grid();
    return rules.press(g.x + (cell % g.columns) * g.tileWidth + 5, g.y + (cell / g.columns) * g.tileHeight + 5, left);
}

TEST(kelTileRotRules, StartAnglesAreQuartersNeverUpright) {
    // A draw is a share of a whole turn, cut down to full quarters: 0.74 is 2.96 quarters and
    // gives 180, not 270.
    const struct {
        float draw;
        float angle;
    } rows[] = {{0.25f, 90.0f}, {0.5f, 180.0f}, {0.99f, 270.0f}, {0.74f, 180.0f}};
    for (const auto& row : rows) EXPECT_EQ(Rules::startAngle(sequence({row.draw})), row.angle) << row.draw;
    // 0 and exactly 1 (a whole turn) both stand upright: drawn again.
    EXPECT_EQ(Rules::startAngle(sequence({0.0f, 1.0f, 0.0f, 0.3f})), 90.0f);
    EXPECT_EQ(Rules::startAngle(sequence({1.0f})), 90.0f);  // a stuck generator still ends
    // A fixed seed makes the 64 start angles the same on every run.
    crtSrand(3);
    Rules rules;
    rules.setUp(grid(8, 8), [] { return rand01(); });
    for (std::int32_t c = 0; c < rules.tileCount(); ++c) EXPECT_FALSE(Rules::upright(rules.angle(c))) << c;
}

TEST(kelTileRotRules, QuarterTurnsStayBetweenNoughtAndAWholeTurn) {
    // Upright has two values, 0 and 360, and the start is swapped for its equal where the turn
    // would leave the range: left from 0 runs from 360 to 270 instead of to -90, and right from
    // 360 runs from 0 to 90.
    const struct {
        float current;
        float delta;
        float from;
        float to;
    } rows[] = {
        {90.0f, -90.0f, 90.0f, 0.0f},   {0.0f, -90.0f, 360.0f, 270.0f}, {270.0f, 90.0f, 270.0f, 360.0f},
        {360.0f, 90.0f, 0.0f, 90.0f},   {360.0f, -90.0f, 360.0f, 270.0f}, {0.0f, 90.0f, 0.0f, 90.0f},
    };
    for (const auto& row : rows) {
        kelTileTurn turn;
        turn.begin(row.current, row.delta);
        EXPECT_EQ(turn.from, row.from) << row.current << " " << row.delta;
        EXPECT_EQ(turn.to, row.to) << row.current << " " << row.delta;
    }
    kelTileTurn turn;
    turn.begin(90.0f, -90.0f);
    EXPECT_FLOAT_EQ(turn.step(0.1f), 45.0f);
    EXPECT_TRUE(turn.turning());
    // Together 0.25 s, more than the turn needs; without the hold the angle would pass below 0.
    EXPECT_FLOAT_EQ(turn.step(0.15f), 0.0f);  // held at the end
    EXPECT_FALSE(turn.turning());
}

TEST(kelTileRotRules, TurnedTileCorners) {
    // A turned tile can need its corner moved by a pixel, depending on the angle and on whether
    // the tile is square: at 90 an oblong one moves by (-1, -1) and a square one not at all. An
    // angle between the quarters has no entry and comes back as not known.
    const struct {
        float angle;
        bool square;
        kelTurnOffset offset;
    } rows[] = {
        {0.0f, false, {0, 0, true}},    {360.0f, true, {0, 0, true}},   {90.0f, false, {-1, -1, true}},
        {90.0f, true, {0, 0, true}},    {180.0f, false, {-1, -1, true}}, {180.0f, true, {-1, -1, true}},
        {270.0f, false, {-1, -1, true}}, {270.0f, true, {-1, 0, true}},  {45.0f, true, {0, 0, false}},
    };
    for (const auto& row : rows) {
        const kelTurnOffset o = kelTurnedTileOffset(row.angle, row.square);
        EXPECT_EQ(o.dx, row.offset.dx) << row.angle << row.square;
        EXPECT_EQ(o.dy, row.offset.dy) << row.angle << row.square;
        EXPECT_EQ(o.known, row.offset.known) << row.angle << row.square;
    }
}

TEST(kelTileRotRules, OneTileIsDoneTheMomentItStandsUpright) {
    Rules rules;
    rules.setUp(grid(1, 1), sequence({0.25f}));  // 90
    EXPECT_EQ(turnCell(rules, 0, true), 0);
    EXPECT_EQ(rules.state(), Rules::State::Turning);
    EXPECT_EQ(turnCell(rules, 0, true), -1);  // one turn at a time
    // In a 1 x 1 grid the cell is its own row and column, so a single upright tile is already a
    // whole line.
    EXPECT_EQ(rules.finishTurn(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(rules.state(), Rules::State::Solved);
}

TEST(kelTileRotRules, RowAndColumnComplete) {
    // 3 x 3, every tile at 90; cells 0, 1 turned upright first, then 2
    // completes the top row; 5 and 8 then complete the right column, which
    // scores at 8 although 2 is already done.
    Rules rules;
    rules.setUp(grid(3, 3), sequence({0.25f}));
    // One left turn brings a tile from 90 to 0, so this works once for each cell and only while
    // the cell is not done.
    auto turnUp = [&](std::int32_t cell) {
        EXPECT_EQ(turnCell(rules, cell, true), cell);
        return rules.finishTurn();
    };
    EXPECT_TRUE(turnUp(0).empty());  // upright, row and column open: stays
    EXPECT_FALSE(rules.isDone(0));
    EXPECT_TRUE(turnUp(1).empty());
    // The turn returns the whole line, including the two tiles that stood upright earlier and were
    // waiting for it.
    EXPECT_EQ(turnUp(2), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(turnCell(rules, 1, false), -1);  // done tiles no longer turn
    EXPECT_TRUE(turnUp(5).empty());
    EXPECT_EQ(turnUp(8), (std::vector<std::int32_t>{5, 8}));  // its row is open, its column whole
    // Completing the right column at 8 leaves the rest of the bottom row alone.
    EXPECT_FALSE(rules.isDone(6));
}

TEST(kelTileRotRules, RowAndColumnTogetherMarkBoth) {
    Rules rules;
    rules.setUp(grid(2, 2), sequence({0.25f}));
    // Both end upright, yet every row and column still holds cell 0 or cell 3 at 90, so nothing is
    // done.
    for (std::int32_t cell : {1, 2}) {
        turnCell(rules, cell, true);
        EXPECT_TRUE(rules.finishTurn().empty());
    }
    // Cell 0 right three times: 180, 270, 360 (upright).
    for (int i = 0; i < 2; ++i) {
        turnCell(rules, 0, false);
        EXPECT_TRUE(rules.finishTurn().empty());
    }
    turnCell(rules, 0, false);
    // The angle already reads as the target before finishTurn; that call settles which lines are
    // whole.
    EXPECT_EQ(rules.angle(0), 360.0f);
    // Cell 0 closes the top row and the left column together; it belongs to both but is listed
    // once.
    EXPECT_EQ(rules.finishTurn(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(rules.allDone());
    turnCell(rules, 3, true);
    // Cells 1 and 2 share its lines but were done before, so they are not reported again.
    EXPECT_EQ(rules.finishTurn(), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(rules.state(), Rules::State::Solved);
}

TEST(kelTileRotRules, SolveUprightsEverythingAndCompletesAfterTwoSeconds) {
    Rules rules;
    rules.setUp(grid(2, 2), sequence({0.5f}));
    EXPECT_EQ(turnCell(rules, 0, true), 0);
    rules.solve();  // a skip mid-turn
    EXPECT_TRUE(rules.allDone());
    for (std::int32_t c = 0; c < 4; ++c) EXPECT_EQ(rules.angle(c), 0.0f);
    // The skip cancels the open turn, so a caller that still ends it gets no cells to score.
    EXPECT_TRUE(rules.finishTurn().empty());
    // Exactly two seconds is not enough; the wait must be exceeded.
    EXPECT_EQ(rules.update(2.0f), Rules::Tick::None);
    EXPECT_EQ(rules.update(0.05f), Rules::Tick::Complete);
    EXPECT_EQ(rules.update(5.0f), Rules::Tick::None);
}

TEST(kelTileRotRules, PointsOutsideTheGridTurnNothing) {
    Rules rules;
    rules.setUp(grid(2, 2), sequence({0.5f}));
    // The four points lie just past the left, top, right and bottom edges: 10 + 2 * 50 = 110 and
    // 20 + 2 * 40 = 100 are already outside.
    for (auto [x, y] : {std::pair{9, 25}, {10, 19}, {110, 25}, {15, 100}}) EXPECT_EQ(rules.press(x, y, true), -1);
    Rules empty;
    empty.setUp(grid(0, 2), sequence({0.5f}));
    EXPECT_EQ(empty.press(15, 25, true), -1);
}

// The cut: a 4 x 3 picture whose pixel (x, y) holds red x, green y, blue 7;
// a mask whose first byte is its coverage.
struct CutFixture {
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(12);
    std::vector<std::uint32_t> mask = std::vector<std::uint32_t>(9, 0);
    CutFixture() {
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < 4; ++x) picture[y * 4 + x] = 0xff000007u | (x << 16) | (y << 8);
    }
    // The last number is the row length in bytes, four per pixel. The view borrows the vector's
    // memory, so the fixture must outlive it.
    kelPixelView pictureView() const { return {reinterpret_cast<const std::uint8_t*>(picture.data()), 4, 3, 16}; }
    kelPixelView maskView() const { return {reinterpret_cast<const std::uint8_t*>(mask.data()), 3, 3, 12}; }
};

TEST(kelTileRotRules, CutKeepsThePictureWhereTheMaskCovers) {
    CutFixture f;
    f.mask = {0x000000ffu, 0x0000000bu, 0x0000000au,  // 255, 11 keep; 10 drops
              0xffffff00u, 0x00000080u, 0x000000ffu,  // only the first byte counts
              0x000000ffu, 0x000000ffu, 0x000000ffu};
    // The filler makes a pixel that was never written stand out from one that was cleared to 0.
    std::vector<std::uint32_t> out(4, 0xdeadbeefu);
    // The 2 x 2 tile at (1, 1) through the mask region at (0, 0).
    kelCutMaskedTile(f.pictureView(), f.maskView(), 1, 1, 2, 2, 0, 0, reinterpret_cast<std::uint8_t*>(out.data()), 8,
                     kelPixelView{});
    EXPECT_EQ(out[0], 0xff010107u);  // picture (1, 1), alpha 255
    EXPECT_EQ(out[1], 0x0b020107u);  // picture (2, 1), alpha 11
    EXPECT_EQ(out[2], 0x00000000u);  // first byte 0
    EXPECT_EQ(out[3], 0x80020207u);
    // Red in the lowest byte.
    kelCutMaskedTile(f.pictureView(), f.maskView(), 1, 1, 2, 2, 0, 0, reinterpret_cast<std::uint8_t*>(out.data()), 8,
                     kelPixelView{nullptr, 0, 0, 0, 0xffu, 0xff00u, 0xff0000u});
    // The last argument passes only a channel layout, with no pixels of its own. The same picture
    // pixel, red 1, green 1, blue 7, now has blue above green and red.
    EXPECT_EQ(out[0], 0xff070101u);
}

TEST(kelTileRotRules, CutIsClippedToThePictureAndTheMask) {
    CutFixture f;
    std::fill(f.mask.begin(), f.mask.end(), 0xffu);
    // 3 x 3 at (2, 1): columns past x 3 and rows past y 2 stay clear.
    std::vector<std::uint32_t> out(9, 0xdeadbeefu);
    kelCutMaskedTile(f.pictureView(), f.maskView(), 2, 1, 3, 3, 0, 0, reinterpret_cast<std::uint8_t*>(out.data()), 12,
                     kelPixelView{});
    // Picture columns 2 and 3 and rows 1 and 2 exist, which gives a 2 x 2 block; the other five
    // pixels are written as 0.
    const std::vector<std::uint32_t> expected = {0xff020107u, 0xff030107u, 0, 0xff020207u, 0xff030207u, 0, 0, 0, 0};
    EXPECT_EQ(out, expected);
    // The mask region reaching past the mask, and a picture corner left of
    // and above the picture.
    std::fill(out.begin(), out.end(), 0xdeadbeefu);
    kelCutMaskedTile(f.pictureView(), f.maskView(), -1, -1, 3, 3, 1, 1, reinterpret_cast<std::uint8_t*>(out.data()), 12,
                     kelPixelView{});
    // The first row and column fall outside the picture, the last ones outside the mask. Only the
    // middle pixel has both, picture (0, 0) and mask (2, 2).
    const std::vector<std::uint32_t> clipped = {0, 0, 0, 0, 0xff000007u, 0, 0, 0, 0};
    EXPECT_EQ(out, clipped);
}

}  // namespace
