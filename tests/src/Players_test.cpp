// Players in the running game: creating, choosing and deleting them rewrite
// the save folder's list, player files and high scores; a player created and
// saved on quitting is listed and chosen on the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/Utf.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "src/kelEditBox.h"
#include "src/kelHScoreRow.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelLeaveDialog.h"
#include "src/kelListBox.h"
#include "src/kelMahjongGame.h"
#include "src/kelMainMenu.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelQuitButton.h"
#include "src/kelRadioButton.h"
#include "tests/support/GameKit.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using test::GameKit;

// Runs the player operations against a real save folder and compares the files they write, mostly
// byte for byte. Both tests load the main document through start, then create players through
// create, which fills the dialog's own widgets before calling the game. The expected player list
// is built from this header, one entryLine per player and a closing tag. The header matches only
// because start sets the two version texts first, and the order of calls matters throughout, since
// file numbers, list rows and the default player all depend on what came before.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- V1.2.3.4, V5.6.7.8 -->\n<xui>\n";

// Writes the name as given, without escaping, so callers pass it as it stands in the file: "Cy
// &amp; Di" for a player called Cy & Di.
std::string entryLine(const std::string& file, const std::string& name, const std::string& gender, bool isDefault) {
    return "<mir:playeronlist file=\"" + file + "\" name=\"" + name + "\" gender=\"" + gender + "\" default=\"" +
           (isDefault ? "true" : "false") + "\"/>\n";
}

// The dispatcher of the dialogs' buttons comes later: the tests type into
// the dialog's own widgets and call the operations its buttons will call.
class Players : public test::SampleDataTest {
protected:
    // The version texts go in before the document is loaded, so that files written from then on
    // carry the header the tests expect.
    void start(GameKit& game) {
        game.app.versionText = u"V1.2.3.4";
        game.app.options.comment = u"V5.6.7.8";
        game.loadMainDocument();
        ASSERT_TRUE(game.app.listBox && game.app.nameEditBox && game.app.map && game.app.highScoreTable);
    }
    // Takes the name untrimmed, as a player might type it: "  Bo  " with gender 1 ends up as name
    // "Bo", gender "male" in the list. A gender of 0 is written as "generic".
    void create(GameKit& game, const std::u16string& typed, std::int32_t gender) {
        game.app.nameEditBox->setText(typed);
        auto* group = dynamic_cast<kelRadioButton*>(game.find(u"playergender"));
        ASSERT_NE(group, nullptr);
        group->selected = gender;
        game.app.createPlayer();
    }
    // Looks at the node's own flag only, so a message counts as shown even inside a dialog that is
    // not open. An id that is not found gives false.
    static bool rendered(GameKit& game, const char16_t* id) {
        xuiNode* node = game.find(id);
        return node && node->hasFlags(xuiNodeFlags::Render);
    }
    // Gives readable text when nobody is in play, so a failed comparison prints "(none)" instead
    // of following a null pointer.
    static std::string profileName(GameKit& game) {
        return game.app.profile ? toUtf8(game.app.profile->username) : std::string("(none)");
    }
};

TEST_F(Players, CreateChooseAndDeleteRewriteTheSavedFiles) {
    GameKit game;
    // Stray player files 1 and 7: the first new player is number 8.
    fs::create_directories(game.saveFolder());
    // The next number comes after the highest file present, not from the first gap: with 1 and 7
    // taken it is 8, although 0 and 2 are free. Files count even when no list names them.
    for (const char* stray : {"save1.vke", "save7.vke"}) test::writeFile(game.saveFolder() / stray, "<xui/>");
    ASSERT_NO_FATAL_FAILURE(start(game));
    kelMirelune& app = game.app;
    const std::string startingScores = game.savedFile("highscore.vke");
    ASSERT_NE(startingScores.find("Captain Wren"), std::string::npos);
    // Row 0 is the entry for creating a player, so listed players begin at row 1 and the row count
    // is one more than their number.
    EXPECT_EQ(app.listBox->rowCount(), 1);
    EXPECT_EQ(app.listBox->rows[0].text, u"Create a new player");

    // Set before the creation because a new profile takes its maxbonusgamelevel from here; a
    // distinct value shows that it was really passed on.
    app.mahjongGame->numBonusLevels = 4;
    ASSERT_NO_FATAL_FAILURE(create(game, u"  Bo  ", 1));
    EXPECT_EQ(game.savedFile("players.vke"), kHead + entryLine("save8.vke", "Bo", "male", true) + "</xui>\n");
    {
        const kelPlayerFileContents bo = kelPlayerFile::load(fromUtf8((game.saveFolder() / "save8.vke").string()));
        ASSERT_NE(bo.profile, nullptr);
        EXPECT_EQ(bo.profile->username, u"Bo");
        EXPECT_EQ(bo.profile->gender, 1);
        EXPECT_EQ(bo.profile->maxbonusgamelevel, 4);
        // Formatting the live profile has to give the same bytes as the file, which shows that
        // nothing changed between saving and playing.
        EXPECT_EQ(game.savedFile("save8.vke"), kelPlayerFile::format(*app.profile, app.playerFileHeader()));
    }
    EXPECT_EQ(app.profile->getParent(), app.map);
    // The map and the panel follow the current player.
    EXPECT_EQ(app.map->profile, app.profile);
    ASSERT_NE(app.pda, nullptr);
    EXPECT_EQ(app.pda->profile, app.profile);
    EXPECT_EQ(app.listBox->getSelectedText(), u"Bo");
    EXPECT_FALSE(app.creatingPlayer);

    // A taken or blank name says so and creates nothing.
    const std::string listBefore = game.savedFile("players.vke");
    // Names are trimmed before they are judged: "Bo " collides with the existing Bo, and three
    // spaces are treated like an empty name. The two messages exclude each other.
    const struct {
        const char16_t* typed;
        bool takenShown, blankShown;
    } refused[] = {{u"Bo ", true, false}, {u"   ", false, true}, {u"", false, true}};
    for (const auto& r : refused) {
        SCOPED_TRACE(toUtf8(r.typed));
        ASSERT_NO_FATAL_FAILURE(create(game, r.typed, 0));
        EXPECT_EQ(rendered(game, u"playernamemsg1"), r.takenShown);
        EXPECT_EQ(rendered(game, u"playernamemsg2"), r.blankShown);
        EXPECT_EQ(app.players.size(), 1u);
        EXPECT_EQ(game.savedFile("players.vke"), listBefore);
        // A refused name uses up no number, so the next accepted player still gets save9.vke.
        EXPECT_FALSE(fs::exists(game.saveFolder() / "save9.vke"));
        EXPECT_EQ(profileName(game), "Bo");
    }

    ASSERT_NO_FATAL_FAILURE(create(game, u"Cy & Di", 0));
    EXPECT_FALSE(rendered(game, u"playernamemsg1") || rendered(game, u"playernamemsg2"));
    // Only one entry may be the default, so creating a second player rewrites the first one's line
    // as well.
    EXPECT_EQ(game.savedFile("players.vke"), kHead + entryLine("save8.vke", "Bo", "male", false) +
                                                 entryLine("save9.vke", "Cy &amp; Di", "generic", true) + "</xui>\n");
    // Only one profile node stands in the map.
    auto profilesInMap = [&] {
        // Counts the map's direct children that are profiles; a replaced player left behind would
        // make it two.
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < app.map->childCount(); ++i)
            n += app.map->childAt(i)->isA(kelNodeType::MirelunePlayerProfile);
        return n;
    };
    EXPECT_EQ(profilesInMap(), 1);

    // A score that falls between two entries already in the table, so the checks below test its
    // place in the order and not just its presence.
    app.profile->score = 200000;
    app.recordHighScore();
    const std::string scores = game.savedFile("highscore.vke");
    EXPECT_NE(scores.find("id=\"save9.vke\" name=\"Cy &amp; Di\" score=\"200000\""), std::string::npos);
    EXPECT_LT(scores.find("Captain Wren"), scores.find("save9.vke"));
    EXPECT_LT(scores.find("save9.vke"), scores.find("Ida Marlow"));

    // Choosing Bo again; a file that cannot be read keeps the player in play.
    app.selectPlayerDlg->open();
    // Bo was created first and stands at row 1, right below the entry for creating a player.
    app.listBox->selectRow(1);
    app.selectPlayerFromList();
    EXPECT_EQ(profileName(game), "Bo");
    EXPECT_EQ(GameKit::dialogState(app.selectPlayerDlg), kelDialogOpenState::Closed);
    EXPECT_EQ(game.savedFile("players.vke"), kHead + entryLine("save8.vke", "Bo", "male", true) +
                                                 entryLine("save9.vke", "Cy &amp; Di", "generic", false) + "</xui>\n");
    const std::string chosenList = game.savedFile("players.vke");
    // Cut off in the middle of a tag, so the file exists but cannot be parsed.
    test::writeFile(game.saveFolder() / "save9.vke", "<xui><mir:playerprofile");
    app.selectPlayerDlg->open();
    app.listBox->selectRow(2);
    app.selectPlayerFromList();
    EXPECT_EQ(profileName(game), "Bo");
    // The failed choice leaves everything as it was: the dialog stays open for another try and the
    // list keeps Bo as the default.
    EXPECT_EQ(GameKit::dialogState(app.selectPlayerDlg), kelDialogOpenState::Open);
    EXPECT_EQ(game.savedFile("players.vke"), chosenList);

    // Deleting Cy: its file, its row, its high scores; Bo stays in play.
    app.deleteSelectedPlayer();
    EXPECT_FALSE(fs::exists(game.saveFolder() / "save9.vke"));
    EXPECT_EQ(game.savedFile("players.vke"), kHead + entryLine("save8.vke", "Bo", "male", true) + "</xui>\n");
    // Equal to the starting text byte for byte: the added score is gone and no other entry was
    // touched.
    EXPECT_EQ(game.savedFile("highscore.vke"), startingScores);
    EXPECT_EQ(app.listBox->rowCount(), 2);
    EXPECT_EQ(profileName(game), "Bo");

    // Deleting the player in play leaves none; row 0 deletes nothing.
    app.listBox->selectRow(1);
    app.deleteSelectedPlayer();
    EXPECT_EQ(app.profile, nullptr);
    // The map and the panel hold their own pointers to the profile, and these must be cleared
    // along with the game's or they would outlive the removed player.
    EXPECT_EQ(app.map->profile, nullptr);
    EXPECT_EQ(app.pda->profile, nullptr);
    EXPECT_EQ(profilesInMap(), 0);
    EXPECT_FALSE(fs::exists(game.saveFolder() / "save8.vke"));
    EXPECT_EQ(game.savedFile("players.vke"), kHead + "</xui>\n");
    app.listBox->selectRow(0);
    app.deleteSelectedPlayer();
    EXPECT_EQ(app.listBox->rowCount(), 1);
    // The stray file never belonged to a listed player, so no deletion may touch it.
    EXPECT_TRUE(fs::exists(game.saveFolder() / "save7.vke"));
}

TEST_F(Players, ANewPlayerIsListedAndChosenOnTheNextStart) {
    // Declared outside the block because it carries the file contents from the first game, which
    // is destroyed at the block's end, over to the second.
    std::map<std::string, std::string> saved;
    {
        GameKit first;
        ASSERT_NO_FATAL_FAILURE(start(first));
        ASSERT_NO_FATAL_FAILURE(create(first, u"Ann", 2));
        first.app.profile->score = 4321;
        // Quitting saves the player. The main menu is not on screen until the
        // screen states run, so its quit button is clicked directly.
        auto* quit = dynamic_cast<kelQuitButton*>(first.find(u"quitbutton"));
        ASSERT_NE(quit, nullptr);
        quit->onClick();
        EXPECT_TRUE(first.app.quit);
        // Copies every file in the folder, so the second start sees the list, the player and the
        // scores exactly as quitting left them.
        for (const auto& file : fs::directory_iterator(first.saveFolder()))
            saved[file.path().filename().string()] = first.savedFile(file.path().filename().string());
    }
    // With no stray files in the folder, numbering starts at 0.
    ASSERT_EQ(saved.count("save0.vke"), 1u);
    EXPECT_NE(saved["save0.vke"].find("score=\"4321\""), std::string::npos);

    GameKit next;
    fs::create_directories(next.saveFolder());
    // Has to happen before start, which reads the saved players while loading.
    for (const auto& [name, bytes] : saved) test::writeFile(next.saveFolder() / name, bytes);
    ASSERT_NO_FATAL_FAILURE(start(next));
    kelMirelune& app = next.app;
    ASSERT_EQ(app.players.size(), 1u);
    EXPECT_EQ(app.listBox->rowCount(), 2);
    EXPECT_EQ(app.listBox->getSelectedText(), u"Ann");
    ASSERT_NE(app.profile, nullptr);
    EXPECT_EQ(app.profile->username, u"Ann");
    EXPECT_EQ(app.profile->score, 4321);
    EXPECT_EQ(app.profile->filename, u"save0.vke");
    EXPECT_EQ(app.profile->getParent(), app.map);
    ASSERT_TRUE(app.mainMenu && app.mainMenu->playerName);
    // Searches for the name inside the text rather than comparing the whole, as the menu may put
    // other words around it.
    EXPECT_NE(app.mainMenu->playerName->getText().find(u"Ann"), std::u16string::npos);
    // Ann was created with gender 2, which also serves as the index of the picture that must be
    // shown.
    EXPECT_TRUE(app.mainMenu->genderPictures[2] && app.mainMenu->genderPictures[2]->hasFlags(xuiNodeFlags::Render));
    // The next player after a restart takes the next number.
    ASSERT_NO_FATAL_FAILURE(create(next, u"Bo", 1));
    // The number comes from the restored save0.vke, not from a counter kept in memory, which a
    // restart would have reset.
    EXPECT_EQ(app.profile->filename, u"save1.vke");
}

}  // namespace
}  // namespace kel
