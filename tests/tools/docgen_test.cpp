/*
 * Runs the docgen tool as a separate process on small tables written by each test, then reads its
 * documents and string tables back with the engine's own parsers and checks elements, texts and
 * order. A second group mounts the built sample archive and checks that the documents in it parse
 * and that the texts and nodes they name exist. Both groups see a document through
 * ElementCollector, which flattens it into one list in the order of the start tags, so a smaller
 * address or index means an earlier place in the document. A group whose tool or archive has not
 * been built is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/xmlParser.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Every element of a document by name, with its attributes as written.
struct Element {
    std::u16string name;
    std::map<std::u16string, std::u16string> attributes;
};

// Nesting is lost: a child simply follows its parent in the list. The pointers that named and byId
// give out point into the vector, so they hold only while it lives and does not grow.
struct Document {
    std::vector<Element> elements;

    // Results keep document order, so the n-th one is the n-th such element written. The tests
    // rely on this to match an index with a line of their table.
    std::vector<const Element*> named(std::u16string_view name) const {
        std::vector<const Element*> out;
        for (const Element& e : elements)
            if (e.name == name) out.push_back(&e);
        return out;
    }
    // The first match wins and a repeated id goes unnoticed; elements without an id are passed
    // over.
    const Element* byId(std::u16string_view id) const {
        for (const Element& e : elements) {
            auto it = e.attributes.find(u"id");
            if (it != e.attributes.end() && it->second == id) return &e;
        }
        return nullptr;
    }
};

// Only start tags are recorded. The views handed to startElement are copied into owned strings, so
// the document stays valid after the parser is gone.
class ElementCollector : public kel::xmlParser {
public:
    void startElement(std::u16string_view name, const kel::xmlAttributeList& list) override {
        Element e{std::u16string(name), {}};
        for (std::size_t i = 0; i < list.size(); ++i) e.attributes[std::u16string(list.name(i))] = list.value(i);
        doc.elements.push_back(e);
    }
    Document doc;
};

// A file that cannot be opened gives an empty string. The tests use this just for the message of a
// failed run, where the tool's error output is shown.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Docgen : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test starts a tool that is
        // not there.
        if (!fs::exists(tool_)) GTEST_SKIP() << "docgen not built";
    }
    void put(const std::string& rel, const std::string& content) { kel::test::writeFile(dir_ / rel, content); }
    // Returns what std::system gives, which on POSIX is a wait status and not the exit code: 0 for
    // success, but 256 for exit code 1, as the code sits in the second byte. The line passes
    // through a shell, so the paths in it must hold no spaces. Each run overwrites errors.txt.
    int run(const std::string& args) {
        return std::system((tool_.string() + " " + args + " 2> " + (dir_ / "errors.txt").string()).c_str());
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed parse the test therefore goes on with whatever was collected. Callers must keep the
    // returned document in a variable before they take pointers into it.
    Document parse(const fs::path& path) {
        ElementCollector c;
        EXPECT_TRUE(kel::xmlParseFile(path.u16string(), &c, 0)) << path;
        return c.doc;
    }
    // Loads one named section. The parser writes through the pointer to the table, which is
    // declared first and so outlives it.
    kel::xmlStringTable section(const fs::path& path, const std::u16string& name) {
        kel::xmlStringTable table;
        kel::xmlStringParser parser(&table);
        EXPECT_TRUE(parser.load(name, path.u16string())) << path;
        return table;
    }

    // Must stay the first member: dir_ is initialised from it, and members are initialised in the
    // order of their declaration.
    const kel::test::TempFolder folder_{"docgen"};
    const fs::path dir_ = folder_.path();
    const fs::path tool_ = fs::path(kel::test::binDir()) / "docgen";
};

TEST_F(Docgen, MainDocumentGetsOneDialogPerTableEntryAndTheirTexts) {
    // The comments in the template are the tool's markers. The range 2..4 repeats its element with
    // {n} as 2, 3 and 4, so the middle one gets id line3 and x 30, the 0 being plain text after
    // {n}. The last marker passes one and 12 to the fragment named, which puts them in place of
    // {1} and {2}.
    put("envs.xui",
        "<xui>\n  <image id=\"before\"/>\n  <!-- @dialogs -->\n  <!-- @use shared -->\n"
        "  <!-- @each 2..4: <image id=\"line{n}\" x=\"{n}0\"/> -->\n"
        "  <!-- @use named one 12 -->\n</xui>\n");
    put("strings.txt", "[main]\nbtn_ok OK\nbtn_no No & never\n[wordsearch]\nws1 ONE,TWO\n");
    // The first dialog uses the optional parts: a time, a body text, and two buttons of which one
    // has its own id and place. The second has a title and the shared fragment only, which shows
    // what is left out when a table does not ask for it.
    put("dialogs.txt",
        "# two dialogs and a fragment\n"
        "fragment shared\n"
        "extra <label id=\"sharedlabel\"/>\n"
        "fragment named\n"
        "extra <image id=\"{1}\" x=\"{2}\" y=\"{2}\"/>\n"
        "dialog askDlg small time=2.5\n"
        "title Really <leave>?\n"
        "text One line\\nand another\n"
        "button askYesBtn btn_ok\n"
        "button askNoBtn btn_no id=asknobtn x=10 y=20\n"
        "use shared\n"
        "dialog tellDlg large\n"
        "title Told\n"
        "use shared\n");
    // The out folder does not exist yet, so the tool has to create it. It also chooses the names
    // of the two files it writes there.
    ASSERT_EQ(run("main " + (dir_ / "envs.xui").string() + " " + (dir_ / "dialogs.txt").string() + " " +
                  (dir_ / "strings.txt").string() + " " + (dir_ / "out").string()),
              0)
        << slurp(dir_ / "errors.txt");

    const Document doc = parse(dir_ / "out" / "envs.vke");
    const auto dialogs = doc.named(u"mir:leavedialog");
    // A wrong count must end the test here, since the next lines index the vector.
    ASSERT_EQ(dialogs.size(), 2u);
    const Element& ask = *dialogs[0];
    EXPECT_EQ(ask.attributes.at(u"id"), u"askDlg");
    EXPECT_EQ(ask.attributes.at(u"time"), u"2.5");
    // The dialog names its veil and its panel, and both exist.
    ASSERT_NE(doc.byId(ask.attributes.at(u"frame")), nullptr);
    const Element* panel = doc.byId(ask.attributes.at(u"overlay"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name, u"container");
    EXPECT_EQ(panel->attributes.at(u"flags"), u"traverse");  // hidden until shown
    // The word small on the dialog's line is what leads to this width.
    EXPECT_EQ(panel->attributes.at(u"w"), u"440");

    const auto buttons = doc.named(u"mir:allbutton");
    // The second dialog has no button line and gets no button, so both of these belong to the
    // first.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->attributes.at(u"value"), u"askYesBtn");
    // The caption is a reference, an @ followed by the key, and not the text itself. The id given
    // on the second button's line shows up below as its id attribute.
    EXPECT_EQ(buttons[0]->attributes.at(u"caption"), u"@btn_ok");
    EXPECT_EQ(buttons[1]->attributes.at(u"id"), u"asknobtn");
    EXPECT_EQ(buttons[1]->attributes.at(u"x"), u"10");  // the table's place replaces the row's
    EXPECT_EQ(buttons[0]->attributes.at(u"x"), u"140");  // alone in the row: centred
    // The shared label stands three times under the same id, so it is counted here; byId would
    // find just the first.
    EXPECT_EQ(doc.named(u"label").size(), 2u + 1u + 3u);  // two captions, one body, the fragment in both and the template
    ASSERT_NE(doc.byId(u"before"), nullptr);
    EXPECT_EQ(doc.byId(u"line3")->attributes.at(u"x"), u"30");
    EXPECT_EQ(doc.named(u"image").size(), 1u + 2u + 3u + 1u);  // the template's, the panels', the repeated, the named
    EXPECT_EQ(doc.byId(u"one")->attributes.at(u"y"), u"12");

    // A dialog's texts join the main section under its id with _title or _text added. The & and <
    // in them come back unchanged, which they could not if they were written to the XML unescaped.
    const auto main = section(dir_ / "out" / "strings.xml", u"main");
    EXPECT_EQ(*main.find(u"btn_no"), u"No & never");
    EXPECT_EQ(*main.find(u"askDlg_title"), u"Really <leave>?");
    EXPECT_EQ(*main.find(u"askDlg_text"), u"One line\\nand another");  // the engine's line break, kept as written
    // Without a text line there is no entry at all, rather than an empty one.
    EXPECT_EQ(main.find(u"tellDlg_text"), nullptr);
    // Sections other than main are carried over too. The table is a temporary that lives to the
    // end of this statement, so the pointer from find must not be kept.
    EXPECT_EQ(*section(dir_ / "out" / "strings.xml", u"wordsearch").find(u"ws1"), u"ONE,TWO");
}

TEST_F(Docgen, BadTablesFailAndWriteNothing) {
    put("envs.xui", "<xui>\n<!-- @dialogs -->\n</xui>\n");
    put("nomarker.xui", "<xui/>\n");
    put("usesmissing.xui", "<xui>\n<!-- @dialogs -->\n<!-- @use nothing -->\n</xui>\n");
    put("badeach.xui", "<xui>\n<!-- @dialogs -->\n<!-- @each 3: <image/> -->\n</xui>\n");
    put("strings.txt", "[main]\nbtn_ok OK\n");
    // Each row breaks the one rule its first field names, while the strings file stays good for
    // all of them. The template is the plain good one unless the fault lies in the template
    // itself.
    const struct {
        const char* what;
        const char* templateFile;
        const char* dialogs;
    } cases[] = {
        {"caption key not in the strings", "envs.xui", "dialog aDlg small\ntitle A\nbutton aBtn btn_missing\n"},
        {"unknown panel size", "envs.xui", "dialog aDlg huge\ntitle A\n"},
        {"dialog without title", "envs.xui", "dialog aDlg small\n"},
        {"same dialog twice", "envs.xui", "dialog aDlg small\ntitle A\ndialog aDlg small\ntitle B\n"},
        {"attribute without value", "envs.xui", "dialog aDlg small centered\ntitle A\n"},
        {"line before any dialog", "envs.xui", "title A\n"},
        {"fragment with a button", "envs.xui", "dialog aDlg small\ntitle A\nfragment f\nbutton aBtn btn_ok\n"},
        {"fragment used before it stands", "envs.xui", "dialog aDlg small\ntitle A\nuse later\nfragment later\n"},
        {"template uses an unknown fragment", "usesmissing.xui", "dialog aDlg small\ntitle A\n"},
        {"fragment without its argument", "envs.xui", "fragment f\nextra <image id=\"{2}\"/>\ndialog aDlg small\ntitle A\nuse f x\n"},
        {"repetition without its range", "badeach.xui", "dialog aDlg small\ntitle A\n"},
        {"template without the marker", "nomarker.xui", "dialog aDlg small\ntitle A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("dialogs.txt", c.dialogs);
        // 256 is exit code 1, a refusal by the tool itself. Merely asking for non-zero would also
        // accept a program the shell cannot find, whose code 127 arrives as 32512.
        EXPECT_EQ(run("main " + (dir_ / c.templateFile).string() + " " + (dir_ / "dialogs.txt").string() + " " +
                      (dir_ / "strings.txt").string() + " " + (dir_ / "out").string()),
                  256);
        // All rows share the out folder and no run in this test succeeds, so a file found here was
        // written by a run that failed.
        EXPECT_FALSE(fs::exists(dir_ / "out" / "envs.vke"));
        EXPECT_FALSE(fs::exists(dir_ / "out" / "strings.xml"));
    }
    // For wrong arguments any failure will do, so the exact code is left open.
    EXPECT_NE(run("main only-two args"), 0);
    EXPECT_NE(run("frobnicate"), 0);
}

// Builds a good scene when given ten objects or more; nine are refused, as a test below shows.
// Object 3 becomes "object obj3 objects/thing0.png 30 5 Thing number 3": the pictures go round in
// threes and x grows by 10. firstId replaces the id of object 0 alone, to try out a bad one.
std::string sceneTable(int objects, const std::string& firstId = "obj0") {
    std::string t = "scene pier\nbackground scenes/pier.png\nlist 10 600 100 30\n";
    for (int i = 0; i < objects; ++i)
        t += "object " + (i ? "obj" + std::to_string(i) : firstId) + " objects/thing" + std::to_string(i % 3) +
             ".png " + std::to_string(i * 10) + " 5 Thing number " + std::to_string(i) + "\n";
    return t;
}

TEST_F(Docgen, SceneHoldsItsPiecesBeforeTheirSetsAndNamesThemFromItsTable) {
    put("pier.txt", sceneTable(11) + "item specialitem1 charm1 objects/thing1.png 7 8\n");
    ASSERT_EQ(run("scene " + (dir_ / "pier.txt").string() + " " + (dir_ / "out").string()), 0)
        << slurp(dir_ / "errors.txt");
    const Document doc = parse(dir_ / "out" / "scene_pier.vkl");
    // A picture is declared once however many elements show it: eleven objects share three files,
    // and the collectible reuses one of those.
    EXPECT_EQ(doc.named(u"texture").size(), 4u);  // the background and three distinct pictures
    const auto pieces = doc.named(u"mir:eyespyimage");
    const auto sets = doc.named(u"mir:eyespyset");
    ASSERT_EQ(pieces.size(), 11u);
    ASSERT_EQ(sets.size(), 11u);
    // A set reads its pieces while the document is parsed: every piece comes first.
    EXPECT_LT(pieces.back() - &doc.elements[0], sets.front() - &doc.elements[0]);
    // An object line makes one piece and one set, and its id serves three times: as the piece's
    // id, as the set's content and, after an @, as the key of its name.
    EXPECT_EQ(sets[3]->attributes.at(u"objects"), u"obj3");
    EXPECT_EQ(sets[3]->attributes.at(u"itemnamelist"), u"@obj3");
    EXPECT_EQ(pieces[3]->attributes.at(u"x"), u"30");
    // Collectibles lie among the objects, after the pieces.
    const Element* charm = doc.named(u"mir:specialitem1").at(0);
    // Equal tex values show that both elements refer to the same texture node.
    EXPECT_EQ(charm->attributes.at(u"tex"), pieces[1]->attributes.at(u"tex"));
    EXPECT_LT(charm - &doc.elements[0], doc.named(u"mir:eyespyplaylist").at(0) - &doc.elements[0]);
    const Element* list = doc.named(u"mir:eyespyplaylist").at(0);
    // From the line "list 10 600 100 30", the second number arrives as py and the third as pw.
    EXPECT_EQ(list->attributes.at(u"py"), u"600");
    EXPECT_EQ(list->attributes.at(u"pw"), u"100");

    const auto names = section(dir_ / "out" / "scene_pier.xml", u"scene_pier");
    // One name for each object; the collectible's line has no name and adds none.
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(*names.find(u"obj3"), u"Thing number 3");

    // The four tables have, in turn, too few objects, an id that does not start with obj, an id
    // used twice, and an item of a kind the tool refuses.
    for (const std::string& bad : {sceneTable(9), sceneTable(10, "thing0"), sceneTable(10) + "object obj2 a.png 0 0 Again\n",
                                  sceneTable(10) + "item treasure t1 a.png 0 0\n"}) {
        put("bad.txt", bad);
        EXPECT_EQ(run("scene " + (dir_ / "bad.txt").string() + " " + (dir_ / "bad").string()), 256);
        // A folder of its own is needed, because out already holds the good scene_pier.vkl from
        // the run above.
        EXPECT_FALSE(fs::exists(dir_ / "bad" / "scene_pier.vkl"));
    }
}

TEST_F(Docgen, SceneGroupsPiecesIntoOneSetAndMarksClues) {
    put("pier.txt", sceneTable(10) +
                        "clue obj_map objects/map.png 1 2 Torn map\n"
                        "set coins 3 coins,2 coins,1 coin\n"
                        "piece obj_coin1 objects/coin.png 10 20\n"
                        "piece obj_coin2 objects/coin.png 30 40 clue\n"
                        "piece obj_coin3 objects/coin.png 50 60\n"
                        "object obj_last objects/thing0.png 0 0 Last\n");
    ASSERT_EQ(run("scene " + (dir_ / "pier.txt").string() + " " + (dir_ / "out").string()), 0)
        << slurp(dir_ / "errors.txt");
    const Document doc = parse(dir_ / "out" / "scene_pier.vkl");
    const auto pieces = doc.named(u"mir:eyespyimage");
    const auto sets = doc.named(u"mir:eyespyset");
    // Pieces are 10 objects, 1 clue, 3 coins and 1 last object. The coins share a set, so the sets
    // are 10 + 1 + 1 + 1.
    ASSERT_EQ(pieces.size(), 15u);
    ASSERT_EQ(sets.size(), 13u);
    EXPECT_LT(pieces.back() - &doc.elements[0], sets.front() - &doc.elements[0]);
    // Both ways to mark a clue are covered, a clue line and the word clue after a piece. Other
    // pieces lack the attribute altogether, so finding it is enough to collect them, in table
    // order.
    std::vector<std::u16string> clues;
    for (const Element* p : pieces)
        if (auto it = p->attributes.find(u"isclue"); it != p->attributes.end()) {
            EXPECT_EQ(it->second, u"true");
            clues.push_back(p->attributes.at(u"id"));
        }
    EXPECT_EQ(clues, (std::vector<std::u16string>{u"obj_map", u"obj_coin2"}));
    // Sets 0 to 9 come from the ten plain objects, so the lines added after them start at index
    // 10.
    EXPECT_EQ(sets[10]->attributes.at(u"objects"), u"obj_map");
    // The set's own id gets the prefix set_, but the key of its names stays the bare word from the
    // table.
    EXPECT_EQ(sets[11]->attributes.at(u"id"), u"set_coins");
    EXPECT_EQ(sets[11]->attributes.at(u"objects"), u"obj_coin1,obj_coin2,obj_coin3");
    EXPECT_EQ(sets[11]->attributes.at(u"itemnamelist"), u"@coins");
    EXPECT_EQ(sets[12]->attributes.at(u"objects"), u"obj_last");  // a later object line is its own set again
    EXPECT_EQ(doc.byId(u"obj_coin3")->attributes.at(u"y"), u"60");
    const auto names = section(dir_ / "out" / "scene_pier.xml", u"scene_pier");
    // The comma list is stored as a single text; the tool does not split it into entries.
    EXPECT_EQ(*names.find(u"coins"), u"3 coins,2 coins,1 coin");

    // Every row is appended to a scene that is good by itself, so the refusal comes from these
    // lines. Two names for three pieces are too few, while the three names for three coins above
    // passed. The last row fails because obj3 is already the id of an object.
    const struct {
        const char* what;
        const char* lines;
    } bad[] = {
        {"set without pieces", "set coins A,B\n"},
        {"fewer names than pieces", "set coins A,B\npiece obj_c1 c.png 0 0\npiece obj_c2 c.png 0 0\npiece obj_c3 c.png 0 0\n"},
        {"piece outside a set", "object obj_x x.png 0 0 X\npiece obj_c1 c.png 0 0\n"},
        {"piece id without obj", "set coins A\npiece coin1 c.png 0 0\n"},
        {"piece with a stray word", "set coins A\npiece obj_c1 c.png 0 0 shiny\n"},
        {"set named like a piece", "set obj3 A\npiece obj_c1 c.png 0 0\n"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        put("bad.txt", sceneTable(10) + c.lines);
        EXPECT_EQ(run("scene " + (dir_ / "bad.txt").string() + " " + (dir_ / "bad").string()), 256);
        EXPECT_FALSE(fs::exists(dir_ / "bad" / "scene_pier.vkl"));
    }
}

TEST_F(Docgen, ACarriedObjectBringsItsTargetItsItemAndItsSet) {
    // The line gives the item with its picture and place, then the target with its picture and
    // place, and the rest of the line is the name.
    put("pier.txt", sceneTable(10) + "carry obj_rope objects/rope.png 5 6 post objects/post.png 70 80 Mooring rope\n");
    ASSERT_EQ(run("scene " + (dir_ / "pier.txt").string() + " " + (dir_ / "out").string()), 0)
        << slurp(dir_ / "errors.txt");
    const Document doc = parse(dir_ / "out" / "scene_pier.vkl");
    // Using at(0) instead of [0] turns a missing element into an exception, which the test
    // framework reports as a failure.
    const Element* target = doc.named(u"mir:interactiveend").at(0);
    const Element* item = doc.named(u"mir:interactivestart").at(0);
    const Element* set = doc.named(u"mir:interactiveset").at(0);
    // The item names its target and the set its item while the document is read.
    EXPECT_LT(target, item);
    // These pointers can be compared directly because they all point into the same vector.
    EXPECT_LT(item, set);
    EXPECT_EQ(target->attributes.at(u"flags"), u"traverse") << "hidden until the drop";
    EXPECT_EQ(item->attributes.at(u"refers"), u"post");
    EXPECT_EQ(item->attributes.at(u"x"), u"5");
    EXPECT_EQ(set->attributes.at(u"objects"), u"obj_rope");
    EXPECT_EQ(*section(dir_ / "out" / "scene_pier.xml", u"scene_pier").find(u"obj_rope"), u"Mooring rope");

    // The first line has an item id without obj, the second a target whose id an object already
    // has.
    for (const std::string& bad : {sceneTable(10) + "carry rope a.png 0 0 post b.png 0 0 Rope\n",
                                  sceneTable(10) + "carry obj_rope a.png 0 0 obj2 b.png 0 0 Rope\n"}) {
        put("bad.txt", bad);
        EXPECT_EQ(run("scene " + (dir_ / "bad.txt").string() + " " + (dir_ / "bad").string()), 256);
    }
}

// Two steps in order: the second item comes hidden, the set is marked so and
// stands first in the list, where the list takes its interactive sets from.
TEST_F(Docgen, ATwoStepSetCarriesItsStepsInOrderAndComesFirstInTheList) {
    // The steps line opens the set and gives a name for each step. A step line is built like a
    // carry line without the name, and may end with the word vanishes.
    const std::string steps =
        "steps chest Crowbar,Lamp\n"
        "step obj_bar objects/bar.png 5 6 lid objects/lid.png 70 80 vanishes\n"
        "step obj_lamp objects/lamp.png 9 10 hook objects/hook.png 30 40\n";
    put("pier.txt", sceneTable(10) + steps);
    ASSERT_EQ(run("scene " + (dir_ / "pier.txt").string() + " " + (dir_ / "out").string()), 0)
        << slurp(dir_ / "errors.txt");
    const Document doc = parse(dir_ / "out" / "scene_pier.vkl");
    const auto items = doc.named(u"mir:interactivestart");
    const auto targets = doc.named(u"mir:interactiveend");
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(items[0]->attributes.count(u"flags"), 0u) << "the first step is in the scene";
    EXPECT_EQ(items[1]->attributes.at(u"flags"), u"traverse") << "the second waits for the first";
    EXPECT_EQ(items[1]->attributes.at(u"refers"), u"hook");
    // The word vanishes on the first step leaves its target visible from the start and has it
    // switched off later. The second step lacks the word, so its target starts hidden, as with a
    // carried object.
    EXPECT_EQ(targets[0]->attributes.at(u"onactivedisplayon"), u"false") << "the lid stands until the drop";
    EXPECT_EQ(targets[0]->attributes.count(u"flags"), 0u);
    EXPECT_EQ(targets[1]->attributes.at(u"flags"), u"traverse");
    const Element* set = doc.named(u"mir:interactiveset").at(0);
    EXPECT_EQ(set->attributes.at(u"objects"), u"obj_bar,obj_lamp");
    EXPECT_EQ(set->attributes.at(u"ismultistep"), u"true");
    // The steps stand last in the table, after the ten objects, so the tool has to move their set
    // forward.
    EXPECT_LT(set, doc.named(u"mir:eyespyset").at(0)) << "interactive sets first";
    EXPECT_EQ(*section(dir_ / "out" / "scene_pier.xml", u"scene_pier").find(u"chest"), u"Crowbar,Lamp");

    const std::string step = "step obj_bar a.png 0 0 lid b.png 0 0\n";
    // In turn: one step for two names, two steps for one name, a third step after a good pair, a
    // step with no steps line before it, and an unknown last word. The rows have no labels, so the
    // message prints the row itself.
    for (const std::string& bad : std::vector<std::string>{"steps chest Crowbar,Lamp\n" + step,
                                   "steps chest Crowbar\n" + step + "step obj_lamp a.png 0 0 hook b.png 0 0\n",
                                   steps + "step obj_oil a.png 0 0 can b.png 0 0\n", step,
                                   "steps chest Crowbar,Lamp\nstep obj_bar a.png 0 0 lid b.png 0 0 hidden\n"}) {
        put("bad.txt", sceneTable(10) + bad);
        EXPECT_EQ(run("scene " + (dir_ / "bad.txt").string() + " " + (dir_ / "bad").string()), 256) << bad;
    }
}

// The built sample data: every document parses, and every "@" text it names
// is in the string table its loader gives it.
class SampleData : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path archive = fs::path(kel::test::binDir()) / "data" / "Mirelune.z";
        if (!fs::exists(archive)) GTEST_SKIP() << "sample data not built";
        // Selecting the mount lets the tests open documents by their bare names, such as envs.vke.
        kel::gfvfsMountArchive(u"archive", archive.u16string());
        kel::gfvfsSelect(u"archive");
    }
    // Mounts outlive the fixture, so they are cleared for the next test. This runs after a skipped
    // SetUp too.
    void TearDown() override { kel::test::clearMounts(); }
};

TEST_F(SampleData, DocumentsParseAndTheirTextsExist) {
    // A document is checked against one section of one file, so a key that exists only in another
    // section counts as missing.
    const struct {
        const char16_t* document;
        const char16_t* strings;
        const char16_t* section;
    } documents[] = {
        {u"envs.vke", u"strings.xml", u"main"},
        {u"splashscreens.xui", u"strings.xml", u"main"},
        {u"levels1.xui", u"strings.xml", u"main"},
        {u"unlimited.xui", u"strings.xml", u"main"},
        {u"scene_harbor.vkl", u"scene_harbor.xml", u"scene_harbor"},
        {u"scene_library.vkl", u"scene_library.xml", u"scene_library"},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(kel::toUtf8(d.document));
        kel::xmlStringTable table;
        kel::xmlStringParser strings(&table);
        ASSERT_TRUE(strings.load(d.section, d.strings));
        ElementCollector collector;
        ASSERT_TRUE(kel::xmlParseFile(d.document, &collector, 0));
        int references = 0;
        for (const Element& e : collector.doc.elements)
            for (const auto& [name, value] : e.attributes)
                if (!value.empty() && value[0] == u'@') {
                    ++references;
                    // The key is the value without its @: "@btn_ok" is looked up as btn_ok.
                    EXPECT_NE(table.find(std::u16string_view(value).substr(1)), nullptr)
                        << kel::toUtf8(value) << " in " << kel::toUtf8(e.name);
                }
        // Guards against a pass with nothing checked. The other three documents on strings.xml may
        // have no references, so they are exempt. One side is made a string to compare characters;
        // two bare pointers would compare addresses.
        if (d.strings != std::u16string(u"strings.xml") || d.document == std::u16string(u"envs.vke")) {
            EXPECT_GT(references, 0);
        }
    }
}

// Attributes that name another node of the same document by id.
const char16_t* const kReferenceAttributes[] = {
    u"tex", u"font", u"texnormal", u"texhover", u"texpushed", u"texdisabled", u"texoff", u"texoffover", u"texonover",
    u"texon", u"texback", u"texnob", u"texnobtrack", u"texnobover", u"highlight", u"caretcursor", u"sfx", u"sfxrollover",
    u"frame", u"overlay", u"underlay", u"audiostream", u"control", u"points", u"score", u"clock", u"scorekeeper",
    u"clockeyespy", u"font1", u"font2", u"area", u"specialsfx1", u"specialsfx4", u"uparrowbutton", u"hintbutton",
    u"mmlink", u"doorleft", u"rank15", u"anim", u"certified", u"generic", u"male", u"female", u"uparrow", u"downarrow",
    u"gencheck", u"malecheck", u"femalecheck"};

TEST_F(SampleData, ReferencesNameNodesOfTheirDocument) {
    for (const char16_t* document : {u"envs.vke", u"splashscreens.xui", u"scene_harbor.vkl", u"scene_library.vkl"}) {
        SCOPED_TRACE(kel::toUtf8(document));
        ElementCollector collector;
        ASSERT_TRUE(kel::xmlParseFile(document, &collector, 0));
        // All ids are gathered before a reference is checked, so a reference to a later node
        // passes; order is not tested here.
        std::set<std::u16string> ids;
        for (const Element& e : collector.doc.elements)
            if (auto it = e.attributes.find(u"id"); it != e.attributes.end()) ids.insert(it->second);
        int references = 0;
        for (const Element& e : collector.doc.elements)
            for (const char16_t* name : kReferenceAttributes)
                if (auto it = e.attributes.find(name); it != e.attributes.end()) {
                    ++references;
                    // The whole value must be one id. An attribute that holds a comma list, such
                    // as objects, would fail here and must stay out of kReferenceAttributes.
                    EXPECT_TRUE(ids.count(it->second)) << kel::toUtf8(name) << "=\"" << kel::toUtf8(it->second)
                                                       << "\" in " << kel::toUtf8(e.name);
                }
        EXPECT_GT(references, 0);
    }
}

// Each search scene leaves objects waiting behind the first ten, hides a
// clue and asks for one object in several pieces, a name for each stage.
TEST_F(SampleData, ScenesHaveAClueAndAnObjectOfSeveralPieces) {
    for (const char16_t* scene : {u"harbor", u"library"}) {
        SCOPED_TRACE(kel::toUtf8(scene));
        ElementCollector collector;
        ASSERT_TRUE(kel::xmlParseFile(u"scene_" + std::u16string(scene) + u".vkl", &collector, 0));
        kel::xmlStringTable table;
        kel::xmlStringParser strings(&table);
        ASSERT_TRUE(strings.load(u"scene_" + std::u16string(scene), u"scene_" + std::u16string(scene) + u".xml"));
        const Document& doc = collector.doc;
        const auto sets = doc.named(u"mir:eyespyset");
        EXPECT_GE(sets.size(), 12u);
        int clues = 0, severalPieces = 0;
        for (const Element* p : doc.named(u"mir:eyespyimage"))
            if (auto it = p->attributes.find(u"isclue"); it != p->attributes.end() && it->second == u"true") ++clues;
        for (const Element* set : sets) {
            const std::u16string& objects = set->attributes.at(u"objects");
            const std::u16string* names = table.find(std::u16string_view(set->attributes.at(u"itemnamelist")).substr(1));
            ASSERT_NE(names, nullptr);
            // Entries are commas plus one, so "3 coins,2 coins,1 coin" counts as 3.
            const auto count = [](const std::u16string& list) { return std::count(list.begin(), list.end(), u',') + 1; };
            // More names than pieces are allowed, so a single object whose name contains a comma
            // still passes.
            EXPECT_GE(count(*names), count(objects)) << kel::toUtf8(objects);
            if (count(objects) > 1) ++severalPieces;
        }
        EXPECT_GE(clues, 1);
        EXPECT_GE(severalPieces, 1);
    }
}

// The library asks for an object of two steps; its list starts with it.
TEST_F(SampleData, TheLibraryHasASetOfTwoStepsFirstInItsList) {
    ElementCollector collector;
    ASSERT_TRUE(kel::xmlParseFile(u"scene_library.vkl", &collector, 0));
    const Document& doc = collector.doc;
    const auto sets = doc.named(u"mir:interactiveset");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->attributes.at(u"ismultistep"), u"true");
    // The order of the ids is the order of the steps, so swapping them would change the puzzle.
    EXPECT_EQ(sets[0]->attributes.at(u"objects"), u"obj_doorkey,obj_bluebook");
    EXPECT_LT(sets[0], doc.named(u"mir:eyespyset").at(0));
}

TEST_F(SampleData, MainDocumentHasEveryDialogWithItsPanelAndVeil) {
    ElementCollector collector;
    ASSERT_TRUE(kel::xmlParseFile(u"envs.vke", &collector, 0));
    const Document& doc = collector.doc;
    std::set<std::u16string> ids;
    // Ids go into a set, so two dialogs with the same id count once and bring the total below the
    // expected number.
    for (const Element* d : doc.named(u"mir:leavedialog")) {
        ids.insert(d->attributes.at(u"id"));
        EXPECT_NE(doc.byId(d->attributes.at(u"overlay")), nullptr);
        EXPECT_NE(doc.byId(d->attributes.at(u"frame")), nullptr);
    }
    // This count has to change whenever a dialog is added to or taken from the sample data. The
    // ids below are looked up one by one because a count cannot tell which dialogs are there.
    EXPECT_EQ(ids.size(), 91u);
    for (const char16_t* id : {u"mainOverlayDlg1", u"helpDlg6a", u"menuDialog", u"selectPlayerDlg", u"endMissionDlg"})
        EXPECT_TRUE(ids.count(id)) << kel::toUtf8(id);

    kel::xmlConfigParser scoring;
    ASSERT_TRUE(scoring.load(u"scoring.xml"));
    int32_t points = 0;
    EXPECT_TRUE(scoring.getInt(u"kISpyObjectPicked", points));
    EXPECT_GT(points, 0);
    // The variable is reused and not looked at again: this key has to exist, but its value is left
    // open.
    EXPECT_TRUE(scoring.getInt(u"kFinalePuzzle", points));
}

}  // namespace
