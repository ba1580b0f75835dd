// Feeds arbitrary bytes to the player file's reader and, the same bytes, to
// the level-list reader with the operations the game runs on a list. A
// profile that loads is written again, and that text must load again with
// the same name: nothing a file holds may make the next save unreadable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMission.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayerFile.h"
#include "src/kelXMLExtension.h"

namespace {

using namespace kel;

// Two independent passes run over the same input. The first parses a profile, prepares it, formats
// it and parses the result again, and it aborts if the name does not survive. The second parses
// the bytes as a document and works on a level list and a mission where it finds them, feeding
// them the raw bytes as saved text too.
void playerFile(const std::uint8_t* data, std::size_t size) {
    kelPlayerFileContents file = kelPlayerFile::loadFromMemory(data, size, u"save1.vke");
    if (!file.profile) return;
    kelMirelunePlayerProfile& p = *file.profile;
    (void)p.rankForScore(p.score);
    (void)p.rankTitle();
    while (p.hasQueuedAchievement()) (void)p.takeQueuedAchievement();
    // Runs before the text is made, and the name is compared only afterwards, so a name changed
    // here is still compared with what was written.
    p.prepareForSaving();
    // Borrowed pointers into file, null for a log it does not hold, so file must outlive the
    // format call.
    const kelFindLogs logs = {file.findLogs[0] ? &*file.findLogs[0] : nullptr,
                              file.findLogs[1] ? &*file.findLogs[1] : nullptr};
    const std::string text = kelPlayerFile::format(p, {u"V1.0.0.0", u"V1.0.0.0"}, logs);
    kelPlayerFileContents again = kelPlayerFile::loadFromMemory(text.data(), text.size(), u"save1.vke");
    if (!again.profile || again.profile->username != p.username) std::abort();
}

void levelList(const std::uint8_t* data, std::size_t size) {
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    std::unique_ptr<xuiDocument> document;
    // Only Exception counts as a refusal; any other type thrown here ends the run.
    try {
        document = parser.loadDocumentFromMemory(data, size);
    } catch (const Exception&) {
        return;
    }
    if (!document) return;
    const std::u16string text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto* levels = dynamic_cast<kelLevels*>(
            xuiNodeSearchTraversal::findFirstOfTypeSafe(document.get(), kelNodeType::Levels))) {
        (void)levels->totalTime();
        // Seeding from the size makes the shuffle repeat when the same input is replayed.
        crtSrand(static_cast<std::uint32_t>(size));
        levels->shuffleOrder();
        std::u16string location;
        // Goes two past each end: with 3 children i runs from -2 to 4, while the valid indexes are
        // 0 to 2.
        for (std::int32_t i = -2; i <= levels->childCount() + 1; ++i) {
            (void)levels->levelAt(i);
            (void)levels->hasNext(i);
            if (levels->locationAtShuffled(i, location)) (void)levels->findLevelByLocation(location);
        }
        kelMirelunePlayerProfile profile;
        profile.initLocationValues(levels, kelGameModes::SeekAndFind);
        profile.parseLocationValues(text, kelGameModes::SeekAndFind);
        (void)profile.formatLocationValues();
        (void)profile.sumLocationValues(kelGameModes::SeekAndFind);
    }
    // Not an else branch: one document can hold both a list and a mission.
    if (auto* mission = dynamic_cast<kelMission*>(
            xuiNodeSearchTraversal::findFirstOfTypeSafe(document.get(), kelNodeType::Mission))) {
        mission->parseLevelScores(text);
        (void)mission->totalScore();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    playerFile(data, size);
    levelList(data, size);
    return 0;
}
