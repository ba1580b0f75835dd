// The buttons whose effect is another flow operation's: each id, pressed on
// an application that records those operations, reaches the right one with
// the profile and the screen changed as it should; other ids do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf.h"
#include "src/kelMirelune.h"
#include "src/kelMirelunePlayerProfile.h"

using namespace kel;

namespace {

// Stands in for the application during a button press: the inherited onButtonClicked runs as it
// is, while each flow operation overridden here only writes its name to calls. None of those
// operations does its own work, so a profile or screen change seen after a press comes from the
// button handling itself.
class FlowRecorder : public kelMirelune {
public:
    void startAdventure() override { note("startAdventure"); }
    void startUnlimited() override { note("startUnlimited"); }
    void startBonusLevel() override { note("startBonusLevel"); }
    // The argument becomes part of the recorded name, so a row fails when the right operation is
    // reached with the wrong flag: unlimitedBtn must give loadLevels(0), not loadLevels(1).
    void loadLevels(bool select) override { note(select ? "loadLevels(1)" : "loadLevels(0)"); }
    void loadBonusSeries(bool restart) override { note(restart ? "loadBonusSeries(1)" : "loadBonusSeries(0)"); }
    void selectBonusLocation() override { note("selectBonusLocation"); }
    void closeMissionDialog() override { note("closeMissionDialog"); }
    void showLevelSummary() override { note("showLevelSummary"); }
    void continueAfterSearch() override { note("continueAfterSearch"); }
    void beginLevel(bool flag) override { note(flag ? "beginLevel(1)" : "beginLevel(0)"); }
    void showCurrentLevelOnMap() override { note("showCurrentLevelOnMap"); }
    void restartFinalJigsaw() override { note("restartFinalJigsaw"); }
    void showAchievementPanel(bool show) override { note(show ? "showAchievementPanel(1)" : "showAchievementPanel(0)"); }
    void showBeginLevel() override { note("showBeginLevel"); }

    std::string calls;

private:
    // Names are joined by one space with none in front, so two calls read as "loadBonusSeries(0)
    // selectBonusLocation". The expected strings in the table must follow exactly this form.
    void note(const char* call) { calls += calls.empty() ? call : std::string(" ") + call; }
};

using Setup = void (*)(kelMirelunePlayerProfile&);

// One press and its expected outcome. The test calls setup and check without a null test, so each
// row must name a function for both; noSetup and unchanged fill the places where nothing is
// needed.
struct Case {
    const char16_t* id;
    Setup setup;
    const char* calls;        // the operations reached, in order
    kelScreenId screen;       // the screen state asked for (0: none)
    bool (*check)(const kelMirelunePlayerProfile&);
};

void noSetup(kelMirelunePlayerProfile&) {}
// Accepts whatever profile it is given and compares nothing, so rows using it test only the calls
// and the screen.
bool unchanged(const kelMirelunePlayerProfile&) { return true; }
void unlocked(kelMirelunePlayerProfile& p) { p.isunlimitedsafunlocked = p.isunlimitedbonusunlocked = true; }
// Starts the bonus level at 4 so that bonusRestarted, which wants 1, can hold only if the press
// really reset it.
void restarted(kelMirelunePlayerProfile& p) {
    unlocked(p);
    p.isunlimitedsafrestarted = p.isunlimitedbonusrestarted = true;
    p.bonusgamelevel = 4;
}
// The values differ from the ones the checks look for: level 2 must become 1 for levelOne, and
// bonuslevelunlocked 3 tells newLevelTaken, which wants 0, from newLevelTakenKeepingBonus, which
// wants 3.
void newMissionLevel(kelMirelunePlayerProfile& p) {
    p.level = 2;
    p.isnewmissionlevel = true;
    p.bonuslevelunlocked = 3;
}
// With an achievement still queued, the continue button must show the panel again and leave the
// new level waiting instead of going on to showBeginLevel.
void queued(kelMirelunePlayerProfile& p) {
    newMissionLevel(p);
    p.queueAchievement(4);
}
// Puts the player on the highest level, 6 of 6, where declining the next one must not count up to
// 7.
void lastBonusLevel(kelMirelunePlayerProfile& p) { p.bonusgamelevel = p.maxbonusgamelevel = 6; }
void leavesAtOnce(kelMirelunePlayerProfile& p) { p.isimmediateexit = true; }

// Both unlimited modes set playingUnlimited; only unlimitedmode tells them apart, 0 here and 1 in
// inBonusGame.
bool searching(const kelMirelunePlayerProfile& p) { return p.playingUnlimited && p.unlimitedmode == 0; }
bool inBonusGame(const kelMirelunePlayerProfile& p) { return p.playingUnlimited && p.unlimitedmode == 1; }
bool notPlayingUnlimited(const kelMirelunePlayerProfile& p) { return !p.playingUnlimited; }
bool searchRestarted(const kelMirelunePlayerProfile& p) { return searching(p) && !p.isunlimitedsafrestarted; }
bool bonusRestarted(const kelMirelunePlayerProfile& p) {
    return inBonusGame(p) && !p.isunlimitedbonusrestarted && p.bonusgamelevel == 1;
}
bool nextBonusLevel(const kelMirelunePlayerProfile& p) { return p.bonusgamelevel == 2; }
bool stillLastBonusLevel(const kelMirelunePlayerProfile& p) { return p.bonusgamelevel == 6; }
bool levelOne(const kelMirelunePlayerProfile& p) { return p.level == 1; }
bool newLevelTaken(const kelMirelunePlayerProfile& p) { return !p.isnewmissionlevel && p.bonuslevelunlocked == 0; }
bool newLevelWaits(const kelMirelunePlayerProfile& p) { return p.isnewmissionlevel; }
bool newLevelTakenKeepingBonus(const kelMirelunePlayerProfile& p) {
    return !p.isnewmissionlevel && p.bonuslevelunlocked == 3;
}

// Row order doesn't matter, since each row runs on its own application and profile. An id appears
// several times where the profile decides the outcome: unlimitedBtn does nothing while locked,
// loads levels once unlocked, and again reaches no operation when the restarted flag is set, which
// restartUnlimitedYesBtn then clears.
const Case kCases[] = {
    {u"adventureBtn", noSetup, "startAdventure", 0, unchanged},
    {u"unlimitedBtn", noSetup, "", 0, notPlayingUnlimited},
    {u"unlimitedBtn", unlocked, "loadLevels(0)", 7, searching},
    {u"unlimitedBtn", restarted, "", 0, notPlayingUnlimited},
    {u"unlimitedBonusBtn", noSetup, "", 0, notPlayingUnlimited},
    {u"unlimitedBonusBtn", unlocked, "loadBonusSeries(0) selectBonusLocation", 20, inBonusGame},
    {u"restartGameYesBtn", noSetup, "startAdventure", 0, unchanged},
    {u"restartUnlimitedYesBtn", restarted, "startUnlimited", 7, searchRestarted},
    {u"restartBonusGameYesBtn", restarted, "loadBonusSeries(1) selectBonusLocation", 20, bonusRestarted},
    {u"nextBonusGameYesBtn", noSetup, "startBonusLevel", 0, unchanged},
    {u"nextBonusGameNoBtn", noSetup, "", 6, nextBonusLevel},
    {u"nextBonusGameNoBtn", lastBonusLevel, "", 6, stillLastBonusLevel},
    {u"pdaMapBtn", noSetup, "", 7, unchanged},
    {u"tileGameWonOkBtn", noSetup, "showLevelSummary", 0, unchanged},
    {u"nextLocationOkBtn", noSetup, "showLevelSummary", 0, unchanged},
    {u"jigSawGameWonOkBtn", noSetup, "showLevelSummary", 0, unchanged},
    {u"allObjectsPickedOkBtn", noSetup, "", 7, unchanged},
    {u"itemsPickedSolvePuzzleBtn", noSetup, "continueAfterSearch", 0, unchanged},
    {u"allObjectsPickedUnlimitedOkBtn", noSetup, "continueAfterSearch", 0, unchanged},
    {u"pdaSolveBtn", noSetup, "continueAfterSearch", 0, unchanged},
    {u"perfectInvestigationSolveBtn", noSetup, "continueAfterSearch", 0, unchanged},
    {u"placeObjectsFoundOkBtn", noSetup, "", 7, unchanged},
    // Without its dialog, what follows a closing fade runs at once.
    {u"finalPuzzleLostOkBtn", noSetup, "restartFinalJigsaw", 0, unchanged},
    {u"howToPlayMapOkBtn", noSetup, "showCurrentLevelOnMap", 0, unchanged},
    {u"leaveGameYesBtn", noSetup, "", 6, unchanged},
    {u"menuMainMenuBtn", leavesAtOnce, "", 6, unchanged},
    {u"levelSummaryBtnOk", noSetup, "beginLevel(1)", 0, unchanged},
    {u"endMissionMainMenuBtn", noSetup, "closeMissionDialog", 0, unchanged},
    {u"missionSummaryBtnOk", newMissionLevel, "beginLevel(0)", 0, levelOne},
    {u"finishUnlimitedMainMenuBtn", noSetup, "", 6, unchanged},
    {u"finishBonusGameMainMenuBtn", noSetup, "", 6, unchanged},
    {u"bonusLevelUnlockedContinueBtn", newMissionLevel, "showBeginLevel", 0, newLevelTaken},
    {u"achievementUnlockedContinueBtn", newMissionLevel, "showAchievementPanel(0) showBeginLevel", 0,
     newLevelTakenKeepingBonus},
    {u"achievementUnlockedContinueBtn", queued, "showAchievementPanel(1)", 0, newLevelWaits},
    // Exact ids only, and some known ids do nothing here.
    {u"nextlocationokbtn", noSetup, "", 0, unchanged},
    {u"ADVENTUREBTN", noSetup, "", 0, unchanged},
    {u"adventureBtn ", noSetup, "", 0, unchanged},
    {u"", noSetup, "", 0, unchanged},
    {u"pdaUndoBtn", noSetup, "", 0, unchanged},
    {u"helpDlg6", noSetup, "", 0, unchanged},
};

TEST(ButtonDispatch, EachIdReachesItsOperation) {
    for (const Case& c : kCases) {
        // An id can have several rows, so the expected calls are added to help tell which one
        // failed.
        SCOPED_TRACE(kel::toUtf8(c.id) + " / " + c.calls);
        FlowRecorder app;
        kelMirelunePlayerProfile player;
        c.setup(player);
        app.profile = &player;
        app.onButtonClicked(c.id);
        // Comparing the whole string also catches extra, repeated or reordered calls; an empty
        // expectation means no recorded operation may run.
        EXPECT_EQ(app.calls, c.calls);
        EXPECT_EQ(app.requestedScreen, c.screen);
        EXPECT_TRUE(c.check(player));
        // The player is declared after the application and so destroyed before it; clearing the
        // pointer keeps the application from holding a dead profile during its own destruction.
        // The checks above are EXPECT, not ASSERT, so a failed one still gets here and the
        // remaining rows still run.
        app.profile = nullptr;
    }
}

}  // namespace
