#include "src/kelMatchTwoGameBoard.h"

#include <gtest/gtest.h>

#include "engine/xuiTexture.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

TEST(kelMatchTwoGameBoard, ReadsRulesAndCardBacks) {
    struct Case {
        const char* type;
        std::int32_t matchType;
    };
    for (const Case& c : {Case{"identical", 0}, Case{"samecolor", 1}, Case{"sametype", 2}, Case{"usedtogether", 3},
                          Case{"SameType", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
            std::string("<mir:matchtwogameboard id=\"b\" pairscount=\"8\" type=\"") + c.type +
            "\" select=\"back\" highlight=\"b\"/><texture id=\"back\"/>");
        ASSERT_NE(doc, nullptr);
        auto* board = test::findGameNode<kelMatchTwoGameBoard>(doc.get(), kelNodeType::MatchTwoGameBoard, u"b");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->pairsCount, 8);
        EXPECT_EQ(board->matchType, c.matchType);
        ASSERT_NE(board->select, nullptr);
        EXPECT_EQ(board->select->getId(), u"back");
        EXPECT_EQ(board->highlight, nullptr);  // not a texture
        EXPECT_EQ(board->tileBack, nullptr);
    }
}

}  // namespace
