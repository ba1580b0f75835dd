/*
 * Checks how nodes identify themselves and how they change. isA() answers from a stored number,
 * game classes widen that answer by overriding it, and fromNode() combines it with the real C++
 * class. The remaining tests cover the flag word and its hooks, what copying and assignment carry
 * over, and guards that turn null when the node they watch is destroyed.
 */
#include "engine/xuiNode.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiResource.h"

namespace kel {
namespace {

// Kinds do not chain: 6 counts as 5, and 5 counts as 2, but 6 does not count as 2. Some numbers
// are not even themselves, such as 6 or 185, so a class storing one of those has to override isA()
// to be found by it.
TEST(xuiNode, IsAByStoredId) {
    struct Case {
        std::int32_t stored, asked;
        bool expected;
    } cases[] = {
        // kinds
        {3, 2, true}, {5, 2, true}, {11, 2, true}, {12, 2, true}, {6, 2, false}, {13, 2, false},
        {14, 2, false}, {15, 2, false}, {18, 2, false}, {24, 2, false},
        {5, 5, true}, {6, 5, true}, {15, 14, true}, {14, 14, true}, {19, 18, true}, {24, 18, true},
        {14, 5, false}, {5, 14, false}, {17, 18, false},
        // exact ids
        {1, 1, true}, {3, 3, true}, {13, 13, true}, {15, 15, true}, {16, 16, true}, {20, 20, true},
        {14, 15, false}, {3, 4, false}, {2, 3, false},
        // never true, also for the stored id itself
        {5, 6, false}, {6, 6, false}, {185, 185, false}, {185, 5, false}, {185, 2, false},
        {101, 101, false}, {0, 0, false}, {-1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xuiNode(c.stored).isA(c.asked), c.expected) << "stored " << c.stored << " asked " << c.asked;
}

// A game button: its own id and its toolkit kinds, nothing of another game class.
class GameContainer : public xuiContainer {
public:
    explicit GameContainer(std::int32_t type = 150) : xuiContainer(type) {}
    bool isA(std::int32_t t) const override { return t == 150 || t == 2 || t == 5 || xuiContainer::isA(t); }
};
class DerivedGameContainer : public GameContainer {
public:
    DerivedGameContainer() : GameContainer(151) {}
    // Asks xuiContainer and leaves out GameContainer, so 151 does not answer to 150 although the
    // class derives from it. 2 and 5 are listed here because a stored game id may bring no kinds
    // of its own, as 185 shows above.
    bool isA(std::int32_t t) const override { return t == 151 || t == 2 || t == 5 || xuiContainer::isA(t); }
};

TEST(xuiNode, ClassesAnswerTheirKinds) {
    EXPECT_FALSE(xuiGroup().isA(2));
    EXPECT_TRUE(xuiGroup().isA(14));
    EXPECT_TRUE(xuiDocument().isA(14));
    EXPECT_TRUE(xuiDocument().isA(15));
    EXPECT_TRUE(xuiContainer().isA(2));
    EXPECT_FALSE(xuiContainer(xuiNodeType::Dialog).isA(5));

    xuiResource texture(xuiNodeType::Texture);
    EXPECT_FALSE(texture.isA(2));
    EXPECT_TRUE(texture.isA(18));
    EXPECT_TRUE(texture.isA(24));
    EXPECT_EQ(texture.getFlags(), std::uint32_t(xuiNodeFlags::Traverse));

    DerivedGameContainer derived;
    EXPECT_TRUE(derived.isA(151));
    EXPECT_TRUE(derived.isA(5));
    EXPECT_FALSE(derived.isA(150));
}

TEST(xuiNode, FromNodeNeedsBothTheKindAndTheClass) {
    xuiContainer dialog(xuiNodeType::Dialog);  // a container by class that walks do not see
    xuiControl control;
    const xuiNode slice(control);               // answers isA(2) but is no control object
    xuiDocument doc;
    // The two conditions fail separately: dialog has the class but not the kind, while slice has
    // the kind, copied with the type number, but not the class.
    EXPECT_EQ(xuiContainer::fromNode(&dialog), nullptr);
    EXPECT_EQ(xuiControl::fromNode(&dialog), nullptr);
    EXPECT_TRUE(slice.isA(2));
    EXPECT_EQ(xuiControl::fromNode(const_cast<xuiNode*>(&slice)), nullptr);
    EXPECT_EQ(xuiControl::fromNode(&control), &control);
    EXPECT_EQ(xuiGroup::fromNode(&doc), &doc);
    EXPECT_EQ(xuiDocument::fromNode(&doc), &doc);
    EXPECT_EQ(xuiContainer::fromNode(nullptr), nullptr);
}

// Records the argument of each hook, so a test can check how many calls came, in what order and
// with which values.
class FlagProbe : public xuiNode {
public:
    FlagProbe() : xuiNode(13) {}
    void onFlagsChanged(std::uint32_t flags) override { seen.push_back(flags); }
    void onParentChanged(xuiNode* p) override { parents.push_back(p); }
    std::vector<std::uint32_t> seen;
    std::vector<xuiNode*> parents;
};

TEST(xuiNode, SetFlagsReportsTheNewWord) {
    FlagProbe n;
    EXPECT_EQ(n.getFlags(), 15u);
    n.setFlags(xuiNodeFlags::Visible, false);
    n.setFlags(xuiNodeFlags::Render, true);
    n.setFlagWord(9);
    // From 15, clearing Visible removes the bits worth 14 and leaves 1; Render adds 4 and gives 5;
    // setFlagWord() replaces the whole word with 9.
    EXPECT_EQ(n.seen, (std::vector<std::uint32_t>{1, 5, 9}));
    EXPECT_TRUE(n.hasFlags(xuiNodeFlags::Traverse | xuiNodeFlags::Events));
    // hasFlags() wants all the bits asked for: 9 includes Traverse but not the 4 of Render.
    EXPECT_FALSE(n.hasFlags(xuiNodeFlags::Traverse | xuiNodeFlags::Render));

    xuiGroup g;
    n.setParent(&g);
    n.setParent(nullptr);
    EXPECT_EQ(n.parents, (std::vector<xuiNode*>{&g, nullptr}));
}

TEST(xuiNode, CopyTakesTypeParentAndFlagsButNotTheId) {
    xuiGroup parent;
    xuiNode original(16);
    original.setParent(&parent);
    original.setFlags(xuiNodeFlags::Events, false);
    original.setId(u"kern1");
    // The copy names the same parent, but the parent has not been given it as a child. Events is
    // worth 8, so the copied flags are 15 - 8 = 7.
    const xuiNode copy(original);
    EXPECT_EQ(copy.getType(), 16);
    EXPECT_EQ(copy.getParent(), &parent);
    EXPECT_EQ(copy.getFlags(), 7u);
    EXPECT_TRUE(copy.getId().empty());

    // Assignment keeps the node where it is owned.
    xuiGroup home;
    xuiNode assigned(16);
    assigned.setParent(&home);
    assigned.setId(u"mine");
    assigned = original;
    EXPECT_EQ(assigned.getParent(), &home);
    EXPECT_EQ(assigned.getFlags(), 7u);
    EXPECT_EQ(assigned.getId(), u"mine");
}

TEST(xuiNodeGuard, BecomesNullWhenItsNodeIsDestroyed) {
    auto a = std::make_unique<xuiNode>(13);
    auto b = std::make_unique<xuiNode>(13);
    xuiNodeGuard g1(a.get());
    auto g2 = std::make_unique<xuiNodeGuard>(a.get());
    xuiNodeGuard g3(a.get());
    g2.reset();  // unlinks from the middle of the node's list
    // watch() takes g3 off the first node's list before it joins the second's. Destroying a
    // therefore clears g1 alone, and g3 turns null only when b goes.
    g3.watch(b.get());
    a.reset();
    EXPECT_FALSE(g1.alive());
    EXPECT_EQ(g3.get(), b.get());
    b.reset();
    EXPECT_EQ(g3.get(), nullptr);
}

}  // namespace
}  // namespace kel
