/*
 * Drives the match-two board through parsed level text. Each test loads a small document, finds
 * the board node in it, and then either checks what was read or plays the level. CardBoard owns
 * the document during play: its clicks send pointer events to the board, and its update passes
 * advance the turns and delays those clicks start. Attempts, labels and hidden cards therefore
 * settle only after enough passes, not at the click itself. Level checking needs no play, so it
 * runs directly on parsed boards.
 */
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
    // Type names are matched by exact case: "sametype" gives 2, while "SameType" is not recognised
    // and ends at 0, the value "identical" also has.
    for (const Case& c : {Case{"identical", 0}, Case{"samecolor", 1}, Case{"sametype", 2}, Case{"usedtogether", 3},
                          Case{"SameType", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.type);
        // The texture comes after the board in the text, so the select id has to be resolved once
        // the later node exists. The highlight id names the board itself, which is found in the
        // document but is the wrong kind of node.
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

#include <algorithm>
#include <vector>

#include "engine/Exception.h"
#include "engine/nblPath.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiLabel.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelMatchTwoGameTile.h"
#include "tests/support/FakePicture.h"
#include "tests/support/PointerEvents.h"

namespace {

// A board of cards 100 x 80 in a grid, read from a level's text.
struct CardBoard {
    // The default attributes fit a deal of four cards. A test that passes its own string replaces
    // all of them, so it must give the pair count, rows and columns together.
    explicit CardBoard(const std::string& cards, const std::string& attributes = "pairscount=\"2\" rows=\"2\" cols=\"2\"") {
        // The "of" and "in" captions are patterns whose %d takes a count. The "end" label starts
        // without a caption, so text found on it later was put there by the board.
        doc = test::loadGameDocument("<mir:matchtwogameboard id=\"b\" " + attributes +
                                     " select=\"back\" highlight=\"hi\" shadow=\"sh\" labelmiss=\"miss\""
                                     " labelmatch=\"match\" labelend=\"end\" labelmatchof=\"of\" labelmatchedin=\"in\""
                                     " labelindentical=\"t0\">" +
                                     cards +
                                     "</mir:matchtwogameboard><texture id=\"back\"/><texture id=\"hi\"/>"
                                     "<texture id=\"sh\"/><label id=\"miss\"/><label id=\"match\"/><label id=\"end\"/>"
                                     "<label id=\"t0\"/><label id=\"of\" caption=\"%d found\"/>"
                                     "<label id=\"in\" caption=\"Done in %d tries\"/>");
        board = test::findGameNode<kelMatchTwoGameBoard>(doc.get(), kelNodeType::MatchTwoGameBoard, u"b");
        // The pointer stays null when no board is found, which is why the tests assert it before
        // calling any helper.
        if (!board) return;
        // Replaces the backs the cards took from the board with one texture of the cards' own
        // size, 100 x 80. A test about the original backs must load its own document.
        for (kelMatchTwoGameTile* tile : board->tiles()) std::fill(std::begin(tile->backs), std::end(tile->backs), &back);
    }
    // One pass updates the whole document, cards as well as board. At the default step, 30 passes
    // make 0.99 s.
    void frames(int n, float dt = 0.033f) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(dt).traverse(doc.get());
    }
    void send(const xuiEvent& e) { xuiEventTraversal(e).traverse(board); }
    // The pointer over a card, then a left press and release on it.
    void clickCard(kelMatchTwoGameTile* tile) {
        // The rectangle is read anew for each click, so the board must be laid out first for the
        // cards to lie apart. A point 10 units in from the corner is well inside a 100 x 80 card.
        const xuiRect r = tile->getRect(false);
        // The motion has to come first, because a press opens only the card that is already
        // hovered.
        send(test::motion(r.x + 10, r.y + 10));
        send(test::down(r.x + 10, r.y + 10));
        send(test::up(r.x + 10, r.y + 10));
    }
    // Finds the nth card of a value, counting from 0 in the board's present order. The count drops
    // only on cards whose value matches. Callers use the result unchecked, so the value and nth
    // must exist in the deal.
    kelMatchTwoGameTile* cardOf(std::int32_t value, int nth) {
        for (kelMatchTwoGameTile* tile : board->tiles())
            if (tile->value == value && nth-- == 0) return tile;
        return nullptr;
    }
    // The picture and texture are declared before the document so that they are destroyed after
    // it: the cards inside the document point at the texture.
    test::FakePicture backPicture{100, 80};
    xuiTexture back{&backPicture.record};
    std::unique_ptr<xuiDocument> doc;
    kelMatchTwoGameBoard* board = nullptr;
};

// Each value occurs once without a group and once with one. A card without a group pairs with any
// card of its value, so this deal makes exactly two pairs.
const std::string kFourCards =
    "<mir:matchtwogametile value=\"1\" w=\"100\" h=\"80\"/><mir:matchtwogametile value=\"2\" w=\"100\" h=\"80\"/>"
    "<mir:matchtwogametile value=\"1\" w=\"100\" h=\"80\" group=\"first\"/>"
    "<mir:matchtwogametile value=\"2\" w=\"100\" h=\"80\" group=\"third\"/>";

TEST(kelMatchTwoGameBoard, CardsTakeTheirBoardsBacksAndGroups) {
    CardBoard b(kFourCards + "<mir:matchtwogametile value=\"3\" group=\"Second\"/>");
    ASSERT_NE(b.board, nullptr);
    const std::vector<kelMatchTwoGameTile*> tiles = b.board->tiles();
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[2]->group, kelMatchTwoCard::Group::First);
    EXPECT_EQ(tiles[3]->group, kelMatchTwoCard::Group::Third);
    EXPECT_EQ(tiles[4]->group, kelMatchTwoCard::Group::None);  // names are exact
    EXPECT_EQ(tiles[4]->value, 3);
    // Loaded without CardBoard, so the cards still hold the backs their board gave them.
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<mir:matchtwogameboard select=\"back\" highlight=\"hi\" shadow=\"sh\"><mir:matchtwogametile/>"
        "</mir:matchtwogameboard><texture id=\"back\"/><texture id=\"hi\"/><texture id=\"sh\"/>");
    auto* board = dynamic_cast<kelMatchTwoGameBoard*>(xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::MatchTwoGameBoard));
    ASSERT_NE(board, nullptr);
    kelMatchTwoGameTile* tile = board->tiles().at(0);
    // The first and last slots share the select texture; only the middle one takes the highlight.
    EXPECT_EQ(tile->backs[0], board->select);
    EXPECT_EQ(tile->backs[1], board->highlight);
    EXPECT_EQ(tile->backs[2], board->select);
    EXPECT_EQ(tile->shadow, board->shadow);
}

TEST(kelMatchTwoGameBoard, AFourCardBoardIsWonByHoverAndClick) {
    CardBoard b(kFourCards);
    ASSERT_NE(b.board, nullptr);
    b.board->reset();
    b.board->layoutTiles();
    kelMatchTwoGameTile* one = b.cardOf(1, 0);
    kelMatchTwoGameTile* two = b.cardOf(2, 0);
    EXPECT_EQ(one->getRect(false), xuiRect(0, 0, 100, 80));
    // Places fill row by row. The fourth card is place 3, which with two columns means column 1,
    // row 1, hence (100, 80).
    EXPECT_EQ(b.cardOf(2, 1)->getRect(false), xuiRect(100, 80, 100, 80));
    // Only the card under the pointer turns; a miss costs an attempt.
    b.clickCard(one);
    // Two updates leave the first card in mid-turn, since a turn takes five. The second click must
    // work all the same.
    b.frames(2);
    b.clickCard(two);
    EXPECT_TRUE(one->turning() || one->faceUp());
    EXPECT_FALSE(b.cardOf(1, 1)->turning());
    // Enough for the whole miss: 5 updates to turn, 11 for the delay and 5 to turn back make 21.
    b.frames(30);
    EXPECT_EQ(b.board->pairs().attempts(), 1);
    EXPECT_FALSE(one->faceUp());
    EXPECT_FALSE(two->faceUp());
    b.clickCard(b.cardOf(1, 0));
    b.clickCard(b.cardOf(1, 1));
    b.frames(30);
    b.clickCard(b.cardOf(2, 0));
    b.clickCard(b.cardOf(2, 1));
    int frames = 0;
    for (; frames < 100 && !b.board->pairs().isWon(); ++frames) b.frames(1);
    // At 0.033 s per update, 0.35 s is 10.6 updates, so the delay ends on the eleventh. Both cards
    // were clicked with no update between them and turn together, which is why the five count
    // once.
    EXPECT_EQ(frames, 5 + 11) << "five updates to turn, then 0.35 s";
    EXPECT_EQ(b.board->pairs().attempts(), 3);
    EXPECT_EQ(b.board->pairs().pairsFound(), 2);
    EXPECT_TRUE(b.board->pairs().isWon());
    // A matched card stays in the document and is only no longer drawn, so the pointer taken at
    // the start is still valid.
    EXPECT_FALSE(one->hasFlags(xuiNodeFlags::Render));
    auto* end = dynamic_cast<xuiLabel*>(xuiNodeSearchTraversal::findById(b.doc.get(), xuiNodeType::Label, u"end"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getText(), u"Done in 3 tries");
    EXPECT_TRUE(end->hasFlags(xuiNodeFlags::Render));
    // The win holds 3.3 s from the last judgement.
    frames = 0;
    for (; frames < 200 && b.board->pairs().isWon(); ++frames) b.frames(1);
    // 3.3 s is 100 updates of 0.033 s. The tolerance is just over one update, to absorb rounding
    // in the summed time.
    EXPECT_NEAR(frames * 0.033f, kelMatchTwoPairs::kWinDelay, 0.034f);
}

TEST(kelMatchTwoGameBoard, ShuffleMovesOnlyCardsAndLayoutCountsEveryPlace) {
    // Ten children in all: nine cards, with the label at index 1 among them.
    CardBoard b("<mir:matchtwogametile value=\"1\" w=\"100\" h=\"80\"/><label id=\"odd\" x=\"7\" y=\"9\"/>" +
                    kFourCards + kFourCards,
                "pairscount=\"4\" rows=\"3\" cols=\"3\"");
    ASSERT_NE(b.board, nullptr);
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // Fixed seeds make the shuffles repeatable, and five of them try several orders.
        crtSrand(seed);
        b.board->shuffleTiles();
        EXPECT_TRUE(b.board->childAt(1)->isA(xuiNodeType::Label));
        EXPECT_EQ(b.board->tiles().size(), 9u);
    }
    b.board->layoutTiles();
    // Place 1 is the label's: the cards after it start in the second column.
    EXPECT_EQ(b.board->childAt(0)->getRect(false), xuiRect(0, 0, 100, 80));
    EXPECT_EQ(b.board->childAt(1)->getRect(false).x, 7);
    // A child's index alone decides its place: with three columns, index 2 is column 2 of row 0,
    // index 3 opens row 1, and index 8 is column 2 of row 2. The shuffled order therefore does not
    // affect these numbers.
    EXPECT_EQ(b.board->childAt(2)->getRect(false), xuiRect(200, 0, 100, 80));
    EXPECT_EQ(b.board->childAt(3)->getRect(false), xuiRect(0, 80, 100, 80));
    EXPECT_EQ(b.board->childAt(8)->getRect(false), xuiRect(200, 160, 100, 80));
}

TEST(kelMatchTwoGameBoard, LevelsThatCannotBeWonAreRejected) {
    struct Case {
        const char* board;
        const char* cards;
        bool accepted;
    };
    // The first two deals differ in one group only. Value 2 in groups first and second makes a
    // pair, giving the two required; with both cards in first, one pair is left and the level is
    // refused. A count of 0 is refused even though its cards do pair.
    const Case cases[] = {
        {"pairscount=\"2\"", "<mir:matchtwogametile value=\"1\"/><mir:matchtwogametile value=\"1\"/>"
                             "<mir:matchtwogametile value=\"2\" group=\"first\"/><mir:matchtwogametile value=\"2\" group=\"second\"/>",
         true},
        {"pairscount=\"2\"", "<mir:matchtwogametile value=\"1\"/><mir:matchtwogametile value=\"1\"/>"
                             "<mir:matchtwogametile value=\"2\" group=\"first\"/><mir:matchtwogametile value=\"2\" group=\"first\"/>",
         false},
        {"pairscount=\"0\"", "<mir:matchtwogametile value=\"1\"/><mir:matchtwogametile value=\"1\"/>", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + c.cards);
        std::unique_ptr<xuiDocument> doc = test::loadGameDocument(std::string("<mir:matchtwogameboard ") + c.board + ">" +
                                                                  c.cards + "</mir:matchtwogameboard>");
        xuiNode* board = xuiNodeSearchTraversal::findFirstOfType(doc.get(), kelNodeType::MatchTwoGameBoard);
        if (c.accepted) EXPECT_NO_THROW(kelMatchTwoGameBoard::checkLevel(board));
        else EXPECT_THROW(kelMatchTwoGameBoard::checkLevel(board), ArgumentException);
    }
    // A null node is reported with the same exception, so a search that finds no board can be
    // passed straight in.
    EXPECT_THROW(kelMatchTwoGameBoard::checkLevel(nullptr), ArgumentException);
}

}  // namespace
