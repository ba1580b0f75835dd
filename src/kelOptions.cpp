/*
 * Keeps the player's settings as a small xui document of labels and works out the folder for saved
 * files. load stores the path and copies the captions it finds into the fields; serialize writes
 * the same ids back, and save hands that text to plat::saveFile under the stored path. A setting
 * added to one side needs its label on the other. dataFolder builds its folder from company and
 * gameFolder once and keeps it, so both have to be set before its first call.
 */
#include "src/kelOptions.h"
#include "src/kelErrorSites.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xmlParser.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "platform/system/SaveFile.h"
#include "platform/system/System.h"

namespace kel {

namespace {

const char16_t kDefaultCompany[] = u"Vandrel Games";

std::u16string withSlash(std::u16string folder) {
    if (folder.empty() || (folder.back() != u'/' && folder.back() != u'\\')) folder += u'/';
    return folder;
}

// The application-data folder itself may not exist yet.
bool makeFolders(const std::string& path) {
    // The error_code overloads report a failure instead of throwing. create_directories also
    // returns false for a folder that already exists, so success is judged by ec and is_directory,
    // not by that result.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

// One level of the save folder. A missing parent is an error; anything else
// (already there, say) is left for the first write to report.
void makeFolder(const std::u16string& folder, const ErrorSite& where) {
    if (::mkdir(toUtf8(folder).c_str(), 0755) != 0 && errno == ENOENT) throw IOException(where, errno);
}

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string escapeComment(const std::u16string& text) {
    // "--" may not appear inside an XML comment.
    std::string out = toUtf8(text);
    // The search resumes at the replaced spot, not after it, so longer runs are broken up too:
    // "----" becomes "- --" and then "- - ".
    for (std::size_t at = out.find("--"); at != std::string::npos; at = out.find("--", at)) out.replace(at, 2, "- ");
    return out;
}

}  // namespace

kelOptions::kelOptions() = default;
kelOptions::~kelOptions() = default;

void kelOptions::setVersionComment(const std::u16string& text) { comment = text; }
int kelOptions::clampVolume(int value) { return std::clamp(value, 0, 100); }
void kelOptions::setMusicVolume(int value) { soundmusic = clampVolume(value); }
void kelOptions::setSoundVolume(int value) { soundvolume = clampVolume(value); }

std::u16string kelOptions::safeFolderName(const std::u16string& name) {
    std::u16string safe = removeInvalidFileNameChars(name);
    std::u16string cleaned;
    for (char16_t c : safe)
        if (c >= 0x20) cleaned += c;  // control characters make unusable folder names
    // Tested after the filtering, because dropping characters can leave nothing or only dots: ".."
    // followed by a control character ends up here as "..".
    if (cleaned.empty() || cleaned == u"." || cleaned == u"..") return kDefaultCompany;
    return cleaned;
}

const std::u16string& kelOptions::dataFolder() {
    if (folder.empty()) {
        // The member is assigned only once createDataFolder has returned; an exception leaves it
        // empty, which is what makes a later call try again.
        folder = createDataFolder();
        plat::removeStaleSaveFiles(folder);
    }
    return folder;
}

std::u16string kelOptions::createDataFolder() const {
    std::u16string appData = plat::appDataFolder();
    if (appData.empty() || !makeFolders(toUtf8(appData))) throw Exception(site::OptionsNoDefaultFolder);
    std::u16string path = withSlash(appData) + safeFolderName(company);
    // mkdir makes a single level, so the company folder has to come before the game folder inside
    // it.
    makeFolder(path, site::OptionsMkdir48);
    std::u16string game = removeInvalidFileNameChars(gameFolder);
    if (game == u"." || game == u"..") game.clear();  // would climb out of the company folder
    if (!game.empty()) {
        path = withSlash(path) + game;
        makeFolder(path, site::OptionsMkdir54);
    }
    return withSlash(path);
}

std::string kelOptions::serialize() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out += "<!-- " + escapeComment(comment) + " -->\n";
    out += "<xui>\n";
    out += "<label id=\"soundmusic\" caption=\"" + std::to_string(clampVolume(soundmusic)) + "\"/>\n";
    out += "<label id=\"soundvolume\" caption=\"" + std::to_string(clampVolume(soundvolume)) + "\"/>\n";
    out += "<label id=\"relaxedmode\" caption=\"" + boolText(relaxedmode) + "\"/>\n";
    out += "<label id=\"unlimitedhints\" caption=\"" + boolText(unlimitedhints) + "\"/>\n";
    out += "<label id=\"fullscreen\" caption=\"" + boolText(fullscreen) + "\"/>\n";
    out += "<label id=\"hardwareacceleration\" caption=\"" + boolText(hardwareacceleration) + "\"/>\n";
    out += "</xui>\n";
    return out;
}

bool kelOptions::save() const { return plat::saveFile(path, serialize()); }

bool kelOptions::load(const std::u16string& filePath) {
    path = filePath;
    if (path.empty()) return true;
    // An ordinary xui document of toolkit labels; the toolkit's elements are all it needs.
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    std::unique_ptr<xuiDocument> document = parser.loadDocument(path);
    if (!document) return true;
    // A missing label leaves the field as it was, and a parsed 250 is stored as 100.
    auto volume = [&](const char16_t* id, int& out) {
        if (xuiLabel* label = findLabelById(id, document.get())) out = clampVolume(crtWtoi(label->getText()));
    };
    auto flag = [&](const char16_t* id, bool& out) {
        // Only the exact text "true" switches a flag on; "TRUE" or "1" switches it off, while a
        // missing label changes nothing.
        if (xuiLabel* label = findLabelById(id, document.get())) out = label->getText() == u"true";
    };
    volume(u"soundmusic", soundmusic);
    volume(u"soundvolume", soundvolume);
    flag(u"relaxedmode", relaxedmode);
    flag(u"unlimitedhints", unlimitedhints);
    flag(u"fullscreen", fullscreen);
    flag(u"hardwareacceleration", hardwareacceleration);
    return true;
}

xuiLabel* kelOptions::findLabelById(const std::u16string& id, xuiNode* root) {
    // The cast relies on the search being restricted to the Label type.
    return static_cast<xuiLabel*>(xuiNodeSearchTraversal::findByIdSafe(root, xuiNodeType::Label, id));
}

}  // namespace kel
