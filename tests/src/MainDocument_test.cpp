// The sample main document loads and binds every node the game drives and
// all its dialogs; a document without one of them leaves exactly that
// reference null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiCursor.h"
#include "src/kelAllButton.h"
#include "src/kelClock.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMireluneSceneButton.h"
#include "src/kelMirelunePda.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlayerOnList.h"
#include "src/kelQuitButton.h"
#include "tests/support/GameKit.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// The name of every binding the application holds that is null.
std::vector<std::string> nullBindings(const kelApplication& app) {
    // The names are the test's own labels, and the cases further down compare against them, so a
    // renamed row has to be renamed there too. Plain const void pointers let nodes of unlike types
    // share one table. The level holders are asked for their placeholder node, since the holders
    // themselves are members and can't be null.
    const struct {
        const char* name;
        const void* bound;
    } rows[] = {
        {"minimize", app.minimizeImage},
        {"music player", app.musicPlayer},
        {"cursor", app.cursor.get()},
        {"main menu", app.mainMenu},
        {"main menu link", app.mainMenuLink},
        {"map", app.map},
        {"search area", app.searchArea},
        {"pause button", app.pauseButton},
        {"unpause hot spot", app.unpauseHotSpot},
        {"scene objects", app.sceneObjects.placeholder()},
        {"scene play list", app.scenePlayList.placeholder()},
        {"spot-the-difference objects", app.spotDiffLevel.placeholder()},
        {"spot-the-difference game", app.spotDiffGame},
        {"tile objects", app.tileLevel.placeholder()},
        {"tile game", app.tileGame},
        {"tile rotation objects", app.tileRotLevel.placeholder()},
        {"tile rotation game", app.tileRotGame},
        {"word-search tiles", app.wordSearchLevel.placeholder()},
        {"word-search game", app.wordSearchGame},
        {"pairs board", app.matchTwoBoard},
        {"pairs game", app.matchTwoGame},
        {"match-three board", app.matchThreeLevel.placeholder()},
        {"match-three game", app.matchThreeGame},
        {"sliding-blocks board", app.blockPuzzleLevel.placeholder()},
        {"sliding-blocks game", app.blockPuzzleGame},
        {"memory objects", app.simonSaysLevel.placeholder()},
        {"memory game", app.simonSaysGame},
        {"mahjong board", app.mahjongLevel.placeholder()},
        {"mahjong game", app.mahjongGame},
        {"placement objects", app.placeLevel.placeholder()},
        {"placement game", app.placeGame},
        {"jigsaw puzzle", app.jigSawLevel.placeholder()},
        {"jigsaw game", app.jigSawGame},
        {"jigsaw tray", app.jigSawTray},
        {"final jigsaw puzzle", app.finalJigSawLevel.placeholder()},
        {"final jigsaw game", app.finalJigSawGame},
        {"final jigsaw tray", app.finalJigSawTray},
        {"final silhouette puzzle", app.finalSilhouettePuzzle},
        {"final puzzle", app.finalPuzzle},
        {"hint button", app.hintButton},
        {"list box", app.listBox},
        {"name box", app.nameEditBox},
        {"pda", app.pda},
        {"score", app.score},
        {"mini-game doors", app.miniGameDoors},
        {"win container", app.winContainer},
        {"win container 2", app.winContainer2},
        {"mission summary", app.missionSummary},
        {"high-score table", app.highScoreTable},
        {"debug font", app.debugFont},
    };
    // The rows come first in table order, then the dialogs in slot order; the comparisons with a
    // whole vector depend on that.
    std::vector<std::string> nulls;
    for (const auto& row : rows)
        if (!row.bound) nulls.push_back(row.name);
    // Dialogs are walked through the application's own slot table and named by their ids, so a
    // dialog added there is covered without a new row here.
    for (const kelDialogSlot& slot : kelDialogSlots())
        if (!(app.*slot.member)) nulls.push_back(toUtf8(slot.id));
    return nulls;
}

using MainDocument = kel::test::SampleDataTest;

TEST_F(MainDocument, SampleBindsEveryRowAndDialog) {
    GameKit game;
    game.loadMainDocument();
    kelMirelune& app = game.app;
    ASSERT_NE(app.mainDocument, nullptr);
    EXPECT_EQ(app.mainDocumentName, u"envs.vke");
    // The count is written out because nullBindings walks this same table: a dialog dropped from
    // it would otherwise go unnoticed.
    EXPECT_EQ(kelDialogSlots().size(), 91u);
    // Compared with an empty list rather than by size, so that a failure prints the names of what
    // is missing.
    EXPECT_EQ(nullBindings(app), std::vector<std::string>{});

    // Texts come from the "main" string table; dialogs start closed.
    EXPECT_EQ(game.caption(u"rankUpDlg_caption"), u"A new rank!");
    EXPECT_EQ(GameKit::dialogState(app.rankUpDlg), 0);

    // Drawn first, under every later screen; the cursor is the application's own.
    EXPECT_EQ(app.root.childAt(0), app.mainDocument);
    // The cursor is bound like the rest but hangs under no node, so it is not part of the
    // document's tree.
    EXPECT_EQ(app.cursor->getParent(), nullptr);
    // The nodes the application keeps no reference to still get it.
    std::vector<xuiNode*> links;
    for (std::int32_t type : {kelNodeType::AllButton, kelNodeType::MireluneSceneButton}) {
        kelFindAllNodesOfType(type, app.mainDocument, links);
        ASSERT_FALSE(links.empty()) << type;
        // The search returns plain nodes; the cast crosses over to the link they also inherit,
        // which is where the application is stored.
        for (xuiNode* node : links) EXPECT_EQ(dynamic_cast<kelApplicationLink*>(node)->getApplication(), &app);
    }
    for (std::int32_t type : {kelNodeType::Clock, kelNodeType::QuitButton}) {
        auto* link = dynamic_cast<kelApplicationLink*>(kelFindNodeByType(type, app.mainDocument));
        ASSERT_NE(link, nullptr) << type;
        EXPECT_EQ(link->getApplication(), &app);
    }
    // Some nodes hold references to each other. These must be the very nodes the application
    // bound, not merely nodes of the right type.
    EXPECT_EQ(app.searchArea->hintButton, app.hintButton);
    EXPECT_EQ(app.finalPuzzle->finalJigSawTray, app.finalJigSawTray);
    // The application's pointer is of a more derived type, so it is brought to kelPda before the
    // two are compared.
    EXPECT_EQ(app.winContainer2->pda, static_cast<kelPda*>(app.pda));

    // Releasing it leaves nothing bound and the root as before the load.
    app.releaseMainDocument();
    // Fifty rows in the table and 91 dialogs, 141 in all: every reference is null again, the
    // cursor's included.
    EXPECT_EQ(nullBindings(app).size(), 50u + 91u);
    EXPECT_EQ(app.root.childCount(), 0);
    EXPECT_TRUE(app.mainDocumentName.empty());
}

TEST_F(MainDocument, WithoutOneNodeExactlyThatReferenceIsNull) {
    // Read once and copied for each case, so that one case's cut does not carry over into the
    // next.
    const std::string sample = GameKit::sampleEntry(u"envs.vke");
    const struct {
        // The id as it stands in the document, and beside it the name nullBindings reports. For
        // dialogs the two are equal; for the rest they are not, as with "hintbutton" and "hint
        // button".
        const char* id;
        const char* binding;
    } cases[] = {
        {"rankUpDlg", "rankUpDlg"},
        {"helpDlg6a", "helpDlg6a"},
        {"endMissionDlg", "endMissionDlg"},
        {"minimize", "minimize"},
        {"hintbutton", "hint button"},
        {"wincontainer2", "win container 2"},
        {"jswgamepuzzle", "jigsaw puzzle"},
        {"finaljswgamescrollbox", "final jigsaw tray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // An empty element goes; one with children stays, under an id the
        // binder does not look for, so that nothing else goes with it.
        std::string copy = sample;
        // The closing quote belongs to the search text, so an id that merely begins with this one
        // is not found.
        const std::string attribute = std::string("id=\"") + c.id + "\"";
        const std::size_t at = copy.find(attribute);
        // Without this an id gone from the sample would leave nothing to cut, and the positions
        // below would be meaningless.
        ASSERT_NE(at, std::string::npos);
        // From the id back to the bracket that opens its element, and forward to the one that ends
        // the tag.
        const std::size_t open = copy.rfind('<', at), close = copy.find('>', at);
        // A slash before the bracket means the element has no children and can go whole, both
        // brackets included. For <a id="x"/> starting at 10, close is 20 and 11 characters are
        // erased.
        if (copy[close - 1] == '/') copy.erase(open, close + 1 - open);
        else copy.replace(at, attribute.size(), std::string("id=\"") + c.id + "_gone\"");
        // A second element with the same id could be bound in place of the first, and the case
        // would prove nothing.
        ASSERT_EQ(copy.find(attribute), std::string::npos);
        GameKit::Setup setup;
        // The entry bears the sample's own name and so takes its place in this game.
        setup.entries.push_back({u"envs.vke", std::vector<unsigned char>(copy.begin(), copy.end()), false});
        GameKit game(std::move(setup));
        game.loadMainDocument();
        EXPECT_EQ(nullBindings(game.app), std::vector<std::string>{c.binding});
    }
}

TEST_F(MainDocument, MissingOrBadMainDocumentBindsNothingAndGoesOn) {
    for (bool present : {false, true}) {
        GameKit::Setup setup;
        // The element is opened and not closed, so the file is there but can't be read as a
        // document. Both passes must end in the same state.
        if (present) setup.entries.push_back({u"envs.vke", {'<', 'x', 'u', 'i', '>'}, false});
        else setup.removed.push_back(u"envs.vke");
        GameKit game(std::move(setup));
        game.loadMainDocument();
        EXPECT_EQ(game.app.mainDocument, nullptr);
        EXPECT_TRUE(game.app.mainDocumentName.empty());
        EXPECT_EQ(nullBindings(game.app).size(), 50u + 91u);
    }
    // The strings are not optional.
    GameKit::Setup setup;
    setup.removed.push_back(u"strings.xml");
    GameKit game(std::move(setup));
    // The game itself is built outside the check, so the exception has to come from the load. The
    // main document is in place here; only the strings are gone.
    EXPECT_THROW(game.loadMainDocument(), Exception);
}

TEST_F(MainDocument, PlayerButtonsAndPromptsFollowTheSavedPlayers) {
    GameKit game;
    game.loadMainDocument();
    kelMirelune& app = game.app;
    auto shown = [&](const char16_t* id) {
        xuiNode* node = game.find(id);
        // A missing node counts as not shown. Each id is expected shown in at least one pass, so a
        // wrong one can't slip through.
        return node && node->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render);
    };
    // The order matters: the list starts empty, and the player added in the second pass stays in
    // it.
    for (bool havePlayer : {false, true}) {
        SCOPED_TRACE(havePlayer);
        if (havePlayer) app.players.add(u"Ann", u"save0.vke", 0);
        // The player was added straight to the list, and this call brings the menu in line with
        // it.
        app.updateMainMenuPlayerButtons();
        EXPECT_EQ(shown(u"mmcreateplayer"), !havePlayer);
        EXPECT_EQ(shown(u"mmselectplayer"), havePlayer);
        app.updateSelectPlayerLabels(false);
        EXPECT_EQ(shown(u"selectplayerlabel"), havePlayer);
        EXPECT_EQ(shown(u"selectplayertocontinuelabel"), havePlayer);
    }
    app.players.clear();
    // With no players the label stayed hidden when the argument was false; true brings it up even
    // on an empty list.
    app.updateSelectPlayerLabels(true);
    EXPECT_TRUE(shown(u"selectplayerlabel"));
}

}  // namespace
