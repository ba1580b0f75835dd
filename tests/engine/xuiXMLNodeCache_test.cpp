#include "engine/xuiXMLNodeCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeType.h"

using namespace kel;

namespace {

std::u16string idOf(int i) { return u"node_" + fromAscii(std::to_string(i)); }

}  // namespace

// An id names the node entered last under it; the empty id names nothing;
// the texts are the cache's own, so the caller's may go.
TEST(xuiXMLNodeCache, AnIdNamesTheNodeEnteredLastUnderIt) {
    xuiImage first, second;
    xuiLabel label;
    xuiXMLNodeCache cache;
    {
        std::u16string id = u"pic";
        cache.add(id, &first);
        id = u"overwritten";
    }
    cache.add(u"", &label);
    cache.add(u"text", &label);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(u"pic"), &first);
    cache.add(u"pic", &second);
    struct Case {
        std::u16string_view id;
        std::int32_t kind;
        xuiNode* found;
        xuiNode* ofKind;
    };
    const Case cases[] = {
        {u"pic", xuiNodeType::Image, &second, &second},  {u"pic", xuiNodeType::Label, &second, nullptr},
        {u"text", xuiNodeType::Label, &label, &label},    {u"", xuiNodeType::Label, nullptr, nullptr},
        {u"pi", xuiNodeType::Image, nullptr, nullptr},    {u"picture", xuiNodeType::Image, nullptr, nullptr},
        {u"overwritten", xuiNodeType::Image, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.find(c.id), c.found) << toUtf8(c.id);
        EXPECT_EQ(cache.findOfKind(c.id, c.kind), c.ofKind) << toUtf8(c.id);
    }
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.findAs<xuiImage>(u"pic", xuiNodeType::Image), &second);
}

// Thousands of ids, as a large document has, long ones among them: every one
// stays found while the table grows, and a cleared cache names nothing.
TEST(xuiXMLNodeCache, ManyIdsStayFoundAsTheTableGrowsUntilCleared) {
    constexpr int kCount = 5000;
    std::vector<std::unique_ptr<xuiImage>> nodes;
    xuiXMLNodeCache cache;
    for (int i = 0; i < kCount; ++i) {
        nodes.push_back(std::make_unique<xuiImage>());
        const std::u16string id = i % 7 == 0 ? std::u16string(3000, u'a') + idOf(i) : idOf(i);
        cache.add(id, nodes.back().get());
    }
    ASSERT_EQ(cache.size(), std::size_t(kCount));
    for (int i = 0; i < kCount; ++i) {
        const std::u16string id = i % 7 == 0 ? std::u16string(3000, u'a') + idOf(i) : idOf(i);
        ASSERT_EQ(cache.find(id), nodes[i].get()) << i;
    }
    EXPECT_EQ(cache.find(idOf(kCount)), nullptr);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find(idOf(1)), nullptr);
    cache.add(idOf(1), nodes[2].get());
    EXPECT_EQ(cache.find(idOf(1)), nodes[2].get());
}
