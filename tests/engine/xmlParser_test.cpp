/*
 * Feeds documents to the XML parser and checks what its handlers receive: events in order,
 * attribute lookups, stored strings and typed settings. Small handler classes record, count or
 * throw, and the tests compare their state once the parse has returned. Input comes from memory or
 * from a path, and for a path a colon, an absolute name or the selected mount decides where the
 * bytes are found. The mount table is global state shared between tests, so the three tests that
 * mount under the name xmltest unmount it again at their end.
 */
#include "engine/xmlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/mirpack.h"

using namespace kel;

namespace {

std::string u8(std::u16string_view s) { return toUtf8(s); }

// Writes down every event it sees, so a test can compare the whole stream.
class Recorder : public xmlParser {
public:
    // One string for each event: a start tag with its attributes, an end tag, or a text run
    // between single quotes. Joined together they read almost like the document, which keeps the
    // expected values short.
    std::vector<std::string> events;
    void startElement(std::u16string_view name, const xmlAttributeList& attributes) override {
        std::string e = "<" + u8(name);
        // Values are looked up by name instead of by index, so the recorded text shows string
        // table substitution. A name given twice would therefore show its first value both times.
        for (std::size_t i = 0; i < attributes.size(); ++i)
            e += " " + u8(attributes.name(i)) + "=" + u8(xmlGetAttribute(u"", attributes, attributes.name(i)));
        events.push_back(e + ">");
    }
    void endElement(std::u16string_view name) override { events.push_back("</" + u8(name) + ">"); }
    void characterData(std::u16string_view text) override { events.push_back("'" + u8(text) + "'"); }
};

// Asks for character data unless told otherwise. The handler may be null, in which case the return
// value is the sole outcome.
bool parse(const std::string& xml, xmlParser* handler, int flags = xmlParseCharacterData) {
    return xmlParseBuffer(xml.data(), xml.size(), handler, flags);
}

// Neighbouring runs of text as one: a parse fed in pieces may split a run
// anywhere, and every reader of text appends what it is given.
std::vector<std::string> textRunsJoined(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const std::string& e : events) {
        // The first character tells the kinds apart, since tags begin with '<' and text with a
        // quote. Merging drops the closing quote of the earlier run and the opening quote of the
        // later one: 'ab' followed by 'cd' becomes 'abcd'. Calling front() is valid because a
        // recorded event holds at least two characters, even for an empty run.
        if (!out.empty() && e.front() == '\'' && out.back().front() == '\'')
            out.back() = out.back().substr(0, out.back().size() - 1) + e.substr(1);
        else
            out.push_back(e);
    }
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s;
    return out;
}

TEST(xmlParser, EventsInOrderWithPrefixAndAttributes) {
    Recorder r;
    ASSERT_TRUE(parse("<xui><mir:button id=\"b\" x=\"1\">Go</mir:button><a/></xui>", &r));
    // The prefix stays part of the element name, and the self-closing a produces both a start and
    // an end event, just as an empty pair of tags would.
    EXPECT_EQ(joined(r.events), "<xui><mir:button id=b x=1>'Go'</mir:button><a></a></xui>");
    // Recorder overrides all three handlers without calling the base class, yet the text is still
    // gathered, so the buffer does not depend on what an override does.
    EXPECT_EQ(r.textBuffer(), u"Go");

    Recorder quiet;  // without the flag no character data arrives
    ASSERT_TRUE(parse("<xui>text<a>more</a></xui>", &quiet, 0));
    EXPECT_EQ(joined(quiet.events), "<xui><a></a></xui>");
}

TEST(xmlParser, RejectsBadInput) {
    Recorder r;
    // In order: no document at all, an element left open, a mismatched end tag, text without
    // markup, an unquoted attribute value, and a second root element. The last is made of two
    // valid pieces and fails because a document has one root.
    const std::string bad[] = {"", "<a>", "<a></b>", "not xml", "<a x=1/>", "<a/><b/>"};
    for (const auto& xml : bad) EXPECT_FALSE(parse(xml, &r)) << xml;
    // A null buffer with a non-zero length has to be refused before any byte is read.
    EXPECT_FALSE(xmlParseBuffer(nullptr, 10, &r, 0));
    EXPECT_TRUE(parse("<a/>", nullptr));  // no handler: parsed, nothing called
}

TEST(xmlParser, ReadsUtf8WhateverTheDeclaration) {
    // The same two bytes, c3 a9, stand for one accented letter in UTF-8. If the ISO-8859-1
    // declaration were followed they would come out as two characters, and the made-up encoding
    // name would leave the parser with no decoder to use.
    const std::string docs[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xc3\xa9</a>",
        "<?xml version=\"1.0\" encoding=\"x-made-up\"?><a>caf\xc3\xa9</a>",
        "<a>caf\xc3\xa9</a>",
    };
    for (const auto& xml : docs) {
        Recorder r;
        ASSERT_TRUE(parse(xml, &r)) << xml;
        EXPECT_EQ(r.textBuffer(), u"caf\u00e9");
    }
}

TEST(xmlParser, ExternalEntitiesReadAsEmpty) {
    const test::ScratchDirectory dir("mirxml");
    test::writeFile(dir.path() / "secret.txt", "secret");
    Recorder r;
    // The entity names a file that really exists, so an empty result means its content was left
    // out, not that it could not be found. The parse also has to carry on behind the reference,
    // which the b element and the text after it show.
    std::string xml = "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + dir.string() + "/secret.txt\">]><a>&e;<b/>after</a>";
    ASSERT_TRUE(parse(xml, &r));
    // The reference leaves no trace in the stream, not even an empty text event between the two
    // start tags.
    EXPECT_EQ(joined(r.events), "<a><b></b>'after'</a>");

    Recorder inner;  // internal entities still work
    ASSERT_TRUE(parse("<!DOCTYPE a [<!ENTITY e \"hi\">]><a>&e;</a>", &inner));
    EXPECT_EQ(joined(inner.events), "<a>'hi'</a>");
}

// Counts elements and the deepest nesting it was handed.
class DepthProbe : public xmlParser {
public:
    int depth = 0, deepest = 0, starts = 0;
    void startElement(std::u16string_view, const xmlAttributeList&) override {
        ++starts;
        // The depth is raised before it is compared, so the root element counts as depth 1 and a
        // chain of n elements gives a deepest value of n.
        deepest = std::max(deepest, ++depth);
    }
    void endElement(std::u16string_view) override { --depth; }
};

TEST(xmlParser, NestingDeeperThanTheLimitIsRefused) {
    {
        // The limit itself is still allowed: a chain of exactly xmlMaxDepth elements parses and is
        // handed over in full.
        DepthProbe p;
        EXPECT_TRUE(parse(test::nested(xmlMaxDepth, "<a>", "</a>"), &p));
        EXPECT_EQ(p.deepest, xmlMaxDepth);
    }
    // One level too many and a vast number of levels must end the same way. The deepest value
    // stays at the limit, so the element that breaks it is refused before the handler hears of it.
    for (int depth : {xmlMaxDepth + 1, 200000}) {
        DepthProbe p;
        EXPECT_FALSE(parse(test::nested(depth, "<a>", "</a>"), &p)) << depth;
        EXPECT_EQ(p.deepest, xmlMaxDepth) << depth;
        EXPECT_FALSE(parse(test::nested(depth, "<a>", "</a>"), nullptr)) << depth;  // counted without a handler too
    }
    // Depth, not the number of elements, is bounded.
    DepthProbe wide;
    // The b element closes before the c chain begins, so it adds to the count but not to the
    // depth. The chain has xmlMaxDepth - 1 elements below the root and reaches the limit exactly,
    // while xmlMaxDepth + 1 elements are started in total.
    EXPECT_TRUE(parse("<a>" + test::nested(1, "<b>", "</b>") + std::string(20000, ' ') +
                          test::nested(xmlMaxDepth - 1, "<c>", "</c>") + "</a>",
                      &wide));
    EXPECT_EQ(wide.starts, 1 + 1 + xmlMaxDepth - 1);
}

TEST(xmlParser, RefusesEntityExpansionBomb) {
    std::string xml = "<!DOCTYPE a [<!ENTITY x0 \"xxxxxxxxxxxxxxxx\">";
    // Each entity refers to the one before it ten times, so the length grows tenfold per level.
    // From the 16 characters of x0, x11 would expand to 16 times 10 to the 11th, or 1.6 trillion
    // characters, out of a document of less than 700 bytes. The document is well formed, so the
    // refusal has to come from a bound on expansion.
    for (int i = 1; i < 12; ++i) {
        std::string prev = "&x" + std::to_string(i - 1) + ";";
        std::string body;
        for (int k = 0; k < 10; ++k) body += prev;
        xml += "<!ENTITY x" + std::to_string(i) + " \"" + body + "\">";
    }
    xml += "]><a>&x11;</a>";
    xmlParser plain;
    EXPECT_FALSE(parse(xml, &plain));
}

// Throws at one chosen event: a bare name means the start of that element, a name with a leading
// slash its end, and #text the first text run. The three places throw different exception types,
// so a test can tell that the type survives the way through the parser.
class Thrower : public xmlParser {
public:
    int starts = 0, ends = 0, texts = 0;
    // Just the pointer is kept, so the text must outlive the handler; the tests pass string
    // literals.
    const char16_t* throwAt;
    explicit Thrower(const char16_t* at) : throwAt(at) {}
    void startElement(std::u16string_view name, const xmlAttributeList&) override {
        // Counting comes before the throw here and in the other two handlers, so the event that
        // throws is included in the totals.
        ++starts;
        // Comparing a view with a character pointer compares the text, not the addresses.
        if (name == throwAt) throw ArgumentException(u"t.cpp", 1, u"from start");
    }
    void endElement(std::u16string_view name) override {
        ++ends;
        if (std::u16string(u"/") + std::u16string(name) == throwAt) throw IOException(u"t.cpp", 2, u"from end");
    }
    void characterData(std::u16string_view) override {
        ++texts;
        if (std::u16string_view(throwAt) == u"#text") throw Exception(u"t.cpp", 3, u"from text");
    }
};

TEST(xmlParser, HandlerExceptionReachesCallerAndStopsParse) {
    const std::string xml = "<a><b>x</b><c/><d/></a>";
    {
        // The second start tag throws, so two starts are counted and nothing later arrives: not
        // the text x, and not the end of b.
        Thrower t(u"b");
        EXPECT_THROW(parse(xml, &t), ArgumentException);
        EXPECT_EQ(t.starts, 2);
        EXPECT_EQ(t.ends, 0);
        EXPECT_EQ(t.texts, 0);
    }
    {
        // Here the end of b throws. The starts stay at two because c and d, which come later in
        // the document, are no longer reported.
        Thrower t(u"/b");
        EXPECT_THROW(parse(xml, &t), IOException);
        EXPECT_EQ(t.starts, 2);
        EXPECT_EQ(t.ends, 1);
    }
    {
        Thrower t(u"#text");
        // Caught by hand instead of with EXPECT_THROW, because the message has to be compared as
        // well.
        try {
            parse(xml, &t);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), u"from text");
        }
        EXPECT_EQ(t.ends, 0);
    }
}

TEST(xmlParser, GetAttribute) {
    xmlStringTable table;
    table.set(u"title", u"Mirelune");
    table.set(u"", u"empty key");
    xmlAttributeList withTable(&table);
    xmlAttributeList noTable;
    // Both lists receive the same entries, so any difference in what they return comes from the
    // table alone.
    for (auto* list : {&withTable, &noTable}) {
        list->add(u"a", u"@title");
        list->add(u"b", u"@missing");
        list->add(u"c", u"x@title");
        list->add(u"a", u"second");  // the first of a name wins
        list->add(u"Case", u"upper");
    }
    struct Case {
        const xmlAttributeList* list;
        std::u16string name, expected;
    };
    // An @ at the very start of a value asks for a table entry: @title becomes Mirelune. Without
    // such an entry, or without a table, the value is returned as written, @ included, and an @
    // further in has no meaning. The fallback dflt is for names the list lacks, and case counts,
    // so case does not find Case.
    const Case cases[] = {
        {&withTable, u"a", u"Mirelune"}, {&withTable, u"b", u"@missing"}, {&withTable, u"c", u"x@title"},
        {&withTable, u"z", u"dflt"},     {&withTable, u"case", u"dflt"},   {&withTable, u"Case", u"upper"},
        {&noTable, u"a", u"@title"},
    };
    for (const auto& c : cases) EXPECT_EQ(xmlGetAttribute(u"dflt", *c.list, c.name), c.expected) << u8(c.name);
    EXPECT_TRUE(withTable.hasAttribute(u"c"));
    EXPECT_FALSE(withTable.hasAttribute(u"C"));
}

// Every name a list holds is found however the list was made, names alike in
// length and first letter ("font", "alpha", "fnt_") included; names it does
// not hold, earlier names of a cleared list among them, are not.
TEST(xmlParser, AttributeNamesAreFoundExactlyHoweverTheListIsMade) {
    static const std::u16string_view kNames[] = {u"font", u"alpha", u"x", u"", u"texnormal", u"texpushed"};
    // The two ways of adding are driven by one flag so that the lists end up with the same names.
    // The names are literals, so views of them stay valid for as long as the lists live.
    auto fill = [](xmlAttributeList& list, bool views) {
        for (std::u16string_view name : kNames) views ? list.addView(name, u"v") : list.add(name, u"v");
    };
    xmlAttributeList added, viewed, cleared;
    fill(added, false);
    fill(viewed, true);
    // These two names exist just to be cleared. If clearing left anything of them behind, the
    // lookups of gone and fonts further down would find it.
    cleared.add(u"gone", u"v");
    cleared.add(u"fonts", u"v");
    cleared.clear();
    fill(cleared, true);
    const xmlAttributeList copied(viewed);
    xmlAttributeList assigned;
    assigned = added;
    // A separate copy is moved from, so that the added list stays intact for the checks below.
    xmlAttributeList source(added);
    const xmlAttributeList moved(std::move(source));
    const xmlAttributeList* const lists[] = {&added, &viewed, &cleared, &copied, &assigned, &moved};
    for (const xmlAttributeList* list : lists) {
        for (std::u16string_view name : kNames) EXPECT_TRUE(list->hasAttribute(name)) << u8(name);
        // Near misses on purpose: fnt_ has the length and first letter of font, y the length of x,
        // and Font differs from font in case alone.
        for (std::u16string_view name : {u"fnt_", u"gone", u"fonts", u"y", u"texhover", u"Font"})
            EXPECT_FALSE(list->hasAttribute(name)) << u8(name);
    }
    // A list that has been moved from is still queried here, so it must answer as an empty one and
    // not find names that now belong to the other list.
    EXPECT_FALSE(source.hasAttribute(u"font"));
}

// Handlers read the parser's own text; a list kept past the element is a copy
// that owns its text, short texts (held inside the string) included, through
// copies, moves and later additions.
TEST(xmlParser, KeptAttributeListsOwnTheirText) {
    class Keeper : public xmlParser {
    public:
        std::vector<xmlAttributeList> kept;
        void startElement(std::u16string_view, const xmlAttributeList& attributes) override {
            // Storing the list copies it. The vector also relocates earlier lists as it grows, so
            // the text has to survive that as well as the end of the parse.
            kept.push_back(attributes);
        }
    } k;
    ASSERT_TRUE(parse("<a x=\"1\"><b id=\"a rather long identifier\" w=\"20\"/><c/></a>", &k));
    ASSERT_EQ(k.kept.size(), 3u);
    std::vector<xmlAttributeList> moved = std::move(k.kept);
    xmlAttributeList assigned;
    assigned = moved[1];
    // Overwriting the source right after the assignment shows that the assigned list has its own
    // text and does not lean on the list it came from.
    moved[1] = xmlAttributeList();
    const xmlAttributeList* lists[] = {&moved[0], &assigned};
    EXPECT_EQ(xmlGetAttribute(u"", *lists[0], u"x"), u"1");
    EXPECT_EQ(xmlGetAttribute(u"", *lists[1], u"id"), u"a rather long identifier");
    EXPECT_EQ(xmlGetAttribute(u"", *lists[1], u"w"), u"20");
    EXPECT_TRUE(moved[2].empty());

    xmlAttributeList shortOne;
    shortOne.add(u"a", u"b");
    // A short string keeps its characters inside the string object, so moving it gives them a new
    // address. A list that remembered the old addresses would read the wrong memory from here on.
    xmlAttributeList shortMoved(std::move(shortOne));
    for (int i = 0; i < 40; ++i) shortMoved.add(u"n" + fromAscii(std::to_string(i)), u"value");  // regrows its buffer
    // Entries keep the order in which they were added, so index 0 is still the pair that was there
    // before the move.
    EXPECT_EQ(shortMoved.name(0), u"a");
    EXPECT_EQ(shortMoved.value(0), u"b");
    EXPECT_EQ(xmlGetAttribute(u"", shortMoved, u"n39"), u"value");
}

TEST(xmlParser, ParsedAttributesUseTheHandlersTable) {
    xmlStringTable table;
    table.set(u"ok", u"Fine");
    Recorder r;
    // The table has to be set before the parse, because the attributes are resolved while the
    // start event is being handled.
    r.setStringTable(&table);
    ASSERT_TRUE(parse("<a label=\"@ok\" other=\"@nope\" amp=\"&amp;\"/>", &r));
    // Three outcomes side by side: @ok is found and replaced, @nope is not in the table and stays
    // as it is, and the XML entity has already been decoded to a plain ampersand.
    EXPECT_EQ(joined(r.events), "<a label=Fine other=@nope amp=&></a>");
}

TEST(xmlParser, StringTableLookup) {
    xmlStringTable table;
    // Filled beforehand so that a failed lookup can be seen to leave the caller's string alone.
    std::u16string out = u"untouched";
    EXPECT_FALSE(table.lookup(u"k", out));
    EXPECT_EQ(out, u"untouched");
    table.set(u"k", u"one");
    // Setting a key again replaces its text, which is why the size below is 1 and not 2.
    table.set(u"k", u"two");
    ASSERT_TRUE(table.lookup(u"k", out));
    EXPECT_EQ(out, u"two");
    EXPECT_EQ(table.size(), 1u);
}

// Holds the awkward cases the string reader has to settle: a line break and entities in the text,
// a repeated id, a missing id, an empty text, a text outside any section, and an id that both
// sections use.
const std::string stringFile =
    "<strings>\n"
    " <section name=\"main\">\n"
    "  <text id=\"hello\">Hello,\n  world</text>\n"
    "  <text id=\"amp\">Tom &amp; Jerry &lt;3&gt;</text>\n"
    "  <text id=\"dup\">first</text>\n"
    "  <text id=\"dup\">later</text>\n"
    "  <text>no id</text>\n"
    "  <text id=\"blank\"></text>\n"
    " </section>\n"
    " <text id=\"outside\">not stored</text>\n"
    " <section name=\"other\">\n"
    "  <text id=\"hello\">other hello</text>\n"
    "  <text id=\"only\">only other</text>\n"
    " </section>\n"
    "</strings>\n";

TEST(xmlStringParser, ReadsOnlyTheRequestedSection) {
    xmlStringTable table;
    // Present before loading, to show that a load adds to the table and does not clear it first.
    table.set(u"keep", u"kept");
    xmlStringParser parser(&table);
    ASSERT_TRUE(parser.loadBuffer(u"main", stringFile.data(), stringFile.size()));
    // The later of the two dup texts wins, a text without an id is filed under the empty key, and
    // an empty text is stored as an entry of its own and counts as found.
    const std::pair<std::u16string, std::u16string> expected[] = {
        {u"hello", u"Hello,\n  world"}, {u"amp", u"Tom & Jerry <3>"}, {u"dup", u"later"},
        {u"", u"no id"},                {u"keep", u"kept"},          {u"blank", u""},
    };
    for (const auto& [key, text] : expected) {
        std::u16string out;
        EXPECT_TRUE(table.lookup(key, out)) << u8(key);
        EXPECT_EQ(out, text) << u8(key);
    }
    // The main section has six texts, two of which share an id, so five keys are added to the one
    // already there. The exact count also rules out the text outside the sections and those of the
    // other section.
    EXPECT_EQ(table.size(), std::size(expected));

    xmlStringTable other;
    xmlStringParser otherParser(&other);
    ASSERT_TRUE(otherParser.loadBuffer(u"other", stringFile.data(), stringFile.size()));
    EXPECT_EQ(other.size(), 2u);
    EXPECT_EQ(*other.find(u"hello"), u"other hello");
}

TEST(xmlStringParser, MissingSectionAndBadFile) {
    xmlStringTable table;
    xmlStringParser parser(&table);
    // The result reports whether the document could be parsed, not whether the section was there,
    // so a caller has to look at the table to tell.
    EXPECT_TRUE(parser.loadBuffer(u"nowhere", stringFile.data(), stringFile.size()));
    EXPECT_TRUE(table.empty());
    const std::string broken = "<strings><section name=\"main\"><text id=\"a\">x</text>";
    EXPECT_FALSE(parser.loadBuffer(u"main", broken.data(), broken.size()));
}

const std::string configFile =
    "<xui>\n"
    " <one>1</one><yes>true</yes><zeroone>01</zeroone>\n"
    " <capital>True</capital><word>yes</word><two>2</two><zero>0</zero><empty></empty>\n"
    " <int> -42px</int><float>0.75</float><exp>1.5e2</exp><junk>abc</junk>\n"
    " <name attr=\"ignored\">Big Fish &amp; Co</name>\n"
    " <again>first</again><again>second</again>\n"
    "</xui>\n";

TEST(xmlConfigParser, TypedValues) {
    xmlConfigParser config;
    ASSERT_TRUE(config.loadBuffer(configFile.data(), configFile.size()));

    struct BoolCase {
        const char16_t* key;
        bool value;
    };
    // The spellings 1, true and 01 mean true. Everything else in this list is false, including
    // True with a capital and the number 2.
    const BoolCase bools[] = {{u"one", true},   {u"yes", true},  {u"zeroone", true}, {u"capital", false},
                              {u"word", false}, {u"two", false}, {u"zero", false},   {u"empty", false}};
    for (const auto& c : bools) {
        // Starts as the opposite of the expected value, so a call that reports success without
        // writing anything would be caught. The call succeeds for false values too, since its
        // result says that the key exists.
        bool out = !c.value;
        EXPECT_TRUE(config.getBool(c.key, out)) << u8(c.key);
        EXPECT_EQ(out, c.value) << u8(c.key);
    }

    struct NumCase {
        const char16_t* key;
        std::int32_t i;
        float f;
    };
    // Numbers are read from the front for as long as they make sense: the leading space is skipped
    // and the px ignored. The integer reading of 1.5e2 stops at the point and gives 1, while the
    // float reading takes the exponent and gives 150. Text with no number in it yields 0 and still
    // counts as found.
    const NumCase nums[] = {{u"int", -42, -42.0f}, {u"float", 0, 0.75f}, {u"exp", 1, 150.0f}, {u"junk", 0, 0.0f}};
    for (const auto& c : nums) {
        std::int32_t i = 7;
        float f = 7;
        EXPECT_TRUE(config.getInt(c.key, i));
        EXPECT_TRUE(config.getFloat(c.key, f));
        EXPECT_EQ(i, c.i) << u8(c.key);
        EXPECT_FLOAT_EQ(f, c.f) << u8(c.key);
    }

    std::u16string s;
    EXPECT_TRUE(config.getString(u"name", s));
    EXPECT_EQ(s, u"Big Fish & Co");
    EXPECT_TRUE(config.getString(u"again", s));
    // A repeated key keeps its last value, as in the string reader.
    EXPECT_EQ(s, u"second");
    EXPECT_FALSE(config.getString(u"xui", s));  // the root is not a key
}

TEST(xmlConfigParser, MissingKeyKeepsDefaults) {
    xmlConfigParser config;
    const std::string xml = "<xui><a>1</a></xui>";
    ASSERT_TRUE(config.loadBuffer(xml.data(), xml.size()));
    // Each variable holds a value its type would not have by default, so the checks at the end
    // show that a missing key leaves the caller's default untouched.
    bool b = true;
    std::int32_t i = 5;
    float f = 2.5f;
    std::u16string s = u"dflt";
    EXPECT_FALSE(config.getBool(u"missing", b));
    EXPECT_FALSE(config.getInt(u"missing", i));
    EXPECT_FALSE(config.getFloat(u"missing", f));
    EXPECT_FALSE(config.getString(u"missing", s));
    EXPECT_EQ(b, true);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(s, u"dflt");
}

TEST(xmlParseFile, DiskAndArchivePaths) {
    const test::ScratchDirectory dir("mirxml");
    test::writeFile(dir.path() / "plain.xml", "<xui><where>mounted</where></xui>");
    test::writeFile(dir.path() / "std:disk.xml", "<xui><where>disk</where></xui>");  // a colon means straight from disk
    test::writeFile(dir.path() / "empty.xml", "");
    std::filesystem::create_directory(dir.path() / "folder.xml");

    struct Case {
        std::u16string path;
        bool ok;
        std::u16string where;
    };
    // This test has mounted nothing yet, so whatever succeeds here was read straight from disk.
    // The colon form takes the whole name, prefix included, as the file name; std:disk.xml exists
    // under that name, while std:plain.xml does not.
    const Case cases[] = {
        {fromUtf8(dir.string()) + u"/plain.xml", true, u"mounted"},  // absolute: disk
        {u"std:disk.xml", true, u"disk"},
        {u"std:plain.xml", false, u""},  // not resolved through the mount
        {u"/no/such/file.xml", false, u""},
        {fromUtf8(dir.string()) + u"/empty.xml", false, u""},
        {fromUtf8(dir.string()) + u"/folder.xml", false, u""},  // opens, but is no file
        {u"", false, u""},
    };
    for (const auto& c : cases) {
        xmlConfigParser config;
        EXPECT_EQ(config.load(c.path), c.ok) << u8(c.path);
        std::u16string where;
        // The result is ignored on purpose: after a failed load there is no such key, and the
        // string stays empty as the case expects.
        config.getString(u"where", where);
        EXPECT_EQ(where, c.where) << u8(c.path);
    }

    // A plain name goes through the selected mount of the file system.
    gfvfsMountDirectory(u"xmltest");
    gfvfsSelect(u"xmltest");
    xmlConfigParser config;
    EXPECT_TRUE(config.load(u"plain.xml"));
    std::u16string where;
    EXPECT_TRUE(config.getString(u"where", where));
    EXPECT_EQ(where, u"mounted");
    xmlConfigParser missing;
    EXPECT_FALSE(missing.load(u"absent.xml"));
    // The mount belongs to no object in this test, so it stays until it is taken down by name. The
    // check below needs it gone.
    gfvfsUnmount(u"xmltest");

    xmlStringTable table;
    xmlStringParser strings(&table);
    EXPECT_FALSE(strings.load(u"main", u"plain.xml"));  // nothing mounted: no data
}

TEST(xmlParseFile, DiskPathsTakeEitherSeparatorAndAnyLetterCase) {
    const test::ScratchDirectory dir("mirxml");
    test::writeFile(dir.path() / "Data" / "Screens" / "Menu.xml", "<xui><where>menu</where></xui>");
    // Two files whose names differ in letter case alone, which needs a file system that tells them
    // apart.
    test::writeFile(dir.path() / "Data" / "exact.xml", "<xui><where>lower</where></xui>");
    test::writeFile(dir.path() / "Data" / "EXACT.xml", "<xui><where>upper</where></xui>");
    const std::u16string root = fromUtf8(dir.string());
    // An empty expected value also means that the load should fail. For Exact.XML neither file
    // matches exactly, so byte order decides: the capital E is 45 hex and the small e 65 hex,
    // which puts EXACT.xml first.
    const struct {
        std::u16string path;
        std::u16string where;
    } cases[] = {
        {root + u"/Data/Screens/Menu.xml", u"menu"},
        {root + u"\\Data\\Screens\\Menu.xml", u"menu"},
        {root + u"/data\\screens/MENU.XML", u"menu"},
        {root + u"/Data/exact.xml", u"lower"},  // an exact name wins over another case
        {root + u"/Data/EXACT.xml", u"upper"},
        {root + u"/data/Exact.XML", u"upper"},  // else the first in byte order
        {root + u"/data/screens/absent.xml", u""},
    };
    for (const auto& c : cases) {
        xmlConfigParser config;
        EXPECT_EQ(config.load(c.path), !c.where.empty()) << u8(c.path);
        std::u16string where;
        config.getString(u"where", where);
        EXPECT_EQ(where, c.where) << u8(c.path);
    }
}

TEST(xmlParseFile, OnlyRegularFilesOfBoundedSizeAreRead) {
    const test::ScratchDirectory dir("mirxml");
    const std::filesystem::path fifo = dir.path() / "fifo.xml";
    test::makeFifo(fifo);
    // Starts as true so that the check below also fails if the load never gets to assign its
    // result.
    bool loaded = true;
    // Opening a fifo for reading normally waits until someone opens it for writing. The load
    // therefore runs under a guard, so that a reader that waits shows up as a failure.
    EXPECT_TRUE(test::returnsPromptly(fifo, [&] { loaded = xmlConfigParser().load(fromUtf8(fifo.string())); }));
    EXPECT_FALSE(loaded);

    // A well-formed document one byte over the limit.
    std::string big = "<xui><v>1</v>";
    // The closing tag is 6 bytes long. Padding to the limit minus 5 and then adding those 6 gives
    // the limit plus 1.
    big.resize(xmlMaxDocumentSize - 6 + 1, ' ');
    big += "</xui>";
    ASSERT_EQ(big.size(), xmlMaxDocumentSize + 1);
    test::writeFile(dir.path() / "big.xml", big);
    EXPECT_FALSE(xmlConfigParser().load(fromUtf8((dir.path() / "big.xml").string())));
    EXPECT_FALSE(xmlParseBuffer(big.data(), big.size(), nullptr, 0));
    // Removes the last padding space, which sits just in front of the 6-byte closing tag. The
    // document is then exactly as long as the limit and must be accepted.
    big.erase(big.size() - 7, 1);
    EXPECT_TRUE(xmlParseBuffer(big.data(), big.size(), nullptr, 0));

    // In the archive the entry's size is checked before anything is read:
    // a stored entry claiming more than the limit is damaged.
    std::vector<mirpack::Placed> placed;
    // The entry is built empty and its header patched afterwards, so no oversized content has to
    // be produced.
    std::vector<unsigned char> archive = mirpack::build({{u"big.xml", {}, false}}, {}, &placed);
    const std::int32_t claimed = static_cast<std::int32_t>(xmlMaxDocumentSize + 1);
    for (std::size_t at : {placed[0].head + 8, placed[0].head + 12})  // size and stored size
        for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<unsigned char>(claimed >> (8 * i));
    test::writeFile("claims.z", archive);
    // Grows the file by the claimed size, so that the claimed data would lie within it and the
    // size limit is what remains to object to.
    std::filesystem::resize_file("claims.z", archive.size() + xmlMaxDocumentSize + 1);  // sparse
    gfvfsMountArchive(u"xmltest", u"claims.z");
    gfvfsSelect(u"xmltest");
    try {
        xmlConfigParser().load(u"big.xml");
        ADD_FAILURE() << "read";
    } catch (const IOException& e) {
        EXPECT_EQ(e.line(), 240);
    }
    gfvfsUnmount(u"xmltest");
}

// A document large enough to be parsed while it is decoded reads exactly as
// from memory; a damaged stream raises the archive's error, whatever the
// parse met before it, and a handler's own error still reaches the caller.
TEST(xmlParseFile, LargePackedDocumentsReadAsTheyDecode) {
    const test::ScratchDirectory dir("mirxml");
    std::string xml = "<xui>";
    for (int i = 0; xml.size() < 300000; ++i)
        xml += "<item id=\"n" + std::to_string(i) + "\" w=\"" + std::to_string(i % 97) + "\">t" + std::to_string(i) +
               "</item>";
    xml += "</xui>";
    const std::vector<unsigned char> bytes(xml.begin(), xml.end());
    std::vector<mirpack::Placed> placed;
    const std::vector<unsigned char> good = mirpack::build({{u"doc.xml", bytes, true}}, {}, &placed);
    const mirpack::Placed& p = placed[0];
    // Makes sure the entry really was compressed; a stored one would not exercise decoding at all.
    ASSERT_LT(p.storedSize, p.size);

    Recorder fromMemory;
    ASSERT_TRUE(parse(xml, &fromMemory));
    test::writeFile("doc.z", good);
    gfvfsMountArchive(u"xmltest", u"doc.z");
    gfvfsSelect(u"xmltest");
    Recorder fromArchive;
    EXPECT_TRUE(xmlParseFile(u"doc.xml", &fromArchive, xmlParseCharacterData));
    EXPECT_EQ(textRunsJoined(fromArchive.events), textRunsJoined(fromMemory.events));

    struct Thrower : xmlParser {
        void startElement(std::u16string_view name, const xmlAttributeList&) override {
            // Throws at the first item, close to the start of the document, so nearly all of it is
            // still ahead when the error has to get out.
            if (name == u"item") throw Exception(site::XmlUnknownEncoding);
        }
    } thrower;
    EXPECT_THROW(xmlParseFile(u"doc.xml", &thrower, 0), Exception);

    auto putInt32 = [](std::vector<unsigned char>& b, std::size_t at, std::int32_t v) {
        // Writes the lowest byte first, so 300 becomes 2c 01 00 00. Going through the unsigned
        // type keeps the shifts well defined for negative values too.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
    };
    // Each damage edits a copy of the good archive in place, so the offsets in p stay valid. Two
    // of them change bytes of the stream; the others leave it alone and make the header disagree
    // with it, by promising 100 bytes more than it decodes to or by cutting its stored length in
    // half.
    const struct {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } damages[] = {
        {"corrupt stream start", [&](auto& b) { b[p.data + 13] = 0x80; }},
        {"corrupt stream middle", [&](auto& b) { b[p.data + p.storedSize / 2] ^= 0x5a; }},
        {"stream decodes short", [&](auto& b) { putInt32(b, p.head + 8, p.size + 100); }},
        {"stream cut short", [&](auto& b) { putInt32(b, p.head + 12, p.storedSize / 2); }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<unsigned char> bad = good;
        d.damage(bad);
        test::writeFile("bad.z", bad);
        // Mounted again under the same name without unmounting first: the new archive takes the
        // place of the old one.
        gfvfsMountArchive(u"xmltest", u"bad.z");
        // The second handler throws an error of its own at the first item, yet the archive's error
        // is the one expected. The casts give both pointers one type, which the braced list needs.
        for (xmlParser* handler : {static_cast<xmlParser*>(&fromArchive), static_cast<xmlParser*>(&thrower)}) {
            try {
                xmlParseFile(u"doc.xml", handler, 0);
                ADD_FAILURE() << "read";
            } catch (const IOException& e) {
                EXPECT_EQ(e.line(), 240);
                EXPECT_EQ(e.message(), u"doc.xml");
            }
        }
    }

    // Malformed, yet whole: false, as from memory.
    std::string broken = xml;
    // What this byte replaces depends on where the middle falls, so the next line first confirms
    // from memory that the document really is malformed.
    broken.replace(broken.size() / 2, 1, "<");
    ASSERT_FALSE(parse(broken, nullptr));
    const std::vector<unsigned char> brokenBytes(broken.begin(), broken.end());
    test::writeFile("broken.z", mirpack::build({{u"doc.xml", brokenBytes, true}}));
    gfvfsMountArchive(u"xmltest", u"broken.z");
    EXPECT_FALSE(xmlParseFile(u"doc.xml", nullptr, 0));
    gfvfsUnmount(u"xmltest");
}

}  // namespace
