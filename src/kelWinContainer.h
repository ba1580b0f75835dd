// The level and mission summary panel: it settles the level's score into the
// player's total, rates the level with stars and fills its labels, which the
// reveal then fades in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelMap;
class kelMirelunePlayerProfile;
class kelPda;
class kelXMLExtension;
class xuiDialog;
class xuiLabel;
class xuiSFX;

// The panel's texts by index, with their attributes.
#define KEL_SUMMARY_TEXTS(X)                                   \
    X(0, Yes, u"stringyes")                                    \
    X(1, Maybe, u"stringmaybe")                                \
    X(2, CluesCollected, u"stringcluescollected")              \
    X(3, LastClueCollected, u"stringlastcluecollected")        \
    X(4, Rank, u"stringrank")                                  \
    X(5, Mission, u"stringmission")                            \
    X(6, ItemsFound, u"stringitemsfound")                      \
    X(7, SpecialItem1FoundData, u"stringspecialitem1founddata")

struct kelSummaryText {
#define KEL_SUMMARY_ENUM_ROW(index, name, attribute) name = index,
    enum : std::int32_t { KEL_SUMMARY_TEXTS(KEL_SUMMARY_ENUM_ROW) Count = 8 };
#undef KEL_SUMMARY_ENUM_ROW
};

struct kelSummarySound {
    enum : std::int32_t { Reveal = 0, Star = 1, Count = 2 };
};

struct kelSummaryState {
    enum : std::int32_t { Idle = 0, RevealingStars = 1 };
};

class kelWinContainer : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    explicit kelWinContainer(std::int32_t type);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The game's panel overrides all three; the base runs only the container's fade.
    virtual void showSummary(bool) {}
    virtual void revealSummary(xuiDialog* dialog) { opener = dialog; }

    void playSound(std::int32_t index);
    // The label of that id below the panel, or null.
    xuiLabel* findLabel(std::u16string_view id);
    // The text into the label of that id, when there is one.
    void setLabelText(std::u16string_view id, const std::u16string& text);

    kelMirelunePlayerProfile* profile = nullptr;  // not owned
    xuiDialog* opener = nullptr;                  // not owned
    std::array<xuiSFX*, kelSummarySound::Count> sounds{};
    kelMap* map = nullptr;  // not owned
    kelPda* pda = nullptr;  // not owned
    std::array<std::u16string, kelSummaryText::Count> texts;
    std::int32_t state = kelSummaryState::Idle;
};

}  // namespace kel
