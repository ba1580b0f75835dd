/*
 * Checks the searches over a small document tree, built once per test by the fixture. The finders
 * take a root and a type number, which is matched by kind as isA() does, so asking for 2 also
 * returns containers. Results follow the walk order, parent before children and siblings in the
 * order they were added, and the expected values depend on the order of the add() calls in Search.
 */
#include "engine/xuiNodeSearchTraversal.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiResource.h"

namespace kel {
namespace {

template <class T, class Parent>
T* add(Parent& parent, const char16_t* id, std::unique_ptr<T> node) {
    // The raw pointer is taken before the move hands ownership to the parent; it stays valid as
    // long as the tree lives.
    node->setId(id);
    T* raw = node.get();
    parent.addChild(std::move(node));
    return raw;
}

// doc > [res "tex" (24), outer "panel" (5) > [btn "newPlayerOkBtn" (2), inner "panel2" (5) > [btn2 "newPlayerOkBtn"]],
//        grp (14) > [k "newPlayerOkBtn" (5)]]
struct Search : ::testing::Test {
    Search() {
        res = add(doc, u"tex", std::make_unique<xuiResource>(xuiNodeType::Texture));
        outer = add(doc, u"panel", std::make_unique<xuiContainer>());
        btn = add(*outer, u"newPlayerOkBtn", std::make_unique<xuiControl>());
        inner = add(*outer, u"panel2", std::make_unique<xuiContainer>());
        btn2 = add(*inner, u"newPlayerOkBtn", std::make_unique<xuiControl>());
        grp = add(doc, u"grp", std::make_unique<xuiGroup>());
        k = add(*grp, u"newPlayerOkBtn", std::make_unique<xuiContainer>());
    }
    xuiDocument doc;
    xuiResource* res;
    xuiContainer *outer, *inner, *k;
    xuiControl *btn, *btn2;
    xuiGroup* grp;
};

// For type 5 the walk passes outer and inner, whose ids differ, and both buttons, which are no
// containers, before it reaches k. The Safe variant must agree on each row, the null root
// included.
TEST_F(Search, FindById) {
    struct Case {
        xuiNode* root;
        std::int32_t type;
        const char16_t* id;
        xuiNode* expected;
    } cases[] = {
        {&doc, 2, u"newPlayerOkBtn", btn},       // the first in walk order
        {&doc, 5, u"newPlayerOkBtn", k},         // only a container of that id
        {&doc, 2, u"newplayerokbtn", nullptr},   // letter case counts
        {&doc, 2, u"newPlayerOk", nullptr},      // the whole text
        {&doc, 18, u"tex", res},
        {&doc, 2, u"tex", nullptr},              // resources are no controls
        {inner, 2, u"newPlayerOkBtn", btn2},
        {nullptr, 2, u"newPlayerOkBtn", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xuiNodeSearchTraversal::findById(c.root, c.type, c.id), c.expected) << c.type;
        EXPECT_EQ(xuiNodeSearchTraversal::findByIdSafe(c.root, c.type, c.id), c.expected) << c.type;
    }
}

TEST_F(Search, FirstAndAllOfTypeInWalkOrder) {
    EXPECT_EQ(xuiNodeSearchTraversal::findFirstOfType(&doc, 5), outer);
    EXPECT_EQ(xuiNodeSearchTraversal::findFirstOfType(&doc, 14), &doc);  // the root itself first
    EXPECT_EQ(xuiNodeSearchTraversal::findFirstOfType(&doc, 24), res);
    EXPECT_EQ(xuiNodeSearchTraversal::findFirstOfType(&doc, 9), nullptr);
    EXPECT_EQ(xuiNodeSearchTraversal::findFirstOfTypeSafe(nullptr, 5), nullptr);

    // The vector starts with a stray entry and is reused below: each search replaces the old
    // contents, and a null root leaves it empty.
    std::vector<xuiNode*> all{&doc};
    xuiNodeSearchTraversal::findAllOfType(all, &doc, 5);
    EXPECT_EQ(all, (std::vector<xuiNode*>{outer, inner, k}));
    xuiNodeSearchTraversal::findAllOfType(all, &doc, 2);
    EXPECT_EQ(all, (std::vector<xuiNode*>{outer, btn, inner, btn2, k}));
    xuiNodeSearchTraversal::findAllOfTypeSafe(all, nullptr, 2);
    EXPECT_TRUE(all.empty());
}

TEST_F(Search, NthOfType) {
    xuiNodeQuery q;
    q.mode = xuiNodeQuery::Nth;
    q.type = 2;
    // n counts from zero: the nodes of type 2 are outer (0), btn (1) and inner (2).
    q.n = 2;
    EXPECT_TRUE(xuiNodeSearchTraversal::visit(&doc, q));
    EXPECT_EQ(q.result, inner);
}

}  // namespace
}  // namespace kel
