/*
 * Checks the list box's selection, scrolling, arrows, focus and drawing. The fixture parses a
 * small document with a list of known place and size, and the tests feed it pointer and key events
 * and then read its public fields. A click or an arrow key changes the selection, and the offset
 * follows so that the selected row stays in view. Keys move the selection only while the list has
 * the focus, which a press on it gives and a release beside it takes. The last two tests go
 * through the whole application and through the pixels of a rendered picture.
 */
#include "src/kelListBox.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/xuiButton.h"
#include "engine/gf.h"
#include "engine/xuiEvent.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelAllButton.h"
#include "src/kelLeaveDialog.h"
#include "tests/support/GameDocument.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

xuiEvent key(std::int32_t type, std::int32_t sym) {
    xuiEvent e;
    e.type = type;
    e.key.state = type == xuiEventType::KeyDown ? 1 : 0;
    e.key.sym = sym;
    return e;
}

// A list at (10, 20), 200 wide and 200 high: its rows end at y 216.
class ListBoxTest : public ::testing::Test {
protected:
    // Each call replaces the document and with it the old list, so pointers from an earlier load
    // are no longer valid. The attribute male names a button to show that only textures become
    // icons. A row's name ends in a single digit character, so rows should not exceed ten. The
    // last argument of addRow is the icon index, here 0 to 2.
    void load(int rows, const std::string& extra = "") {
        doc = test::loadGameDocument(
            "<mir:allbutton id=\"up\"/><mir:allbutton id=\"down\"/><texture id=\"t\"/>"
            "<mir:listbox id=\"l\" x=\"10\" y=\"20\" w=\"200\" h=\"200\" uparrow=\"up\" downarrow=\"down\""
            " generic=\"t\" male=\"up\" " +
            extra + "/>");
        ASSERT_NE(doc, nullptr);
        list = test::findGameNode<kelListBox>(doc.get(), kelNodeType::ListBox, u"l");
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < rows; ++i) list->addRow(u"row" + std::u16string(1, char16_t(u'0' + i)), i, i % 3);
    }
    // The list sits in the document's space, so positions need no moving.
    bool send(const xuiEvent& e) { return list->handleEvent(e); }
    void press(std::int32_t sym) {
        send(key(xuiEventType::KeyDown, sym));
        send(key(xuiEventType::KeyUp, sym));
    }
    std::int32_t highlightedCount() const {
        std::int32_t n = 0;
        for (const kelListRow& r : list->rows) n += r.highlighted ? 1 : 0;
        return n;
    }

    std::unique_ptr<xuiDocument> doc;
    kelListBox* list = nullptr;
};

TEST_F(ListBoxTest, ReadsItsParts) {
    load(0, "offset=\"60\"");
    EXPECT_NE(list->upArrow, nullptr);
    EXPECT_NE(list->downArrow, nullptr);
    EXPECT_NE(list->icons[0], nullptr);
    EXPECT_EQ(list->icons[1], nullptr);  // not a texture
    EXPECT_EQ(list->font, nullptr);
    EXPECT_EQ(list->offset, 60);
    EXPECT_EQ(list->getSelected(), -1);
    EXPECT_EQ(list->focus, 1);
}

TEST_F(ListBoxTest, KeepsTheSelectedRowInViewGoingDown) {
    load(10);
    list->selectRow(0);
    EXPECT_EQ(list->firstVisibleRow(), 0);
    EXPECT_EQ(list->lastVisibleRow(), 6);
    // Rows are 28 high and start at y 22. Row 5 ends at 190, above the limit of 216, so the offset
    // stays 0. Row 6 would end at 218, so the list scrolls by one row, to 28.
    for (int i = 0; i < 5; ++i) press(xuiKey::Down);
    EXPECT_EQ(list->getSelected(), 5);
    EXPECT_EQ(list->offset, 0);
    press(xuiKey::Down);  // row 6 touches the limit
    EXPECT_EQ(list->getSelected(), 6);
    EXPECT_EQ(list->offset, 28);
    EXPECT_EQ(list->firstVisibleRow(), 1);
    EXPECT_EQ(list->lastVisibleRow(), 7);

    load(10);
    // At offset 0 row 7 ends at 246. Scrolling one row leaves it at 218, still past 216, so it
    // takes two rows, 56.
    list->selectRow(7);
    EXPECT_EQ(list->offset, 56);
    EXPECT_EQ(list->firstVisibleRow(), 2);
    EXPECT_EQ(list->lastVisibleRow(), 8);
    EXPECT_EQ(list->getSelectedText(), u"row7");
    EXPECT_TRUE(list->rows[7].highlighted);
    EXPECT_EQ(highlightedCount(), 1);

    for (int i = 0; i < 5; ++i) press(xuiKey::Down);
    EXPECT_EQ(list->getSelected(), 9);  // the last row stays
}

TEST_F(ListBoxTest, MovingAboveTheViewScrollsBackToARowTop) {
    const struct {
        const char* offset;
        std::int32_t clickY;  // inside row 2, the first one shown
        std::int32_t offsetAfterUp;
    } cases[] = {
        {"56", 30, 28},  // on a row boundary: one whole row
        {"60", 30, 56},  // row 2 is 4 pixels up: row 2 whole, row 1 still above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        load(10, std::string("offset=\"") + c.offset + "\"");
        EXPECT_EQ(list->firstVisibleRow(), 2);
        // The first shown row is offset / 28, so 60 gives 2 as well as 56. With 60, row 2 begins
        // at 22 + 56 - 60 = 18, and y 30 still lies inside it.
        EXPECT_TRUE(send(test::down(50, c.clickY)));
        EXPECT_EQ(list->getSelected(), 2);
        press(xuiKey::Up);
        EXPECT_EQ(list->getSelected(), 1);
        EXPECT_EQ(list->offset, c.offsetAfterUp);
    }
}

TEST_F(ListBoxTest, ClicksHitInclusiveRowSpans) {
    // Row 0 spans y 22..50, row 1 50..78; columns x 12..208.
    const struct {
        // Where two spans share an edge, the row further down wins: y 50 picks row 1 and y 78 row
        // 2. Row 2 ends at 106, so 107 hits nothing.
        std::int32_t x, y;
        std::int32_t selected;  // -1: no row there, the selection stays
    } cases[] = {
        {12, 22, 0}, {208, 40, 0}, {100, 50, 1}, {100, 78, 2}, {11, 40, -1}, {209, 40, -1}, {100, 21, -1},
        {100, 107, -1},  // below the last of three rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        load(3);
        // Row 1 is selected first to show what a miss does: it keeps the selection at 1 but clears
        // the highlight, and the press still counts as handled because it is inside the list.
        list->selectRow(1);
        EXPECT_TRUE(send(test::down(c.x, c.y)));
        EXPECT_EQ(list->getSelected(), c.selected < 0 ? 1 : c.selected);
        EXPECT_EQ(highlightedCount(), c.selected < 0 ? 0 : 1);
    }
    load(3);
    EXPECT_FALSE(send(test::down(9, 40)));       // outside the list
    EXPECT_FALSE(send(test::down(100, 40, 3)));  // right button
    EXPECT_EQ(list->getSelected(), -1);
}

TEST_F(ListBoxTest, ArrowsFollowTheSelection) {
    auto states = [&] { return std::make_pair(list->upArrow->getState(), list->downArrow->getState()); };
    const std::int32_t off = xuiButtonState::Disabled, on = xuiButtonState::Normal;
    load(1);
    list->selectRow(0);
    // With true the arrows reflect the selection: an arrow is off when there is no row in its
    // direction, so a single row turns off both. With false both are on whatever is selected.
    list->updateArrows(true);
    EXPECT_EQ(states(), std::make_pair(off, off));
    press(xuiKey::Down);
    press(xuiKey::Up);
    EXPECT_EQ(list->getSelected(), 0);

    load(3);
    list->selectRow(0);
    list->updateArrows(true);
    EXPECT_EQ(states(), std::make_pair(off, on));
    list->scroll(kelListMove::Down);
    list->updateArrows(true);
    EXPECT_EQ(states(), std::make_pair(on, on));
    list->scroll(kelListMove::Down);
    list->updateArrows(true);
    EXPECT_EQ(states(), std::make_pair(on, off));
    list->updateArrows(false);
    EXPECT_EQ(states(), std::make_pair(on, on));
}

TEST_F(ListBoxTest, KeysNeedTheFocus) {
    load(3);
    list->selectRow(0);
    EXPECT_FALSE(send(test::up(100, 40)));  // a release on the list keeps the focus
    EXPECT_TRUE(send(test::up(5, 40)));     // one beside it, to the left, takes it
    EXPECT_EQ(list->focus, 0);
    // Without the focus the key does nothing, so row 0 stays selected until the press at y 60,
    // inside row 1's span of 50 to 78, brings the focus back.
    press(xuiKey::Down);
    EXPECT_EQ(list->getSelected(), 0);
    EXPECT_TRUE(send(test::down(100, 60)));
    EXPECT_EQ(list->focus, 1);
    EXPECT_EQ(list->getSelected(), 1);
    // A held key keeps its move until released: a click then moves one further.
    send(key(xuiEventType::KeyDown, xuiKey::Down));
    EXPECT_EQ(list->getSelected(), 2);
    EXPECT_EQ(list->move, kelListMove::Down);
    // A release ends the move even when it is another key's, here a Shift that was never pressed.
    EXPECT_TRUE(send(key(xuiEventType::KeyUp, xuiKey::LeftShift)));
    EXPECT_EQ(list->move, kelListMove::None);
}

TEST_F(ListBoxTest, RowIndexesAreCheckedWithoutASelection) {
    load(3);
    EXPECT_EQ(list->getSelectedText(), u"");
    list->removeRow(-1);
    list->removeRow(3);
    list->selectRow(3);
    list->selectRow(-1);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->getSelected(), -1);
    EXPECT_EQ(list->findRow(u"row2"), 2);
    EXPECT_EQ(list->findRow(u"Row2"), -1);
    list->selectRow(2);
    list->removeRow(2);  // the selection is not moved
    // Two rows are left, so the selected index 2 points past the end and the text comes back
    // empty.
    EXPECT_EQ(list->getSelected(), 2);
    EXPECT_EQ(list->getSelectedText(), u"");
}

}  // namespace

namespace {

// The sample game's player dialog: input goes the application's way and
// every change of the selection enables the dialog's buttons again.
TEST(kelListBoxGame, KeysAndClicksInThePlayerDialog) {
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "sample data not built";
    test::startDisplayLibrary();
    test::GameKit kit;
    kit.loadMainDocument();
    kelListBox* list = kit.app.listBox;
    kelLeaveDialog* dialog = kit.app.findDialog(u"selectPlayerDlg");
    auto* ok = dynamic_cast<xuiButton*>(kit.find(u"selectplayerokbtn"));
    ASSERT_TRUE(list && dialog && ok);
    list->rows.clear();  // the empty save folder's list gave the first row
    for (const char16_t* name : {u"Create a new player", u"Ann", u"Bo", u"Cy"}) list->addRow(name, 0, 1);
    list->selectRow(0);
    dialog->open();
    kit.advance();

    // Turned off by hand, so that finding the button Normal afterwards shows that the selection
    // change turned it on.
    kit.app.setPlayerListButtonsEnabled(false);
    const xuiRect r = list->getRect(true);
    kit.app.dispatchEvent(test::down(r.x + 50, r.y + 2 + 2 * kelListBox::kRowHeight + 10));
    EXPECT_EQ(list->getSelectedText(), u"Bo");
    EXPECT_EQ(ok->getState(), xuiButtonState::Normal);

    kit.app.setPlayerListButtonsEnabled(false);
    kit.app.dispatchEvent(key(xuiEventType::KeyDown, xuiKey::Down));
    kit.app.dispatchEvent(key(xuiEventType::KeyUp, xuiKey::Down));
    EXPECT_EQ(list->getSelectedText(), u"Cy");
    EXPECT_EQ(ok->getState(), xuiButtonState::Normal);
    kit.advance();
}

}  // namespace

namespace {

constexpr std::uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu;

// Each row is reached through the pitch in bytes, which may be more than w * 4, and the writes
// stay between lock and unlock. The display library has to be started before a texture is made.
std::unique_ptr<xuiTexture> solid(int w, int h, std::uint32_t argb) {
    auto t = std::make_unique<xuiTexture>(gfCreateTexture(w, h));
    gfTexture* r = t->getTexture();
    gfLockTexture(r);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(r->pixels) + std::ptrdiff_t(y) * r->pitch)[x] =
                argb;
    gfUnlockTexture(r);
    return t;
}

std::uint32_t pixel(xuiTexture& t, int x, int y) {
    gfTexture* r = t.getTexture();
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(r->pixels) + std::ptrdiff_t(y) * r->pitch)[x];
}

// Row 0 has no icon; a player row shows its icon at x + 4 and the highlight
// right of it; both on the row's text line, 6 pixels below its top.
TEST(kelListBoxDrawing, IconsAndTheHighlightSitOnTheTextLine) {
    test::startDisplayLibrary();
    auto icon = solid(20, 10, kRed);
    auto highlight = solid(8, 8, kBlue);
    kelListBox list;
    list.setRect(10, 20, 200, 200, false);
    // The list is given plain pointers, so icon and highlight must outlive the drawing. Only icon
    // 1 has a picture: row 2 uses icon 0 and gets none.
    list.icons[1] = icon.get();
    list.highlight = highlight.get();
    list.addRow(u"new", 0, 1);
    list.addRow(u"Ann", 1, 1);
    list.addRow(u"Bo", 2, 0);  // no picture for its icon
    // The highlight starts at x 14 when no icon is drawn. On row 1 the icon covers 14 to 33, so
    // with a gap of 2 the highlight starts at 36. Each row lies 28 lower: 26, 54, 82.
    const struct {
        std::int32_t selected;
        int highlightX, highlightY;
    } cases[] = {{0, 14, 26}, {1, 36, 54}, {2, 14, 82}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // A fresh clear screen for each case, or the highlight of the case before would still be
        // there.
        auto screen = solid(240, 240, 0);
        xuiRenderContext context(screen.get());
        context.setClipRect(xuiRect(0, 0, 240, 240));
        list.selectRow(c.selected);
        list.render(context);
        EXPECT_EQ(pixel(*screen, 14, 26), c.selected == 0 ? kBlue : 0u);  // never an icon on row 0
        EXPECT_EQ(pixel(*screen, 14, 54), kRed);
        EXPECT_EQ(pixel(*screen, 33, 63), kRed);
        EXPECT_EQ(pixel(*screen, c.highlightX, c.highlightY), kBlue);
        EXPECT_EQ(pixel(*screen, c.highlightX + 7, c.highlightY + 7), kBlue);
    }
}

}  // namespace
