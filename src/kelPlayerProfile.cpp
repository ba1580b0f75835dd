/*
 * Holds one player's progress in plain fields and a few maps, and converts it to and from the text
 * of the player file. One table pairs each attribute name with a kind and, for simple values, a
 * member pointer; savedValue and readSavedValue both switch on that kind. readAttributes walks the
 * table in order, since some entries rely on earlier ones. Campaign and unlimited play, and the
 * two unlimited modes, sit in two-element arrays picked by side and modeIndex. Location values
 * exist twice, as a live map and as the setsinlocations text, which prepareForSaving refreshes
 * from the map.
 */
#include "src/kelPlayerProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiContainer.h"
#include "engine/xuiLabel.h"
#include "src/kelLevel.h"
#include "src/kelLevels.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayerList.h"
#include "src/kelTextPieces.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Goes in front of a location name to form a key of locations_. formatLocationValues removes it by
// cutting at the first underscore, so the prefix must hold just the one at its end.
const char16_t kLocationPrefix[] = u"unlimited_";

std::u16string numberText(std::int32_t value) { return fromAscii(std::to_string(value)); }

// "%f" in the "C" locale whatever the process's locale.
std::u16string floatText(float value) {
    // The largest float has 39 digits before the point; with a sign, the point and six decimals
    // that makes 47 characters, so 64 is enough and the result needs no error check. 1.5 becomes
    // 1.500000.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    return fromAscii(std::string_view(buffer, result.ptr - buffer));
}

// A set iterates in sorted order, so equal sets give equal text whatever order the keys were added
// in. Keys must hold no comma, since reading splits the text there.
std::u16string joined(const std::set<std::u16string>& keys) {
    std::u16string out;
    for (const std::u16string& key : keys) {
        if (!out.empty()) out += u',';
        out += key;
    }
    return out;
}

// One of the texts, by index; nullopt outside them.
template <std::size_t N>
std::optional<std::u16string> choice(const char16_t* const (&names)[N], std::int32_t index) {
    // An index outside the table yields no value, so savedValue leaves the attribute out rather
    // than write a word the reader does not know. With three genders, 2 gives female and 3 gives
    // nothing.
    if (index < 0 || index >= static_cast<std::int32_t>(N)) return std::nullopt;
    return std::u16string(names[index]);
}

// The index of the text among the names; unchanged when none matches.
template <std::size_t N>
void readChoice(const char16_t* const (&names)[N], const std::u16string& text, std::int32_t& out) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) out = static_cast<std::int32_t>(i);
}

// The location values as the profile would write them: in key order, each
// a count of at least 0, no nameless piece, a later piece over an earlier.
std::u16string canonicalLocationValues(const std::u16string& text) {
    // The map sorts the names and lets a repeated one overwrite. For park:3,attic:-2,park:5 it
    // ends with attic at 0 and park at 5, and the text becomes attic:0,park:5.
    std::map<std::u16string, std::int32_t> values;
    kelForEachPiece(text, [&](std::u16string_view piece) {
        const std::u16string name(kelTextBeforeFirstColon(piece));
        if (!name.empty()) values[name] = std::max(0, crtWtoi(kelTextAfterLastColon(piece)));
    });
    // Same layout as formatLocationValues. The keys there all share one prefix, so both sort by
    // location name and give the same text for the same values.
    std::u16string out;
    for (const auto& [name, value] : values) {
        if (!out.empty()) out += u',';
        out += name + u':' + numberText(value);
    }
    return out;
}

// The position of a word in these tables is the number kept in the field. Bonusgame must stay at
// 1, the value of kelGameModes::BonusGame, and stage1 is stored as 0.
const char16_t* const kModes[] = {u"seekandfind", u"bonusgame"};
const char16_t* const kGenders[] = {u"generic", u"male", u"female"};
const char16_t* const kStages[] = {u"stage1", u"stage2", u"stage3"};

}  // namespace

kelPlayerProfile::kelPlayerProfile(std::int32_t type) : kelNode<xuiControl>(type) {}
kelPlayerProfile::~kelPlayerProfile() = default;

// The table is built on the first call and shared by all profiles, which works because it holds
// member pointers and not values. Achievements must stay ahead of achievementsunlocked, since the
// queue is filtered by the flags already read. A new kind also needs a case in both savedValue and
// readSavedValue.
const std::vector<kelProfileAttribute>& kelPlayerProfile::savedAttributes() {
    using P = kelPlayerProfile;
    using V = kelProfileValue;
    // The lower limit stays 0 unless raised here, so a negative count in the file reads as 0.
    auto number = [](const char16_t* name, std::int32_t P::*field, V kind = V::Int) {
        kelProfileAttribute a{name, kind, field};
        if (kind == V::AtLeastOne || kind == V::BonusMaximum) a.least = 1;
        if (kind == V::HintCounter) a.most = kMaxSpecialItemHint;
        return a;
    };
    // For fields whose limits do not follow from their kind, such as rank, where -1 is a legal
    // value.
    auto ranged = [&](const char16_t* name, std::int32_t P::*field, std::int32_t least, std::int32_t most) {
        kelProfileAttribute a = number(name, field);
        a.least = least;
        a.most = most;
        return a;
    };
    // This helper and the next ones fill the struct by position, with nullptr for the member
    // pointers ahead of the one they set, so they depend on the field order of
    // kelProfileAttribute.
    auto real = [](const char16_t* name, float P::*field) { return kelProfileAttribute{name, V::Float, nullptr, field}; };
    auto flag = [](const char16_t* name, bool P::*field) {
        return kelProfileAttribute{name, V::Bool, nullptr, nullptr, field};
    };
    auto text = [](const char16_t* name, std::u16string P::*field) {
        return kelProfileAttribute{name, V::Text, nullptr, nullptr, nullptr, field};
    };
    // These kinds carry no member pointer; the two switches name the field or call the method
    // themselves. The side tells two attributes of one kind apart, such as scenes with 0 and
    // unlimitedscenes with 1.
    auto special = [](const char16_t* name, V kind, std::int32_t side = 0) {
        return kelProfileAttribute{name, kind, nullptr, nullptr, nullptr, nullptr, side};
    };
    static const std::vector<kelProfileAttribute> table = [&] {
        std::vector<kelProfileAttribute> t = {
            number(u"gamesplayed", &P::gamesplayed),
            number(u"missions", &P::missions, V::AtLeastOne),
            number(u"mission", &P::mission, V::AtLeastOne),
            number(u"levels", &P::levels, V::AtLeastOne),
            number(u"level", &P::level, V::AtLeastOne),
            ranged(u"bonusgamelevel", &P::bonusgamelevel, 1, std::numeric_limits<std::int32_t>::max()),
            number(u"maxbonusgamelevel", &P::maxbonusgamelevel, V::BonusMaximum),
            number(u"score", &P::score),
            ranged(u"rank", &P::rank, -1, kRanks - 1),
            text(u"username", &P::username),
            text(u"filename", &P::filename),
            ranged(u"clues", &P::clues, 0, kMostClues),
            number(u"perfectsearch", &P::perfectsearch),
            number(u"levelscore", &P::levelscore),
            number(u"minigamescore", &P::minigamescore),
            real(u"time", &P::time),
            real(u"leveltime", &P::leveltime),
            real(u"mglevelstarttime", &P::mglevelstarttime),
            number(u"specialitem1", &P::specialitem1),
            number(u"specialitem2", &P::specialitem2),
            number(u"hiddenitem", &P::hiddenitem),
            number(u"levelspecialitem1", &P::levelspecialitem1),
            number(u"levelspecialitem2", &P::levelspecialitem2),
            number(u"bonuslevelunlocked", &P::bonuslevelunlocked),
            number(u"unlimitedbonuslevelunlocked", &P::unlimitedbonuslevelunlocked),
            number(u"daysunlocked", &P::daysunlocked),
            special(u"scenes", V::Scenes, 0),
            number(u"objects", &P::objects),
            number(u"pickedobjectslevels", &P::pickedobjectslevels),
            number(u"pickedobjectsunlimited", &P::pickedobjectsunlimited),
            number(u"bestunlimitedsafscore", &P::bestunlimitedsafscore),
            number(u"bestunlimitedbonusscore", &P::bestunlimitedbonusscore),
            number(u"gemhint", &P::gemhint, V::HintCounter),
            number(u"besttotalscore", &P::besttotalscore),
            special(u"unlimitedmode", V::Mode),
            number(u"unlimitedsafscore", &P::unlimitedsafscore),
            number(u"unlimitedbonusscore", &P::unlimitedbonusscore),
            real(u"unlimitedsaftime", &P::unlimitedsaftime),
            real(u"unlimitedbonustime", &P::unlimitedbonustime),
            special(u"unlimitedscenes", V::Scenes, 1),
            number(u"totalpickeditems", &P::totalpickeditems),
            number(u"totalperfectsearches", &P::totalperfectsearches),
            number(u"totalscenescompleted", &P::totalscenescompleted),
            special(u"setsinlocations", V::Locations),
            special(u"specialitem1picked0", V::Pickups, 0),
            special(u"specialitem1picked1", V::Pickups, 1),
            special(u"achievements", V::Achievements),
            special(u"achievementsunlocked", V::AchievementQueue),
        };
        for (auto [name, field] : std::initializer_list<std::pair<const char16_t*, bool P::*>>{
                 {u"isshownmissedpenalty", &P::isshownmissedpenalty},
                 {u"isimmediateexit", &P::isimmediateexit},
                 {u"isgamerestarted", &P::isgamerestarted},
                 {u"isunlimitedsafrestarted", &P::isunlimitedsafrestarted},
                 {u"isunlimitedbonusrestarted", &P::isunlimitedbonusrestarted},
                 {u"isunlimitedsaffinish", &P::isunlimitedsaffinish},
                 {u"isunlimitedbonusfinish", &P::isunlimitedbonusfinish},
                 {u"isunlimitedsafunlocked", &P::isunlimitedsafunlocked},
                 {u"isunlimitedbonusunlocked", &P::isunlimitedbonusunlocked},
                 {u"isfinaljigsaw", &P::isfinaljigsaw},
                 {u"isfinalpuzzle", &P::isfinalpuzzle},
                 {u"isdayscompleted", &P::isdayscompleted},
                 {u"isminigame", &P::isminigame},
                 {u"isbonuslevelreached", &P::isbonuslevelreached},
                 {u"isfirsttimerestartgame", &P::isfirsttimerestartgame},
                 {u"isfirsttimemap", &P::isfirsttimemap},
                 {u"isnewmissionlevel", &P::isnewmissionlevel},
                 {u"islevelsummary", &P::islevelsummary},
                 {u"ismissionsummary", &P::ismissionsummary},
                 {u"isfirsttimeeyespy", &P::isfirsttimeeyespy},
                 {u"isfirsttimetilegame", &P::isfirsttimetilegame},
                 {u"isfirsttimetilerotgame", &P::isfirsttimetilerotgame},
                 {u"isfirsttimewordsearchgame", &P::isfirsttimewordsearchgame},
                 {u"isfirsttimematchonegame", &P::isfirsttimematchonegame},
                 {u"isfirsttimematchtwogame", &P::isfirsttimematchtwogame},
                 {u"isfirsttimematchthreegame", &P::isfirsttimematchthreegame},
                 {u"isfirsttimeblockpuzzlegame", &P::isfirsttimeblockpuzzlegame},
                 {u"isfirsttimesimonsaysgame", &P::isfirsttimesimonsaysgame},
                 {u"isfirsttimestdgame", &P::isfirsttimestdgame},
                 {u"isfirsttimeplacegame", &P::isfirsttimeplacegame},
                 {u"isfirsttimejigsaw", &P::isfirsttimejigsaw},
                 {u"isfirsttimeskippuzzle", &P::isfirsttimeskippuzzle},
                 {u"isfirsttimefoundspecialitem1", &P::isfirsttimefoundspecialitem1},
                 {u"isfirsttimefoundspecialitem2", &P::isfirsttimefoundspecialitem2},
                 {u"isfirsttimefoundhiddenitem", &P::isfirsttimefoundhiddenitem},
                 {u"isfirsttimehintsaf", &P::isfirsttimehintsaf},
                 {u"isfirsttimehintunlimited", &P::isfirsttimehintunlimited},
             })
            t.push_back(flag(name, field));
        t.push_back(special(u"gender", V::Gender));
        t.push_back(special(u"finalpuzzle", V::FinalPuzzle));
        for (auto [name, field] : {std::pair{u"journalentry", &P::journalentry},
                                   std::pair{u"journalunlimitedentry", &P::journalunlimitedentry}}) {
            t.push_back(number(name, field));
            // savedValue does not look at this mark and would still return the number, so the code
            // that writes the attributes has to skip such entries itself.
            t.back().written = false;
        }
        return t;
    }();
    return table;
}

void kelPlayerProfile::prepareForSaving() {
    // An empty map means no location values have been set up, and the text read from the file must
    // then survive; formatting the empty map would erase it.
    if (!locations_[0].empty()) setsinlocations = formatLocationValues();
}

// The kind decides which member pointer is followed, and the others are null. An entry must
// therefore pair kind and pointer as savedAttributes does.
std::optional<std::u16string> kelPlayerProfile::savedValue(const kelProfileAttribute& a) const {
    using V = kelProfileValue;
    switch (a.kind) {
        case V::Int:
        case V::HintCounter:
        case V::AtLeastOne:
        case V::BonusMaximum:
            return numberText(this->*a.number);
        case V::Float:
            return floatText(this->*a.real);
        case V::Bool:
            return std::u16string(this->*a.flag ? u"true" : u"false");
        case V::Text:
            return this->*a.text;
        case V::Scenes:
            return joined(completed_[side(a.side != 0)]);
        case V::Mode:
            return choice(kModes, unlimitedmode);
        case V::Locations: {
            // Live values win over the stored text, so the result is current even before
            // prepareForSaving has updated the field.
            std::u16string text = locations_[0].empty() ? setsinlocations : formatLocationValues();
            if (text.empty()) return std::nullopt;
            return text;
        }
        case V::Pickups: {
            std::u16string out;
            // Both pickup attributes use set 0. The side goes along as the last argument, which
            // this class ignores and an override can use to tell the two maps apart.
            formatNameSet(out, 0, a.side);
            return out;
        }
        case V::Achievements: {
            std::u16string out;
            formatAchievementFlags(out);
            return out;
        }
        case V::AchievementQueue: {
            std::u16string out;
            formatAchievementQueue(out);
            return out;
        }
        case V::Gender:
            return choice(kGenders, gender);
        case V::FinalPuzzle:
            return choice(kStages, finalpuzzle);
    }
    return std::nullopt;
}

void kelPlayerProfile::readSavedValue(const kelProfileAttribute& a, const std::u16string_view* value,
                                      const xuiXMLNodeCache& cache) {
    using V = kelProfileValue;
    // From here on an absent attribute looks like an empty one. The cases that must tell them
    // apart, BonusMaximum and Mode, test the pointer again.
    const std::u16string text(value ? *value : std::u16string_view());
    // Out-of-range numbers are moved to the nearest limit, not rejected: a rank of 20 becomes 14,
    // a rank of -5 becomes -1, and 30 clues become 25.
    auto ranged = [&](std::int32_t value) { return std::clamp(value, a.least, a.most); };
    switch (a.kind) {
        case V::Int:
        case V::AtLeastOne:
            // The level list and mission are indexed by the campaign counters minus one.
            this->*a.number = ranged(crtWtoi(text));
            break;
        case V::HintCounter: {
            // Above 6 the counter stays, as setSpecialItemHint does.
            const std::int32_t read = crtWtoi(text);
            // Negative input is raised to 0 here because setSpecialItemHint checks only the upper
            // end: -2 gives 0, 4 gives 4, and 9 leaves gemhint as it was.
            setSpecialItemHint(read < 0 ? 0 : read);
            break;
        }
        case V::BonusMaximum:
            // An absent attribute leaves the field alone, which is 6 on a new profile. A value
            // that is present but below 1 becomes 1, so the cap applied in readAttributes cannot
            // push bonusgamelevel under 1.
            if (value) this->*a.number = ranged(crtWtoi(text));
            break;
        case V::Float: {
            // Read as a double so that the range can be tested before narrowing; converting a
            // double beyond the float range is undefined behaviour. Anything that fails the test,
            // such as -3.5, becomes 0.
            const double read = crtWtof(text);
            // A time is never negative, nor past what a float holds.
            this->*a.real = std::isfinite(read) && read > 0 && read <= std::numeric_limits<float>::max()
                                ? static_cast<float>(read)
                                : 0.0f;
            break;
        }
        case V::Bool:
            // Only the exact word counts. An absent flag therefore reads as false, even for the
            // isfirsttime fields that start as true on a new profile.
            this->*a.flag = text == u"true";
            break;
        case V::Text:
            // Names are kept without blanks at their ends, as a new player's is.
            this->*a.text = kelTrimBlanks(text);
            break;
        case V::Scenes:
            // The containers must be in the cache before the profile's attributes are read. A
            // scene key without one is skipped, so that scene does not count as completed. Scenes
            // are added to those already held; nothing is cleared first.
            kelForEachPiece(text, [&](std::u16string_view key) {
                const std::u16string scene(key);
                storePickedListFromContainer(cache.findAs<xuiContainer>(scene, xuiNodeType::Container), scene,
                                             a.side != 0);
            });
            break;
        case V::Mode:
            // An absent mode means seek and find, while an unknown word leaves unlimitedmode as it
            // was.
            readChoice(kModes, value ? text : std::u16string(kModes[0]), unlimitedmode);
            break;
        case V::Locations:
            // Only the text is kept here; locations_ stays untouched. Until parseLocationValues or
            // initLocationValues fills the map, savedValue hands this text back.
            setsinlocations = canonicalLocationValues(text);
            break;
        case V::Pickups: {
            // A pickup belongs to a scene: a piece naming none is dropped.
            std::u16string kept;
            // The kept pieces are joined again because parseNameSet takes the whole text in one
            // call and replaces the set with it.
            kelForEachPiece(text, [&](std::u16string_view piece) {
                if (kelTextBeforeFirstColon(piece).empty()) return;
                if (!kept.empty()) kept += u',';
                kept += piece;
            });
            parseNameSet(0, kept, a.side);
            break;
        }
        case V::Achievements:
            parseAchievementFlags(text);
            break;
        case V::AchievementQueue: {
            // Only an unlocked achievement waits to be announced, and only once
            // (the flags are read before the queue).
            std::u16string kept;
            std::set<std::int32_t> seen;
            kelForEachPiece(text, [&](std::u16string_view piece) {
                const std::int32_t id = crtWtoi(piece);
                // The second test also records the id, and it runs only for unlocked achievements.
                // With 3 unlocked and 5 not, the text 3,5,3 is reduced to 3.
                if (!isAchievementUnlocked(id) || !seen.insert(id).second) return;
                if (!kept.empty()) kept += u',';
                kept += numberText(id);
            });
            parseAchievementQueue(kept);
            break;
        }
        case V::Gender:
            // An absent or unknown word keeps the current gender; finalpuzzle below behaves the
            // same way.
            readChoice(kGenders, text, gender);
            break;
        case V::FinalPuzzle:
            readChoice(kStages, text, finalpuzzle);
            break;
    }
}

void kelPlayerProfile::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                      xuiXMLNodeCache& cache) {
    // Every table entry is visited, including those absent from the element, which arrive as null
    // and take the fallback of their kind. The written mark is not tested, so the journal numbers
    // are read too.
    for (const kelProfileAttribute& a : savedAttributes()) readSavedValue(a, attributes.find(a.name), cache);
    // This has to wait until the loop is done, because bonusgamelevel comes before
    // maxbonusgamelevel in the table. A level of 9 with a maximum of 6 ends as 6.
    bonusgamelevel = std::min(bonusgamelevel, maxbonusgamelevel);
}

void kelPlayerProfile::resetSpecialItems() {
    // The call is virtual, so a derived class that keeps pickups in storage of its own can clear
    // it here as well.
    for (std::int32_t i = 0; i < 3; ++i) clearNameSet(i);
    // The per-level counts levelspecialitem1, levelspecialitem2 and levelHiddenItems are not reset
    // with these.
    specialitem1 = specialitem2 = hiddenitem = 0;
}

void kelPlayerProfile::clearNameSet(std::int32_t index) {
    if (index >= 0 && index < 3) nameSets_[index].clear();
}

void kelPlayerProfile::addToNameSet(std::int32_t index, const std::u16string& name, const xuiNode*) {
    // Adding a name twice has no effect, so the size of a set counts distinct names. The found
    // counters such as specialitem1 are separate and are not updated here.
    if (index >= 0 && index < 3 && !name.empty()) nameSets_[index].insert(name);
}

void kelPlayerProfile::removeFromNameSet(std::int32_t index, const std::u16string& name) {
    if (index >= 0 && index < 3) nameSets_[index].erase(name);
}

bool kelPlayerProfile::isInNameSet(std::int32_t index, const std::u16string& name, const xuiNode*) const {
    return index >= 0 && index < 3 && nameSets_[index].count(name) != 0;
}

void kelPlayerProfile::parseNameSet(std::int32_t index, const std::u16string& text, std::int32_t) {
    if (index < 0 || index >= 3) return;
    // Parsing replaces the set instead of adding to it, so an empty text leaves it empty.
    nameSets_[index].clear();
    kelForEachPiece(text, [&](std::u16string_view name) { nameSets_[index].insert(std::u16string(name)); });
}

void kelPlayerProfile::formatNameSet(std::u16string& out, std::int32_t index, std::int32_t) const {
    out = index >= 0 && index < 3 ? joined(nameSets_[index]) : std::u16string();
}

std::int32_t kelPlayerProfile::nameSetSize(std::int32_t) const {
    return static_cast<std::int32_t>(nameSets_[0].size());
}

void kelPlayerProfile::setSpecialItemHint(std::int32_t value) {
    // Larger values are refused, not cut down: setting 7 while the counter is at 6 keeps 6, and
    // setting 7 at 2 keeps 2. The lower end is left to the caller.
    if (value <= kMaxSpecialItemHint) gemhint = value;
}

// Scores must be final before this runs. It compares the current score with the stored best and
// keeps the larger, so repeated calls do no harm.
void kelPlayerProfile::updateBestScores(bool unlimited) {
    if (!unlimited) {
        besttotalscore = std::max(besttotalscore, score);
        return;
    }
    // Taken by reference, so the assignment below lands in the field of the current mode. The
    // other mode's best score is not touched.
    std::int32_t& best = bestUnlimitedScore(unlimitedmode);
    best = std::max(best, unlimitedScore(unlimitedmode));
}

// This accessor and the five after it return references into the profile, so callers can both read
// and assign through them.
std::int32_t& kelPlayerProfile::unlimitedScore(kelGameMode mode) {
    return modeIndex(mode) ? unlimitedbonusscore : unlimitedsafscore;
}
std::int32_t& kelPlayerProfile::bestUnlimitedScore(kelGameMode mode) {
    return modeIndex(mode) ? bestunlimitedbonusscore : bestunlimitedsafscore;
}
float& kelPlayerProfile::unlimitedTime(kelGameMode mode) {
    return modeIndex(mode) ? unlimitedbonustime : unlimitedsaftime;
}
bool& kelPlayerProfile::unlimitedRestarted(kelGameMode mode) {
    return modeIndex(mode) ? isunlimitedbonusrestarted : isunlimitedsafrestarted;
}
bool& kelPlayerProfile::unlimitedFinished(kelGameMode mode) {
    return modeIndex(mode) ? isunlimitedbonusfinish : isunlimitedsaffinish;
}
bool& kelPlayerProfile::unlimitedUnlocked(kelGameMode mode) {
    return modeIndex(mode) ? isunlimitedbonusunlocked : isunlimitedsafunlocked;
}

// Expects rankThresholds to be filled in ascending order first. While the thresholds are all zero,
// a score of 0 already gets 13. The entry t[0] is not consulted.
std::int32_t kelPlayerProfile::rankForScore(std::int32_t s) const {
    const auto& t = rankThresholds;
    std::int32_t n = 13;
    std::int32_t k = 13;
    // Each pass tests two thresholds, from the top down, and then moves two ranks lower. For a
    // score between t[5] and t[6], k goes 13, 11, 9, 7, 5; there t[6] fails and t[5] holds, so n
    // drops from 5 to 4. Between t[6] and t[7] the pass with k at 5 stops at t[6] and returns 5.
    // If nothing holds, n runs from 1 to -1 and ends the loop.
    while (n >= 0) {
        if (s >= t[k + 1]) break;
        if (s >= t[k]) {
            --n;
            break;
        }
        n -= 2;
        k -= 2;
    }
    // Rank 14 cannot come out of the loop, which starts at 13. It takes the top threshold and the
    // full number of special items 1, 50 unless specialItem1Total was changed.
    if (s >= t[14] && specialitem1 >= specialItem1Total) return 14;
    return n;
}

xuiLabel* kelPlayerProfile::rankTitle() const {
    // The range check is needed because rank can be -1, the result for a score below the first
    // rank.
    return rank >= 0 && rank < kRanks ? rankTitles[rank] : nullptr;
}

bool kelPlayerProfile::isSceneCompleted(const std::u16string& scene, bool unlimited) const {
    return completed_[side(unlimited)].count(scene) != 0;
}

void kelPlayerProfile::completedScenes(kelTextList& out, bool unlimited) const {
    // Replaces whatever the caller's list held; the scene keys come out sorted, not in the order
    // they were completed.
    out.assign(completed_[side(unlimited)].begin(), completed_[side(unlimited)].end());
}

// Completed scenes and picked lists are cleared separately. After this call alone, the scenes'
// picked lists are still stored.
void kelPlayerProfile::clearCompletedScenes(bool unlimited) { completed_[side(unlimited)].clear(); }
void kelPlayerProfile::clearPickedLists(bool unlimited) { picked_[side(unlimited)].clear(); }

kelTextList& kelPlayerProfile::pickedList(const std::u16string& scene, bool unlimited) {
    // Asking for a missing list creates it, and from then on pickedListSize reports 0 for that
    // scene instead of 10. The scene is not marked as completed by this.
    return picked_[side(unlimited)][scene];
}

std::int32_t kelPlayerProfile::pickedListSize(const std::u16string& scene, bool unlimited) const {
    const kelTextLists& lists = picked_[side(unlimited)];
    // Uses find and not the index operator, so that a mere question does not create an empty list
    // and change the answer from 10 to 0.
    auto it = scene.empty() ? lists.end() : lists.find(scene);
    return it == lists.end() ? kWholeScene : static_cast<std::int32_t>(it->second.size());
}

void kelPlayerProfile::storePickedList(const std::u16string& scene, const kelTextList& list, bool unlimited) {
    if (scene.empty()) return;
    // List and completed mark are set together, so a scene stored this way has both, even when the
    // list is empty.
    picked_[side(unlimited)][scene] = list;
    completed_[side(unlimited)].insert(scene);
}

void kelPlayerProfile::storePickedListFromContainer(const xuiContainer* container, const std::u16string& scene,
                                                    bool unlimited) {
    // Without a container nothing is stored. A container that has no labels is different: it
    // stores an empty list and the scene counts as completed.
    if (scene.empty() || !container) return;
    storePickedList(scene, labelCaptions(container), unlimited);
}

kelTextList kelPlayerProfile::labelCaptions(const xuiContainer* container) {
    kelTextList captions;
    // Testing the container in the loop condition makes a null one give an empty list. Only direct
    // children are looked at, not labels nested deeper.
    for (std::int32_t i = 0; container && i < container->childCount(); ++i) {
        const xuiControl* child = container->childAt(i);
        // The type check is what makes the cast to xuiLabel valid; null children and other
        // controls are passed over.
        if (child && child->isA(xuiNodeType::Label)) captions.push_back(static_cast<const xuiLabel*>(child)->getText());
    }
    return captions;
}

bool kelPlayerProfile::hasStdList(const std::u16string& key, bool unlimited) const {
    return std_[side(unlimited)].count(key) != 0;
}

const kelTextList& kelPlayerProfile::stdList(const std::u16string& key, bool unlimited) const {
    // A shared empty list lets the method return a reference when the key is unknown. A reference
    // to a stored list ends with its entry, so it must not be kept across eraseStdList,
    // clearStdLists or replaceStdLists.
    static const kelTextList kNone;
    auto it = std_[side(unlimited)].find(key);
    return it == std_[side(unlimited)].end() ? kNone : it->second;
}

// Layout states in stdStates_ stay in place here and in replaceStdLists; eraseStdList is the one
// that drops both for a key.
void kelPlayerProfile::clearStdLists() { std_[0].clear(); }

void kelPlayerProfile::replaceStdLists(bool unlimited, const kelTextLists& lists) { std_[side(unlimited)] = lists; }

void kelPlayerProfile::storeStdList(const std::vector<kelStdObject>& objects, const std::u16string& key,
                                    bool unlimited) {
    if (key.empty()) return;
    kelTextList list;
    list.reserve(objects.size());
    // One string per object keeps the puzzle's order. An object lamp on side 0 that was found
    // becomes lamp:left,1, and any side other than 0 is written as right.
    for (const kelStdObject& o : objects)
        list.push_back(o.id + (o.side == 0 ? u":left," : u":right,") + (o.found ? u"1" : u"0"));
    // Replaces an earlier list under the same key. The layout state is set separately through
    // setStdState.
    std_[side(unlimited)][key] = std::move(list);
}

std::int32_t kelPlayerProfile::stdState(const std::u16string& key, bool unlimited) const {
    const auto& states = stdStates_[side(unlimited)];
    auto it = states.find(key);
    if (it != states.end()) return it->second;
    return unlimited ? 2 : 0;  // unlimited play picks the layout at random
}

void kelPlayerProfile::setStdState(const std::u16string& key, std::int32_t value, bool unlimited) {
    // The value is stored as given, without a range check. An empty key is ignored, as in
    // storeStdList.
    if (!key.empty()) stdStates_[side(unlimited)][key] = value;
}

void kelPlayerProfile::eraseStdList(const std::u16string& key, bool unlimited) {
    std_[side(unlimited)].erase(key);
    stdStates_[side(unlimited)].erase(key);
}

void kelPlayerProfile::initLocationValues(const kelLevels* levels, kelGameMode mode) {
    // Bonus game has no per-location set counts to start from, so for that mode the call does
    // nothing.
    if (!levels || modeIndex(mode) != 0) return;
    // Children that are not levels are skipped. If two levels share a location, the later one's
    // count stays. Keys already in the map but named by no level are left alone.
    for (std::int32_t i = 0; i < levels->childCount(); ++i)
        if (const kelLevel* l = kelLevel::fromNode(levels->childAt(i)))
            locations_[0][kLocationPrefix + l->location] = l->sets;
}

void kelPlayerProfile::parseLocationValues(const std::u16string& text, kelGameMode mode) {
    // Pieces are merged into the map: a location in the text overwrites its value and the others
    // remain. Called after initLocationValues, this puts saved counts over the starting ones.
    auto& values = locations_[modeIndex(mode)];
    kelForEachPiece(text, [&](std::u16string_view piece) {
        // A count of sets still to play.
        values[kLocationPrefix + std::u16string(kelTextBeforeFirstColon(piece))] =
            std::max(0, crtWtoi(kelTextAfterLastColon(piece)));
    });
}

// The key is the full one with the unlimited_ prefix, unlike the text given to
// parseLocationValues, which holds bare names. An unknown key gives 0, the same as a location with
// no sets left.
std::int32_t kelPlayerProfile::locationValue(kelGameMode mode, const std::u16string& key) const {
    const auto& values = locations_[modeIndex(mode)];
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

void kelPlayerProfile::setLocationValue(kelGameMode mode, const std::u16string& key, std::int32_t value) {
    auto& values = locations_[modeIndex(mode)];
    // Looked up first so that a mistyped or unprefixed key cannot add an entry, which would then
    // show up in the sum and the saved text. The value itself is not limited to 0 or more.
    auto it = values.find(key);
    if (it != values.end()) it->second = value;
}

std::int32_t kelPlayerProfile::sumLocationValues(kelGameMode mode) const {
    // Summed wide: a few values near the top of the range must not wrap.
    std::int64_t sum = 0;
    for (const auto& [key, value] : locations_[modeIndex(mode)]) sum += value;
    // A sum outside the 32-bit range stops at its end: 2147483647 plus 5 gives 2147483647. An
    // empty map gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::u16string kelPlayerProfile::formatLocationValues() const {
    std::u16string out;
    for (const auto& [key, value] : locations_[0]) {
        if (!out.empty()) out += u',';
        // Cutting at the first underscore removes just the prefix and keeps underscores in the
        // location name: unlimited_old_mill is cut at index 9 and gives old_mill. The bare names
        // are what parseLocationValues expects, since it adds the prefix back.
        const std::size_t cut = key.find(u'_');
        out += (cut == std::u16string::npos ? key : key.substr(cut + 1)) + u':' + numberText(value);
    }
    return out;
}

}  // namespace kel
