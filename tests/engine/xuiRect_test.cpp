/*
 * Holds the rectangle types to exact results: intersection, union and containment of xuiRect, and
 * the merging and cutting by which xuiRectList::add() keeps its rectangles disjoint. Tables fix
 * single rules; long random runs give the same insertions to the list and to PlainList, which
 * applies the rules one step at a time, and compare the two. Whole vectors are compared, so order
 * counts as much as the area covered. Each generator has a fixed seed and serves its whole test,
 * so an added or removed draw changes the inputs that follow.
 */
#include "engine/xuiRect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/engine/NodeProbe.h"

namespace kel {

namespace {

// An empty intersection keeps the larger left and top edge with size 0, as in {20, 20, 0, 0}, but
// a negative size gives all zeros. Union ignores an empty operand. In the last row the bottom edge
// would be INT32_MAX - 5 + 520, so the height stops at INT32_MAX.
TEST(xuiRect, IntersectAndUnite) {
    struct Case {
        xuiRect a, b, intersect, unite;
    } cases[] = {
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}, {0, 0, 25, 25}},
        {{0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 10, 10}},
        {{0, 0, 0, 0}, {5, 5, 10, 10}, {5, 5, 0, 0}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}, {0, -5, 15, 15}},
        {{0, 0, 10, 10}, {3, 3, -1, 4}, {0, 0, 0, 0}, {0, 0, 10, 10}},
        // Past the integer limit the union stops at it.
        {{0, 0, 10, 10}, {0, INT32_MAX - 5, 10, 520}, {0, INT32_MAX - 5, 10, 0}, {0, 0, 10, INT32_MAX}},
    };
    for (const Case& c : cases) {
        xuiRect i = c.a;
        i.intersect(c.b);
        EXPECT_EQ(i, c.intersect) << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y;
        EXPECT_EQ(xuiRect::intersection(c.a, c.b), c.intersect);
        xuiRect u = c.a;
        u.unite(c.b);
        EXPECT_EQ(u, c.unite);
    }
}

TEST(xuiPoint, FromFloatTruncatesTowardZero) {
    EXPECT_EQ(xuiPoint::fromFloat(-1.7f, 2.9f), xuiPoint(-1, 2));
    EXPECT_EQ(xuiPoint::fromFloat(0.99f, -0.99f), xuiPoint(0, 0));
}

// Two rectangles merge only if they share both edges on one axis and touch or overlap on the
// other. In the first row the old square is cut at column 50 and row 50 and loses the quarter
// under the new one; its two left quarters line up again and merge to {0, 0, 50, 100}. The new
// rectangle comes last. In the cascade row the third rectangle joins the first to {0, 0, 20, 10},
// which then touches the second.
TEST(xuiRectList, AddMergesAndSplits) {
    struct Case {
        const char* what;
        std::vector<xuiRect> adds;
        std::vector<xuiRect> expected;
    } cases[] = {
        {"overlap cuts the first into its outside parts",
         {{0, 0, 100, 100}, {50, 50, 100, 100}},
         {{0, 0, 50, 100}, {50, 0, 50, 50}, {50, 50, 100, 100}}},
        {"touching below", {{0, 0, 100, 50}, {0, 50, 100, 50}}, {{0, 0, 100, 100}}},
        {"overlapping one row", {{0, 0, 100, 50}, {0, 49, 100, 50}}, {{0, 0, 100, 99}}},
        {"touching above", {{0, 50, 100, 50}, {0, 0, 100, 50}}, {{0, 0, 100, 100}}},
        {"touching on the right", {{0, 0, 100, 50}, {100, 0, 50, 50}}, {{0, 0, 150, 50}}},
        {"overlapping on the right", {{0, 0, 50, 50}, {25, 0, 50, 50}}, {{0, 0, 75, 50}}},
        {"touching on the left", {{50, 0, 50, 50}, {0, 0, 50, 50}}, {{0, 0, 100, 50}}},
        {"gap of ten rows", {{0, 0, 10, 10}, {0, 20, 10, 10}}, {{0, 0, 10, 10}, {0, 20, 10, 10}}},
        {"gap of one row", {{0, 0, 10, 10}, {0, 11, 10, 10}}, {{0, 0, 10, 10}, {0, 11, 10, 10}}},
        {"inner then outer", {{10, 10, 10, 10}, {0, 0, 40, 40}}, {{0, 0, 40, 40}}},
        {"outer then inner", {{0, 0, 40, 40}, {10, 10, 10, 10}}, {{0, 0, 40, 40}}},
        {"same columns, covering both ends", {{0, 10, 10, 10}, {0, 0, 10, 30}}, {{0, 0, 10, 30}}},
        {"merges cascade", {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 30, 10}}},
        {"whole screen swallows", {{0, 0, 1024, 768}, {100, 100, 50, 50}, {0, 0, 1024, 768}}, {{0, 0, 1024, 768}}},
        {"empty adds nothing", {{0, 0, 10, 10}, {5, 5, 0, 10}, {5, 5, 10, -1}}, {{0, 0, 10, 10}}},
        {"cross: the bar is cut around the post",
         {{0, 10, 30, 10}, {10, 0, 10, 30}},
         {{0, 10, 10, 10}, {20, 10, 10, 10}, {10, 0, 10, 30}}},
    };
    for (const Case& c : cases) {
        xuiRectList list;
        for (const xuiRect& r : c.adds) list.add(r);
        EXPECT_EQ(list.rects(), c.expected) << c.what;
    }
}

TEST(xuiRectList, TryMergeAnswers) {
    xuiRectList list = xuiRectList::fromRect({0, 0, 10, 10});
    EXPECT_TRUE(list.tryMerge({0, 0, 0, 5}));       // empty: nothing to insert
    EXPECT_TRUE(list.tryMerge({2, 2, 3, 3}));       // covered
    EXPECT_TRUE(list.tryMerge({10, 0, 5, 10}));     // lines up on the right
    EXPECT_EQ(list.rects(), (std::vector<xuiRect>{{0, 0, 15, 10}}));
    EXPECT_FALSE(list.tryMerge({5, 5, 20, 20}));    // must be cut in
    // A false answer must leave the list as it was, since the caller still has the rectangle to
    // insert.
    EXPECT_EQ(list.size(), 1u);
}

// Whatever is added, the list stays disjoint, holds no empty rectangle and
// covers exactly the pixels that were added.
TEST(xuiRectList, RandomAddsStayDisjointAndCoverTheUnion) {
    constexpr int W = 40, H = 30;
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Marks the pixels an ideal union covers. Rectangles start inside the 40 by 30 window but
        // may run past it, so both counts ignore what lies outside; sizes of 0 occur and mark
        // nothing.
        std::vector<char> want(W * H, 0);
        xuiRectList list;
        const int n = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) {
            const xuiRect r(static_cast<int>(rng() % W), static_cast<int>(rng() % H),
                            static_cast<int>(rng() % 15), static_cast<int>(rng() % 12));
            list.add(r);
            for (int y = r.y; y < r.y + r.h && y < H; ++y)
                for (int x = r.x; x < r.x + r.w && x < W; ++x) want[y * W + x] = 1;
        }
        // Counts hits instead of setting a flag: a pixel under two rectangles gives 2 where 1 is
        // wanted, so the single comparison below checks both coverage and overlap.
        std::vector<int> got(W * H, 0);
        for (const xuiRect& r : list) {
            ASSERT_FALSE(r.isEmpty());
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (x < W && y < H) ++got[y * W + x];
        }
        for (int i = 0; i < W * H; ++i) ASSERT_EQ(got[i], want[i]) << "round " << round << " pixel " << i;
    }
}

// The insertion rules written out plainly, one linear pass per step, to hold
// the indexed list to the same results.
struct PlainList {
    // The order is part of the result: survivors keep their places, pieces cut from others follow,
    // and the newest rectangle is last.
    std::vector<xuiRect> rects;

    // Joins the new span r to the existing span e on one axis if r starts or ends inside e or
    // directly beside it. With e at 0 and length 50, r at 50 and length 50 has top == ePos + eLen,
    // so len becomes 51 and is then stretched to 100. An r reaching past e at both ends by more
    // than one satisfies neither test; add() then removes e through subtract().
    static bool mergeSpan(int ePos, int eLen, int rPos, int rLen, std::int32_t& pos, std::int32_t& len) {
        const int top = rPos, bottom = rPos + rLen - 1;
        pos = ePos;
        len = eLen;
        if (ePos - 1 <= top && top <= ePos + eLen) {
            if (top == ePos - 1) --pos, ++len;
            if (top == ePos + eLen) ++len;
            if (pos + len < rPos + rLen) len = rPos + rLen - pos;
            return true;
        }
        if (ePos - 1 <= bottom && bottom <= ePos + eLen) {
            if (bottom == ePos - 1) --pos, ++len;
            if (bottom == ePos + eLen) ++len;
            // The length must grow before pos is overwritten. For e at 50 and r at 0, both 50
            // long, pos is 49 and len 51 by now; adding 49 gives 100, and pos becomes 0.
            if (rPos < pos) len += pos - rPos, pos = rPos;
            return true;
        }
        return false;
    }

    void add(xuiRect r) {
        // A merge takes the old rectangle out and starts again with the joined one, because the
        // larger shape may line up with a rectangle already passed over, or be covered by one. The
        // loop ends because each merge shortens the list by one. The first match in list order is
        // used, which decides the final order.
        for (;;) {
            if (r.isEmpty()) return;
            bool merged = false;
            for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
                const xuiRect e = rects[i];
                if (!e.isEmpty() && r.x >= e.x && r.x + r.w <= e.x + e.w && r.y >= e.y && r.y + r.h <= e.y + e.h)
                    return;
                xuiRect m = e;
                if (e.x == r.x && e.w == r.w) merged = mergeSpan(e.y, e.h, r.y, r.h, m.y, m.h);
                else if (e.y == r.y && e.h == r.h) merged = mergeSpan(e.x, e.w, r.x, r.w, m.x, m.w);
                if (merged) {
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                    r = m;
                }
            }
            if (!merged) break;
        }
        // Cutting comes before the append so that r is not cut by itself; the leftover pieces
        // therefore stand in front of it.
        subtract(r);
        rects.push_back(r);
    }

    // Splits the span e at the edges of r and writes the bands as pairs of first and last
    // position, both inclusive. For e 0..29 and r 10..19 that is 0, 9, 10, 19, 20, 29. An edge of
    // r that falls on or outside e's own edge adds no pair, so no band is empty and the number of
    // entries is even.
    static void bands(int ePos, int eLen, int rPos, int rLen, std::vector<int>& out) {
        out = {ePos};
        if (ePos < rPos && rPos < ePos + eLen) out.insert(out.end(), {rPos - 1, rPos});
        if (ePos <= rPos + rLen - 1 && rPos + rLen < ePos + eLen) out.insert(out.end(), {rPos + rLen - 1, rPos + rLen});
        out.push_back(ePos + eLen - 1);
    }

    void subtract(const xuiRect& r) {
        // Both results are collected in locals because the add() calls at the end change rects and
        // can come back into this function.
        std::vector<xuiRect> kept, pieces;
        for (const xuiRect& e : rects) {
            if (xuiRect::intersection(e, r).isEmpty()) {
                kept.push_back(e);
                continue;
            }
            std::vector<int> cols, rows;
            bands(e.x, e.w, r.x, r.w, cols);
            bands(e.y, e.h, r.y, r.h, rows);
            for (std::size_t c = 0; c < cols.size(); c += 2)
                for (std::size_t w = 0; w < rows.size(); w += 2) {
                    // Columns run outside and rows inside, which fixes the order of the pieces.
                    // The bands hold inclusive ends, hence the + 1. Since they are split at r's
                    // edges, a piece lies either wholly inside r and is dropped, or wholly outside
                    // it.
                    const xuiRect p(cols[c], rows[w], cols[c + 1] - cols[c] + 1, rows[w + 1] - rows[w] + 1);
                    if (!(p.x >= r.x && p.x + p.w <= r.x + r.w && p.y >= r.y && p.y + p.h <= r.y + r.h))
                        pieces.push_back(p);
                }
        }
        rects = kept;
        // Pieces go through add() and not push_back(), so neighbours that line up are joined
        // again.
        for (const xuiRect& p : pieces) add(p);
    }
};

// Long runs of insertions, of the kinds that grow real dirty lists and of
// awkward ones (lined-up spans that merge in cascades, rectangles off the
// screen, near the integer limits, empty ones), give exactly the plain rules'
// lists, also read part way. Each run is made twice: from an empty list, and
// from one holding an empty rectangle, which keeps the list off the paths
// that rely on its rectangles being disjoint.
TEST(xuiRectList, LargeListsMatchThePlainRules) {
    constexpr int kMax = 2147483647, kMin = -kMax - 1;
    // The last row stays just within int: the largest x plus size is kMax - 64 + 64 = kMax, and
    // the smallest y minus one is kMin, so the sums in PlainList do not overflow.
    struct Source {
        const char* what;
        int count, minX, maxX, minY, maxY, minSize, maxSize, snap;
    } sources[] = {
        {"small, anywhere on the screen", 1600, 0, 1023, 0, 767, 1, 64, 1},
        {"small, until the screen is covered", 3000, 0, 1023, 0, 767, 1, 64, 1},
        {"large, piled on one area", 800, 300, 420, 200, 320, 40, 160, 1},
        {"on an 8-pixel lattice, so spans line up", 1600, 0, 1023, 0, 767, 1, 48, 8},
        {"on a 32-pixel lattice, merging in long cascades", 1200, 0, 1023, 0, 767, 32, 96, 32},
        {"on a 64-pixel lattice, edges on the grid's cell edges", 1200, 0, 1023, 0, 767, 64, 192, 64},
        {"some over more cells than the grid files", 600, 0, 1023, 0, 767, 1, 700, 1},
        {"reaching off the screen and below zero", 1200, -300, 1400, -300, 1100, -5, 200, 4},
        {"against the largest and smallest coordinates", 1200, kMax - 400, kMax - 64, kMin + 1, kMin + 300, 1, 64, 1},
    };
    std::mt19937 rng(20261219);
    for (const Source& src : sources) {
        for (const bool withEmpty : {false, true}) {
            SCOPED_TRACE(std::string(src.what) + (withEmpty ? ", after an empty rectangle" : ""));
            auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
            const xuiRect empty(src.minX, src.minY, src.snap, 0);
            xuiRectList list = withEmpty ? xuiRectList::fromRect(empty) : xuiRectList();
            PlainList plain;
            if (withEmpty) plain.rects.push_back(empty);
            for (int i = 0; i < src.count; ++i) {
                const int x = pick(src.minX, src.maxX), y = pick(src.minY, src.maxY);
                const int w = pick(src.minSize, src.maxSize), h = pick(src.minSize, src.maxSize);
                // Rounds toward zero to a multiple of snap: with 8, 1023 becomes 1016, and a size
                // below 8 becomes 0, which adds empty rectangles to the run.
                const xuiRect r(x / src.snap * src.snap, y / src.snap * src.snap, w / src.snap * src.snap,
                                h / src.snap * src.snap);
                list.add(r);
                plain.add(r);
                if (i % 487 == 0) {
                    ASSERT_EQ(list.rects(), plain.rects) << "after " << i + 1;
                }
            }
            EXPECT_EQ(list.rects(), plain.rects);
            EXPECT_EQ(list.size(), plain.rects.size());
            const xuiRect cut(200, 150, 300, 200);
            PlainList cutPlain = plain;
            // The cut is made on a copy, so the clipping check below still starts from the uncut
            // list.
            cutPlain.subtract(cut);
            EXPECT_EQ(xuiRectList::subtract(list, cut).rects(), cutPlain.rects);
            // Clipping shortens or drops rectangles in place. The expected list is built without
            // add(), because pieces that line up after clipping must not be merged.
            std::vector<xuiRect> onScreen;
            for (const xuiRect& r : plain.rects) {
                const xuiRect c = xuiRect::intersection(r, {0, 0, xuiScreenWidth, xuiScreenHeight});
                if (!c.isEmpty()) onScreen.push_back(c);
            }
            list.clipToScreen();
            EXPECT_EQ(list.rects(), onScreen);
        }
    }
}

// The grid keeps edges in 16 bits and looks at rectangles reaching past
// +-32000 on every search: lists whose rectangles straddle those bounds, lie
// past the 16-bit range, or repeat the border cells' spans 65,536 pixels away
// (where 16-bit edges would wrap onto them) merge by the plain rules.
TEST(xuiRectList, ListsAcrossTheGridsEdgeBoundsMatchThePlainRules) {
    struct Source {
        const char* what;
        int minX, maxX, minY, maxY, maxSize, snap;
        int farX;  // every other rectangle moved this far to the right
    } sources[] = {
        {"straddling the right bound", 31880, 32040, 0, 300, 64, 8, 0},
        {"straddling the top bound", 0, 300, -32040, -31880, 64, 8, 0},
        {"past the 16-bit range on the right", 32640, 32960, 400, 700, 48, 4, 0},
        {"past the 16-bit range at the top", 600, 900, -32960, -32640, 48, 4, 0},
        {"at the right border and 65,536 pixels further", 960, 1300, 0, 300, 64, 8, 65536},
        {"on the screen and past the bounds on either side", 0, 1023, 0, 767, 64, 8, -64000},
    };
    std::mt19937 rng(1616);
    for (const Source& src : sources) {
        SCOPED_TRACE(src.what);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        xuiRectList list;
        PlainList plain;
        for (int i = 0; i < 1500; ++i) {
            int x = pick(src.minX, src.maxX) / src.snap * src.snap;
            // Odd steps are moved. A positive farX always goes right: 960 becomes 66496, whose low
            // 16 bits are 960 again. A negative one alternates, with i = 1, 5, 9 going left and i
            // = 3, 7, 11 going right.
            if (i % 2 != 0) x += src.farX < 0 ? (i % 4 == 1 ? src.farX : -src.farX) : src.farX;
            const xuiRect r(x, pick(src.minY, src.maxY) / src.snap * src.snap,
                            std::max(1, pick(1, src.maxSize) / src.snap * src.snap),
                            std::max(1, pick(1, src.maxSize) / src.snap * src.snap));
            list.add(r);
            plain.add(r);
            if (i % 499 == 0) {
                ASSERT_EQ(list.rects(), plain.rects) << "after " << i + 1;
            }
        }
        EXPECT_EQ(list.rects(), plain.rects);
    }
}

// A large list that is copied, moved, shifted, clipped or intersected goes on
// taking insertions by the plain rules.
TEST(xuiRectList, LargeListsKeepThePlainRulesAfterOtherOperations) {
    std::mt19937 rng(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    PlainList plain;
    // Feeds both lists the same rectangles and compares them at the end. The single PlainList goes
    // along with whichever xuiRectList is passed, so that one must hold the same contents when the
    // call begins.
    const auto addSome = [&](xuiRectList& list, int n) {
        for (int i = 0; i < n; ++i) {
            const xuiRect r(pick(-20, 1023), pick(-20, 767), pick(1, 64), pick(1, 64));
            list.add(r);
            plain.add(r);
        }
        ASSERT_EQ(list.rects(), plain.rects);
    };
    const auto clipPlain = [&](const xuiRect& window) {
        std::vector<xuiRect> kept;
        for (const xuiRect& r : plain.rects)
            if (const xuiRect c = xuiRect::intersection(r, window); !c.isEmpty()) kept.push_back(c);
        plain.rects = kept;
    };
    xuiRectList first;
    addSome(first, 800);
    xuiRectList list = first;
    addSome(list, 300);
    xuiRectList assigned;
    assigned = list;
    // The list goes on from moved-in contents, and the source is not used again.
    list = std::move(assigned);
    addSome(list, 300);
    list.offset(-40, 25);
    for (xuiRect& r : plain.rects) r.x -= 40, r.y += 25;
    addSome(list, 300);
    // Intersecting with a list of one rectangle equals clipping to it, so clipPlain() can stand
    // for both operations.
    list.intersectWithList(xuiRectList::fromRect({100, 80, 700, 500}));
    clipPlain({100, 80, 700, 500});
    addSome(list, 300);
    list.clipTo({0, 0, 600, 768});
    clipPlain({0, 0, 600, 768});
    addSome(list, 300);
    list.clipToScreen();
    clipPlain({0, 0, xuiScreenWidth, xuiScreenHeight});
    addSome(list, 300);
}

TEST(xuiRectList, SubtractCutsOutAndKeepsTheRest) {
    xuiRectList list;
    list.add({0, 0, 10, 10});
    list.add({50, 50, 10, 10});
    const xuiRectList cut = xuiRectList::subtract(list, {5, 0, 10, 10});
    // The untouched rectangle keeps its place and the remaining piece is appended, although it
    // came from the first entry. The source list is not changed.
    EXPECT_EQ(cut.rects(), (std::vector<xuiRect>{{50, 50, 10, 10}, {0, 0, 5, 10}}));
    EXPECT_EQ(list.size(), 2u);
}

TEST(xuiRectList, ClipToScreen) {
    xuiRectList list;
    list.add({-10, -10, 30, 30});
    list.add({1030, 0, 10, 10});
    list.add({1000, 700, 100, 100});
    list.add({500, -20, 10, 10});
    list.clipToScreen();
    // The third rectangle keeps 1024 - 1000 = 24 columns and 768 - 700 = 68 rows. The fourth ends
    // at row -10 and disappears, like the one that starts at column 1030.
    EXPECT_EQ(list.rects(), (std::vector<xuiRect>{{0, 0, 20, 20}, {1000, 700, 24, 68}}));
}

TEST(xuiRectList, ClipOffsetAndIntersectKeepOrderWithoutMerging) {
    xuiRectList list;
    list.add({0, 0, 10, 10});
    list.add({20, 0, 10, 10});
    list.add({100, 100, 5, 5});
    const xuiRectList clipped = xuiRectList::clippedCopy(list, {5, 0, 20, 10});
    EXPECT_EQ(clipped.rects(), (std::vector<xuiRect>{{5, 0, 5, 10}, {20, 0, 5, 10}}));

    xuiRectList moved = clipped;
    moved.offset(3, -2);
    EXPECT_EQ(moved.rects(), (std::vector<xuiRect>{{8, -2, 5, 10}, {23, -2, 5, 10}}));

    xuiRectList a = list;
    xuiRectList b;
    b.add({5, 5, 100, 2});
    b.add({0, 8, 2, 2});
    a.intersectWithList(b);
    // The results are grouped by the rectangles of b: first what {5, 5, 100, 2} cuts from each
    // entry of a, then what {0, 8, 2, 2} does.
    EXPECT_EQ(a.rects(), (std::vector<xuiRect>{{5, 5, 5, 2}, {20, 5, 10, 2}, {0, 8, 2, 2}}));
}

TEST(xuiRectList, FromRectAndAddAll) {
    // fromRect() stores its argument even when it is empty, while add() would ignore it.
    EXPECT_EQ(xuiRectList::fromRect({1, 2, 0, 0}).size(), 1u);
    xuiRectList dst = xuiRectList::fromRect({0, 0, 5, 5});
    xuiRectList src;
    src.add({5, 0, 5, 5});
    src.add({0, 0, 1, 1});
    // Each source rectangle is inserted by the usual rules: the first extends {0, 0, 5, 5} to the
    // right, and the second is already covered.
    xuiRectList::addAll(src, dst);
    EXPECT_EQ(dst.rects(), (std::vector<xuiRect>{{0, 0, 10, 5}}));
}

}  // namespace
}  // namespace kel

TEST(xuiRectContains, EdgesAndExtremes) {
    struct Case {
        kel::xuiRect r;
        std::int32_t x, y;
        bool inside;
    };
    const std::int32_t big = 2147483647;
    // The right and bottom edges are outside: x = 10 with width 4 holds 10 to 13. Zero or negative
    // sizes hold nothing. At big - 1 with width 10 the right edge exceeds 32 bits, yet big itself
    // must count as inside.
    const Case cases[] = {
        {{10, 20, 4, 3}, 10, 20, true},   {{10, 20, 4, 3}, 13, 22, true},
        {{10, 20, 4, 3}, 14, 20, false},  {{10, 20, 4, 3}, 10, 23, false},
        {{10, 20, 4, 3}, 9, 21, false},   {{10, 20, 0, 3}, 10, 20, false},
        {{10, 20, -4, 3}, 8, 20, false},  {{big - 1, 0, 10, 10}, big, 5, true},
        {{-big, -big, big, big}, -1, -1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}
