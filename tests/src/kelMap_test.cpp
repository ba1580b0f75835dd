/*
 * Builds small map documents as text, loads them and checks how the map pages its scene buttons,
 * fades a day in, pauses, counts and opens popups. MapTest::load ties document, profile and
 * pointer source together and collects the scenes into pages; frame() then moves the tree on by 50
 * ms. Positions are chosen so that a rectangle alone tells which slot was used. The last test
 * makes the same calls on the sample data.
 */
#include "src/kelMireluneMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelAllButton.h"
#include "src/kelLevel.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMireluneSceneButton.h"
#include "tests/support/FakePicture.h"
#include "tests/support/GameDocument.h"
#include "tests/support/GameKit.h"

using namespace kel;

namespace {

// A slot of group g at place i: its first picture sits at x = 1000 g + 10 i.
std::string slot(int g, int i) {
    // The four pictures share this x and take the group number as y, so a button's rectangle tells
    // its slot: slot(5, 2) yields 5020, 5.
    const std::string x = std::to_string(1000 * g + 10 * i);
    std::string s = "<container>";
    for (int p = 0; p < 4; ++p) s += "<image x=\"" + x + "\" y=\"" + std::to_string(g) + "\" w=\"8\" h=\"6\"/>";
    for (int l = 0; l < 6; ++l) s += "<label w=\"40\" h=\"10\"/>";
    return s + "</container>";
}

// The map with n scene buttons "s0".., the nine icon groups, two arrows,
// two day pictures and the achievement panel.
std::string mapDocument(int n) {
    // rank2 names a button, so a reference to the wrong kind of node can be tested, and no
    // vertical icon offset is given, so its default of 0 shows.
    std::string d =
        "<mir:map id=\"map\" rank1=\"r1\" rank2=\"arrowl\" maplocation=\"Location %s\" mapiconoffsetx=\"3\""
        " mapiconssfx=\"snd\" unlimitedmaparrowleft=\"arrowl\" unlimitedmaparrowright=\"arrowr\">"
        "<sfx id=\"snd\"/><label id=\"r1\"/><mir:allbutton id=\"arrowl\"/><mir:allbutton id=\"arrowr\"/>"
        "<container id=\"mapbackgrounds\"><image id=\"mapbgstart01\"/></container><image id=\"mapbgend01\"/>"
        "<container id=\"scenes\">";
    for (int i = 0; i < n; ++i)
        d += "<mir:scenebutton id=\"s" + std::to_string(i) + "\" name=\"s" + std::to_string(i) +
             "\" caption=\"Scene\" flags=\"traverse\"/>";
    d += "</container><container id=\"map_icons\">";
    // Group g holds exactly g slots, so a page of five buttons fills map_5icons and leaves no slot
    // over.
    for (int g = 1; g <= 9; ++g) {
        d += "<container id=\"map_" + std::to_string(g) + "icons\">";
        for (int i = 0; i < g; ++i) d += slot(g, i);
        d += "</container>";
    }
    d += "</container><container id=\"achievement_icons\">";
    for (int a = 0; a < 10; ++a) {
        // Icons are 20 wide and 100 apart, so the point (105, 505) lies in the second icon, 100 to
        // 120 across and 500 to 520 down, and in no other.
        const std::string x = std::to_string(100 * a);
        d += "<container id=\"" + std::string(a == 0 ? "first5anchors" : a == 1 ? "first25anchors" : "other") +
             "\"><image id=\"icon" + std::to_string(a) + "\" x=\"" + x + "\" y=\"500\" w=\"20\" h=\"20\"/>"
             "<image/><image/><image/><container id=\"" + (a == 0 ? std::string("info0") : "popup" + std::to_string(a)) +
             "\"><label/><label/><label/></container></container>";
    }
    return d + "</container><container id=\"achievementunlocked\" flags=\"traverse\"/></mir:map>";
}

// The map and its buttons live in doc, so loading again makes earlier node pointers invalid. The
// profile is kept between loads: only the two flags set there are renewed.
class MapTest : public ::testing::Test {
protected:
    // Scenes are reset, then marked done, and collectEnabledButtons comes last because it pages
    // the scenes marked by then: 17 in unlimited play give pages of 6, 6 and 5. A failed ASSERT
    // returns from this helper only, not from the calling test.
    void load(int n, bool unlimited) {
        doc = test::loadGameDocument(mapDocument(n));
        ASSERT_NE(doc, nullptr);
        map = test::findGameNode<kelMireluneMap>(doc.get(), kelNodeType::MireluneMap, u"map");
        ASSERT_NE(map, nullptr);
        profile.playingUnlimited = unlimited;
        profile.isfirsttimemap = false;
        map->setProfile(&profile);
        // The lambda reads pointerAt at each call, so a test moves the pointer by assigning the
        // member and running a frame.
        map->pointerSource = [this] { return pointerAt; };
        map->resetSceneButtons();
        for (int i = 0; i < n; ++i) map->markSceneDone(name(i));
        map->collectEnabledButtons(unlimited);
    }
    static std::u16string name(int i) {
        std::u16string s = u"s";
        // Digits are ASCII, so widening each char is enough: name(12) is s12, as mapDocument
        // writes it.
        for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
        return s;
    }
    void frame() { xuiUpdateTraversal(0.05f).traverse(doc.get()); }
    kelSceneButton* button(int i) const { return map->findSceneButton(name(i)); }
    // Frames of 50 ms until the map is idle; the count, or -1.
    int updatesUntilIdle() {
        // The limit of 1000 frames, 50 s of game time, turns a map that never settles into -1
        // instead of an endless loop. A frame runs before the first check, so the count is at
        // least 1.
        for (int n = 1; n <= 1000; ++n) {
            frame();
            if (map->state == kelMapState::Idle) return n;
        }
        return -1;
    }

    std::unique_ptr<xuiDocument> doc;
    kelMireluneMap* map = nullptr;
    kelMirelunePlayerProfile profile;
    xuiPoint pointerAt{-100, -100};
};

TEST_F(MapTest, ReadsItsPartsByKind) {
    load(1, false);
    ASSERT_NE(map->rankLabels[0], nullptr);
    EXPECT_EQ(map->rankLabels[1], nullptr);  // a button, not a label
    EXPECT_EQ(profile.rankTitles[0], map->rankLabels[0]);
    EXPECT_EQ(map->texts[5], u"Location %s");
    EXPECT_NE(map->sounds[kelMapSound::MapIcons], nullptr);
    EXPECT_EQ(map->sounds[kelMapSound::TitleScreen], nullptr);
    EXPECT_NE(map->leftArrow, nullptr);
    EXPECT_EQ(map->iconOffsetX, 3);
    EXPECT_EQ(map->iconOffsetY, 0);
}

TEST_F(MapTest, PageTableFromOneToTwentyFiveButtons) {
    // Entry n is the split for n buttons: as few pages as hold at most eight each, sizes differing
    // by no more than one, larger pages first. 17 gives 6, 6, 5. Twenty-five departs from this
    // with five pages of five, where four would do, and 0 and 26 give no pages.
    const std::vector<std::vector<std::int32_t>> table = {
        {}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {7, 6}, {7, 7}, {8, 7}, {8, 8},
        {6, 6, 5}, {6, 6, 6}, {7, 6, 6}, {7, 7, 6}, {7, 7, 7}, {8, 7, 7}, {8, 8, 7}, {8, 8, 8}, {5, 5, 5, 5, 5}, {}};
    for (int n = 0; n <= 26; ++n) {
        SCOPED_TRACE(n);
        load(n, true);
        EXPECT_EQ(map->pageSizes, table[std::size_t(n)]);
        EXPECT_EQ(map->pageCount, static_cast<std::int32_t>(table[std::size_t(n)].size()));
    }
    EXPECT_EQ(map->computePages(-1), 0);
}

TEST_F(MapTest, SeventeenButtonsTurnToPageTwoAtButtonTwelveInTheFiveIconSlots) {
    load(17, true);
    EXPECT_EQ(map->leftArrow->getState(), xuiButtonState::Disabled);
    EXPECT_EQ(map->rightArrow->getState(), xuiButtonState::Normal);
    // Two turns without a frame between them show that a turn does not wait for the earlier fade.
    // The third page begins at 6 + 6 = 12.
    map->nextPage();
    map->nextPage();
    ASSERT_EQ(map->currentPage, 2);
    EXPECT_EQ(map->pageBegin, 12u);
    EXPECT_EQ(map->pageEnd, 17u);
    for (int i = 12; i < 17; ++i) {
        const xuiRect r = button(i)->getRect(false);
        // A page of five uses the fifth icon group: button 12 lands on 5000 and button 16 on 5040.
        // The icon offset of 3 is not added to the rectangle.
        EXPECT_EQ(r.x, 5000 + 10 * (i - 12)) << i;
        EXPECT_EQ(r.y, 5);
        EXPECT_EQ(button(i)->iconOffsetX, 3);
    }
    EXPECT_FALSE(button(0)->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(map->rightArrow->getState(), xuiButtonState::Disabled);
    EXPECT_EQ(map->leftArrow->getState(), xuiButtonState::Normal);
    map->nextPage();  // the last page stays
    EXPECT_EQ(map->currentPage, 2);
    EXPECT_EQ(map->state, kelMapState::FadingPage);
}

TEST_F(MapTest, CampaignPagesNineAtOnceAndGivesMoreTheArrows) {
    // Nine buttons stay on one page here, where unlimited play splits them into 5 and 4. The ninth
    // takes the last slot of group nine, 9000 + 10 x 8.
    load(9, false);
    EXPECT_EQ(map->pageEnd - map->pageBegin, 9u);
    EXPECT_EQ(button(8)->getRect(false).x, 9080);
    EXPECT_FALSE(map->leftArrow->hasFlags(xuiNodeFlags::Render));

    // More buttons than a page: the arrows come, so the later pages are reachable.
    load(17, false);
    EXPECT_EQ(map->pageEnd - map->pageBegin, 6u);
    EXPECT_TRUE(map->rightArrow->hasFlags(xuiNodeFlags::Visible));
    map->nextPage();
    map->nextPage();
    EXPECT_EQ(map->pageBegin, 12u);
}

TEST_F(MapTest, DayFadeEndsWithEventsBackOnAndTheIconsRefreshed) {
    load(3, false);
    map->hideIcons();
    map->showDayBackground(1, false);
    map->showDay(1, 1.0f, true);
    EXPECT_EQ(map->state, kelMapState::ShowingDay);
    for (int i = 0; i < 3; ++i) {
        // Events stay off during the fade, so a button that cannot be seen cannot be pressed
        // either.
        EXPECT_FALSE(button(i)->hasFlags(xuiNodeFlags::Events));
        EXPECT_EQ(button(i)->getAlpha(), 0.0f);
    }
    // 0.35 s delay, then 1.75 s of fade.
    const int frames = updatesUntilIdle();
    // 0.35 + 1.75 = 2.1 s is 42 frames of 0.05 s; the upper bound leaves two more for float sums
    // that stop just short of a limit.
    EXPECT_GE(frames, 42);
    EXPECT_LE(frames, 44);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(button(i)->hasFlags(xuiNodeFlags::Visible)) << i;
        EXPECT_EQ(button(i)->getAlpha(), 1.0f);
    }
    auto* info = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"info0");
    EXPECT_EQ(map->currentPopup, info);  // no achievement yet: the information shows
}

TEST_F(MapTest, PausingWalksTheButtonsWhereTheyLive) {
    load(3, false);
    button(1)->setState(xuiButtonState::Disabled);
    map->setSceneButtonsEnabled(false);
    EXPECT_FALSE(button(0)->hasFlags(xuiNodeFlags::Events));
    EXPECT_FALSE(button(0)->hasFlags(xuiNodeFlags::Update));
    map->setSceneButtonsEnabled(true);
    EXPECT_TRUE(button(0)->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events));
    EXPECT_FALSE(button(1)->hasFlags(xuiNodeFlags::Events));  // disabled stays off
    // One paused under the pointer (hovered or held) takes presses again, plain.
    for (std::int32_t under : {xuiButtonState::Hover, xuiButtonState::Pushed}) {
        // The state is set before the pause, because pausing and resuming together must bring the
        // button back to Normal.
        button(2)->setState(under);
        map->setSceneButtonsEnabled(false);
        map->setSceneButtonsEnabled(true);
        EXPECT_TRUE(button(2)->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Events)) << under;
        EXPECT_EQ(button(2)->getState(), xuiButtonState::Normal) << under;
    }
}

TEST_F(MapTest, CountsFromThePickedListsAndLocationValues) {
    load(3, false);
    kelLevel level;
    level.scenes = {u"s0", u"s1"};
    profile.pickedList(u"s0", false).clear();
    profile.storePickedList(u"s0", {}, false);
    EXPECT_EQ(map->showSceneCounts(&level, 0), 10);  // s0 empty: 0, s1 without a list: 10
    EXPECT_EQ(button(0)->number, 0);
    EXPECT_EQ(button(0)->getState(), xuiButtonState::Disabled);
    EXPECT_EQ(button(1)->number, 10);
    EXPECT_EQ(button(1)->getState(), xuiButtonState::Normal);

    profile.parseLocationValues(u"s2:4", kelGameModes::SeekAndFind);
    map->showLocationValues(0, kelGameModes::SeekAndFind);
    EXPECT_EQ(button(2)->number, 4);  // the key "unlimited_s2" names the button "s2"
}

TEST_F(MapTest, PopupsFollowThePointer) {
    load(1, false);
    test::FakePicture opaque{20, 20};
    xuiTexture texture(&opaque.record);
    for (int a = 0; a < 10; ++a) {
        auto* icon = test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"icon" + std::u16string(1, char16_t(u'0' + a)));
        ASSERT_NE(icon, nullptr);
        icon->setTexture(&texture);
    }
    auto* info = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"info0");
    auto* second = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"popup1");
    map->refreshAchievementIcons(nullptr, false);
    ASSERT_EQ(map->currentPopup, info);
    EXPECT_TRUE(info->hasFlags(xuiNodeFlags::Render));

    pointerAt = {105, 505};  // over the second icon
    frame();
    EXPECT_EQ(map->currentPopup, second);
    EXPECT_FALSE(info->hasFlags(xuiNodeFlags::Render));
    EXPECT_TRUE(second->hasFlags(xuiNodeFlags::Render));
    // Taken one frame after opening, with the fade-in not yet complete. If pointing at the open
    // popup started it again, alpha would not have grown by the next frame.
    const float fading = second->getAlpha();
    frame();  // pointing again at the open popup changes nothing
    EXPECT_EQ(map->currentPopup, second);
    EXPECT_GT(second->getAlpha(), fading);

    pointerAt = {-100, -100};  // away: the information comes back
    frame();
    EXPECT_EQ(map->currentPopup, info);
    EXPECT_FALSE(second->hasFlags(xuiNodeFlags::Render));

    // With an achievement unlocked, leaving an icon closes its popup for good.
    profile.setAchievementUnlocked(1, true);
    // The refresh applies the unlocked state: the information left open above is dropped at once,
    // without a frame.
    map->refreshAchievementIcons(nullptr, false);
    EXPECT_EQ(map->currentPopup, nullptr);
    pointerAt = {105, 505};
    frame();
    ASSERT_EQ(map->currentPopup, second);
    pointerAt = {-100, -100};
    frame();
    EXPECT_EQ(map->currentPopup, nullptr);
    EXPECT_FALSE(info->hasFlags(xuiNodeFlags::Render));

    // In unlimited play no popup reacts.
    profile.playingUnlimited = true;
    // The flag changed after setProfile, so the map has to consult the profile as it runs. This
    // same point opened popup1 before.
    pointerAt = {105, 505};
    frame();
    EXPECT_EQ(map->currentPopup, nullptr);
}

TEST_F(MapTest, DimmingWaitsForTheUnlockedNotice) {
    load(1, false);
    // State and alpha are set by hand so that the start does not depend on what load left running.
    map->state = kelMapState::Idle;
    button(0)->setAlpha(1.0f);
    auto* notice = test::findGameNode<xuiContainer>(doc.get(), xuiNodeType::Container, u"achievementunlocked");
    notice->setFlags(xuiNodeFlags::Render, true);
    map->fadeSceneButtons(true, false);
    EXPECT_EQ(button(0)->getAlpha(), 1.0f);
    notice->setFlags(xuiNodeFlags::Render, false);
    // The same call now acts at once: half alpha is there without a frame being run.
    map->fadeSceneButtons(true, false);
    EXPECT_EQ(button(0)->getAlpha(), 0.5f);
}

class SampleMapTest : public test::SampleDataTest {};

TEST_F(SampleMapTest, TheSampleMapLaysOutBothScenesOnItsTwoIconSlotsAndShowsEachDay) {
    test::GameKit kit;
    kit.loadMainDocument();
    kelMireluneMap* map = kit.app.map;
    ASSERT_NE(map, nullptr);
    map->resetSceneButtons();
    map->markSceneDone(u"harbor");
    map->markSceneDone(u"library");
    EXPECT_EQ(map->collectEnabledButtons(false), 2);
    kelSceneButton* harbor = map->findSceneButton(u"harbor");
    kelSceneButton* library = map->findSceneButton(u"library");
    ASSERT_NE(harbor, nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(harbor->getRect(false).x, 282);
    EXPECT_EQ(library->getRect(false).x, 582);
    EXPECT_EQ(harbor->getRect(false).y, 290);
    ASSERT_NE(harbor->titleLabels[0], nullptr);
    EXPECT_EQ(harbor->titleLabels[0]->getText(), harbor->getCaption());
    EXPECT_FALSE(harbor->getCaption().empty());
    // The title and its number sit centred under the picture.
    const xuiRect title = harbor->titleLabels[0]->getRect(false);
    // Where the title starts depends on the width of its text, so a range about the picture's x of
    // 282 is allowed: 40 to the left, 120 to the right.
    EXPECT_GT(title.x, 242);
    EXPECT_LT(title.x, 402);
    EXPECT_EQ(map->pageEnd - map->pageBegin, 2u);

    // The second mission's days have their own pictures.
    map->showDayBackground(2, true);
    EXPECT_TRUE(kit.find(u"mapbgstart02")->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(kit.find(u"mapbgstart01")->hasFlags(xuiNodeFlags::Render));
}

}  // namespace
