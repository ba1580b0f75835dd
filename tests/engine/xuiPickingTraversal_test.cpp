#include "engine/xuiPickingTraversal.h"

#include <gtest/gtest.h>

#include "NodeProbe.h"
#include "engine/xuiDocument.h"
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
