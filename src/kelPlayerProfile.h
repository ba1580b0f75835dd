// The current player's progress, as the player file stores it. The profile
// only answers and stores; reading and writing the file is kelPlayerFile's.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelLevels;
class kelXMLExtension;
class xuiContainer;
class xuiLabel;

// The game mode of unlimited play, the index of every per-mode value.
using kelGameMode = std::int32_t;
struct kelGameModes {
    enum : kelGameMode { SeekAndFind = 0, BonusGame = 1 };
};

// One object of a spot-the-difference puzzle as the profile keeps it.
struct kelStdObject {
    std::u16string id;
    std::int32_t side = 0;  // 0 left, else right
    bool found = false;
};

using kelTextList = std::vector<std::u16string>;
using kelTextLists = std::map<std::u16string, kelTextList>;

class kelPlayerProfile;

// How one attribute of the player file's profile element is written and read.
enum class kelProfileValue : std::uint8_t {
    Int,          // %d
    Float,        // %f
    Bool,         // "true" / "false"
    Text,         // entity-encoded text
    HintCounter,  // an int kept at most 6
    AtLeastOne,   // a campaign counter: absent or below 1 reads as 1
    BonusMaximum, // absent reads as 6
    Scenes,       // completed scene keys joined by ","; `side` names the side
    Mode,         // "seekandfind" / "bonusgame"
    Locations,    // setsinlocations, left out when empty
    Pickups,      // pickup map `side`
    Achievements,
    AchievementQueue,
    Gender,       // "generic" / "male" / "female", left out for another value
    FinalPuzzle,  // "stage1".."stage3", left out for another value
};

struct kelProfileAttribute {
    const char16_t* name;
    kelProfileValue kind;
    std::int32_t kelPlayerProfile::*number = nullptr;
    float kelPlayerProfile::*real = nullptr;
    bool kelPlayerProfile::*flag = nullptr;
    std::u16string kelPlayerProfile::*text = nullptr;
    std::int32_t side = 0;
    bool written = true;  // false: read when present, never written
    // The range a number read is brought into.
    std::int32_t least = 0;
    std::int32_t most = std::numeric_limits<std::int32_t>::max();
};

class kelPlayerProfile : public kelNode<xuiControl> {
public:
    static constexpr std::int32_t kRanks = 15;
    static constexpr std::int32_t kMaxSpecialItemHint = 6;
    // The size of a scene's picked list when none is stored: the whole scene.
    static constexpr std::int32_t kWholeScene = 10;
    // One clue per level of the campaign.
    static constexpr std::int32_t kMostClues = 25;

    explicit kelPlayerProfile(std::int32_t type);
    ~kelPlayerProfile() override;

    // The profile element's attributes in the order the player file writes them.
    static const std::vector<kelProfileAttribute>& savedAttributes();

    // Brings the stored setsinlocations text up to the location values.
    void prepareForSaving();
    // The attribute's value as the file writes it, before entity encoding;
    // empty optional when the attribute is left out.
    std::optional<std::u16string> savedValue(const kelProfileAttribute& attribute) const;
    // Takes one attribute's value (null when absent), brought into its range:
    // what is read is always what the game itself could have written. Scene
    // keys find their picked lists' containers in the cache.
    void readSavedValue(const kelProfileAttribute& attribute, const std::u16string_view* value,
                        const xuiXMLNodeCache& cache);

    // Values are taken as written: a saved "@name" is a name, not a text key.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Empties the three name sets (through clearNameSet) and zeroes the found counts.
    void resetSpecialItems();

    // Name sets: 0 special items 1, 1 special items 2, 2 hidden items; each
    // holds the scenes where one was found. An index outside 0..2 does nothing.
    virtual void clearNameSet(std::int32_t index);
    virtual void addToNameSet(std::int32_t index, const std::u16string& name, const xuiNode* item);
    virtual void removeFromNameSet(std::int32_t index, const std::u16string& name);
    virtual bool isInNameSet(std::int32_t index, const std::u16string& name, const xuiNode* item) const;
    virtual void parseNameSet(std::int32_t index, const std::u16string& text, std::int32_t which);
    virtual void formatNameSet(std::u16string& out, std::int32_t index, std::int32_t which) const;
    // The size of set 0 whatever the index.
    virtual std::int32_t nameSetSize(std::int32_t index) const;
    std::int32_t journalEntry() const { return journalentry; }

    // The stars and achievements; the game's profile keeps them.
    virtual std::int32_t totalStars() const { return 0; }
    virtual void setTotalStars(std::int32_t) {}
    virtual std::int32_t levelStars() const { return 0; }
    virtual void setLevelStars(std::int32_t) {}
    virtual void resetAchievements() {}
    virtual std::int32_t achievementCount() const { return 0; }
    virtual bool hasQueuedAchievement() const { return false; }
    virtual bool isAchievementUnlocked(std::int32_t) const { return false; }
    virtual void setAchievementUnlocked(std::int32_t, bool) {}
    virtual void queueAchievement(std::int32_t) {}
    virtual std::int32_t takeQueuedAchievement() { return 11; }
    virtual void parseAchievementFlags(const std::u16string&) {}
    virtual void formatAchievementFlags(std::u16string& out) const { out.clear(); }
    virtual void parseAchievementQueue(const std::u16string&) {}
    virtual void formatAchievementQueue(std::u16string& out) const { out.clear(); }

    // Counters and simple values.
    // Stored only when at most 6.
    void setSpecialItemHint(std::int32_t value);
    std::int32_t specialItemHint() const { return gemhint; }
    void updateBestScores(bool unlimited);
    // The per-mode values of unlimited play; a mode other than 1 is seek and find.
    std::int32_t& unlimitedScore(kelGameMode mode);
    std::int32_t& bestUnlimitedScore(kelGameMode mode);
    float& unlimitedTime(kelGameMode mode);
    bool& unlimitedRestarted(kelGameMode mode);
    bool& unlimitedFinished(kelGameMode mode);
    bool& unlimitedUnlocked(kelGameMode mode);
    bool areUnlimitedModesUnlocked() const { return isunlimitedsafunlocked && isunlimitedbonusunlocked; }

    // The rank index of a score: -1 below t[1], k - 1 for t[k] <= s < t[k+1],
    // 13 from t[14] on, 14 there with every special item 1 too.
    std::int32_t rankForScore(std::int32_t score) const;
    // The title label of `rank`; null for a rank outside 0..14 or an unset title.
    xuiLabel* rankTitle() const;

    // Scenes and picked lists, per side (unlimited true: unlimited play).
    bool isSceneCompleted(const std::u16string& scene, bool unlimited) const;
    void completedScenes(kelTextList& out, bool unlimited) const;
    void clearCompletedScenes(bool unlimited);
    void clearPickedLists(bool unlimited);
    // The scene's own list, created empty when it has none.
    kelTextList& pickedList(const std::u16string& scene, bool unlimited);
    // 10 when the scene is empty or has no list.
    std::int32_t pickedListSize(const std::u16string& scene, bool unlimited) const;
    // Empty scene keys are ignored; else the list replaces the scene's and
    // the scene counts as completed.
    void storePickedList(const std::u16string& scene, const kelTextList& list, bool unlimited);
    // The captions of the container's child labels, in order.
    void storePickedListFromContainer(const xuiContainer* container, const std::u16string& scene, bool unlimited);
    // The captions of the container's child labels, in order; none without a container.
    static kelTextList labelCaptions(const xuiContainer* container);

    // Saved spot-the-difference puzzles, per side.
    bool hasStdList(const std::u16string& key, bool unlimited) const;
    const kelTextList& stdList(const std::u16string& key, bool unlimited) const;
    void clearStdLists();  // the campaign side only
    void replaceStdLists(bool unlimited, const kelTextLists& lists);
    // One "id:left,1" / "id:right,0" entry per object, in the puzzle's order.
    void storeStdList(const std::vector<kelStdObject>& objects, const std::u16string& key, bool unlimited);
    // 0 on the campaign side and 2 on the unlimited side when the key has none.
    std::int32_t stdState(const std::u16string& key, bool unlimited) const;
    void setStdState(const std::u16string& key, std::int32_t value, bool unlimited);
    // Forgets the key's puzzle and its layout: a finished round is not kept.
    void eraseStdList(const std::u16string& key, bool unlimited);

    // Per-location values of unlimited play, keyed "unlimited_" + location.
    void initLocationValues(const kelLevels* levels, kelGameMode mode);
    void parseLocationValues(const std::u16string& text, kelGameMode mode);
    std::int32_t locationValue(kelGameMode mode, const std::u16string& key) const;
    void setLocationValue(kelGameMode mode, const std::u16string& key, std::int32_t value);  // existing keys only
    std::int32_t sumLocationValues(kelGameMode mode) const;
    // The seek-and-find values as "location:value,..." in key order.
    std::u16string formatLocationValues() const;

    // Read-only views for the player file.
    const std::set<std::u16string>& completedSet(bool unlimited) const { return completed_[side(unlimited)]; }
    const kelTextLists& pickedLists(bool unlimited) const { return picked_[side(unlimited)]; }
    const kelTextLists& stdLists(bool unlimited) const { return std_[side(unlimited)]; }
    const std::map<std::u16string, std::int32_t>& locationValues(kelGameMode mode) const {
        return locations_[modeIndex(mode)];
    }

    std::int32_t gender = 0;  // 0 generic, 1 male, 2 female
    kelGameMode unlimitedmode = kelGameModes::SeekAndFind;
    std::u16string username;
    std::u16string filename;
    std::u16string locationText;  // not saved
    float time = 0.0f;
    float leveltime = 0.0f;
    float mglevelstarttime = 0.0f;
    float unlimitedsaftime = 0.0f;
    float unlimitedbonustime = 0.0f;
    std::int32_t clues = 0;
    std::int32_t journalentry = 0;
    std::int32_t journalunlimitedentry = 0;
    std::int32_t besttotalscore = 0;
    std::int32_t bestunlimitedsafscore = 0;
    std::int32_t bestunlimitedbonusscore = 0;
    std::int32_t level = 1;
    std::int32_t levels = 1;
    std::int32_t mission = 1;
    std::int32_t missions = 1;
    std::int32_t maxbonusgamelevel = 6;
    std::int32_t bonusgamelevel = 1;
    std::int32_t gamesplayed = 0;
    std::int32_t score = 0;
    std::int32_t unlimitedsafscore = 0;
    std::int32_t unlimitedbonusscore = 0;
    std::int32_t levelscore = 0;
    std::int32_t minigamescore = 0;
    std::int32_t objects = 0;
    std::int32_t pickedobjectslevels = 0;
    std::int32_t pickedobjectsunlimited = 0;
    std::int32_t totalpickeditems = 0;
    std::int32_t totalperfectsearches = 0;
    std::int32_t totalscenescompleted = 0;
    std::int32_t unlimitedbonuslevelunlocked = 0;
    std::int32_t bonuslevelunlocked = 0;
    std::int32_t daysunlocked = 0;
    std::int32_t specialitem1 = 0;
    std::int32_t specialitem2 = 0;
    std::int32_t hiddenitem = 0;
    std::int32_t specialItem1Total = 50;
    std::int32_t specialItem2Total = 0;
    std::int32_t hiddenItemTotal = 0;
    std::int32_t levelspecialitem1 = 0;
    std::int32_t levelspecialitem2 = 0;
    std::int32_t levelHiddenItems = 0;  // not saved
    std::int32_t gemhint = 0;           // the special-item hint counter, 0..6
    std::int32_t perfectsearch = 0;
    std::int32_t levelTimeBonus = 0;  // not saved
    std::int32_t sceneScore = 0;      // not saved: the last unlimited scene's score
    std::array<std::int32_t, kRanks> rankThresholds{};

    bool islevelsummary = false;
    bool ismissionsummary = false;
    bool isgamerestarted = false;
    bool isunlimitedsafrestarted = false;
    bool isunlimitedbonusrestarted = false;
    bool isunlimitedsaffinish = false;
    bool isunlimitedbonusfinish = false;
    bool isfirsttimemap = true;
    bool isnewmissionlevel = true;
    bool playingUnlimited = false;  // not saved
    bool isunlimitedsafunlocked = false;
    bool isunlimitedbonusunlocked = false;
    bool isfinaljigsaw = false;
    bool isfinalpuzzle = false;
    bool isbonuslevelreached = false;
    bool isdayscompleted = false;
    bool isminigame = false;
    bool isfirsttimerestartgame = false;
    bool isfirsttimeeyespy = true;
    bool isfirsttimetilegame = true;
    bool isfirsttimetilerotgame = true;
    bool isfirsttimewordsearchgame = true;
    bool isfirsttimematchonegame = true;
    bool isfirsttimematchtwogame = true;
    bool isfirsttimematchthreegame = true;
    bool isfirsttimeblockpuzzlegame = true;
    bool isfirsttimesimonsaysgame = true;
    bool firstTimeMahjong = true;  // not saved: the how-to-play shows once per run
    bool isfirsttimejigsaw = true;
    bool isfirsttimestdgame = true;
    bool isfirsttimeplacegame = true;
    bool isfirsttimeskippuzzle = true;
    bool isfirsttimefoundspecialitem1 = true;
    bool isfirsttimefoundspecialitem2 = true;
    bool isfirsttimefoundhiddenitem = true;
    bool isfirsttimehintsaf = true;
    bool isfirsttimehintunlimited = true;
    bool isshownmissedpenalty = false;
    bool isimmediateexit = false;
    bool allLevelObjectsPicked = false;  // not saved

    std::int32_t finalpuzzle = 0;  // 0 stage 1, 1 stage 2, 2 stage 3
    std::int32_t rank = 0;
    // The map's rank titles by rank index (not owned, not saved).
    std::array<xuiLabel*, kRanks> rankTitles{};
    // The location values of seek and find as last written or read.
    std::u16string setsinlocations;

protected:
    static int side(bool unlimited) { return unlimited ? 1 : 0; }
    static int modeIndex(kelGameMode mode) { return mode == kelGameModes::BonusGame ? 1 : 0; }

    std::array<std::set<std::u16string>, 3> nameSets_;

private:
    std::array<kelTextLists, 2> std_;
    std::array<kelTextLists, 2> picked_;
    std::array<std::map<std::u16string, std::int32_t>, 2> stdStates_;
    std::array<std::set<std::u16string>, 2> completed_;
    std::array<std::map<std::u16string, std::int32_t>, 2> locations_;
};

}  // namespace kel
