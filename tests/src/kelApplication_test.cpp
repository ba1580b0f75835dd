// The application's frame and input delivery, without a display.
#include "src/kelMirelune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gfvfs.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiContainer.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelLevelSlot.h"
#include "src/kelPlayerOnList.h"
#include "src/kelXMLExtension.h"
#include "tests/support/GameKit.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

// Kept outside the control, so the tests can read the numbers without going through the tree that
// owns the control.
struct Counts {
    int updates = 0, renders = 0, events = 0;
};

// Stands in for a real control and counts the calls it gets. It answers true to each event, so an
// event that reaches it counts as handled. The counts are borrowed and must be there for as long
// as it is called.
class CountingControl : public xuiControl {
public:
    explicit CountingControl(Counts* counts) : counts_(counts) {}
    void update(float) override { ++counts_->updates; }
    void render(xuiRenderContext&) override { ++counts_->renders; }
    bool handleEvent(const xuiEvent&) override {
        ++counts_->events;
        return true;
    }

private:
    Counts* counts_;
};

// Sets up an application with one screen and one control in it, which covers 100 to 149 both ways.
// No files are loaded and no display is opened.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.screenTexture = std::make_unique<xuiTexture>();  // a target without pixels
        auto screen = std::make_unique<xuiContainer>();
        screen->setRect(0, 0, 1024, 768, false);
        auto control = std::make_unique<CountingControl>(&counts);
        control->setRect(100, 100, 50, 50, false);
        // The plain pointer is taken before the move, since the unique pointer is empty
        // afterwards. The tree owns the control from then on.
        probe = control.get();
        screen->addChild(std::move(control));
        app.root.addChild(std::move(screen));
        // Marks everything as changed, so the first frame has something to draw.
        app.root.invalidateAll();
    }

    kelMirelune app;
    Counts counts;
    CountingControl* probe = nullptr;
};

// Updates run on each frame, while drawing waits for a change. The two counters of the application
// are checked against those of the control.
TEST_F(FrameTest, OnlyAChangedFrameIsDrawn) {
    app.tick();
    EXPECT_EQ(counts.renders, 1);
    EXPECT_FALSE(app.root.hasDirtyRects());
    EXPECT_EQ(app.frameTime, 0.0f);  // the first frame

    // These five frames and the first make six updates. Nothing has changed since the first, so
    // the drawing count stays at 1.
    for (int i = 0; i < 5; ++i) app.tick();
    EXPECT_EQ(counts.updates, 6);
    EXPECT_EQ(counts.renders, 1);
    EXPECT_EQ(app.framesRun, 6u);
    EXPECT_EQ(app.framesRendered, 1u);

    // One changed control is enough to have the next frame drawn.
    probe->invalidate();
    app.tick();
    EXPECT_EQ(counts.renders, 2);
    EXPECT_EQ(app.framesRendered, 2u);
}

TEST_F(FrameTest, PreRenderCallbackCanTakeOverTheFrame) {
    struct Hook {
        int calls = 0;
        bool answer = false;
    } hook;
    // The lambda captures nothing and reaches the hook through this pointer, so it must be set
    // before the frame runs.
    app.callbackContext = &hook;
    app.preRenderCallback = [](xuiRenderContext&, void* context, void*, float) {
        auto* h = static_cast<Hook*>(context);
        ++h->calls;
        return h->answer;
    };
    // The answer false stops the drawing of this frame. The changed areas must survive it, or the
    // picture would never catch up.
    app.tick();
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(counts.renders, 0);
    EXPECT_TRUE(app.root.hasDirtyRects());  // kept for a later frame

    hook.answer = true;
    // Nothing is marked as changed between the two frames, so this one draws what the first has
    // left over.
    app.tick();
    EXPECT_EQ(counts.renders, 1);
    EXPECT_FALSE(app.root.hasDirtyRects());
}

TEST_F(FrameTest, FrameCallbackRunsAfterTheUpdate) {
    struct Seen {
        Counts* counts;
        // The start at -1 tells a callback that never ran from one that ran before the update,
        // which would have seen 0.
        int updatesSeen = -1;
    } seen{&counts};
    app.callbackContext = &seen;
    app.frameCallback = [](void* context, void*, float) {
        auto* s = static_cast<Seen*>(context);
        s->updatesSeen = s->counts->updates;
    };
    app.tick();
    EXPECT_EQ(seen.updatesSeen, 1);
}

TEST_F(FrameTest, PendingPauseRunsAtTheEndOfTheFrame) {
    app.activeScene = 1;
    // A pause that had to wait is carried out by the frame itself, without a second request.
    app.pausePending = true;
    app.tick();
    EXPECT_FALSE(app.pausePending);
    EXPECT_TRUE(app.gamePaused);
    app.resumeGame();
    EXPECT_FALSE(app.gamePaused);
}

// The pause isn't lost during a fade: it is noted as pending, and the game runs on until then.
TEST_F(FrameTest, PauseDuringAFadeWaits) {
    app.activeScene = 1;
    app.fadeInProgress = true;
    app.pauseGame();
    EXPECT_TRUE(app.pausePending);
    EXPECT_FALSE(app.gamePaused);
}

// Makes a left press. The event stores its coordinates in 16 bits without a sign, so they must not
// be negative.
xuiEvent buttonDown(int x, int y) {
    xuiEvent e;
    e.type = xuiEventType::MouseButtonDown;
    e.button.button = 1;
    e.button.x = static_cast<std::uint16_t>(x);
    e.button.y = static_cast<std::uint16_t>(y);
    return e;
}

TEST_F(FrameTest, InputReachesTheScreensUnlessAFadeRuns) {
    app.dispatchEvent(buttonDown(120, 120));
    EXPECT_EQ(counts.events, 1);
    app.fadeInProgress = true;
    app.dispatchEvent(buttonDown(120, 120));
    EXPECT_EQ(counts.events, 1);  // lost, not queued
    app.fadeInProgress = false;
    // The count goes from 1 to 2 and not to 3, so the press made during the fade wasn't delivered
    // late.
    app.dispatchEvent(buttonDown(120, 120));
    EXPECT_EQ(counts.events, 2);
}

TEST_F(FrameTest, PointerOverTheMinimizeImageLeavesFullScreen) {
    test::TempFolder temp("kelApplication_test");
    const std::filesystem::path& dir = temp.path();
    // Leaving full screen saves the options. The path leads into the temporary folder, where the
    // file then serves as the sign that the switch took place.
    app.options.path = fromUtf8((dir / "options.vko").string());

    auto image = std::make_unique<xuiImage>();
    image->setRect(990, 0, 30, 20, false);
    app.minimizeImage = image.get();
    app.root.addChild(std::move(image));

    // In a window the test is off: the event goes on to the screens.
    app.options.fullscreen = false;
    // The point lies on the image, so it is the window mode that keeps the switch from happening
    // and not the place.
    app.dispatchEvent(buttonDown(1000, 10));
    EXPECT_FALSE(std::filesystem::exists(dir / "options.vko"));

    app.options.fullscreen = true;
    xuiEvent motion;
    motion.type = xuiEventType::MouseMotion;
    // The image starts at 990 and is 30 wide, so 1019 is its last column and 1020 is past it.
    motion.motion.x = 1020;  // the right edge is outside
    motion.motion.y = 5;
    app.dispatchEvent(motion);
    EXPECT_TRUE(app.options.fullscreen);
    motion.motion.x = 990;  // the left edge is inside
    app.dispatchEvent(motion);
    EXPECT_FALSE(app.options.fullscreen);
    // The image is hidden along with the switch, as it has no use in a window.
    EXPECT_FALSE(app.minimizeImage->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(std::filesystem::exists(dir / "options.vko"));  // the switch saves the options
}

TEST(Application, ConfigurationFileSetsTheOptions) {
    test::TempFolder temp("kelApplication_config");
    const std::filesystem::path& dir = temp.path();
    struct Case {
        const char* body;  // null: no file at all
        const char16_t* company;
        bool fullscreen;
        int music;
        const char16_t* separator;
    };
    // An empty company name falls back to the default, as a missing one does. The separator
    // behaves differently: a file that can be read but doesn't name one leaves it empty, while a
    // missing or broken file leaves the earlier "," in place. The word "yes" doesn't turn full
    // screen on.
    const Case cases[] = {
        {nullptr, u"Vandrel Games", false, 95, u","},
        {"<distributorname>Lumen Harbor</distributorname><musicvol>40</musicvol>", u"Lumen Harbor", false, 40, u""},
        {"<distributorname></distributorname><fullscreen>1</fullscreen><numberseparator>.</numberseparator>",
         u"Vandrel Games", true, 95, u"."},
        {"<fullscreen>yes</fullscreen>", u"Vandrel Games", false, 95, u""},
        {"<xui><broken>", u"Vandrel Games", false, 95, u","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body ? c.body : "(no file)");
        // Removes the file of the case before, so that the case without a file really has none.
        std::filesystem::remove(dir / "config.xml");
        if (c.body) {
            std::string text = c.body;
            // The broken text already starts with the root tag and is written as it stands. The
            // others are wrapped in one.
            if (text.rfind("<xui>", 0) != 0) text = "<xui>" + text + "</xui>";
            test::writeFile(dir / "config.xml", text);
        }
        // The separator is shared by the whole program, so each case starts from the same value.
        // It is put back after the loop so that later tests aren't affected by the last case.
        kelNumberSeparator = u",";
        kelMirelune app;
        app.exeFolder = fromUtf8(dir.string() + "/");
        app.loadConfig();
        EXPECT_EQ(app.options.company, c.company);
        EXPECT_EQ(app.options.fullscreen, c.fullscreen);
        EXPECT_EQ(app.options.soundmusic, c.music);
        EXPECT_EQ(kelNumberSeparator, c.separator);
    }
    kelNumberSeparator = u",";
}

// Documents read from a folder mount in a temporary working directory.
class SplashTest : public ::testing::Test {
protected:
    // The folder has to be selected after it is mounted, since documents are then read from it by
    // their bare names.
    void SetUp() override {
        gfvfsMountDirectory(u"splashtest");
        gfvfsSelect(u"splashtest");
    }
    void TearDown() override { gfvfsUnmount(u"splashtest"); }
    // Members are set up in the order they are written, so this folder must stand before the
    // reference to its path.
    test::ScratchDirectory scratch{"kelApplication_splash"};
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(SplashTest, SplashPartsAreFoundAndReleased) {
    test::writeFile(dir / "splashscreens.xui", R"(<xui>
  <container id="splashes" x="0" y="0" w="1024" h="768">
    <image id="distributor" x="5" y="6" w="10" h="10" flags="traverse"/>
    <image id="vandrelsplash" x="0" y="0" w="10" h="10" flags="traverse"/>
    <image id="titleback" x="0" y="0" w="10" h="10" flags="traverse"/>
  </container>
  <container id="title" x="0" y="0" w="1024" h="768" flags="traverse">
    <image id="titleback1" x="0" y="0" w="10" h="10"/>
    <image id="titleoverlay" x="0" y="0" w="10" h="10"/>
  </container>
</xui>)");
    kelMirelune app;
    // Loading finds the parts by their ids and keeps plain pointers to them. The publisher and the
    // top background aren't in this document, and their pointers must stay null without an error.
    app.loadSplashScreens();
    ASSERT_NE(app.splashDocument, nullptr);
    EXPECT_EQ(app.splashDocument->getParent(), &app.root);
    EXPECT_NE(app.distributorSplash, nullptr);
    EXPECT_EQ(app.publisherSplash, nullptr);
    EXPECT_NE(app.makerSplash, nullptr);
    EXPECT_NE(app.titleBack, nullptr);
    ASSERT_NE(app.titleContainer, nullptr);
    // The document gives the title only the traverse flag, so the Update flag has been added by
    // the loading.
    EXPECT_TRUE(app.titleContainer->hasFlags(xuiNodeFlags::Update));
    EXPECT_NE(app.titleBack1, nullptr);
    EXPECT_NE(app.titleOverlay, nullptr);
    EXPECT_EQ(app.titleBackTop, nullptr);
    // An image without a texture keeps its place.
    EXPECT_EQ(app.distributorSplash->getRect(false).x, 5);
    // No picture has loaded, so the start goes to the title background.
    EXPECT_EQ(app.nextSplashScreen(), 4);
    app.currentScreen = 1;
    // The publisher isn't in this document, so the way leads from the distributor straight to the
    // maker.
    EXPECT_EQ(app.nextSplashScreen(), 3);  // after the distributor: the maker, picture or not

    // The parts belong to the splash document. Their pointers must be cleared with it, or they
    // would point at deleted nodes.
    app.releaseSplashScreens();
    EXPECT_EQ(app.splashDocument, nullptr);
    EXPECT_EQ(app.titleBack1, nullptr);
    EXPECT_EQ(app.root.childCount(), 0);
}

TEST_F(SplashTest, MissingSplashFileEndsStartUp) {
    kelMirelune app;
    try {
        app.loadSplashScreens();
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        // The message and the reported line are both part of what is checked, so a change to
        // either has to be made here as well.
        EXPECT_EQ(e.message(), u"missing or bad splash screens file!");
        EXPECT_EQ(e.line(), 269);
    }
    // A failed load must leave no half-made document behind.
    EXPECT_EQ(app.splashDocument, nullptr);
}

TEST(Application, ShutdownWithNothingLoadedDoesNothingHarmful) {
    kelMirelune app;
    app.shutdown();
    // The second call meets what the first has already taken down, so the shutdown must bear being
    // repeated.
    app.shutdown();
    EXPECT_EQ(app.root.childCount(), 0);
    EXPECT_TRUE(app.mainDocumentName.empty());
}


// A small main document: two dialogs, one centred and one not, and their panels.
const char kDialogDocument[] = R"(<xui xmlns:mir="urn:mirelune">
  <container id="screen" x="0" y="0" w="1024" h="768">
    <container id="narrowPanel" x="5" y="6" w="401" h="101"/>
    <container id="keptPanel" x="7" y="8" w="300" h="200"/>
    <container id="wholePanel" x="0" y="0" w="400" h="300"/>
  </container>
  <container id="options" x="100" y="100" w="200" h="200">
    <checkbox id="checkboxrelaxed" x="20" y="30" hw="16" hh="16"/>
  </container>
  <mir:leavedialog id="rankUpDlg" overlay="narrowPanel" width="800" height="600"/>
  <mir:leavedialog id="clueFoundDlg" overlay="keptPanel" centered="false"/>
  <mir:leavedialog id="menuDialog" overlay="wholePanel"/>
  <mir:leavedialog id="mainOptionsDlg" overlay="options"/>
</xui>)";

test::GameKit::Setup dialogDocument() {
    test::GameKit::Setup setup;
    // The sample data is left out, so the game sees the two entries below and nothing else.
    setup.sampleData = false;
    const std::string strings = "<strings><section name=\"main\"/></strings>";
    // A character array ends with a zero that isn't part of the document, hence the - 1. The
    // string below needs no such step, as its range stops before the zero.
    setup.entries = {{u"envs.vke", std::vector<unsigned char>(std::begin(kDialogDocument), std::end(kDialogDocument) - 1), false},
                     {u"strings.xml", std::vector<unsigned char>(strings.begin(), strings.end()), false}};
    return setup;
}

TEST(Application, DialogsAreBoundByIdAndTheirPanelsPlaced) {
    test::GameKit game(dialogDocument());
    game.loadMainDocument();
    kelMirelune& app = game.app;
    ASSERT_NE(app.mainDocument, nullptr);
    ASSERT_NE(app.rankUpDlg, nullptr);
    ASSERT_NE(app.clueFoundDlg, nullptr);
    ASSERT_NE(app.menuDialog, nullptr);
    // A dialog that the document doesn't have stays null, and questions about it are answered with
    // false.
    EXPECT_EQ(app.helpDlg1, nullptr);
    EXPECT_FALSE(app.isFinalPuzzleDialogShown(0));  // not in this document
    // Centring replaces both coordinates from the document. For the whole panel that is 512 - 200
    // = 312 and 384 - 150 = 234. For the narrow one the odd sizes are cut when halved: 401 gives
    // 200 and 101 gives 50.
    const struct {
        const char16_t* panel;
        xuiRect rect;
    } cases[] = {
        {u"narrowPanel", {424, 250, 401, 101}},  // 400 - 200 - 800 + 1024, 300 - 50
        {u"keptPanel", {7, 8, 300, 200}},        // not centred: where the document put it
        {u"wholePanel", {312, 234, 400, 300}},   // the 1024 x 768 defaults centre it on the screen
    };
    for (const auto& c : cases) {
        auto* panel = static_cast<xuiControl*>(game.find(c.panel));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getRect(false), c.rect) << toUtf8(c.panel);
    }
}

TEST(Application, OptionsDialogShowsTheOptionsAndTakesClicks) {
    test::GameKit game(dialogDocument());
    game.loadMainDocument();
    auto* box = dynamic_cast<xuiCheckbox*>(game.find(u"checkboxrelaxed"));
    ASSERT_NE(box, nullptr);
    game.app.options.relaxedmode = true;
    // The option is copied into the box by this call, so it has to be set before.
    game.app.fillOptionsDialog(game.app.mainOptionsDlg);
    EXPECT_TRUE(box->isChecked());
    // A press at its centre through the application's event path toggles it.
    const std::uint32_t before = game.now();
    ASSERT_TRUE(game.press(u"checkboxrelaxed"));
    EXPECT_FALSE(box->isChecked());
    // A press takes one frame of 33 milliseconds, in which the click is carried out.
    EXPECT_EQ(game.now(), before + 33);
    // An id that isn't in the document is answered with false and doesn't stop the test.
    EXPECT_FALSE(game.press(u"nothing"));
}

// One index answers every search as the searches themselves do: the first in
// order of a kind, by id (the document's kept resources after its tree), all
// of a kind, under any node, and live under a node it never met.
TEST(Application, NodeIndexAnswersAsTheSearches) {
    // The same ids come back in different kinds and at different depths, so an index that keeps a
    // wrong order or mixes up kinds gives a different node than the search.
    const std::string xml =
        "<xui><texture id=\"a\"/>"
        "<container id=\"a\"><texture id=\"b\"/><image id=\"a\"/>"
        "<mir:leavedialog id=\"d\"><container id=\"d\"/></mir:leavedialog>"
        "<group id=\"g\"><label id=\"a\"/></group><container id=\"c\"><image id=\"b\"/></container></container>"
        "<group id=\"g2\"><image id=\"b\"/><frame id=\"f\"/><mir:allbutton id=\"a\"/><mir:leavedialog id=\"d\"/></group>"
        "<mir:allbutton id=\"b\"/><xui id=\"inner\"><image id=\"a\"/></xui></xui>";
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    std::unique_ptr<xuiDocument> document = parser.loadDocumentFromMemory(xml.data(), xml.size());
    ASSERT_NE(document, nullptr);
    auto* kept = dynamic_cast<xuiXMLDocument*>(document.get());
    // Without kept resources the part of the lookup that goes past the tree would not be tested,
    // so their presence is asserted.
    ASSERT_TRUE(kept && !kept->orphans().empty());

    kelNodeIndex index(document.get());
    // A node outside the document, which the index has never seen. Together with null it covers
    // the starting points for which the index has no stored answer.
    xuiImage stranger;
    std::vector<xuiNode*> unders = {document.get(), nullptr, &stranger};
    std::vector<xuiNode*> all;
    // The lookups are started from the controls and groups of the tree as well, not just from its
    // top, so limits to a part of the tree are checked too.
    kelFindAllNodesOfType(xuiNodeType::Control, document.get(), all);
    unders.insert(unders.end(), all.begin(), all.end());
    kelFindAllNodesOfType(xuiNodeType::Group, document.get(), all);
    unders.insert(unders.end(), all.begin(), all.end());
    for (const auto& orphan : kept->orphans()) unders.push_back(orphan.get());
    std::vector<std::int32_t> types;
    // A plain range of numbers, whether or not a kind belongs to each. Those without nodes must
    // give null or an empty list from both sides.
    for (std::int32_t t = 0; t <= 25; ++t) types.push_back(t);
    types.insert(types.end(), {kelNodeType::AllButton, kelNodeType::LeaveDialog, xuiNodeType::Dialog, 999});

    // Everything is captured by reference, so the later calls see the changed tree and the
    // shortened list of starting points.
    auto compare = [&] {
        for (xuiNode* under : unders) {
            for (std::int32_t type : types) {
                SCOPED_TRACE(testing::Message() << "type " << type << " under "
                                                << (under ? toUtf8(under->getId()) : "null"));
                EXPECT_EQ(index.findByType(type, under), kelFindNodeByType(type, under));
                std::vector<xuiNode*> live, indexed;
                kelFindAllNodesOfType(type, under, live);
                index.findAllOfType(type, under, indexed);
                // The vectors are compared as they are, so the order of the nodes must agree as
                // well as their number.
                EXPECT_EQ(indexed, live);
                for (const char16_t* id : {u"a", u"b", u"c", u"d", u"g", u"inner", u"", u"none"})
                    EXPECT_EQ(index.findByNameAndType(id, type, under), kelFindNodeByNameAndType(id, type, under))
                        << toUtf8(id);
            }
        }
    };
    compare();
    // A part taken out of the tree and kept, then the only frame, deleted.
    xuiNode* part = kelFindNodeByNameAndType(u"c", xuiNodeType::Container, document.get());
    // The part is out of the tree but kept alive here, because it is still in the list of starting
    // points and the next comparison searches under it.
    std::unique_ptr<xuiNode> taken = kelDetachNode(part);
    ASSERT_TRUE(part && taken.get() == part);
    // The index isn't told of a change by the tree. It must be made to forget the part, or it
    // would go on giving nodes that a search no longer finds.
    index.forget(part);
    compare();
    xuiNode* frame = kelFindNodeByType(xuiNodeType::Frame, document.get());
    // The owner returned here isn't kept, so the frame is deleted at the end of this statement.
    ASSERT_TRUE(frame && kelDetachNode(frame));
    // The frame is already gone, so its pointer may serve as a key here but must not be followed.
    // The same holds for the erase below, without which the comparison would ask a deleted node
    // for its id.
    index.forget(frame);
    unders.erase(std::remove(unders.begin(), unders.end(), frame), unders.end());
    compare();
}

TEST(Application, DocumentsComeFromTheArchiveOrFromDisk) {
    test::GameKit game(dialogDocument());
    kelMirelune& app = game.app;
    EXPECT_NE(app.loadDocument(u"envs.vke"), nullptr);
    // A missing entry gives null instead of raising the archive's error.
    EXPECT_NO_THROW(EXPECT_EQ(app.loadDocument(u"nothere.vke"), nullptr));
    // An empty name is answered like a missing entry, with null and without an error.
    EXPECT_EQ(app.loadDocument(u""), nullptr);
    // Files of the save folder are read by their full path.
    const std::filesystem::path saved = game.saveFolder() / "save1.vke";
    // The file is written after the game was built and isn't in its archive, so it can only come
    // from the disk.
    test::writeFile(saved, "<xui><container id=\"saved\"/></xui>");
    auto document = app.loadDocument(fromUtf8(saved.string()));
    ASSERT_NE(document, nullptr);
    EXPECT_NE(kelFindNodeByNameAndType(u"saved", xuiNodeType::Container, document.get()), nullptr);
    EXPECT_EQ(app.loadDocument(fromUtf8((game.saveFolder() / "save2.vke").string())), nullptr);
}

TEST(Application, SmallOperationsAnswerWithoutAnythingLoaded) {
    kelMirelune app;
    // Scene numbers not in this first list are no mini-games while no scene is active. The second
    // list takes examples from between and around them.
    for (kelSceneId scene : {6, 7, 9, 10, 12, 13, 14, 16}) EXPECT_TRUE(app.isMiniGameScene(scene)) << scene;
    for (kelSceneId scene : {0, 4, 5, 8, 11, 15, 17, 20}) EXPECT_FALSE(app.isMiniGameScene(scene)) << scene;
    // The answer also depends on the active scene: 5 was refused above and is accepted once scene
    // 8 is active.
    app.activeScene = 8;
    EXPECT_TRUE(app.isMiniGameScene(5));

    EXPECT_TRUE(kelApplication::isBlankName(u""));
    EXPECT_TRUE(kelApplication::isBlankName(u"   "));
    EXPECT_FALSE(kelApplication::isBlankName(u" a "));
    app.players.add(u"Ann", u"save0.vke", 0);
    // Blanks around a name are cut before the comparison, so this is the same player. Upper and
    // lower case do count, which leaves "ann" free.
    EXPECT_FALSE(app.isPlayerNameFree(u"  Ann  "));
    EXPECT_TRUE(app.isPlayerNameFree(u"ann"));

    EXPECT_EQ(app.miniGameSceneName(), u"");
    EXPECT_FALSE(app.areMiniGameDoorsOpen());
    EXPECT_FALSE(app.isFinalPuzzleDialogShown(0));
    EXPECT_FALSE(app.isFinalPuzzleDialogShown(3));

    // Spot the difference and placement finish through their own notices.
    struct CountingApp : kelMirelune {
        // Counts the call in place of the real operation, which would need a loaded level.
        void onLevelComplete() override { ++completed; }
        int completed = 0;
    } counting;
    for (kelSceneId scene : {5, 8, 6}) {
        counting.activeScene = scene;
        // Set back on each pass, so the value 1 afterwards was set by this scene's request and
        // isn't left from the one before.
        counting.fadeDelay = 0.0f;
        counting.requestLevelComplete();
        EXPECT_EQ(counting.fadeDelay, 1.0f);
    }
    // Three requests give one completion, the one from scene 6. Scenes 5 and 8 get the delay but
    // aren't completed here.
    EXPECT_EQ(counting.completed, 1);
    counting.shutdown();
    app.shutdown();
    // The shutdown also empties the list of players, to which a name was added above.
    EXPECT_TRUE(app.players.empty());
}

}  // namespace
