/*
 * Loads small documents from memory and checks the tree the parser builds from them. Loading takes
 * two passes: pass 0 creates the nodes and runs the readers that need only what came earlier, and
 * pass 1 runs the readers again, when every id is known. Extensions supply nodes and readers for a
 * prefix, and several tests register small ones that record what they are called with. Other tests
 * cover where nodes end up, which documents are refused and how deep a document may nest.
 */
#include "engine/xuiXMLParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiPickingTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuicmnXMLExtension.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

std::unique_ptr<xuiDocument> load(const std::string& xml, xuiXMLParser& parser) {
    return parser.loadDocumentFromMemory(xml.data(), xml.size());
}

// The parser and its extension are gone when this returns, so every test that uses it also relies
// on the document standing without them.
std::unique_ptr<xuiDocument> load(const std::string& xml) {
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    return load(xml, parser);
}

// Gives null both when nothing has that type and id and when the node found is of another class,
// so callers check the result before using it.
template <class T>
T* byId(xuiDocument* doc, std::int32_t type, std::u16string_view id) {
    return dynamic_cast<T*>(xuiNodeSearchTraversal::findById(doc, type, id));
}

TEST(xuiParseNodeFlags, Words) {
    // The words stand for traverse 1, update 2, render 4 and events 8, and are added up. A comma
    // is dropped before a word but spoils the word it follows: "render, events" gives only 8,
    // "render ,events" gives 4 + 8 = 12. Letter case matters. A long word is cut every 10
    // characters, so the ten x's fall away and "update" still counts.
    const std::pair<const char16_t*, std::uint32_t> cases[] = {
        {u"render events", 12},  {u"render, events", 8}, {u"render ,events", 12}, {u"", 0},
        {u"traverse update render events", 15}, {u"Render", 0}, {u"\trender\n", 4},
        {u"rendereventsupdate", 0},  // cut into 10-character pieces: "renderever", "tsupdate"
        {u"xxxxxxxxxxupdate", 2},
    };
    for (auto [text, flags] : cases) EXPECT_EQ(xuiParseNodeFlags(text), flags) << toUtf8(text);
}

TEST(xuiSplitQualifiedName, FirstColon) {
    std::u16string_view prefix, local;
    xuiSplitQualifiedName(u"mir:a:b", prefix, local);
    EXPECT_EQ(prefix, u"mir");
    EXPECT_EQ(local, u"a:b");
    // The same variables are used again, so this also shows that a name without a colon clears the
    // old prefix instead of leaving "mir" in it.
    xuiSplitQualifiedName(u"image", prefix, local);
    EXPECT_EQ(prefix, u"");
    EXPECT_EQ(local, u"image");
}

TEST(xuiXMLParser, CommonAttributes) {
    auto doc = load(R"(<xui>
        <container id="box" x="5" y="6" flags="render events" alpha="0.5">
          <frame id="f" x="1" y="2" w="30" h="40" clip="false"/>
        </container>
        <container id="auto" x="" y="7"/>
        <image id="plain"/>
      </xui>)");
    ASSERT_NE(doc, nullptr);
    auto* box = byId<xuiContainer>(doc.get(), 5, u"box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getFlags(), 12u);
    EXPECT_FLOAT_EQ(box->getAlpha(), 0.5f);
    // The indices stand for x, y, w and h. The box gives x and y, so these are fixed, while the
    // missing w and h are worked out from its content.
    EXPECT_EQ(box->getAutoSize(0), 0);
    EXPECT_EQ(box->getAutoSize(1), 0);
    EXPECT_EQ(box->getAutoSize(2), 1);
    EXPECT_EQ(box->getAutoSize(3), 1);
    // The size reaches to the far edge of the frame inside: 1 + 30 = 31 wide and 2 + 40 = 42 high.
    EXPECT_EQ(box->getRect(false), xuiRect(5, 6, 31, 42));
    auto* frame = byId<xuiControl>(doc.get(), 7, u"f");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getParent(), box);
    EXPECT_FALSE(frame->getClip());
    auto* autoBox = byId<xuiContainer>(doc.get(), 5, u"auto");
    ASSERT_NE(autoBox, nullptr);
    EXPECT_EQ(autoBox->getAutoSize(0), 1) << "an empty value is automatic";
    EXPECT_EQ(autoBox->getAutoSize(1), 0);
    auto* plain = byId<xuiControl>(doc.get(), 8, u"plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getParent(), doc.get());
    // Clipping is on unless the document turns it off, as the frame above does.
    EXPECT_TRUE(plain->getClip());
}

TEST(xuiXMLParser, NestingSkipsElementsThatTakeNoChildren) {
    auto doc = load(R"(<xui>
        <container id="outer">
          <image id="img"><frame id="inner"/></image>
          <unknown><container id="deep"/></unknown>
          <mir:thing><container id="game"/></mir:thing>
          <clock><frame id="underclock"/></clock>
        </container>
      </xui>)");
    ASSERT_NE(doc, nullptr);
    auto* outer = byId<xuiContainer>(doc.get(), 5, u"outer");
    ASSERT_NE(outer, nullptr);
    std::vector<std::u16string> ids;
    for (std::int32_t i = 0; i < outer->childCount(); ++i) ids.push_back(outer->childAt(i)->getId());
    // An image takes no children, and the unknown element, the mir element (no extension is
    // registered for it here) and the clock make no node. What stands inside them goes to the
    // nearest container around them, in document order, so "inner" becomes the sibling after
    // "img".
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"img", u"inner", u"deep", u"game", u"underclock"}));
    // Nothing climbs past the container to the document itself.
    EXPECT_EQ(doc->childCount(), 1);
}

TEST(xuiXMLParser, ReferencesForwardOnlyInTheSecondPass) {
    auto doc = load(R"(<xui>
        <image id="img" tex="later"/>
        <label id="lab" font="laterfont"/>
        <texture id="later"/>
        <font id="laterfont"/>
        <font id="firstfont"/>
        <label id="lab2" font="firstfont"/>
      </xui>)");
    ASSERT_NE(doc, nullptr);
    auto* img = byId<xuiImage>(doc.get(), 8, u"img");
    auto* lab = byId<xuiLabel>(doc.get(), 9, u"lab");
    auto* lab2 = byId<xuiLabel>(doc.get(), 9, u"lab2");
    ASSERT_TRUE(img && lab && lab2);
    // The image looks its texture up in the second pass, when the whole file has been read, so a
    // later texture is found.
    EXPECT_EQ(img->getTexture(), xuiNodeSearchTraversal::findById(doc.get(), 24, u"later"));
    // The label looks its font up in the first pass, when "laterfont" has not been read yet, and
    // the second pass does not make up for it. A font therefore has to stand before the labels
    // that use it, as "firstfont" does.
    EXPECT_EQ(lab->getFont(), nullptr);
    EXPECT_NE(lab2->getFont(), nullptr);
}

TEST(xuiXMLParser, DuplicateIdsNameTheLaterNode) {
    auto doc = load(R"(<xui>
        <texture id="t"/>
        <texture id="t"/>
        <image id="img" tex="t"/>
      </xui>)");
    ASSERT_NE(doc, nullptr);
    auto* img = byId<xuiImage>(doc.get(), 8, u"img");
    ASSERT_NE(img, nullptr);
    auto* group = static_cast<xuiGroup*>(doc.get());
    // Both textures stay in the tree, but the id leads to the second, at index 1.
    EXPECT_EQ(img->getTexture(), group->childAt(1));
}

TEST(xuiXMLParser, ResourcesUnderAContainerAreKeptButNotChildren) {
    auto doc = load(R"(<xui>
        <container id="box">
          <texture id="tex"/>
          <sfx id="snd"/>
          <image id="img" tex="tex"/>
        </container>
      </xui>)");
    ASSERT_NE(doc, nullptr);
    auto* box = byId<xuiContainer>(doc.get(), 5, u"box");
    auto* img = byId<xuiImage>(doc.get(), 8, u"img");
    ASSERT_TRUE(box && img);
    // A texture and a sound are not controls, so the container takes only the image. The document
    // owns the other two, or nothing would keep them alive for the image that points at one.
    EXPECT_EQ(box->childCount(), 1);
    ASSERT_NE(img->getTexture(), nullptr);  // read in the first pass, so it resolved
    auto* kept = dynamic_cast<xuiXMLDocument*>(doc.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->orphans().size(), 2u);
    // Kept nodes stand in the order they were read: the texture, then the sound.
    EXPECT_EQ(kept->orphans()[0].get(), img->getTexture());
}

TEST(xuiXMLParser, ResourceKeptUnderAKeptGroupStaysAlive) {
    // The group under the container is kept apart; the texture under the
    // container inside that group is kept apart as well and must outlive
    // the load, since the image names it.
    auto doc = load(R"(<xui>
        <container id="outer">
          <group id="g"><container id="inner"><texture id="tex"/></container></group>
          <image id="img" tex="tex"/>
        </container>
      </xui>)");
    ASSERT_NE(doc, nullptr);
    auto* img = byId<xuiImage>(doc.get(), 8, u"img");
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->getTexture(), nullptr);
    auto* kept = dynamic_cast<xuiXMLDocument*>(doc.get());
    ASSERT_NE(kept, nullptr);
    // The group comes first since it is read first. The inner container belongs to that group and
    // is not counted here.
    ASSERT_EQ(kept->orphans().size(), 2u);
    EXPECT_EQ(kept->orphans()[1].get(), img->getTexture());
    // Reading the id goes through the image's pointer, which would dangle if the texture had died
    // with the load.
    EXPECT_EQ(img->getTexture()->getId(), u"tex");
}

TEST(xuiXMLParser, FailuresReturnNothing) {
    // In order: no text, an unclosed element, a wrong document element, a second document element,
    // text after the end and no markup at all. Each gives null, not an exception or half a tree.
    const char* cases[] = {
        "",
        "<xui><image id='a'></xui>",
        "<container><image id='a'/><texture id='t'/></container>",
        "<xui/><junk/>",
        "<xui><container><texture/></container></xui>trailing",
        "not xml at all",
    };
    for (const char* xml : cases) EXPECT_EQ(load(xml), nullptr) << xml;
    xuiXMLParser parser;
    // Files that can't be opened give null too, as long as no archive is mounted.
    EXPECT_EQ(parser.loadDocument(u""), nullptr);
    EXPECT_EQ(parser.loadDocument(u"/no/such/file.xui"), nullptr);
}

TEST(xuiXMLParser, DocumentElementInsideAnotherIsReadAsGroup) {
    // The texture stands after the inner xui element has closed. If that closing tag started the
    // second pass, "t" would still be unknown and the image would stay without a texture.
    auto doc = load(R"(<xui><group id="g"><xui id="inner"><image id="img" tex="t"/></xui></group><texture id="t"/></xui>)");
    ASSERT_NE(doc, nullptr);
    auto* img = byId<xuiImage>(doc.get(), 8, u"img");
    ASSERT_NE(img, nullptr);
    EXPECT_NE(img->getTexture(), nullptr) << "pass 1 ran once, over the whole file";
}

// Records every reader call of the game's prefix.
class Recorder : public xuiXMLExtension {
public:
    explicit Recorder(std::vector<std::string>& log) : xuiXMLExtension(u"mir", u""), log_(log) {}
    std::unique_ptr<xuiNode> createNode(std::u16string_view local) override {
        if (local == u"picture") return std::make_unique<xuiImage>();
        return nullptr;
    }
    void readAttributes(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache,
                        std::int32_t phase) override {
        auto* image = dynamic_cast<xuiImage*>(node);
        // The suffix tells whether the image already had its texture when this reader ran, which
        // shows the order of the two readers.
        log_.push_back("mir" + std::to_string(phase) + (image && image->getTexture() ? "+tex" : ""));
    }

private:
    std::vector<std::string>& log_;
};

TEST(xuiXMLParser, GameReadersRunAfterTheToolkitsInBothPasses) {
    std::vector<std::string> log;
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<Recorder>(log));
    // The texture follows the picture, so it can't be set in pass 0. The log must show "+tex" for
    // pass 1 alone.
    auto doc = load(R"(<xui><mir:picture id="p" tex="t"/><texture id="t"/></xui>)", parser);
    ASSERT_NE(doc, nullptr);
    // The toolkit's image reader runs in pass 1, before the game's.
    EXPECT_EQ(log, (std::vector<std::string>{"mir0", "mir1+tex"}));
    auto* picture = byId<xuiImage>(doc.get(), 8, u"p");
    ASSERT_NE(picture, nullptr);
    // An image made by another extension's createNode still gets the toolkit's image defaults,
    // here no Events flag.
    EXPECT_FALSE(picture->hasFlags(xuiNodeFlags::Events));
}

// The second pass reads each node with its own element's attributes, also
// when pass 1 has moved nodes out of document order.
TEST(xuiXMLParser, SecondPassFindsEachNodesElementOutOfDocumentOrder) {
    class Mover : public xuiXMLExtension {
    public:
        explicit Mover(std::vector<std::string>& log) : xuiXMLExtension(u"mir", u""), log_(log) {}
        std::unique_ptr<xuiNode> createNode(std::u16string_view local) override {
            if (local == u"box") return std::make_unique<xuiImage>();
            return nullptr;
        }
        void readAttributes(xuiNode* parent, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&,
                            std::int32_t phase) override {
            auto* box = dynamic_cast<xuiImage*>(node);
            auto* container = dynamic_cast<xuiContainer*>(parent);
            // The node is already a child of its parent when its reader runs, so it can be taken
            // out and put back at index 0. Tree order then differs from document order.
            if (phase == 0 && box && container && xmlGetAttributeView(u"", a, u"front") == u"1")
                container->insertChild(container->removeChild(box), 0);
            if (phase == 1) log_.push_back(toUtf8(node->getId()) + "=" + toUtf8(xmlGetAttributeView(u"", a, u"tag")));
        }

    private:
        std::vector<std::string>& log_;
    };
    std::vector<std::string> log;
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<Mover>(log));
    auto doc = load(R"(<xui><container id="k">
        <mir:box id="a" tag="1"/><mir:box id="b" tag="2"/><mir:box id="c" tag="3" front="1"/>
        <mir:box id="d" tag="4"/><mir:box id="e" tag="5" front="1"/>
      </container></xui>)",
                    parser);
    ASSERT_NE(doc, nullptr);
    // Pass 0 builds "a b", moves c to the front for "c a b", adds d and moves e to the front: "e c
    // a b d". Pass 1 follows that order, and each id must still come with its own tag, not with
    // the tag found at the same place in the document.
    EXPECT_EQ(log, (std::vector<std::string>{"e=5", "c=3", "a=1", "b=2", "d=4"}));
}

// Pass 1 reads every element with the very attributes pass 0 read: each
// name and value, in order, empty ones, long ones (past the blocks they are
// kept in), many of them and characters beyond the basic plane included.
TEST(xuiXMLParser, SecondPassReadsTheAttributesTheFirstRead) {
    class Echo : public xuiXMLExtension {
    public:
        // A reference to two lists, one for each pass, so the phase number serves as the index.
        explicit Echo(std::vector<std::u16string> (&seen)[2]) : xuiXMLExtension(u"mir", u""), seen_(seen) {}
        std::unique_ptr<xuiNode> createNode(std::u16string_view) override { return std::make_unique<xuiImage>(); }
        void readAttributes(xuiNode*, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&, std::int32_t phase) override {
            // One line for each element, with the attribute count first and then every name and
            // value: "#3|id=|x=|tag=1". The count tells an element without attributes from one
            // whose attributes were lost.
            std::u16string all = u"#" + fromAscii(std::to_string(a.size()));
            for (std::size_t i = 0; i < a.size(); ++i) all.append(u"|").append(a.name(i)).append(u"=").append(a.value(i));
            seen_[phase].push_back(all);
        }

    private:
        std::vector<std::u16string> (&seen_)[2];
    };
    std::string many;
    // Attribute a0 is empty and each later value is one character longer, up to 49 for a49.
    for (int i = 0; i < 50; ++i) many += " a" + std::to_string(i) + "=\"" + std::string(i, 'v') + "\"";
    const std::string xml = "<xui><mir:a/><mir:b id=\"\" x=\"\" tag=\"1\"/><mir:c long=\"" + std::string(20000, 'L') +
                            "\" after=\"2\"/><mir:d" + many + "/><mir:e t=\"\xF0\x9F\x90\x9F &amp; \xC3\xA9\"/>" +
                            "<mir:f z=\"" + std::string(9000, 'z') + "\"/></xui>";
    std::vector<std::u16string> seen[2];
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<Echo>(seen));
    ASSERT_NE(load(xml, parser), nullptr);
    ASSERT_EQ(seen[0].size(), 6u);
    EXPECT_EQ(seen[0][0], u"#0");
    EXPECT_EQ(seen[0][1], u"#3|id=|x=|tag=1");
    // "#2|long=" and "|after=2" are 8 characters each, which makes the 16 beside the long value.
    EXPECT_EQ(seen[0][2].size(), 16u + 20000u);
    // The four bytes and the two bytes of UTF-8 arrive as one character each, and the entity as a
    // plain ampersand.
    EXPECT_EQ(seen[0][4], u"#1|t=\U0001F41F & \u00E9");
    for (std::size_t i = 0; i < seen[0].size(); ++i) EXPECT_EQ(seen[1][i], seen[0][i]) << i;
    EXPECT_EQ(seen[1].size(), seen[0].size());
}

TEST(xuiXMLParser, BaseChainThatComesBackEnds) {
    class Loop : public xuiXMLExtension {
    public:
        Loop(std::u16string p, std::u16string b, int& calls) : xuiXMLExtension(std::move(p), std::move(b)), calls_(calls) {}
        std::unique_ptr<xuiNode> createNode(std::u16string_view) override { return std::make_unique<xuiImage>(); }
        void readAttributes(xuiNode*, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&, std::int32_t) override {
            ++calls_;
        }
        int& calls_;
    };
    int calls = 0;
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    // Each of these two extensions names the other as its base, so following the bases would never
    // end unless the parser notices the return. Both count into the same variable.
    parser.addExtension(std::make_unique<Loop>(u"a", u"b", calls));
    parser.addExtension(std::make_unique<Loop>(u"b", u"a", calls));
    auto doc = load("<xui><a:x/></xui>", parser);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(calls, 4);  // each reader once per pass
}

// The loader bounds nesting, so every walk of a loaded tree (and its
// destruction) stays within that depth.
TEST(xuiXMLParser, NestingBeyondTheLimitIsRefusedAndTheDeepestTreeIsWalked) {
    for (const char* level : {"container", "group"}) {
        SCOPED_TRACE(level);
        const std::string open = std::string("<") + level + " w=\"50\" h=\"50\">", close = std::string("</") + level + ">";
        // The document element and the label count as levels too.
        auto document = [&](int levels) {
            // The depth is levels + 2, for the document element outside and the label inside.
            return "<xui>" + test::nested(levels, open, close, "<label id=\"deep\" w=\"5\" h=\"5\"/>") + "</xui>";
        };
        // One level too many: xmlMaxDepth - 1 + 2 is xmlMaxDepth + 1.
        EXPECT_EQ(load(document(xmlMaxDepth - 1)), nullptr);
        // Far past the limit, the text must be refused without the parser running out of stack on
        // the way.
        EXPECT_EQ(load(document(200000)), nullptr);

        // Exactly xmlMaxDepth levels, the deepest document that loads.
        auto doc = load(document(xmlMaxDepth - 2));
        ASSERT_NE(doc, nullptr);
        xuiControl* deep = byId<xuiLabel>(doc.get(), xuiNodeType::Label, u"deep");
        ASSERT_NE(deep, nullptr);
        xuiUpdateTraversal(0.01f).traverse(doc.get());
        // Gives the rendering walk an area to draw.
        doc->addDirtyRect({0, 0, 50, 50});
        xuiRenderContext context(nullptr);
        context.setClipRect({0, 0, 640, 480});
        xuiRenderingTraversal(context).traverse(doc.get());
        xuiEventTraversal(test::down(2, 2)).traverse(doc.get());
        // As with the walks above, the result does not matter: each walk only has to come back
        // from the deepest tree.
        xuiPickingTraversal().pick(-1, doc.get(), 2, 2);
        std::vector<xuiNode*> all;
        xuiNodeSearchTraversal::findAllOfType(all, doc.get(), xuiNodeType::Label);
        EXPECT_EQ(all.size(), 1u);
    }
}

}  // namespace
