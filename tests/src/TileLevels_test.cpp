// The tile puzzles' level files read through the game's reader: their
// attributes, the sample levels, and a clear error for a grid no picture can
// be cut into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelTileGame.h"
#include "src/kelTileGameObject.h"
#include "src/kelTileGameObjects.h"
#include "src/kelTileRotGameObject.h"
#include "src/kelTileRotGameObjects.h"
#include "src/kelXMLExtension.h"
#include "tests/support/GameKit.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Parses small level documents with the game's XML reader and checks the nodes that come out.
// load() packs the text with any extra entries into an archive, mounts it and returns the
// document. wrap() supplies the root element around a fragment, and first() finds a node by its
// type. The document owns its nodes, so a pointer from first() is good only while the test holds
// that document.
struct TileLevels : ::testing::Test {
    // The text as the document "level.xui" of an archive of its own.
    std::unique_ptr<xuiDocument> load(const std::string& text) {
        // Works on a copy, so that a second load in the same test does not find the level of the
        // first still in the list.
        std::vector<mirpack::Entry> entries = extra;
        entries.push_back({u"level.xui", std::vector<unsigned char>(text.begin(), text.end()), false});
        test::mountTestArchive(entries, folder.path() / "levels.z");
        xuiXMLParser parser;
        // The extensions must be in place before loadDocument, which needs them to make sense of
        // the elements. The parser is gone when load returns, while the document lives on with the
        // caller.
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<kelXMLExtension>());
        return parser.loadDocument(u"level.xui");
    }
    static std::string wrap(const std::string& inner) {
        // Declares the mir prefix and puts the texture "m" ahead of the fragment, so mask="m" has
        // something to refer to and mask="nothing" does not.
        return "<xui xmlns:mir=\"urn:mirelune\"><texture id=\"m\"/>" + inner + "</xui>";
    }
    template <class T>
    static T* first(xuiDocument* doc, std::int32_t type) {
        // A node that is not found and a node of another class both give null, so one null check
        // in the test covers the two.
        return dynamic_cast<T*>(kelFindNodeByType(type, doc));
    }
    // Runs after a failed assertion too, and before the folder member is destroyed, so no mount is
    // left for the next test.
    void TearDown() override { test::clearMounts(); }

    test::TempFolder folder{"mirtiles"};
    std::vector<mirpack::Entry> extra;  // beside the level
};

TEST_F(TileLevels, AttributesAreRead) {
    auto doc = load(wrap(
        "<mir:tilegameobjects rows=\"3\" columns=\"4\" ox=\"-2\" oy=\"5\"><mir:tilegameobject id=\"7\"/>"
        "</mir:tilegameobjects>"
        "<mir:tilerotgameobjects rows=\"2\" columns=\"5\" maskx=\"8\" masky=\"9\" issquare=\"true\" mask=\"m\" "
        "ox=\"1\" oy=\"2\" blockw=\"60\" blockh=\"50\" tilex=\"3\" tiley=\"4\"><mir:tilerotgameobject id=\"2\"/>"
        "</mir:tilerotgameobjects><mir:tilegame originx=\"11\" originy=\"12\" scorekeeper=\"none\"/>"));
    ASSERT_NE(doc, nullptr);
    auto* swap = first<kelTileGameObjects>(doc.get(), kelNodeType::TileGameObjects);
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->rows, 3);
    EXPECT_EQ(swap->columns, 4);
    EXPECT_EQ(swap->ox, -2);
    EXPECT_EQ(swap->oy, 5);
    // Ids count from one and home cells from zero: id 7 belongs to cell 6, and id 2 further down
    // to cell 1.
    EXPECT_EQ(first<kelTileGameObject>(doc.get(), kelNodeType::TileGameObject)->homeIndex, 6);
    auto* rot = first<kelTileRotGameObjects>(doc.get(), kelNodeType::TileRotGameObjects);
    ASSERT_NE(rot, nullptr);
    // Both lists keep the same order, and the failure message gives the position in it. Paired
    // attributes have different values, such as 8 and 9 or 60 and 50, so an x read as a y is
    // noticed.
    const std::int32_t values[] = {rot->rows, rot->columns, rot->maskX, rot->maskY, rot->ox,
                                   rot->oy,   rot->blockW,  rot->blockH, rot->tileX, rot->tileY};
    const std::int32_t expected[] = {2, 5, 8, 9, 1, 2, 60, 50, 3, 4};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_TRUE(rot->square);
    EXPECT_NE(rot->mask, nullptr);
    EXPECT_EQ(first<kelTileRotGameObject>(doc.get(), kelNodeType::TileRotGameObject)->homeIndex, 1);
    auto* game = first<kelTileGame>(doc.get(), kelNodeType::TileGame);
    EXPECT_EQ(game->originX, 11);
    // A score keeper that names no node is read as null without an error, unlike a mask, whose
    // absence is an error in the next test.
    EXPECT_EQ(game->scoreKeeper, nullptr);
}

TEST_F(TileLevels, GridsNoPictureCanBeCutIntoAreTheLevelsError) {
    // The rows cover a negative count, one too many, a number that does not fit in 32 bits, and a
    // block that is too large. The 64 by 64 grid with blocks of 100 would need a picture 6400
    // pixels on a side. The last two have a good size, so that the mask is what fails.
    const struct {
        std::string element;
        const char* message;
    } rows[] = {
        {"<mir:tilegameobjects rows=\"-1\" columns=\"2\"/>", "bad tile grid size"},
        {"<mir:tilegameobjects rows=\"2\" columns=\"65\"/>", "bad tile grid size"},
        {"<mir:tilegameobjects rows=\"99999999999\" columns=\"2\"/>", "bad tile grid size"},
        {"<mir:tilerotgameobjects rows=\"2\" columns=\"2\" blockw=\"2049\" blockh=\"4\" mask=\"m\"/>",
         "bad tile grid size"},
        {"<mir:tilerotgameobjects rows=\"64\" columns=\"64\" blockw=\"100\" blockh=\"100\" mask=\"m\"/>",
         "bad tile grid size"},
        {"<mir:tilerotgameobjects rows=\"2\" columns=\"2\" blockw=\"10\" blockh=\"10\"/>", "missing tile mask"},
        {"<mir:tilerotgameobjects rows=\"2\" columns=\"2\" blockw=\"10\" blockh=\"10\" mask=\"nothing\"/>",
         "missing tile mask"},
    };
    for (const auto& row : rows) {
        try {
            load(wrap(row.element));
            // Reached only when load did not throw. An exception of another type is not caught
            // here and ends the whole test, leaving the later rows untried.
            ADD_FAILURE() << "no error for " << row.element;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(toUtf8(e.message()), row.message) << row.element;
        }
    }
    // Empty grids read: they give no tiles.
    EXPECT_NE(load(wrap("<mir:tilegameobjects/><mir:tilerotgameobjects rows=\"0\" columns=\"3\"/>")), nullptr);
}

TEST_F(TileLevels, TheSampleLevelsRead) {
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "the sample archive is not built";
    // With the pictures they name, which load when the display library runs.
    for (const char16_t* picture : {u"minigames/tileselect.png", u"minigames/tileselected.png",
                                    u"minigames/tilemask.png", u"minigames/tileborder.png"}) {
        // An empty result is treated as a picture missing from the archive. Stopping here names
        // that picture, instead of leaving a later load to fail for a less obvious reason.
        const std::string bytes = test::GameKit::sampleEntry(picture);
        ASSERT_FALSE(bytes.empty()) << toUtf8(picture);
        extra.push_back({picture, std::vector<unsigned char>(bytes.begin(), bytes.end()), false});
    }
    // The sample text is a whole document, so it goes in without wrap(). It is mounted as
    // "level.xui" whatever its name in the sample archive.
    auto swapDoc = load(test::GameKit::sampleEntry(u"lighthouse.tgl"));
    auto* swap = first<kelTileGameObjects>(swapDoc.get(), kelNodeType::TileGameObjects);
    ASSERT_NE(swap, nullptr);
    // The product is checked and not the sides, so 3 by 4 and 4 by 3 both pass.
    EXPECT_EQ(swap->rows * swap->columns, 12);
    auto rotDoc = load(test::GameKit::sampleEntry(u"garden.trg"));
    auto* rot = first<kelTileRotGameObjects>(rotDoc.get(), kelNodeType::TileRotGameObjects);
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(rot->rows * rot->columns, 12);
    EXPECT_NE(rot->mask, nullptr);
    EXPECT_TRUE(rot->square);
}

}  // namespace
