/*
 * Holds the figures of one finished game and draws them as one line of its parent table. The
 * values come either from a saved element through readAttributes or from the table through fill.
 * When drawing, each column's horizontal place, width and font come from the table's label for it,
 * while the vertical place and height come from the row's own rectangle, which the table sets as
 * it scrolls. A single label member is reused for all the columns.
 */
#include "src/kelHScoreRow.h"

#include <cstdio>
#include <string>

#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiImage.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelApplication.h"
#include "src/kelFormat.h"
#include "src/kelFormatNumber.h"
#include "src/kelGender.h"
#include "src/kelHScoreTable.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::size_t kMaxColumnText = 30;
constexpr std::int32_t kLevels = 25;
constexpr std::int32_t kAchievements = 10;
// Each column listed here needs a case in columnText, or it would be drawn empty.
constexpr kelHScoreColumn kDrawnColumns[] = {kelHScoreColumn::Name,         kelHScoreColumn::Score,
                                             kelHScoreColumn::Time,         kelHScoreColumn::SpecialItem1,
                                             kelHScoreColumn::Level,        kelHScoreColumn::AchievementsUnlocked};

}  // namespace

kelHScoreRow::kelHScoreRow() : kelNode<xuiControl>(kelNodeType::HScoreRow) {}

void kelHScoreRow::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    id = xmlGetAttribute(u"", a, u"id");
    name = xmlGetAttribute(u"", a, u"name");
    score = xuiGetIntAttribute(a, u"score");
    rank = xuiGetIntAttribute(a, u"rank");
    time = xuiGetFloatAttribute(a, u"time");
    specialitem1 = xuiGetIntAttribute(a, u"specialitem1");
    specialitem2 = xuiGetIntAttribute(a, u"specialitem2");
    hiddenitem = xuiGetIntAttribute(a, u"hiddenitem");
    daysunlocked = xuiGetIntAttribute(a, u"daysunlocked");
    gamesplayed = xuiGetIntAttribute(a, u"gamesplayed");
    level = xuiGetIntAttribute(a, u"level");
    achievementsunlocked = xuiGetIntAttribute(a, u"achievementsunlocked");
    gender = kelGenderFromWord(xmlGetAttributeView(u"", a, u"gender"));
}

// Gender and font are not among the parameters; the table sets both on the row right after this
// call.
void kelHScoreRow::fill(const std::u16string& id_, const std::u16string& name_, std::int32_t gamesplayed_,
                        std::int32_t score_, std::int32_t rank_, float time_, std::int32_t specialitem1_,
                        std::int32_t specialitem2_, std::int32_t hiddenitem_, std::int32_t specialItem1Total_,
                        std::int32_t daysunlocked_, std::int32_t level_, std::int32_t achievementsunlocked_) {
    id = id_;
    name = name_;
    gamesplayed = gamesplayed_;
    score = score_;
    rank = rank_;
    time = time_;
    specialitem1 = specialitem1_;
    specialitem2 = specialitem2_;
    hiddenitem = hiddenitem_;
    specialItem1Total = specialItem1Total_;
    daysunlocked = daysunlocked_;
    level = level_;
    achievementsunlocked = achievementsunlocked_;
}

std::u16string kelHScoreRow::timeText(float seconds) {
    // The fraction is dropped and hours do not wrap: 3725.9 becomes 3725 and shows "01:02:05", and
    // 360000 shows "100:00:00".
    const std::int32_t whole = truncToInt32(seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%.02d:%.02d:%.02d", whole / 3600, whole / 60 % 60, whole % 60);
    return fromAscii(text);
}

std::u16string kelHScoreRow::columnText(kelHScoreColumn column, const kelHScoreTable& table) const {
    std::u16string text;
    switch (column) {
        case kelHScoreColumn::Name:
            text = name;
            break;
        case kelHScoreColumn::Score:
            text = kelFormatNumber(score);
            break;
        case kelHScoreColumn::Time:
            text = timeText(time);
            break;
        case kelHScoreColumn::SpecialItem1:
            // The table's caption decides how much is shown: "%d/%d" with 3 and 12 gives "3/12",
            // while a caption with one %d takes only the first value.
            text = kelFormat(table.stringSpecialItem(), {specialitem1, specialItem1Total});
            break;
        case kelHScoreColumn::Level:
            text = kelFormat(table.stringLevel(), {level, kLevels});
            break;
        case kelHScoreColumn::AchievementsUnlocked:
            text = kelFormat(table.stringAchievementsUnlocked(), {achievementsunlocked, kAchievements});
            break;
        default:
            break;  // rank, special items 2, hidden items and days are not shown
    }
    // The limit applies to the finished text, so a long caption can push its own numbers out.
    if (text.size() > kMaxColumnText) text.resize(kMaxColumnText);
    return text;
}

void kelHScoreRow::render(xuiRenderContext& context) {
    // The captions, pictures and column places all belong to the table, so a row under any other
    // parent draws nothing.
    const auto* table = dynamic_cast<const kelHScoreTable*>(getParent());
    if (!table) return;
    const xuiRect r = getRect(false);
    xuiTexture* picture = table->genderTexture(gender);
    if (picture && table->genderImage()) {
        // The table's gender image supplies only the horizontal place; the picture is drawn at its
        // own size from the top of the row.
        const std::int32_t x = table->genderImage()->getRect(false).x;
        context.blit(xuiRect(0, 0, picture->width(), picture->height()), picture, x, r.y);
    }
    for (kelHScoreColumn c : kDrawnColumns) {
        xuiLabel* place = table->column(c);
        // A layout may leave a column's label out, and that column is then skipped.
        if (!place) continue;
        const xuiRect p = place->getRect(false);
        // Font, rectangle and text are all set again for each column, because the shared label
        // still holds those of the column before. This also replaces any font given through
        // setFont.
        label.setFont(place->getFont());
        label.setRect(p.x, r.y, p.w, r.h, false);
        label.setText(columnText(c, *table));
        label.render(context);
    }
}

}  // namespace kel
