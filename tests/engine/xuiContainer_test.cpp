/*
 * Exercises the container's fades, automatic sizing and child list, then the simpler child list of
 * the group. Fades are driven by calling update with fixed time steps, and sizes are read back
 * through getRect. Child tests hand nodes over as unique_ptr and check who holds them afterwards:
 * a refused insert or replace leaves the caller's pointer filled, and a removal returns the child
 * without a parent. Where repainting matters, the tree sits under a document whose dirty list is
 * cleared before the step under test.
 */
#include "engine/xuiContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NodeProbe.h"
#include "engine/Utf.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiLabel.h"

namespace kel {

namespace {

TEST(xuiContainer, FadeWithDelayFrameByFrame) {
    xuiContainer k;
    k.fadeTo(0.0f, 1.0f, 0.5f);
    const float dt = 0.1f;
    // Frames 1 to 5 only count the delay down.
    for (int frame = 1; frame <= 5; ++frame) {
        k.update(dt);
        EXPECT_EQ(k.getAlpha(), 1.0f) << "frame " << frame;
    }
    // Each frame covers the fraction elapsed / duration of the way still left, so the curve is not
    // linear: with 0.1, 0.2, 0.3 and 0.4 elapsed, alpha is multiplied by 0.9, 0.8, 0.7 and 0.6 in
    // turn.
    const float expected[] = {0.9f, 0.72f, 0.504f, 0.3024f};
    for (int frame = 6; frame <= 9; ++frame) {
        k.update(dt);
        EXPECT_FLOAT_EQ(k.getAlpha(), expected[frame - 6]) << "frame " << frame;
    }
    // At frame 14 the factor is 0.1 and alpha is about 0.00036, so it is still above zero until
    // the duration is up.
    for (int frame = 10; frame <= 14; ++frame) {
        k.update(dt);
        EXPECT_GT(k.getAlpha(), 0.0f) << "frame " << frame;
        EXPECT_TRUE(k.isFading());
    }
    k.update(dt);  // frame 15: the elapsed time reaches the duration
    EXPECT_EQ(k.getAlpha(), 0.0f);
    EXPECT_FALSE(k.isFading());
    k.update(dt);
    EXPECT_EQ(k.getAlpha(), 0.0f);
}

TEST(xuiContainer, FadeEndsExactlyOnTheTarget) {
    // With target 1.5 over 0.2 the first step works out 1 + 0.5 * 0.5 = 1.25 and is clamped to 1,
    // while the last one takes the target unclamped.
    struct Case {
        float target, duration, dt;
        int frames;
        float expected;
    } cases[] = {
        {0.25f, 0.5f, 1.0f, 1, 0.25f},   // one long frame ends it
        {0.0f, 0.0f, 0.1f, 20, 1.0f},    // duration 0: no fade, ever
        {0.7f, 0.3f, 0.1f, 3, 0.7f},
        {1.5f, 0.2f, 0.1f, 1, 1.0f},     // steps are clamped...
        {1.5f, 0.2f, 0.1f, 2, 1.5f},     // ...the end is the exact target
    };
    for (const Case& c : cases) {
        xuiContainer k;
        k.fadeTo(c.target, c.duration, 0.0f);
        for (int i = 0; i < c.frames; ++i) k.update(c.dt);
        EXPECT_EQ(k.getAlpha(), c.expected) << c.target << " over " << c.duration << ", " << c.frames << " frames";
    }
}

TEST(xuiContainer, NewFadeStartsFromTheCurrentAlpha) {
    xuiContainer k;
    k.fadeTo(0.0f, 1.0f, 0.0f);
    k.update(0.5f);
    EXPECT_FLOAT_EQ(k.getAlpha(), 0.5f);
    // The second fade covers only the way from 0.5 to 1, so half its duration gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    k.fadeTo(1.0f, 1.0f, 0.0f);
    k.update(0.5f);
    EXPECT_FLOAT_EQ(k.getAlpha(), 0.75f);
}

TEST(xuiContainer, SetAlphaRunsDownTheTreeWithoutMultiplying) {
    xuiDocument doc;
    // Takes x, y, width and height off automatic, since otherwise the container would work out its
    // rectangle itself and lose the one given here.
    auto fixed = [](xuiContainer* k, xuiRect r) {
        for (int i = 0; i < 4; ++i) k->setAutoSize(i, 0);
        k->setRect(r.x, r.y, r.w, r.h, false);
        return k;
    };
    auto* outer = fixed(test::addTo<xuiContainer>(doc), {0, 0, 100, 100});
    auto* inner = fixed(test::addTo<xuiContainer>(*outer), {200, 0, 10, 10});
    auto* label = test::addTo<xuiLabel>(*inner);
    label->setRect(300, 0, 5, 5, false);
    test::CallLog log;
    test::addTo<test::ProbeControl>(*outer, "plain", &log, xuiRect(0, 0, 1, 1));
    doc.clearDirtyRects();

    outer->setAlpha(0.5f);
    EXPECT_EQ(outer->getAlpha(), 0.5f);
    EXPECT_EQ(inner->getAlpha(), 0.5f);
    EXPECT_EQ(label->getAlpha(), 0.5f);
    // Children are invalidated before their parent, which gives this order. The rectangles lie
    // apart so that they cannot merge, and the label's x is 0 + 200 + 300.
    EXPECT_EQ(doc.getDirtyRects().rects(), (std::vector<xuiRect>{{500, 0, 5, 5}, {200, 0, 10, 10}, {0, 0, 100, 100}}));
}

TEST(xuiContainer, AutoSize) {
    struct Case {
        const char* what;
        // One flag each for x, y, width and height; 1 means automatic.
        int flags[4];
        xuiRect own;
        std::vector<xuiRect> children;
        // An automatic position becomes 0, and an automatic size reaches to the farthest child
        // edge, measured from the container's own origin: children ending at x 110 and 220 give
        // width 220, and one from -5 to 5 gives 5. The far child's edge would overflow 32 bits, so
        // it stops at INT32_MAX.
        xuiRect expected;
    } cases[] = {
        {"all automatic", {1, 1, 1, 1}, {5, 5, 1, 1}, {{10, 10, 100, 50}, {200, 0, 20, 20}}, {0, 0, 220, 60}},
        {"position given", {0, 0, 1, 1}, {30, 40, 0, 0}, {{-5, -5, 10, 10}}, {30, 40, 5, 5}},
        {"no children", {1, 1, 1, 1}, {5, 5, 9, 9}, {}, {0, 0, 0, 0}},
        {"empty children add nothing", {0, 0, 1, 1}, {1, 1, 0, 0}, {{50, 50, 0, 10}, {2, 3, 4, 5}}, {1, 1, 6, 8}},
        {"only the height", {0, 0, 0, 1}, {1, 2, 3, 4}, {{0, 0, 50, 50}}, {1, 2, 3, 50}},
        {"nothing automatic", {0, 0, 0, 0}, {1, 2, 3, 4}, {{0, 0, 50, 50}}, {1, 2, 3, 4}},
        {"a far child stops at the limit", {1, 1, 1, 1}, {0, 0, 0, 0}, {{INT32_MAX - 10, INT32_MAX - 10, 100, 100}},
         {0, 0, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        xuiContainer k;
        for (int i = 0; i < 4; ++i) k.setAutoSize(i, c.flags[i]);
        for (const xuiRect& r : c.children) test::addTo<xuiControl>(k)->setRect(r.x, r.y, r.w, r.h, false);
        k.setRect(c.own.x, c.own.y, c.own.w, c.own.h, false);
        EXPECT_EQ(k.getRect(false), c.expected) << c.what;
    }
}

TEST(xuiContainer, ChildMovesResizeTheParentsAgain) {
    xuiContainer outer;
    auto* inner = test::addTo<xuiContainer>(outer);
    auto* leaf = test::addTo<xuiControl>(*inner);
    leaf->setRect(0, 0, 10, 10, false);
    // The first read already computes both levels, as outer's size depends on inner's.
    EXPECT_EQ(outer.getRect(false), xuiRect(0, 0, 10, 10));
    leaf->setPosition(30, 5);  // inner pending; its new size then marks outer
    EXPECT_EQ(inner->getRect(false), xuiRect(0, 0, 40, 15));
    EXPECT_EQ(outer.getRect(false), xuiRect(0, 0, 40, 15));
    // Adding a child does not mark it.
    test::addTo<xuiControl>(outer)->setRect(0, 0, 100, 100, false);
    EXPECT_EQ(outer.getRect(false), xuiRect(0, 0, 40, 15));
}

// Records the container's notifications.
class Watched : public xuiContainer {
public:
    void onChildInserted(xuiControl* c, std::int32_t i) override {
        log.push_back(c->getId() + u" inserted " + fromAscii(std::to_string(i)));
    }
    void onChildAdded(xuiControl* c) override { log.push_back(c->getId() + u" added"); }
    void onChildRemoved(xuiControl* c) override { log.push_back(c->getId() + u" removed"); }
    void onChildrenCleared() override { log.push_back(u"cleared"); }
    std::u16string order() const {
        std::u16string s;
        for (std::int32_t i = 0; i < childCount(); ++i) s += childAt(i)->getId();
        return s;
    }
    std::vector<std::u16string> log;
};

std::unique_ptr<xuiControl> named(const char16_t* id) {
    auto c = std::make_unique<xuiControl>();
    c->setId(id);
    return c;
}

struct Children : ::testing::Test {
    Children() {
        for (const char16_t* id : {u"a", u"b", u"c"}) k.addChild(named(id));
        // Whatever building the list logged is dropped, so a test sees only its own notifications.
        k.log.clear();
    }
    Watched k;
};

TEST_F(Children, InsertChecksTheIndex) {
    auto d = named(u"d");
    // std::move only casts, so d keeps its node unless insertChild really takes it; the index has
    // to be checked before the pointer is moved from.
    EXPECT_FALSE(k.insertChild(std::move(d), -1));
    ASSERT_TRUE(d);  // still the caller's
    // An index past the end appends, so d goes last; the log still shows 100, the index as passed,
    // and no separate added entry.
    EXPECT_TRUE(k.insertChild(std::move(d), 100));
    EXPECT_TRUE(k.insertChild(named(u"e"), 1));
    EXPECT_EQ(k.order(), u"aebcd");
    EXPECT_EQ(k.log, (std::vector<std::u16string>{u"d inserted 100", u"e inserted 1"}));
    EXPECT_EQ(k.childAt(1)->getParent(), &k);
}

// The top is the end of the list and the bottom its start, so moving a to the top gives bca. An
// index outside 0 to 2 leaves the order alone, and a swap needs both indexes valid.
TEST_F(Children, ReorderingChecksIndexes) {
    struct Case {
        const char* op;
        int a, b;
        const char16_t* expected;
    } cases[] = {
        {"top", 0, 0, u"bca"}, {"top", 2, 0, u"abc"}, {"top", 3, 0, u"abc"}, {"top", -1, 0, u"abc"},
        {"bottom", 2, 0, u"cab"}, {"bottom", 0, 0, u"abc"}, {"bottom", 7, 0, u"abc"},
        {"swap", 0, 2, u"cba"}, {"swap", 0, 3, u"abc"}, {"swap", -1, 1, u"abc"},
    };
    for (const Case& c : cases) {
        Watched w;
        for (const char16_t* id : {u"a", u"b", u"c"}) w.addChild(named(id));
        const std::string op = c.op;
        if (op == "top") w.moveChildToTop(c.a);
        if (op == "bottom") w.moveChildToBottom(c.a);
        if (op == "swap") w.swapChildren(c.a, c.b);
        EXPECT_EQ(w.order(), c.expected) << c.op << " " << c.a;
    }
}

TEST_F(Children, RemovalsHandTheChildBackDetached) {
    xuiControl* b = k.childAt(1);
    std::unique_ptr<xuiControl> taken = k.removeChild(b);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(k.removeChild(b), nullptr);  // no longer here
    EXPECT_EQ(k.removeChildAt(5), nullptr);
    EXPECT_EQ(k.removeChildAt(-1), nullptr);
    std::unique_ptr<xuiControl> c = k.removeChildAt(1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getId(), u"c");
    EXPECT_EQ(k.log, (std::vector<std::u16string>{u"b removed"}));  // removeChildAt does not report

    // Only a is left in k by now, so b takes its place and a comes back as old.
    std::unique_ptr<xuiControl> old = k.replaceChild(k.childAt(0), std::move(taken));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(k.order(), u"b");
    auto x = named(u"x");
    // old has already left k, so there is nothing to replace and x must not be consumed.
    EXPECT_EQ(k.replaceChild(old.get(), std::move(x)), nullptr);
    EXPECT_TRUE(x);  // not placed, still the caller's

    k.addChild(named(u"y"));
    std::vector<std::unique_ptr<xuiControl>> all = k.removeAllChildren();
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->getParent(), nullptr);
    EXPECT_EQ(k.childCount(), 0);
    EXPECT_EQ(k.log.back(), u"cleared");
    EXPECT_EQ(k.indexOfChild(all[0].get()), -1);
}

TEST(xuiContainer, RemovingInvalidatesTheChildButPlacingDoesNot) {
    enum Op { Remove, RemoveAt, RemoveAll, Replace };
    for (const Op op : {Remove, RemoveAt, RemoveAll, Replace}) {
        xuiDocument doc;
        auto* k = test::addTo<xuiContainer>(doc);
        // Only the position is fixed. It must stay at 100, because the child's dirty rectangle is
        // its own x plus this offset: 1 + 100 = 101.
        for (int i = 0; i < 2; ++i) k->setAutoSize(i, 0);
        k->setRect(100, 0, 0, 0, false);
        auto* c = test::addTo<xuiControl>(*k);
        c->setRect(1, 2, 3, 4, false);
        doc.clearDirtyRects();
        auto fresh = std::make_unique<xuiControl>();
        // Were the replacement invalidated when placed, 150,50 would show up in the dirty list as
        // a second rectangle.
        fresh->setRect(50, 50, 5, 5, false);
        std::unique_ptr<xuiControl> taken;
        if (op == Remove) taken = k->removeChild(c);
        if (op == RemoveAt) taken = k->removeChildAt(0);
        // The returned vector dies at the end of this statement, so the child has to be moved out
        // of it at once.
        if (op == RemoveAll) taken = std::move(k->removeAllChildren().front());
        if (op == Replace) taken = k->replaceChild(c, std::move(fresh));
        EXPECT_EQ(taken.get(), c) << "op " << op;
        EXPECT_EQ(doc.getDirtyRects().rects(), (std::vector<xuiRect>{{101, 2, 3, 4}})) << "op " << op;
    }
}

TEST(xuiContainer, DestructionDeletesChildrenInOrder) {
    test::CallLog log;
    {
        // The scope ends the group's life before the log is read, and log is declared outside it
        // because the probes write to it while dying. The container reports before its children a
        // and b; c, added to the group later, goes last.
        xuiGroup g;
        auto* k = test::addTo<test::ProbeContainer>(g, "k", &log);
        k->logDestruction = true;
        for (const char* name : {"a", "b"}) test::addTo<test::ProbeControl>(*k, name, &log)->logDestruction = true;
        test::addTo<test::ProbeControl>(g, "c", &log)->logDestruction = true;
    }
    EXPECT_EQ(log, (test::CallLog{"k.deleted", "a.deleted", "b.deleted", "c.deleted"}));
}

TEST(xuiGroup, InsertAndRemoveCheckTheirArguments) {
    xuiGroup g;
    auto a = std::make_unique<xuiNode>(13);
    xuiNode* raw = a.get();
    // Unlike xuiContainer, the group refuses an index past the end: 1 is too large while it is
    // empty, 0 is not.
    EXPECT_FALSE(g.insertChild(1, std::move(a)));
    ASSERT_TRUE(a);
    EXPECT_TRUE(g.insertChild(0, std::move(a)));
    EXPECT_TRUE(g.insertChild(0, std::make_unique<xuiNode>(16)));
    EXPECT_FALSE(g.insertChild(-1, std::make_unique<xuiNode>(16)));
    EXPECT_EQ(g.childCount(), 2);
    EXPECT_EQ(g.indexOfChild(raw), 1);
    EXPECT_EQ(raw->getParent(), &g);
    EXPECT_EQ(g.childAt(2), nullptr);
    g.swapChildren(0, 1);
    EXPECT_EQ(g.childAt(0), raw);
    g.swapChildren(0, 2);
    EXPECT_EQ(g.childAt(0), raw);

    std::unique_ptr<xuiNode> back = g.removeChild(raw);
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(raw->getParent(), nullptr);
    EXPECT_EQ(g.removeChild(raw), nullptr);
    EXPECT_EQ(g.removeAllChildren().size(), 1u);
    EXPECT_EQ(g.childCount(), 0);
}

}  // namespace
}  // namespace kel
