/*
 * Checks how element names of the mir prefix become nodes and how their attributes are read. The
 * table kElements drives the factory tests: each row is created by name and compared with its type
 * id, the kinds it answers to and its read pass. Further tests cover the small text parsers and
 * the typed lookup by id. The last ones load whole documents and look at the finished nodes,
 * because there the result depends on the order of elements and on what a reader does after the
 * flags are read.
 */
#include "src/kelXMLExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelHiddenItem.h"
#include "src/kelPauseButton.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

// One row of the table. The name is written without its prefix, as createNode expects it.
struct Element {
    const char* name;
    // The node's own type id. isA must accept it too, so it is not repeated in alsoAnswers.
    std::int32_t type;
    // Further ids for which isA returns true. The list has to be complete, since the test also
    // fails on an id that is answered but not listed.
    std::set<std::int32_t> alsoAnswers;
    // The value readPass returns for the type. None marks elements such as eyespyanimation, for
    // which neither pass is given.
    std::int32_t pass;
};

// Every element of the prefix, with what its node answers and when it is read.
const std::vector<Element> kElements = {
    {"allbutton", 101, {2, 3}, xuiReadPass::Second},
    {"clock", 102, {2}, xuiReadPass::Second},
    {"container", 5, {2}, xuiReadPass::Second},
    {"dialogimg", 103, {2}, xuiReadPass::Second},
    {"editbox", 104, {2}, xuiReadPass::Second},
    {"eyespyanimation", 105, {2, 8}, xuiReadPass::None},
    {"eyespyarea", 106, {2, 5}, xuiReadPass::Second},
    {"eyespyimage", 107, {2, 8}, xuiReadPass::First},
    {"eyespyset", 110, {2}, xuiReadPass::First},
    {"interactiveset", 178, {2}, xuiReadPass::First},
    {"interactivestart", 180, {2, 8}, xuiReadPass::Second},
    {"interactiveend", 181, {2, 8}, xuiReadPass::Second},
    {"eyespyobjects", 108, {2, 5}, xuiReadPass::None},
    {"eyespyplaylist", 109, {2, 5}, xuiReadPass::Second},
    {"spotdiffgame", 114, {2, 5}, xuiReadPass::Second},
    {"spotdiffobjects", 113, {2, 5}, xuiReadPass::None},
    {"spotdiffobject", 112, {2, 8}, xuiReadPass::Second},
    {"tilegame", 115, {2, 5}, xuiReadPass::Second},
    {"tilegameobjects", 117, {2, 5}, xuiReadPass::Second},
    {"tilegameobject", 116, {2, 8}, xuiReadPass::Second},
    {"tilerotgame", 118, {2, 5}, xuiReadPass::Second},
    {"tilerotgameobjects", 120, {2, 5}, xuiReadPass::Second},
    {"tilerotgameobject", 119, {2, 8}, xuiReadPass::Second},
    {"wordsearchgame", 125, {2, 5}, xuiReadPass::Second},
    {"wordsearchgametiles", 127, {2, 5}, xuiReadPass::Second},
    {"wordsearchgametile", 126, {2}, xuiReadPass::None},
    {"mahjonggame", 140, {2, 5}, xuiReadPass::Second},
    {"mahjonggameboard", 141, {2, 5}, xuiReadPass::Second},
    {"mahjonggametilepiece", 142, {2}, xuiReadPass::Second},
    {"matchtwogame", 132, {2, 5}, xuiReadPass::Second},
    {"matchtwogameboard", 134, {2, 5}, xuiReadPass::Second},
    {"matchtwogametile", 133, {2}, xuiReadPass::Second},
    {"matchthreegame", 135, {2, 5}, xuiReadPass::Second},
    {"matchthreegameboard", 139, {2, 5}, xuiReadPass::Second},
    {"matchthreegametile", 136, {2}, xuiReadPass::Second},
    {"matchthreegameitem", 137, {2, 8}, xuiReadPass::None},
    {"matchthreegameitemtype", 138, {2}, xuiReadPass::Second},
    {"simonsaysgame", 146, {2, 5}, xuiReadPass::Second},
    {"simonsaysgameobjects", 148, {2, 5}, xuiReadPass::Second},
    {"simonsaysgameobject", 147, {2, 8}, xuiReadPass::Second},
    {"blockpuzzlegame", 143, {2, 5}, xuiReadPass::Second},
    {"blockpuzzlegameboard", 145, {2, 5}, xuiReadPass::Second},
    {"blockpuzzlegameblock", 144, {2}, xuiReadPass::Second},
    {"placegame", 151, {2, 5}, xuiReadPass::Second},
    {"placegameobjects", 150, {2, 5}, xuiReadPass::None},
    {"placegameobject", 149, {2, 8}, xuiReadPass::Second},
    {"finalblockpuzzlegame", 161, {2, 5}, xuiReadPass::Second},
    {"finalmahjonggame", 162, {2, 5}, xuiReadPass::Second},
    {"finaljswgame", 167, {2, 5}, xuiReadPass::Second},
    {"finaljswgamepiece", 168, {2, 8}, xuiReadPass::Second},
    {"finalpuzzle", 155, {2, 5}, xuiReadPass::Second},
    {"finalpuzzleobject", 156, {2, 8}, xuiReadPass::Second},
    {"finalsilhouettepuzzle", 158, {2, 5}, xuiReadPass::Second},
    {"finalsilhouettepuzzleobject", 159, {2, 8}, xuiReadPass::Second},
    {"finalpuzzlescrollitembox", 160, {2, 5}, xuiReadPass::Second},
    {"floatingpoints", 163, {2}, xuiReadPass::Second},
    {"hscorerow", 164, {2}, xuiReadPass::Second},
    {"hscoretable", 165, {2, 5}, xuiReadPass::Second},
    {"imagefader", 166, {2}, xuiReadPass::Second},
    {"jswgame", 169, {2, 5}, xuiReadPass::Second},
    {"jswgamescrollbox", 170, {2, 5}, xuiReadPass::Second},
    {"jswgamepiece", 171, {2, 8}, xuiReadPass::Second},
    {"jswgamepuzzle", 173, {2, 5}, xuiReadPass::Second},
    {"jswimageinfo", 174, {2, 18}, xuiReadPass::Second},
    {"specialitem1", 184, {2, 8}, xuiReadPass::Second},
    {"specialitem2", 183, {2, 8}, xuiReadPass::Second},
    {"hiddenitem", 182, {2, 8}, xuiReadPass::Second},
    {"level", 186, {2}, xuiReadPass::Second},
    {"levels", 187, {5}, xuiReadPass::Second},
    {"mission", 188, {5}, xuiReadPass::None},
    {"missions", 189, {5}, xuiReadPass::Second},
    {"listbox", 190, {2}, xuiReadPass::Second},
    {"leavedialog", 185, {2, 6}, xuiReadPass::Second},
    {"mainmenu", 191, {2, 5}, xuiReadPass::Second},
    {"map", 192, {2, 5}, xuiReadPass::Second},
    {"missiondialog", 193, {2}, xuiReadPass::Second},
    {"pausebutton", 194, {2, 3}, xuiReadPass::Second},
    {"pda", 195, {2, 5}, xuiReadPass::Second},
    {"playeronlist", 196, {2}, xuiReadPass::Second},
    {"playerprofile", 197, {2}, xuiReadPass::Second},
    {"quitbutton", 198, {2, 3}, xuiReadPass::None},
    {"radiobutton", 199, {2, 5}, xuiReadPass::Second},
    {"score", 202, {2}, xuiReadPass::Second},
    {"slider", 203, {2, 10}, xuiReadPass::Second},
    {"scenebutton", 200, {2, 3}, xuiReadPass::Second},
    {"unpausehotspot", 205, {2}, xuiReadPass::Second},
    {"wincontainer", 206, {2, 5}, xuiReadPass::Second},
    {"cluesfoundcontainer", 207, {2, 5}, xuiReadPass::Second},
    {"haimage", 209, {2, 8}, xuiReadPass::Second},
    {"hahint", 111, {2, 3}, xuiReadPass::Second},
    {"minigamedoors", 208, {2, 5}, xuiReadPass::Second},
};

TEST(kelXMLExtensionTable, EveryElementMakesItsClass) {
    // Pins the number of rows, because a row lost from the table would otherwise just go
    // unchecked. A new element needs its row and a new count here.
    ASSERT_EQ(kElements.size(), 91u);
    kelXMLExtension factory;
    for (const Element& e : kElements) {
        // All rows share the same checks, so the name is attached to each failure to tell which
        // element it belongs to.
        SCOPED_TRACE(e.name);
        std::unique_ptr<xuiNode> node = factory.createNode(fromUtf8(e.name));
        // Has to stop the test, as the checks below dereference the node. Rows after a missing
        // element are then not reached.
        ASSERT_NE(node, nullptr);
        // The qualified call runs the base class's own getType even if a derived class overrides
        // it, so this checks the id as xuiNode itself reports it.
        EXPECT_EQ(node->xuiNode::getType(), e.type);
        // Covers every id in the table, the highest being 209, and tests refusals as well as
        // matches. The levels element, for example, must answer 187 and 5 but not 2, although most
        // elements answer 2.
        for (std::int32_t k = 0; k < 256; ++k)
            EXPECT_EQ(node->isA(k), k == e.type || e.alsoAnswers.count(k) == 1) << "isA(" << k << ")";
        // The pass is asked for by type id alone, without the node.
        EXPECT_EQ(kelXMLExtension::readPass(e.type), e.pass);
    }
}

TEST(kelXMLExtensionTable, NamesOutsideTheTableMakeNothing) {
    kelXMLExtension factory;
    // Names must match exactly: another case, a trailing space or an empty name gives null, not a
    // fallback node.
    for (const char16_t* name : {u"EyeSpyArea", u"eyespyarea ", u"Container", u"", u"button", u"interactiveitem"})
        EXPECT_EQ(factory.createNode(name), nullptr) << toUtf8(name);
    EXPECT_EQ(factory.getPrefix(), u"mir");
    EXPECT_EQ(factory.getBasePrefix(), u"");
}

TEST(kelXMLExtensionTable, OnlyTheFaderAnswersATypeId) {
    kelXMLExtension factory;
    // A result of 0 does not mean that the element is unknown: createNode makes all of these, yet
    // typeId gives a number for imagefader alone. Use createNode to find out whether a name
    // exists.
    for (const Element& e : kElements)
        EXPECT_EQ(factory.typeId(u"mir", fromUtf8(e.name)), std::string(e.name) == "imagefader" ? 166 : 0) << e.name;
}

TEST(kelXMLExtensionValues, KeywordsAreExactAndCaseSensitive) {
    EXPECT_TRUE(kelParseBool(u"true"));
    // Whatever is not exactly the text true counts as false, including 1 and a version with a
    // leading space, as nothing is trimmed.
    for (const char16_t* text : {u"false", u"True", u"TRUE", u"1", u"", u" true"}) EXPECT_FALSE(kelParseBool(text));
    struct Case {
        const char16_t* text;
        std::int32_t horizontal;
        std::int32_t vertical;
    };
    // Each text goes through both parsers. A keyword of one axis gives 0 on the other: right is 2
    // horizontally and 0 vertically. Since left, top and unknown words are 0 as well, a misspelled
    // keyword cannot be told from the default.
    for (const Case& c : {Case{u"center", 1, 0}, Case{u"right", 2, 0}, Case{u"middle", 0, 1}, Case{u"bottom", 0, 2},
                          Case{u"Center", 0, 0}, Case{u"left", 0, 0}, Case{u"top", 0, 0}, Case{u"", 0, 0}}) {
        EXPECT_EQ(kelParseHorizontalAlign(c.text), c.horizontal) << toUtf8(c.text);
        EXPECT_EQ(kelParseVerticalAlign(c.text), c.vertical) << toUtf8(c.text);
    }
}

TEST(kelXMLExtensionValues, FindByIdOfTypeChecksTheKind) {
    xuiXMLNodeCache cache;
    xuiImage image;
    cache.add(u"pic", &image);
    EXPECT_EQ(kelFindNodeByIdOfType(u"pic", cache, xuiNodeType::Image), &image);
    // The kind may be a broader one: an image is also found when a control is asked for.
    EXPECT_EQ(kelFindNodeByIdOfType(u"pic", cache, xuiNodeType::Control), &image);
    // An id that exists but has the wrong kind gives null, the same answer as an id that was never
    // added.
    EXPECT_EQ(kelFindNodeByIdOfType(u"pic", cache, xuiNodeType::Button), nullptr);
    EXPECT_EQ(kelFindNodeByIdOfType(u"none", cache, xuiNodeType::Image), nullptr);
}

// The caller owns the document and has to keep it while using nodes found in it.
std::unique_ptr<xuiDocument> load(const std::string& body) { return test::loadGameDocument(body); }

template <class T>
T* byId(xuiDocument& doc, std::int32_t type, std::u16string_view id) {
    return test::findGameNode<T>(&doc, type, id);
}

TEST(kelXMLExtensionReaders, PauseOverlayBindsOnlyAfterItsPauseButton) {
    struct Case {
        const char* body;
        const char16_t* expected;  // the overlay's id, or null
    };
    // The table above puts both mir:pausebutton and mir:container in the second pass, so their
    // order in the document decides. In the first case the button takes named, then the container
    // that follows replaces it. In the third the container comes first, finds no button to bind
    // to, and named stays.
    const Case cases[] = {
        // After the button, the container wins over the one the button named.
        {"<container id=\"named\"/><mir:pausebutton id=\"pb\" overlay=\"named\"/>"
         "<mir:container id=\"pauseoverlay\"/>",
         u"pauseoverlay"},
        {"<mir:pausebutton id=\"pb\"/><mir:container id=\"eyespypauseoverlay\"/>", u"eyespypauseoverlay"},
        // Before it, or with another id, the container binds nothing.
        {"<container id=\"named\"/><mir:container id=\"pauseoverlay\"/>"
         "<mir:pausebutton id=\"pb\" overlay=\"named\"/>",
         u"named"},
        {"<mir:pausebutton id=\"pb\"/><mir:container id=\"mainoverlaydlg\"/>", nullptr},
        // A toolkit container of that id is not the game's.
        {"<mir:pausebutton id=\"pb\"/><container id=\"pauseoverlay\"/>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::unique_ptr<xuiDocument> doc = load(c.body);
        ASSERT_NE(doc, nullptr);
        auto* button = byId<kelPauseButton>(*doc, kelNodeType::PauseButton, u"pb");
        ASSERT_NE(button, nullptr);
        // A null id means that the button must end up with no overlay at all. Otherwise the
        // pointer is checked before its id is read.
        if (c.expected) {
            ASSERT_NE(button->overlay, nullptr);
            EXPECT_EQ(button->overlay->getId(), c.expected);
        } else {
            EXPECT_EQ(button->overlay, nullptr);
        }
    }
    // With no pause button the overlay container is only a container.
    std::unique_ptr<xuiDocument> doc = load("<mir:container id=\"pauseoverlay\"/>");
    // Reading the overlay container without a button must neither fail the load nor lose the
    // container.
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(byId<xuiContainer>(*doc, xuiNodeType::Container, u"pauseoverlay"), nullptr);
}

TEST(kelXMLExtensionReaders, ItemsTakeEventsWhateverTheirFlags) {
    std::unique_ptr<xuiDocument> doc = load(
        "<mir:hiddenitem id=\"h\" flags=\"traverse render\"/><mir:specialitem1 id=\"s1\" flags=\"render\"/>"
        "<mir:specialitem2 id=\"s2\" flags=\"\"/><mir:eyespyanimation id=\"a\" flags=\"render\"/>");
    ASSERT_NE(doc, nullptr);
    // Returns 0xff when no node is found, so a missing element shows up as a wrong flag value
    // instead of a null dereference.
    auto flags = [&](std::int32_t type, const char16_t* id) {
        xuiNode* node = xuiNodeSearchTraversal::findById(doc.get(), type, id);
        return node ? node->getFlags() : 0xffu;
    };
    // The reader adds Events to the flags written in the document and keeps the others, so
    // traverse and render are still set.
    EXPECT_EQ(flags(kelNodeType::HiddenItem, u"h"), xuiNodeFlags::Traverse | xuiNodeFlags::Render | xuiNodeFlags::Events);
    EXPECT_EQ(flags(kelNodeType::SpecialItem1, u"s1"), xuiNodeFlags::Render | xuiNodeFlags::Events);
    // An empty flags text contributes nothing, which leaves Events as the only flag.
    EXPECT_EQ(flags(kelNodeType::SpecialItem2, u"s2"), xuiNodeFlags::Events);
    // An element without a reader keeps what its flags and the image reader gave it.
    EXPECT_EQ(flags(kelNodeType::EyeSpyAnimation, u"a"), xuiNodeFlags::Render);
}

}  // namespace
