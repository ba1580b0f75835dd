#include "engine/xuiPickingTraversal.h"

#include <gtest/gtest.h>

#include <vector>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiUse.h"

namespace kel {
namespace {

using test::CallLog;
using test::ProbeContainer;
using test::ProbeControl;

// doc > [A (0,0,50,50), K (100,100,200,200) > [B (10,10,20,20), K2 (50,50,100,100) > [C (0,0,10,10)]]]
struct Pick : ::testing::Test {
    Pick() {
        A = test::addTo<ProbeControl>(doc, "A", &log, xuiRect(0, 0, 50, 50));
        K = test::addTo<ProbeContainer>(doc, "K", &log, xuiRect(100, 100, 200, 200));
        B = test::addTo<ProbeControl>(*K, "B", &log, xuiRect(10, 10, 20, 20));
        K2 = test::addTo<ProbeContainer>(*K, "K2", &log, xuiRect(50, 50, 100, 100));
        C = test::addTo<ProbeControl>(*K2, "C", &log, xuiRect(0, 0, 10, 10));
    }
    xuiControl* pick(int limit, int x, int y) { return xuiPickingTraversal().pick(limit, &doc, x, y); }

    CallLog log;
    xuiDocument doc;
    ProbeControl *A, *B, *C;
    ProbeContainer *K, *K2;
};

TEST_F(Pick, DepthLimitAndPosition) {
    struct Case {
        int limit, x, y;
        const char* expected;  // nullptr: nothing
    } cases[] = {
        {-1, 5, 5, "A"},     {-1, 115, 115, "B"}, {-1, 155, 155, "C"}, {-1, 49, 49, "A"},
        {-1, 50, 50, nullptr}, {-1, 200, 200, nullptr},  // inside K but on no child: never the container
        {0, 5, 5, nullptr},  {1, 5, 5, "A"},      {1, 115, 115, nullptr}, {2, 115, 115, "B"},
        {2, 155, 155, nullptr}, {3, 155, 155, "C"},
    };
    for (const Case& c : cases) {
        xuiControl* found = pick(c.limit, c.x, c.y);
        const char* name = found ? static_cast<ProbeControl*>(found)->name.c_str() : nullptr;
        if (c.expected == nullptr)
            EXPECT_EQ(found, nullptr) << "limit " << c.limit << " at " << c.x << "," << c.y << " found " << name;
        else
            EXPECT_STREQ(name, c.expected) << "limit " << c.limit << " at " << c.x << "," << c.y;
    }
}

TEST_F(Pick, TopmostDrawnControlWins) {
    auto* E = test::addTo<ProbeControl>(doc, "E", &log, xuiRect(0, 0, 10, 10));
    EXPECT_EQ(pick(-1, 5, 5), E);
    E->setFlags(xuiNodeFlags::Render, false);
    EXPECT_EQ(pick(-1, 5, 5), A);
    EXPECT_EQ(xuiPickingTraversal().pick(0, A, 5, 5), A);  // a limit of 0 still examines the root
    EXPECT_EQ(xuiPickingTraversal().pickSafe(-1, nullptr, 5, 5), nullptr);
}

// Five controls on the same spot, in a container and in a group: the last one
// walked and drawn wins, however the hidden ones lie, and as they change.
TEST(PickHidden, LastDrawnOfARowWins) {
    struct Case {
        const char* shown;  // per child: 'd' drawn, 't' without traverse, 'r' without render
        int expected;       // index, -1 nothing
    } cases[] = {
        {"ddddd", 4}, {"ddddr", 3}, {"dtrtr", 0}, {"rrrrr", -1}, {"trdrt", 2},
        {"rdttt", 1}, {"dddrd", 4}, {"ttttd", 4}, {"rtrtt", -1},
    };
    for (const Case& c : cases) {
        CallLog log;
        xuiDocument doc;
        auto* box = test::addTo<ProbeContainer>(doc, "K", &log, xuiRect(0, 0, 100, 100));
        auto* group = test::addTo<xuiGroup>(doc);
        std::vector<ProbeControl*> inBox, inGroup;
        for (int i = 0; i < 5; ++i) {
            inBox.push_back(test::addTo<ProbeControl>(*box, "b", &log, xuiRect(0, 0, 10, 10)));
            inGroup.push_back(test::addTo<ProbeControl>(*group, "g", &log, xuiRect(200, 0, 10, 10)));
        }
        // Picked once with every child drawn, so that the change below is a change.
        EXPECT_EQ(xuiPickingTraversal().pick(-1, &doc, 5, 5), inBox[4]);
        for (int i = 0; i < 5; ++i) {
            const std::uint32_t off = c.shown[i] == 't' ? xuiNodeFlags::Traverse
                                      : c.shown[i] == 'r' ? xuiNodeFlags::Render
                                                          : 0u;
            if (off) {
                inBox[i]->setFlags(off, false);
                inGroup[i]->setFlags(off, false);
            }
        }
        xuiControl* wantBox = c.expected < 0 ? nullptr : inBox[c.expected];
        xuiControl* wantGroup = c.expected < 0 ? nullptr : inGroup[c.expected];
        EXPECT_EQ(xuiPickingTraversal().pick(-1, &doc, 5, 5), wantBox) << c.shown;
        EXPECT_EQ(xuiPickingTraversal().pick(-1, &doc, 205, 5), wantGroup) << c.shown;
        // Shown again: the walk sees the new flags.
        for (int i = 0; i < 5; ++i) inBox[i]->setFlags(xuiNodeFlags::Default, true);
        EXPECT_EQ(xuiPickingTraversal().pick(-1, &doc, 5, 5), inBox[4]) << c.shown;
    }
}

TEST_F(Pick, UseStandsForItsControlAndStopsAtItself) {
    auto* use = test::addTo<xuiUse>(doc);
    use->setControl(K);
    // Through the use, K's children answer at K's own coordinates.
    EXPECT_EQ(pick(-1, 115, 115), B);
    EXPECT_EQ(pick(-1, 5, 5), A);

    // A use inside K2 that shows K, its own ancestor: no endless descent.
    auto* loop = test::addTo<xuiUse>(*K2);
    loop->setControl(K);
    EXPECT_EQ(pick(-1, 400, 400), nullptr);
    EXPECT_EQ(pick(-1, 155, 155), C);
}

}  // namespace
}  // namespace kel
