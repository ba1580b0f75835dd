#include "src/kelRadioButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xuiCheckbox.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

constexpr std::int32_t Off = xuiCheckboxState::Off, On = xuiCheckboxState::On;

// Four boxes and a caption in the group; box 0 is also named "gencheck",
// and a box outside it stands for the male choice.
class RadioTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = test::loadGameDocument(
            "<checkbox id=\"outside\"/>"
            "<mir:radiobutton id=\"r\" gencheck=\"b0\" malecheck=\"outside\" femalecheck=\"caption\">"
            "<checkbox id=\"b0\"/><label id=\"caption\"/><checkbox id=\"b2\"/><checkbox id=\"b3\"/>"
            "<checkbox id=\"b4\"/></mir:radiobutton>");
        ASSERT_NE(doc, nullptr);
        group = test::findGameNode<kelRadioButton>(doc.get(), kelNodeType::RadioButton, u"r");
        ASSERT_NE(group, nullptr);
        outside = test::findGameNode<xuiCheckbox>(doc.get(), xuiNodeType::Checkbox, u"outside");
        for (const char16_t* id : {u"b0", u"b2", u"b3", u"b4"})
            boxes.push_back(test::findGameNode<xuiCheckbox>(doc.get(), xuiNodeType::Checkbox, id));
    }
    std::vector<std::int32_t> states() const {
        std::vector<std::int32_t> out;
        for (xuiCheckbox* b : boxes) out.push_back(b->getState());
        return out;
    }

    std::unique_ptr<xuiDocument> doc;
    kelRadioButton* group = nullptr;
    xuiCheckbox* outside = nullptr;
    std::vector<xuiCheckbox*> boxes;
};

TEST_F(RadioTest, ReadsOnlyCheckBoxes) {
    EXPECT_EQ(group->named[0], boxes[0]);
    EXPECT_EQ(group->named[1], outside);
    EXPECT_EQ(group->named[2], nullptr);  // a label
    group->selected = 1;                  // the caption's index: nothing to turn on
    group->update(0.033f);
    EXPECT_EQ(states(), (std::vector<std::int32_t>{Off, Off, Off, Off}));
    EXPECT_EQ(outside->getState(), On);  // the named box still follows
}

TEST_F(RadioTest, TheFirstUpdateTurnsTheFirstBoxOn) {
    group->update(0.033f);
    EXPECT_EQ(states(), (std::vector<std::int32_t>{On, Off, Off, Off}));
    EXPECT_EQ(group->getSelected(), 0);
}

TEST_F(RadioTest, ExtraBoxesOnConvergeOneFramePerBox) {
    group->update(0.033f);
    boxes[1]->setState(On);
    boxes[3]->setState(On);
    group->update(0.033f);
    EXPECT_EQ(group->getSelected(), 2);  // child indexes count the caption
    EXPECT_EQ(states(), (std::vector<std::int32_t>{Off, On, Off, On}));
    group->update(0.033f);
    EXPECT_EQ(group->getSelected(), 4);
    EXPECT_EQ(states(), (std::vector<std::int32_t>{Off, Off, Off, On}));
    group->update(0.033f);
    EXPECT_EQ(states(), (std::vector<std::int32_t>{Off, Off, Off, On}));
}

TEST_F(RadioTest, TheSelectedBoxComesBackOn) {
    outside->setState(On);
    group->update(0.033f);
    boxes[1]->setState(On);
    group->update(0.033f);  // away from index 0: its named box goes off too
    EXPECT_EQ(boxes[0]->getState(), Off);
    boxes[1]->setState(Off);  // clicked off
    group->update(0.033f);
    EXPECT_EQ(boxes[1]->getState(), On);
    boxes[1]->setState(xuiCheckboxState::OnHover);
    group->update(0.033f);
    EXPECT_EQ(boxes[1]->getState(), On);
    EXPECT_EQ(outside->getState(), On);  // named 1 stands for index 1, not for child "b2"
}

}  // namespace
