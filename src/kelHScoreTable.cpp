/*
 * Keeps the rows as child controls in descending order of score and shows a window of them.
 * Inserting or removing a player changes the children first and then calls scroll(0), which brings
 * the offset back into range, refreshes the arrows, and shows and places the rows in the window.
 * The captions, textures and column labels read from the attributes are kept here for the rows,
 * which ask for them while drawing.
 */
#include "src/kelHScoreTable.h"

#include <memory>

#include "engine/nblPath.h"
#include "engine/xuiButton.h"
#include "engine/xuiFont.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelHScoreRow.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelPlayerProfile.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// The column labels' attributes, in column order.
constexpr const char16_t* kColumnAttributes[kelHScoreTable::kColumns] = {
    u"labelname",         u"labelscore",      u"labeltime", u"labelrank",  u"labelspecialitem1",
    u"labelspecialitem2", u"labelhiddenitem", u"labeldays", u"labellevel", u"labelachievementsunlocked",
};

constexpr std::int32_t kButtonNormal = 0;
constexpr std::int32_t kButtonDisabled = 4;

// Hidden and disabled are separate: an arrow with nowhere to go can stay visible in its disabled
// state. A layout without the arrow is accepted.
void showArrow(xuiButton* arrow, bool shown, bool enabled) {
    if (!arrow) return;
    kelSetNodeFlags(arrow, xuiNodeFlags::Visible, shown);
    arrow->setState(enabled ? kButtonNormal : kButtonDisabled);
}

}  // namespace

kelHScoreTable::kelHScoreTable() : kelNode<xuiContainer>(kelNodeType::HScoreTable) {}

void kelHScoreTable::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    rowHeight_ = xuiGetIntAttribute(a, u"rowheight");
    stringSpecialItem_ = xmlGetAttribute(u"", a, u"stringspecialitem");
    stringDays_ = xmlGetAttribute(u"", a, u"stringdays");
    stringLevel_ = xmlGetAttribute(u"", a, u"stringlevel");
    stringAchievementsUnlocked_ = xmlGetAttribute(u"", a, u"stringachievementsunlocked");
    setRowFont(xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font));
    auto texture = [&](const char16_t* name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    maleTexture_ = texture(u"maleic");
    femaleTexture_ = texture(u"femaleic");
    genericTexture_ = texture(u"genic");
    // A label's position in the array is its kelHScoreColumn value, which column() uses as the
    // index, so the attribute names and the enum must keep the same order.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i] = xuiGetReference<xuiLabel>(a, kColumnAttributes[i], cache, xuiNodeType::Label);
    genderImage_ = xuiGetReference<xuiImage>(a, u"imagegender", cache, xuiNodeType::Image);
    upArrow_ = xuiGetReference<xuiButton>(a, u"uparrowbutton", cache, xuiNodeType::Button);
    downArrow_ = xuiGetReference<xuiButton>(a, u"downarrowbutton", cache, xuiNodeType::Button);
}

void kelHScoreTable::setRowFont(xuiFont* font) {
    font_ = font;
    // A null font is stored for later rows, but the existing rows keep the one they have.
    if (!font) return;
    for (std::int32_t i = 0; i < childCount(); ++i)
        if (kelHScoreRow* row = rowAt(i)) row->setFont(font);
}

// Gives null for a child that is not a row, so callers test the result.
kelHScoreRow* kelHScoreTable::rowAt(std::int32_t index) const { return dynamic_cast<kelHScoreRow*>(childAt(index)); }

xuiTexture* kelHScoreTable::genderTexture(std::int32_t gender) const {
    return gender == 1 ? maleTexture_ : (gender == 2 ? femaleTexture_ : genericTexture_);
}

void kelHScoreTable::insertPlayer(const kelPlayerProfile* profile) {
    // An empty table takes the first row like any other.
    if (!profile) return;
    // The player's file and the games-played count together identify a game; the search runs from
    // the bottom and stops at the first match.
    for (std::int32_t i = childCount() - 1; i >= 0; --i) {
        const kelHScoreRow* earlier = rowAt(i);
        if (!earlier || earlier->id != profile->filename || earlier->gamesplayed != profile->gamesplayed) continue;
        if (earlier->score >= profile->score) return;
        // The removed row is deleted at the end of this block, so earlier must not be used after
        // it.
        std::unique_ptr<xuiControl> replaced = removeChildAt(i);
        break;
    }
    // Below every row scoring as much: equal scores keep their order of entry.
    std::int32_t place = childCount();
    // Relies on the rows being in order already. With 900, 500, 500, 200 and a new 500, place goes
    // from 4 to 3 and stops under the second 500.
    while (place > 0) {
        const kelHScoreRow* above = rowAt(place - 1);
        if (!above || above->score >= profile->score) break;
        --place;
    }
    auto row = std::make_unique<kelHScoreRow>();
    row->fill(profile->filename, profile->username, profile->gamesplayed, profile->score, profile->rank,
              static_cast<float>(truncToInt32(profile->time)), profile->specialitem1, profile->specialitem2,
              profile->hiddenitem, profile->specialItem1Total, profile->daysunlocked, profile->level,
              profile->achievementCount());
    row->gender = profile->gender;
    row->setFont(font_);
    addChild(std::move(row));
    // The new row was added last and climbs by neighbouring swaps, so the others keep their order:
    // with five children and place 1, it moves from 4 to 3, 2 and 1.
    for (std::int32_t at = childCount() - 1; at > place; --at) swapChildren(at - 1, at);
    scroll(0);
}

void kelHScoreTable::removePlayerRows(const std::u16string& id) {
    // Going downwards, a removal does not shift the indices still to be visited.
    for (std::int32_t i = childCount() - 1; i >= 0; --i) {
        const kelHScoreRow* row = rowAt(i);
        if (row && row->id == id) {
            std::unique_ptr<xuiControl> gone = removeChildAt(i);
        }
    }
    scroll(0);
}

void kelHScoreTable::scroll(std::int32_t rows) {
    const std::int32_t n = childCount();
    offset_ += rows;
    if (offset_ < 0) offset_ = 0;
    // With 13 rows the largest offset is 3, so moving 5 from 2 stops at 3; with ten rows or fewer
    // it is 0. The arrows are updated after this because they read the offset.
    if (offset_ > n - kVisibleRows) offset_ = n > kVisibleRows ? n - kVisibleRows : 0;
    updateArrows();
    const std::int32_t width = getRect(false).w;
    for (std::int32_t i = 0; i < n; ++i) {
        xuiControl* row = childAt(i);
        const bool shown = i >= offset_ && i < offset_ + kVisibleRows;
        kelSetNodeFlags(row, xuiNodeFlags::Visible, shown);
        // Places are relative to the window: at offset 3 with a row height of 20, row 5 sits at
        // 40. Rows outside it are only hidden and keep their old rectangle.
        if (shown) row->setRect(0, (i - offset_) * rowHeight_, width, rowHeight_, false);
    }
}

void kelHScoreTable::updateArrows() {
    const std::int32_t n = childCount();
    if (n <= kVisibleRows) {
        showArrow(upArrow_, false, false);
        showArrow(downArrow_, false, false);
        return;
    }
    // With 13 rows, up is disabled at offset 0 and down at offset 3.
    showArrow(upArrow_, true, offset_ > 0);
    showArrow(downArrow_, true, offset_ < n - kVisibleRows);
}

}  // namespace kel
