/*
 * Exercises the game's control panel, loaded from one document that holds a node for most of its
 * links. The tests call the panel's methods and read the flags, texts and places of the linked
 * nodes; where something takes time, such as the clock, the sliding bars and the fades, they run
 * update traversals over the whole document. Two panels share the same labels and text panels: the
 * loaded one, and one whose player values the test sets directly.
 */
#include "src/kelPda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "engine/xuiButton.h"
#include "engine/xuiSFX.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiUse.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelImage.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelScore.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

// The panel of the tests: every value label (l0 to l19, the unused 14 and 15
// are left out, 13 is named by no attribute), two text panels and an empty
// one, two slide bars, the clock and a few buttons.
const char* const kPanel =
    "<sfx id=\"ding\"/>"
    "<mir:pda id=\"pda\" x=\"0\" y=\"600\" w=\"1024\" h=\"148\" clock=\"clk\" score=\"nothing\""
    " hintbutton=\"hb\" menubutton=\"mb\" shufflebutton=\"l0\" pausebutton=\"pb\" usetext=\"use\""
    " levellabel=\"l0\" unlimitedlevellabel=\"l1\" specialitem1spickedlabel=\"l2\" specialitem1spickeddatalabel=\"l3\""
    " specialitem2spickedlabel=\"l4\" specialitem2spickeddatalabel=\"l5\" sceneitemslabel=\"l6\" itemsdata=\"l7\""
    " totalitemslabel=\"l8\" totalitemsdata=\"l9\" itemsleftlabel=\"l10\" roundsleftlabel=\"l11\""
    " totalscorelabel=\"l12\" finalpuzzlelabel=\"use\" bonusgamelabel=\"l17\" timelabel=\"l18\" relaxedlabel=\"l19\""
    " maptext=\"map\" eyespytext=\"spy\" mapsolvetext=\"l0\" jigsawgametext=\"empty\" specialitem2foundsfx=\"ding\""
    " slidebar0=\"bar0\" slidebar1=\"bar1\" slidebaryup0=\"10\" slidebaryupmap=\"-40\" slidebarydown=\"60\">"
    "<mir:hahint id=\"hb\"/><button id=\"mb\"/><mir:pausebutton id=\"pb\"/>"
    "<label id=\"l0\" caption=\"Level %d\"/><label id=\"l1\" caption=\"Scene\"/><label id=\"l2\"/>"
    "<label id=\"l3\" caption=\"%d/%d\"/><label id=\"l4\"/><label id=\"l5\" caption=\"%d of %d\"/>"
    "<label id=\"l6\"/><label id=\"l7\" caption=\"ignored\"/><label id=\"l8\"/><label id=\"l9\"/><label id=\"l10\"/>"
    "<label id=\"l11\" caption=\"Rounds %d\"/><label id=\"l12\" caption=\"Score %s\"/><label id=\"l13\"/>"
    "<label id=\"l16\"/><label id=\"l17\" caption=\"Bonus %s of %n\"/><label id=\"l18\"/><label id=\"l19\"/>"
    "<mir:clock id=\"clk\" x=\"900\" y=\"100\" w=\"100\" h=\"20\"/>"
    "<mir:haimage id=\"bar0\" x=\"5\" y=\"10\" w=\"50\" h=\"20\"/><mir:haimage id=\"bar1\" x=\"5\" y=\"60\" w=\"50\" h=\"20\"/>"
    "<container id=\"map\" x=\"0\" y=\"0\" w=\"500\" h=\"24\" flags=\"traverse\">"
    "<label id=\"playerinfo_playername\"/><label id=\"playerinfo_playerscore\"/><image id=\"notalabel\"/></container>"
    "<container id=\"spy\" x=\"0\" y=\"0\" w=\"500\" h=\"24\"><label id=\"spytext\"/></container>"
    "<use id=\"use\" control=\"spy\"/>"
    "<image id=\"specialitem1found1\"/><image id=\"specialitem1found2\"/><image id=\"specialitem2full\"/>"
    "</mir:pda>";

// The game's panel with the player's values given by the test.
struct ValuesPda : kelMirelunePda {
    // Printing the labels asks the panel for its values through this call. Answering with a plain
    // struct lets a test choose the numbers without building up a matching profile.
    kelPdaProfileValues profileValues() const override { return values; }
    std::int32_t specialItem1Pickups(const std::u16string&) const override { return pickups; }
    kelPdaProfileValues values;
    std::int32_t pickups = 0;
};

constexpr std::uint32_t kShown = xuiNodeFlags::Update | xuiNodeFlags::Render;

// Null counts as not shown, so a failed lookup fails a positive check without a crash.
bool shown(const xuiNode* node) { return node && node->hasFlags(kShown); }

// The loaded panel and the values panel use the same label nodes, so a text written through one is
// visible through the other. Tests of links, bars and buttons use loaded; tests of printed values
// use pda.
class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        doc = test::loadGameDocument(kPanel);
        ASSERT_NE(doc, nullptr);
        loaded = test::findGameNode<kelMirelunePda>(doc.get(), kelNodeType::MirelunePda, u"pda");
        ASSERT_NE(loaded, nullptr);
        // The values panel works on the loaded panel's nodes.
        std::copy(std::begin(loaded->valueLabels), std::end(loaded->valueLabels), std::begin(pda.valueLabels));
        std::copy(std::begin(loaded->textPanels), std::end(loaded->textPanels), std::begin(pda.textPanels));
        pda.setApplication(&app);
        loaded->setApplication(&app);
    }
    // The default type suits labels, buttons, images and containers. A sound has to be looked up
    // by its own type.
    xuiNode* byId(std::u16string_view id, std::int32_t type = xuiNodeType::Control) {
        return xuiNodeSearchTraversal::findById(doc.get(), type, id);
    }
    xuiLabel* label(int i) { return loaded->valueLabels[i]; }
    // Runs n updates of dt seconds over the whole document, so the clock, the bars and the label
    // fades move together as they would in the game; four default frames are 0.2 s.
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) xuiUpdateTraversal(dt).traverse(doc.get());
    }

    std::unique_ptr<xuiDocument> doc;
    kelMirelunePda* loaded = nullptr;
    ValuesPda pda;
    kelApplication app;
    kelMirelunePlayerProfile profile;
};

// A link is kept if the id exists and the node is of the right kind; otherwise the place stays
// null. The panel has one example of each failure: a label named as a button, a use named as a
// label, an id without a node, and an empty container named as a text panel by its id alone.
TEST_F(Panel, ReadsEveryLinkByIdAndKind) {
    EXPECT_EQ(loaded->buttons[kelPdaButton::Hint], byId(u"hb"));
    EXPECT_EQ(loaded->buttons[kelPdaButton::Menu], byId(u"mb"));
    EXPECT_EQ(loaded->buttons[kelPdaButton::Pause], byId(u"pb"));
    EXPECT_EQ(loaded->buttons[kelPdaButton::Shuffle], nullptr) << "a label is no button";
    EXPECT_EQ(loaded->buttons[2], nullptr);
    EXPECT_EQ(loaded->buttons[3], nullptr);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19})
    {
        // The id carries the index, so label l7 must be in place 7. Widening the characters one by
        // one is enough, because the ids are plain ASCII.
        const std::string id = "l" + std::to_string(i);
        EXPECT_EQ(loaded->valueLabels[i], byId(std::u16string(id.begin(), id.end()))) << i;
    }
    EXPECT_EQ(loaded->valueLabels[13], nullptr) << "rounds left keeps its own label";
    EXPECT_EQ(loaded->valueLabels[16], nullptr) << "a use is no label";
    EXPECT_EQ(loaded->textPanels[kelPdaTextPanel::Map], byId(u"map"));
    EXPECT_EQ(loaded->textPanels[kelPdaTextPanel::EyeSpy], byId(u"spy"));
    EXPECT_EQ(loaded->textPanels[kelPdaTextPanel::MapSolve], nullptr);
    EXPECT_EQ(loaded->textUse, byId(u"use"));
    EXPECT_EQ(loaded->clock, byId(u"clk"));
    EXPECT_EQ(loaded->score, nullptr);
    EXPECT_EQ(loaded->sounds[kelPdaSound::SpecialItem2Found], byId(u"ding", xuiNodeType::SFX));
    EXPECT_EQ(loaded->sounds[kelPdaSound::SpecialItem1Found], nullptr);
    EXPECT_EQ(loaded->slideBars[0], byId(u"bar0"));
    EXPECT_EQ(loaded->slideBars[2], nullptr);
    EXPECT_EQ(loaded->slideBarUpHeight, 10);
    EXPECT_EQ(loaded->slideBarMapHeight, -40);
    EXPECT_EQ(loaded->slideBarDownHeight, 60);
    EXPECT_EQ(loaded->currentSlideBar, 1);
}

TEST_F(Panel, CounterModesShowTheirLabels) {
    struct Case {
        bool totals, visible, unlimited;
        std::set<int> shownLabels;
    };
    // Campaign play shows the same labels in a scene and on the map; the first flag makes a
    // difference in unlimited play, where 4 to 7 give way to the totals 8 and 9. With the counters
    // hidden, the special item labels 2 to 5 remain.
    const Case cases[] = {
        {false, true, false, {2, 3, 4, 5, 7, 10}},  // campaign scene
        {false, true, true, {2, 3, 4, 5, 6, 7}},    // unlimited scene
        {true, true, false, {2, 3, 4, 5, 7, 10}},   // campaign map
        {true, true, true, {2, 3, 8, 9}},           // unlimited map
        {false, false, false, {2, 3, 4, 5}},        // other games
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.totals << c.visible << c.unlimited);
        // Even labels begin shown and odd ones hidden, so the call must switch labels in both
        // directions. A label it forgot would keep its old state and be wrong in at least one
        // case.
        for (int i = 2; i <= 13; ++i)
            if (label(i)) label(i)->setFlags(kShown, i % 2 == 0);  // a mixed start
        pda.setCounterMode(c.totals, c.visible, c.unlimited);
        for (int i = 2; i <= 11; ++i) EXPECT_EQ(shown(label(i)), c.shownLabels.count(i) == 1) << "label " << i;
    }
}

TEST_F(Panel, ValueLabelsPrintTheProfileWithTheirSavedFormats) {
    pda.values.level = 7;
    pda.values.objects = 12;
    pda.values.pickedObjectsUnlimited = 31;
    pda.values.specialItem1 = 3;
    pda.values.specialItem1Total = 50;
    pda.values.specialItem2 = 1;
    pda.values.specialItem2Total = 4;
    pda.values.sceneText = u"Harbour";
    pda.updateValueLabel(kelPdaValueLabel::All);
    // Without a profile there is nothing to print, and the label still holds its raw format.
    EXPECT_EQ(label(0)->getText(), u"Level %d") << "nothing before a profile";

    // The captions must be saved before the first printing, because printing overwrites the
    // caption that serves as the format. Afterwards a changed text does no harm, as the next lines
    // show.
    pda.saveValueLabelCaptions();
    pda.profile = &profile;
    label(0)->setText(u"changed");  // the formats stay as loaded
    pda.updateValueLabel(kelPdaValueLabel::All);
    EXPECT_EQ(label(0)->getText(), u"Level 7");
    EXPECT_EQ(label(1)->getText(), u"Scene") << "its loaded caption away from the map";
    EXPECT_EQ(label(3)->getText(), u"3/50");
    EXPECT_EQ(label(5)->getText(), u"1 of 4");
    // The caption of this label is the word ignored, which has no place for a number; the count is
    // printed by itself.
    EXPECT_EQ(label(7)->getText(), u"12");
    EXPECT_EQ(label(9)->getText(), u"31");
    // The rounds label draws on the same count of 12 objects as label 7, but prints it through its
    // saved format.
    EXPECT_EQ(label(11)->getText(), u"Rounds 12");
    EXPECT_EQ(label(17)->getText(), u"Bonus %s of %n") << "wrong conversions print as text";

    // Scene 2 stands for the map here, where this label changes from its loaded caption to the
    // text from the player's values.
    app.activeScene = 2;
    pda.updateValueLabel(kelPdaValueLabel::UnlimitedLevel);
    EXPECT_EQ(label(1)->getText(), u"Harbour") << "the scene's text on the map";

    pda.values.score = 1200;
    pda.values.playerName = u"Ada";
    // The argument is added to the score for display: 1200 + 34 = 1234, printed with a thousands
    // separator. The format comes from the score label l12, since the player's own label has no
    // caption.
    pda.updatePlayerInfo(34);
    EXPECT_EQ(static_cast<xuiLabel*>(byId(u"playerinfo_playername"))->getText(), u"Ada");
    EXPECT_EQ(static_cast<xuiLabel*>(byId(u"playerinfo_playerscore"))->getText(), u"Score 1,234");
}

// Two settings act on the same clock. Stopping takes away Update and Events and starting returns
// them, whereas Render depends on relaxed mode. If a restart simply restored the three flags, the
// clock would reappear in relaxed play.
TEST_F(Panel, RelaxedModeHidesTheClockAndARestartKeepsItHidden) {
    kelClock* clock = loaded->clock;
    loaded->setRelaxedMode(true);
    EXPECT_TRUE(clock->relaxed);
    EXPECT_FALSE(clock->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(shown(label(18)));
    EXPECT_TRUE(shown(label(19)));

    loaded->setClockStopped(true);
    EXPECT_FALSE(clock->hasFlags(xuiNodeFlags::Update));
    EXPECT_FALSE(clock->hasFlags(xuiNodeFlags::Events));
    // Ten seconds pass in the document, but the stopped clock is skipped.
    frames(10, 1.0f);
    EXPECT_FLOAT_EQ(clock->elapsed, 0.0f) << "a stopped clock does not count";

    loaded->setClockStopped(false);
    EXPECT_TRUE(clock->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events));
    EXPECT_FALSE(clock->hasFlags(xuiNodeFlags::Render)) << "restarted without showing it";
    // Three frames of one second are counted although the clock cannot be seen: relaxed mode hides
    // the time and does not halt it.
    frames(3, 1.0f);
    EXPECT_FLOAT_EQ(clock->elapsed, 3.0f);

    loaded->setRelaxedMode(false);
    // The start call is repeated after leaving relaxed mode, and the clock is expected to be
    // visible once both calls are made.
    loaded->setClockStopped(false);
    EXPECT_TRUE(clock->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(shown(label(18)));
    EXPECT_FALSE(shown(label(19)));
}

TEST_F(Panel, TextPanelsShowOneAtATimeAndTheSlidingFormFadesItsTextInOnArrival) {
    auto* spy = loaded->textPanels[kelPdaTextPanel::EyeSpy];
    auto* map = loaded->textPanels[kelPdaTextPanel::Map];
    loaded->showTextPanel(kelPdaTextPanel::None);
    EXPECT_FALSE(shown(spy));
    EXPECT_EQ(loaded->textUse->getControl(), spy) << "the use keeps pointing at the hidden panel";

    // The direct form has no animation, so the text is at full alpha as soon as the call returns.
    loaded->showTextPanel(kelPdaTextPanel::EyeSpy);
    EXPECT_TRUE(shown(spy));
    EXPECT_FLOAT_EQ(static_cast<xuiLabel*>(byId(u"spytext"))->getAlpha(), 1.0f);

    kelImage* bar = loaded->slideBars[0];
    // The panel itself is switched at once, but its labels are held at alpha 0 without Render
    // until the bar has arrived. The text would otherwise hang in the air while the bar is still
    // moving.
    loaded->showTextPanelSliding(kelPdaTextPanel::Map);
    EXPECT_FALSE(shown(spy));
    EXPECT_TRUE(shown(map));
    EXPECT_EQ(loaded->textUse->getControl(), map);
    auto* name = static_cast<xuiLabel*>(byId(u"playerinfo_playername"));
    EXPECT_FLOAT_EQ(name->getAlpha(), 0.0f);
    EXPECT_FALSE(name->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(loaded->slideState, kelPda::kSlidingToMap);
    frames(4);  // 0.2 s: still on its way
    EXPECT_FALSE(name->hasFlags(xuiNodeFlags::Render));
    // The bar travels from 10 up to -40, and y grows downwards, so a value above -40 means that it
    // has not arrived.
    EXPECT_GT(bar->getRect(false).y, -40);
    // Three more frames make 0.35 s, enough for the slide to end. The bar must rest on the target
    // exactly, the slide state returns to 0 and the labels become visible.
    frames(3);
    EXPECT_EQ(bar->getRect(false).y, -40);
    EXPECT_EQ(loaded->slideState, 0);
    EXPECT_TRUE(name->hasFlags(xuiNodeFlags::Visible));
    frames(6);
    EXPECT_FLOAT_EQ(name->getAlpha(), 1.0f) << "faded in over 0.25 s";

    // The bars: down only from above the down height, up to the up height.
    kelImage* bar1 = loaded->slideBars[1];
    // This bar was loaded at y 60, which is the down height, so there is no way left to go and the
    // call must not move it.
    loaded->slideBarDown(0.1f, 1);
    frames(4);
    EXPECT_EQ(bar1->getRect(false).y, 60) << "already at the down height";
    // From -40 the bar goes down to 60 in 0.1 s; four frames of 0.05 s leave time to spare.
    loaded->slideBarDown(0.1f, 0);
    frames(4);
    EXPECT_EQ(bar->getRect(false).y, 60);
    // No index is given here. Bar 0, lowered just before, returns to the up height of 10 and not
    // to the map height it had earlier.
    loaded->slideBarUp(0.1f);
    frames(4);
    EXPECT_EQ(bar->getRect(false).y, 10);
}

// Each change stores whether the button was enabled before it: true after switching off an enabled
// button, false after switching a disabled one back on. A caller can use this to restore the
// earlier state.
TEST_F(Panel, EnablingAButtonRemembersItsEarlierState) {
    xuiButton* hint = loaded->buttons[kelPdaButton::Hint];
    loaded->setButtonEnabled(kelPdaButton::Hint, false);
    EXPECT_EQ(hint->getState(), xuiButtonState::Disabled);
    EXPECT_TRUE(loaded->wasButtonEnabled(kelPdaButton::Hint));
    loaded->setButtonEnabled(kelPdaButton::Hint, true);
    EXPECT_EQ(hint->getState(), xuiButtonState::Normal);
    EXPECT_FALSE(loaded->wasButtonEnabled(kelPdaButton::Hint));
    // The unfilled places do nothing.
    for (int i : {2, 3}) {
        loaded->setButtonEnabled(i, false);
        loaded->setButtonVisible(i, false);
    }
    // Place 3 is empty in this panel, so the fade also has to accept a null button.
    loaded->fadeButton3(0.5f);

    loaded->setButtonVisible(kelPdaButton::Menu, false);
    // A hidden button must lose Events too, or it could still be pressed without being seen.
    EXPECT_FALSE(loaded->buttons[kelPdaButton::Menu]->hasFlags(xuiNodeFlags::Events));
}

TEST_F(Panel, PenaltyTextsGoWhereTheHintShuffleAndSkipButtonsAre) {
    auto doc2 = test::loadGameDocument(
        "<texture id=\"t\"/><mir:score id=\"sc\"/>"
        "<mir:pda id=\"p\" x=\"0\" y=\"600\" w=\"1024\" h=\"148\" score=\"sc\" hintbutton=\"h\" skipbutton=\"s\">"
        "<mir:hahint id=\"h\" x=\"16\" y=\"38\" w=\"72\" h=\"72\" texhover=\"t\"/>"
        "<button id=\"s\" x=\"838\" y=\"30\" w=\"84\" h=\"32\"/></mir:pda>");
    ASSERT_NE(doc2, nullptr);
    auto* p = test::findGameNode<kelMirelunePda>(doc2.get(), kelNodeType::MirelunePda, u"p");
    ASSERT_TRUE(p && p->score);
    // The values 1, 2 and 3 are markers: if they are still there afterwards, the place was left
    // alone.
    p->score->penaltyPlaces[kelScore::SkipPlace] = {1, 2, 3};
    p->placePenaltyTexts();
    const kelScore::Place& hint = p->score->penaltyPlaces[kelScore::HintPlace];
    EXPECT_EQ(hint.x, 16);
    // The panel lies at y 600, so a place in screen space would be 638; the text is positioned
    // inside the panel and takes 38.
    EXPECT_EQ(hint.y, 38) << "in the panel's space";
    EXPECT_EQ(hint.width, 0) << "a texture without a picture";
    EXPECT_EQ(p->score->penaltyPlaces[kelScore::SkipPlace].x, 1) << "a button without a hover picture keeps its place";
}

TEST_F(Panel, SpecialItemIndicatorsFollowTheScenesPickups) {
    auto* first = byId(u"specialitem1found1");
    auto* second = byId(u"specialitem1found2");
    // The second argument decides between hiding and showing, and both numbered images follow it
    // together.
    loaded->showSpecialItem1Found(false, false);
    EXPECT_FALSE(shown(first));
    EXPECT_FALSE(shown(second));
    loaded->showSpecialItem1Found(false, true);
    EXPECT_TRUE(shown(first) && shown(second));
    // The scene has no pickups to its name, so the indicator is hidden even though the call
    // reports a find.
    loaded->onSpecialItem1Found(u"scene_1", 0, true);
    EXPECT_FALSE(shown(first)) << "no pickups in the scene";
    // The lookup by scene name still finds the image while it is hidden.
    EXPECT_EQ(loaded->findSpecialItem1Image(u"scene_1"), first);
    loaded->showSpecialItem2Full(false, true);
    EXPECT_FALSE(shown(byId(u"specialitem2full")));
}

}  // namespace
