// docgen: writes the sample data's repetitive documents from short tables.
//
//   docgen main <template.xui> <dialogs table> <strings table> <out folder>
//       writes <out>/envs.vke: the template with the line "<!-- @dialogs -->"
//       replaced by one panel, veil and dialog element per dialog of the table,
//       each line "<!-- @use NAME ARGS... -->" by the table's fragment NAME, and each
//       line "<!-- @each A..B: TEXT -->" by TEXT once per number from A to B,
//       "{n}" in it standing for the number; and <out>/strings.xml: the
//       strings table's sections, the "main" section followed by every
//       dialog's title and text.
//   docgen scene <scene table> <out folder>
//       writes <out>/scene_<name>.vkl (the scene picture, its objects and the
//       object list) and <out>/scene_<name>.xml (its string table).
//
// Every table is line based; "#" starts a comment line, blank lines are
// skipped. A document is written to a temporary file and renamed over the
// old one, so a failed run leaves no half document behind.
//
// Strings table:
//   [section]                  starts a section
//   <key> <text...>            one text; "\n" in a text is the engine's line break
//
// Dialogs table:
//   dialog <id> <small|medium|notice|large> [name=value...]
//                              starts a dialog; the pairs go onto its dialog element
//   title <text...>            caption of the panel
//   text <text...>             body text (optional)
//   button <value> <caption key> [name=value...]
//                              a game button sending <value>; its caption is the
//                              strings table's text of <caption key>; the pairs
//                              go onto the button element (id=..., x=..., ...) and
//                              replace its defaults; caption key "-" gives none
//   extra <xml...>             raw XML placed inside the panel, as written
//   use <fragment> [args...]   the lines of an earlier fragment, as extra lines
//   fragment <name>            starts a fragment: the "extra" lines after it,
//                              for dialogs and the template to use; "{1}" to
//                              "{9}" in them stand for the use's arguments
//
// Scene table:
//   scene <name>
//   background <picture>
//   object <id> <picture> <x> <y> <name...>
//                              one object of the search, a set of one piece;
//                              <id> must begin with "obj"
//   clue <id> <picture> <x> <y> <name...>
//                              the same, its piece marked as a clue
//   set <id> <name>,<name>,... an object of several pieces, the "piece" lines
//                              after it; the list shows one name per stage, the
//                              first before any piece is found
//   piece <id> <picture> <x> <y> [clue]
//                              a piece of the set above; <id> begins with "obj"
//   item <kind> <id> <picture> <x> <y>
//                              a collectible under the objects: specialitem1,
//                              specialitem2 or hiddenitem
//   carry <id> <picture> <x> <y> <target id> <target picture> <tx> <ty> <name...>
//                              an interactive set: the item <id> (beginning with
//                              "obj") is carried to its target, which shows once
//                              the item is dropped on it
//   steps <id> <name>,<name>   an interactive set of two steps done in order,
//                              its two "step" lines after it; the list shows
//                              the first name, then the second once the first
//                              step is done
//   step <id> <picture> <x> <y> <target id> <target picture> <tx> <ty> [vanishes]
//                              a step of the set above: the item <id> (beginning
//                              with "obj") is carried to its target, which shows
//                              at the drop, or with "vanishes" stands in the
//                              scene until then; the second step's item comes
//                              into the scene once the first is dropped
//   list <px> <py> <pw> <ph>   first cell and cell size of the object list
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Line {
    int number = 0;
    std::string word;  // the first word
    std::string rest;  // everything after it, leading blanks removed
};

std::vector<Line> readTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Failure("cannot read " + path);
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        const std::size_t end = text.find_first_of(" \t", start);
        Line line{number, text.substr(start, end == std::string::npos ? std::string::npos : end - start), {}};
        if (end != std::string::npos) {
            const std::size_t restStart = text.find_first_not_of(" \t", end);
            if (restStart != std::string::npos) line.rest = text.substr(restStart);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text after the first n words, leading blanks removed.
std::string afterWords(const std::string& text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        at = text.find_first_not_of(" \t", at);
        at = at == std::string::npos ? at : text.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    at = text.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : text.substr(at);
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

[[noreturn]] void failAt(const std::string& path, int line, const std::string& why) {
    throw Failure(path + ":" + std::to_string(line) + ": " + why);
}

void writeAtomically(const fs::path& path, const std::string& content) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(tmp, ignored);
            throw Failure("cannot write " + tmp.string());
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw Failure("cannot replace " + path.string());
    }
}

// Attributes in the order first given; a later value of the same name
// replaces the earlier one, so a table can override a default.
using Attributes = std::vector<std::pair<std::string, std::string>>;

void setAttribute(Attributes& attributes, const std::string& name, const std::string& value) {
    for (auto& a : attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    attributes.push_back({name, value});
}

// name=value words into attributes; a word without "=" is an error.
Attributes attributePairs(const std::vector<std::string>& pairs, std::size_t from, const std::string& path, int line) {
    Attributes out;
    for (std::size_t i = from; i < pairs.size(); ++i) {
        const std::size_t eq = pairs[i].find('=');
        if (eq == std::string::npos || eq == 0) failAt(path, line, "expected name=value, got " + pairs[i]);
        setAttribute(out, pairs[i].substr(0, eq), pairs[i].substr(eq + 1));
    }
    return out;
}

bool hasAttribute(const Attributes& attributes, const std::string& name) {
    for (const auto& a : attributes)
        if (a.first == name) return true;
    return false;
}

std::string attributeText(const Attributes& attributes) {
    std::string out;
    for (const auto& a : attributes) out += " " + a.first + "=\"" + escape(a.second) + "\"";
    return out;
}

// ---------------------------------------------------------------------------
// Strings

using Section = std::vector<std::pair<std::string, std::string>>;  // in table order

struct Strings {
    std::vector<std::pair<std::string, Section>> sections;

    Section& section(const std::string& name) {
        for (auto& s : sections)
            if (s.first == name) return s.second;
        sections.push_back({name, {}});
        return sections.back().second;
    }
    bool has(const std::string& sectionName, const std::string& key) const {
        for (const auto& s : sections)
            if (s.first == sectionName)
                for (const auto& entry : s.second)
                    if (entry.first == key) return true;
        return false;
    }
};

void addText(Strings& strings, const std::string& sectionName, const std::string& key, const std::string& text,
             const std::string& path, int line) {
    if (strings.has(sectionName, key)) failAt(path, line, "text \"" + key + "\" given twice");
    strings.section(sectionName).push_back({key, text});
}

Strings readStrings(const std::string& path) {
    Strings strings;
    std::string current;
    for (const Line& l : readTable(path)) {
        if (l.word.size() > 2 && l.word.front() == '[' && l.word.back() == ']') {
            current = l.word.substr(1, l.word.size() - 2);
            strings.section(current);
            continue;
        }
        if (current.empty()) failAt(path, l.number, "text before the first [section]");
        addText(strings, current, l.word, l.rest, path, l.number);
    }
    return strings;
}

std::string stringsDocument(const Strings& strings) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Written by docgen from the data tables. -->\n<strings>\n";
    for (const auto& s : strings.sections) {
        out += "  <section name=\"" + escape(s.first) + "\">\n";
        for (const auto& entry : s.second)
            out += "    <text id=\"" + escape(entry.first) + "\">" + escape(entry.second) + "</text>\n";
        out += "  </section>\n";
    }
    return out + "</strings>\n";
}

// ---------------------------------------------------------------------------
// Dialogs

struct PanelSize {
    const char* name;
    int w, h;
};
const PanelSize kPanelSizes[] = {{"small", 440, 240}, {"medium", 580, 340}, {"notice", 580, 220}, {"large", 760, 480}};

constexpr int kButtonW = 160, kButtonH = 40, kButtonGap = 16;

struct Button {
    std::string value, captionKey;  // key "-": no caption
    Attributes attributes;
};

struct Dialog {
    int line = 0;
    std::string id, title, text;
    Attributes attributes;
    const PanelSize* size = nullptr;
    std::vector<Button> buttons;
    std::vector<std::string> extras;
};

using Fragments = std::map<std::string, std::vector<std::string>>;

// "NAME ARGS..." of a use: the fragment's lines with "{1}".."{9}" filled in;
// a placeholder without its argument is an error.
std::vector<std::string> useFragment(const Fragments& fragments, const std::string& use, const std::string& where) {
    const std::vector<std::string> w = words(use);
    auto it = w.empty() ? fragments.end() : fragments.find(w[0]);
    if (it == fragments.end()) throw Failure(where + ": no fragment " + (w.empty() ? std::string() : w[0]));
    std::vector<std::string> lines = it->second;
    for (std::string& line : lines)
        for (std::size_t at = 0; (at = line.find('{', at)) != std::string::npos;) {
            if (at + 2 >= line.size() || line[at + 2] != '}' || line[at + 1] < '1' || line[at + 1] > '9') {
                ++at;
                continue;
            }
            const std::size_t arg = static_cast<std::size_t>(line[at + 1] - '0');
            if (arg >= w.size()) throw Failure(where + ": fragment " + w[0] + " needs argument " + std::to_string(arg));
            line.replace(at, 3, w[arg]);
            at += w[arg].size();
        }
    return lines;
}

struct DialogTable {
    std::vector<Dialog> dialogs;
    Fragments fragments;
};

DialogTable readDialogs(const std::string& path) {
    DialogTable table;
    std::vector<Dialog>& dialogs = table.dialogs;
    std::set<std::string> ids;
    std::vector<std::string>* extras = nullptr;  // where "extra" lines go
    for (const Line& l : readTable(path)) {
        const std::vector<std::string> w = words(l.rest);
        if (l.word == "fragment") {
            if (w.size() != 1 || table.fragments.count(w[0])) failAt(path, l.number, "fragment needs a new name");
            extras = &table.fragments[w[0]];
            continue;
        }
        if (l.word == "extra" && extras) {
            extras->push_back(l.rest);
            continue;
        }
        if (l.word == "dialog") {
            if (w.size() < 2) failAt(path, l.number, "dialog needs an id and a size");
            Dialog d;
            d.line = l.number;
            d.id = w[0];
            if (!ids.insert(d.id).second) failAt(path, l.number, "dialog " + d.id + " given twice");
            for (const PanelSize& s : kPanelSizes)
                if (w[1] == s.name) d.size = &s;
            if (!d.size) failAt(path, l.number, "unknown panel size " + w[1]);
            d.attributes = attributePairs(w, 2, path, l.number);
            dialogs.push_back(d);
            extras = &dialogs.back().extras;
            continue;
        }
        if (dialogs.empty()) failAt(path, l.number, "\"" + l.word + "\" before the first dialog");
        if (extras != &dialogs.back().extras) failAt(path, l.number, "a fragment holds only extra lines");
        Dialog& d = dialogs.back();
        if (l.word == "title") {
            d.title = l.rest;
        } else if (l.word == "text") {
            d.text = l.rest;
        } else if (l.word == "button") {
            if (w.size() < 2) failAt(path, l.number, "button needs a value and a caption key");
            d.buttons.push_back({w[0], w[1], attributePairs(w, 2, path, l.number)});
        } else if (l.word == "use") {
            const std::vector<std::string> lines =
                useFragment(table.fragments, l.rest, path + ":" + std::to_string(l.number));
            d.extras.insert(d.extras.end(), lines.begin(), lines.end());
        } else {
            failAt(path, l.number, "unknown line \"" + l.word + "\"");
        }
    }
    return table;
}

// A template line "<!-- @KEYWORD REST -->": true and rest when it is one.
bool templateDirective(const std::string& line, const std::string& keyword, std::string& rest) {
    const std::string open = "<!-- @" + keyword;
    const std::size_t at = line.find(open);
    const std::size_t close = line.rfind("-->");
    if (at == std::string::npos || close == std::string::npos || close < at + open.size()) return false;
    rest = line.substr(at + open.size(), close - at - open.size());
    const std::size_t first = rest.find_first_not_of(' '), last = rest.find_last_not_of(' ');
    rest = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
    return true;
}

std::string indentOf(const std::string& line) { return line.substr(0, line.find_first_not_of(' ')); }

// "A..B: TEXT" once per number, "{n}" replaced by it.
std::string expandEach(const std::string& rule, const std::string& indent, const std::string& where) {
    int from = 0, to = 0, used = 0;
    if (std::sscanf(rule.c_str(), "%d..%d:%n", &from, &to, &used) != 2 || used == 0 || to < from || to - from > 1000)
        throw Failure(where + ": expected \"@each A..B: TEXT\"");
    const std::string text = afterWords(rule, 1);
    std::string out;
    for (int n = from; n <= to; ++n) {
        std::string line = text;
        for (std::size_t at; (at = line.find("{n}")) != std::string::npos;) line.replace(at, 3, std::to_string(n));
        out += indent + line + "\n";
    }
    return out;
}

// One dialog: its veil, its panel (hidden until the dialog shows it) and the
// dialog element naming both. Buttons without a place of their own sit in a
// centred row along the bottom of the panel.
std::string dialogXml(const Dialog& d) {
    const int w = d.size->w, h = d.size->h;
    const std::string panel = d.id + "_panel";
    std::ostringstream out;
    out << "  <frame id=\"" << d.id << "_veil\" x=\"0\" y=\"0\" w=\"1024\" h=\"768\" color=\"rgba(0,0,0,150)\" flags=\"traverse\"/>\n";
    out << "  <container id=\"" << panel << "\" x=\"" << (1024 - w) / 2 << "\" y=\"" << (768 - h) / 2 << "\" w=\"" << w
        << "\" h=\"" << h << "\" flags=\"traverse\">\n";
    out << "    <image x=\"0\" y=\"0\" tex=\"tex_panel_" << d.size->name << "\"/>\n";
    out << "    <label id=\"" << d.id << "_caption\" x=\"0\" y=\"14\" w=\"" << w
        << "\" h=\"32\" font=\"fnt_title\" halign=\"center\" valign=\"middle\" caption=\"@" << d.id << "_title\"/>\n";
    if (!d.text.empty())
        out << "    <label id=\"" << d.id << "_body\" x=\"28\" y=\"70\" w=\"" << w - 56 << "\" h=\"" << h - 150
            << "\" font=\"fnt_body\" halign=\"center\" caption=\"@" << d.id << "_text\"/>\n";
    for (const std::string& extra : d.extras) out << "    " << extra << "\n";
    auto placed = [](const Button& b) { return hasAttribute(b.attributes, "x") && hasAttribute(b.attributes, "y"); };
    int rowCount = 0;
    for (const Button& b : d.buttons) rowCount += placed(b) ? 0 : 1;
    int x = (w - (rowCount * kButtonW + (rowCount - 1) * kButtonGap)) / 2;
    for (const Button& b : d.buttons) {
        Attributes a = {{"value", b.value}};
        if (!placed(b)) {
            a.push_back({"x", std::to_string(x)});
            a.push_back({"y", std::to_string(h - kButtonH - 24)});
            x += kButtonW + kButtonGap;
        }
        const Attributes defaults = {{"w", std::to_string(kButtonW)},
                                     {"h", std::to_string(kButtonH)},
                                     {"texnormal", "tex_button"},
                                     {"texhover", "tex_button_hover"},
                                     {"texpushed", "tex_button_pushed"},
                                     {"texdisabled", "tex_button_disabled"},
                                     {"font", "fnt_button"},
                                     {"sfx", "sfx_click"},
                                     {"sfxrollover", "sfx_rollover"}};
        for (const auto& pair : defaults) a.push_back(pair);
        if (b.captionKey != "-") a.push_back({"caption", "@" + b.captionKey});
        for (const auto& pair : b.attributes) setAttribute(a, pair.first, pair.second);
        out << "    <mir:allbutton" << attributeText(a) << "/>\n";
    }
    out << "  </container>\n";
    out << "  <mir:leavedialog id=\"" << d.id << "\" frame=\"" << d.id << "_veil\" overlay=\"" << panel << "\""
        << attributeText(d.attributes) << "/>\n";
    return out.str();
}

int runMain(const std::vector<std::string>& args) {
    if (args.size() != 4) throw Failure("usage: docgen main <template.xui> <dialogs table> <strings table> <out folder>");
    const std::string& templatePath = args[0];
    const DialogTable table = readDialogs(args[1]);
    const std::vector<Dialog>& dialogs = table.dialogs;
    Strings strings = readStrings(args[2]);
    std::string dialogsXml;
    for (const Dialog& d : dialogs) {
        if (d.title.empty()) failAt(args[1], d.line, "dialog " + d.id + " has no title");
        for (const Button& b : d.buttons)
            if (b.captionKey != "-" && !strings.has("main", b.captionKey))
                failAt(args[1], d.line, "caption key " + b.captionKey + " is not in the main section");
        addText(strings, "main", d.id + "_title", d.title, args[1], d.line);
        if (!d.text.empty()) addText(strings, "main", d.id + "_text", d.text, args[1], d.line);
        dialogsXml += dialogXml(d);
    }

    std::ifstream in(templatePath);
    if (!in) throw Failure("cannot read " + templatePath);
    std::string document, line, rest;
    bool placed = false;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = templatePath + ":" + std::to_string(number);
        if (templateDirective(line, "dialogs", rest)) {
            if (placed) throw Failure(where + ": the dialogs marker stands twice");
            document += dialogsXml;
            placed = true;
        } else if (templateDirective(line, "use", rest)) {
            for (const std::string& extra : useFragment(table.fragments, rest, where))
                document += indentOf(line) + extra + "\n";
        } else if (templateDirective(line, "each", rest)) {
            document += expandEach(rest, indentOf(line), where);
        } else {
            document += line + "\n";
        }
    }
    if (!placed) throw Failure(templatePath + ": no line \"<!-- @dialogs -->\" to place the dialogs");

    const fs::path out = args[3];
    fs::create_directories(out);
    writeAtomically(out / "envs.vke", document);
    writeAtomically(out / "strings.xml", stringsDocument(strings));
    return 0;
}

// ---------------------------------------------------------------------------
// Scenes

struct ScenePiece {
    std::string id, picture, kind;  // kind: an item's element, empty for a piece
    int x = 0, y = 0;
    bool clue = false;
};

struct SceneSet {
    int line = 0;
    std::string id, names;  // the names as the list reads them, comma separated
    std::vector<ScenePiece> pieces;
};

// A carried item and the target it is dropped on.
struct CarriedStep {
    ScenePiece item, target;
    bool vanishes = false;  // the target stands until the drop
};

// An interactive set: one carried item, or two steps done in order.
struct CarriedObject {
    std::string id;    // the set's, its name's key
    std::string name;  // the names as the list reads them, comma separated
    std::vector<CarriedStep> steps;
    bool multiStep = false;
    int line = 0;
};

bool isItemKind(const std::string& kind) {
    return kind == "specialitem1" || kind == "specialitem2" || kind == "hiddenitem";
}

std::string textureId(const std::string& picture) {
    std::string id = "tex_";
    for (char c : fs::path(picture).stem().string()) id += (c == '-' || c == '.') ? '_' : c;
    return id;
}

std::size_t countNames(const std::string& names) {
    std::size_t n = 1;
    for (char c : names) n += c == ',' ? 1 : 0;
    return n;
}

int runScene(const std::vector<std::string>& args) {
    if (args.size() != 2) throw Failure("usage: docgen scene <scene table> <out folder>");
    const std::string& path = args[0];
    std::string name, background;
    int list[4] = {0, 0, 0, 0};
    std::vector<SceneSet> sets;
    std::vector<ScenePiece> items;
    std::vector<CarriedObject> carried;
    std::set<std::string> ids;
    bool inSet = false;    // "piece" lines go to the last set
    bool inSteps = false;  // "step" lines go to the last interactive set
    auto newId = [&](const std::string& id, int line, bool piece) {
        // The find log keeps only pieces whose ids begin with "obj".
        if (piece && id.rfind("obj", 0) != 0) failAt(path, line, "object ids begin with \"obj\"");
        if (!ids.insert(id).second) failAt(path, line, id + " given twice");
    };
    auto piece = [&](const std::vector<std::string>& w, int line, bool clue) {
        newId(w[0], line, true);
        return ScenePiece{w[0], w[1], {}, std::stoi(w[2]), std::stoi(w[3]), clue};
    };
    for (const Line& l : readTable(path)) {
        const std::vector<std::string> w = words(l.rest);
        const bool wasInSet = inSet;
        const bool wasInSteps = inSteps;
        inSet = false;
        inSteps = false;
        auto step = [&](std::size_t at) {
            CarriedStep c{{w[at], w[at + 1], {}, std::stoi(w[at + 2]), std::stoi(w[at + 3])},
                          {w[at + 4], w[at + 5], {}, std::stoi(w[at + 6]), std::stoi(w[at + 7])}};
            newId(c.item.id, l.number, true);
            newId(c.target.id, l.number, false);
            return c;
        };
        if (l.word == "scene" && w.size() == 1) {
            name = w[0];
        } else if (l.word == "background" && w.size() == 1) {
            background = w[0];
        } else if (l.word == "list" && w.size() == 4) {
            for (int i = 0; i < 4; ++i) list[i] = std::stoi(w[static_cast<std::size_t>(i)]);
        } else if ((l.word == "object" || l.word == "clue") && w.size() >= 5) {
            sets.push_back({l.number, w[0], afterWords(l.rest, 4), {piece(w, l.number, l.word == "clue")}});
        } else if (l.word == "set" && w.size() >= 2) {
            newId(w[0], l.number, false);
            sets.push_back({l.number, w[0], afterWords(l.rest, 1), {}});
            inSet = true;
        } else if (l.word == "piece" && wasInSet && (w.size() == 4 || (w.size() == 5 && w[4] == "clue"))) {
            sets.back().pieces.push_back(piece(w, l.number, w.size() == 5));
            inSet = true;
        } else if (l.word == "carry" && w.size() >= 9) {
            carried.push_back({w[0], afterWords(l.rest, 8), {step(0)}, false, l.number});
        } else if (l.word == "steps" && w.size() >= 2) {
            newId(w[0], l.number, false);
            carried.push_back({w[0], afterWords(l.rest, 1), {}, true, l.number});
            inSteps = true;
        } else if (l.word == "step" && wasInSteps && carried.back().steps.size() < 2 &&
                   (w.size() == 8 || (w.size() == 9 && w[8] == "vanishes"))) {
            carried.back().steps.push_back(step(0));
            carried.back().steps.back().vanishes = w.size() == 9;
            inSteps = true;
        } else if (l.word == "item" && w.size() == 5 && isItemKind(w[0])) {
            newId(w[1], l.number, false);
            items.push_back({w[1], w[2], w[0], std::stoi(w[3]), std::stoi(w[4])});
        } else {
            failAt(path, l.number, "bad line \"" + l.word + "\"");
        }
    }
    if (name.empty() || background.empty()) throw Failure(path + ": a scene needs its name and background");
    // The object list shows ten objects at a time and fills all ten places.
    if (sets.size() < 10) throw Failure(path + ": a scene needs at least ten objects");
    for (const SceneSet& s : sets)
        if (s.pieces.empty() || countNames(s.names) < s.pieces.size())
            failAt(path, s.line, "set " + s.id + " needs its pieces and a name for each");

    for (const CarriedObject& c : carried)
        if (c.multiStep && (c.steps.size() != 2 || countNames(c.name) < 2))
            failAt(path, c.line, "steps " + c.id + " needs two steps and a name for each");

    const std::string section = "scene_" + name;
    std::ostringstream doc;
    doc << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Written by docgen from " << fs::path(path).filename().string()
        << ". -->\n<xui xmlns:mir=\"urn:mirelune\">\n";
    std::set<std::string> textures;
    auto texture = [&](const std::string& picture) {
        if (textures.insert(picture).second)
            doc << "  <texture id=\"" << textureId(picture) << "\" uri=\"" << escape(picture) << "\"/>\n";
    };
    texture(background);
    for (const SceneSet& s : sets)
        for (const ScenePiece& p : s.pieces) texture(p.picture);
    for (const ScenePiece& i : items) texture(i.picture);
    for (const CarriedObject& c : carried)
        for (const CarriedStep& st : c.steps) {
            texture(st.item.picture);
            texture(st.target.picture);
        }
    auto image = [&](const std::string& element, const ScenePiece& p) {
        doc << "    <mir:" << element << " id=\"" << p.id << "\" tex=\"" << textureId(p.picture) << "\" x=\"" << p.x
            << "\" y=\"" << p.y << "\"" << (p.clue ? " isclue=\"true\"" : "") << "/>\n";
    };
    // Pieces first: a set reads its pieces while the document is parsed.
    doc << "  <mir:eyespyobjects id=\"" << section << "_objects\" x=\"0\" y=\"0\" w=\"1024\" h=\"620\">\n";
    doc << "    <image id=\"" << section << "_back\" tex=\"" << textureId(background) << "\" x=\"0\" y=\"0\"/>\n";
    for (const SceneSet& s : sets)
        for (const ScenePiece& p : s.pieces) image("eyespyimage", p);
    for (const ScenePiece& i : items) image(i.kind, i);
    // A target stays hidden until its item is dropped on it (or stands until
    // then and vanishes); the item refers to it, so it comes first. A second
    // step's item is hidden until the first step is done.
    for (const CarriedObject& c : carried)
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const CarriedStep& st = c.steps[i];
            doc << "    <mir:interactiveend id=\"" << st.target.id << "\" tex=\"" << textureId(st.target.picture)
                << "\" x=\"" << st.target.x << "\" y=\"" << st.target.y << "\""
                << (st.vanishes ? " onactivedisplayon=\"false\"" : " flags=\"traverse\"") << "/>\n";
            doc << "    <mir:interactivestart id=\"" << st.item.id << "\" tex=\"" << textureId(st.item.picture)
                << "\" x=\"" << st.item.x << "\" y=\"" << st.item.y << "\" refers=\"" << st.target.id << "\""
                << (st.vanishes ? " onactivedisplayon=\"false\"" : "") << (i > 0 ? " flags=\"traverse\"" : "")
                << "/>\n";
        }
    doc << "  </mir:eyespyobjects>\n";
    doc << "  <mir:eyespyplaylist id=\"" << section << "_list\" x=\"0\" y=\"0\" w=\"1024\" h=\"768\" px=\"" << list[0]
        << "\" py=\"" << list[1] << "\" pw=\"" << list[2] << "\" ph=\"" << list[3] << "\">\n";
    // The interactive sets come first among the list's children: the list's
    // first cell is filled from there.
    for (const CarriedObject& c : carried) {
        std::string items;
        for (const CarriedStep& st : c.steps) items += (items.empty() ? "" : ",") + st.item.id;
        doc << "    <mir:interactiveset id=\"set_" << c.id << "\" objects=\"" << items << "\" itemnamelist=\"@" << c.id
            << "\"" << (c.multiStep ? " ismultistep=\"true\"" : "") << "/>\n";
    }
    for (const SceneSet& s : sets) {
        std::string pieces;
        for (const ScenePiece& p : s.pieces) pieces += (pieces.empty() ? "" : ",") + p.id;
        doc << "    <mir:eyespyset id=\"set_" << s.id << "\" objects=\"" << pieces << "\" itemnamelist=\"@" << s.id
            << "\"/>\n";
    }
    doc << "  </mir:eyespyplaylist>\n</xui>\n";

    Strings strings;
    for (const SceneSet& s : sets) addText(strings, section, s.id, s.names, path, s.line);
    for (const CarriedObject& c : carried) addText(strings, section, c.id, c.name, path, c.line);
    const fs::path out = args[1];
    fs::create_directories(out);
    writeAtomically(out / (section + ".vkl"), doc.str());
    writeAtomically(out / (section + ".xml"), stringsDocument(strings));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        std::cerr << "usage: docgen main|scene ...\n";
        return 2;
    }
    const std::vector<std::string> args(all.begin() + 1, all.end());
    try {
        if (all[0] == "main") return runMain(args);
        if (all[0] == "scene") return runScene(args);
        std::cerr << "docgen: unknown command " << all[0] << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "docgen: " << e.what() << "\n";
        return 1;
    }
}
