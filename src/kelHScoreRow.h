// One row of the high-score table: one finished game of one player. The same
// element is the record of the saved high-score file.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiLabel.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelHScoreTable;
class kelXMLExtension;
class xuiFont;
enum class kelHScoreColumn : std::int32_t;

class kelHScoreRow : public kelNode<xuiControl> {
public:
    kelHScoreRow();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Draws every column, only under a high-score table.
    void render(xuiRenderContext& context) override;

    void fill(const std::u16string& id, const std::u16string& name, std::int32_t gamesplayed, std::int32_t score,
              std::int32_t rank, float time, std::int32_t specialitem1, std::int32_t specialitem2,
              std::int32_t hiddenitem, std::int32_t specialItem1Total, std::int32_t daysunlocked, std::int32_t level,
              std::int32_t achievementsunlocked);

    void setFont(xuiFont* font) { label.setFont(font); }
    xuiFont* getFont() const { return label.getFont(); }

    // What the row shows in that column of the table, at most 30 characters;
    // empty for the columns not shown.
    std::u16string columnText(kelHScoreColumn column, const kelHScoreTable& table) const;
    // "hh:mm:ss" of the whole seconds.
    static std::u16string timeText(float seconds);

    std::u16string id;  // the player's file: with gamesplayed, one game of one player
    std::u16string name;
    std::int32_t rank = 0;
    std::int32_t gender = 0;  // 0 generic, 1 male, 2 female
    xuiLabel label;           // draws every column in turn
    float time = 0.0f;        // seconds
    std::int32_t gamesplayed = 0;
    std::int32_t score = 0;
    std::int32_t specialitem1 = 0;
    std::int32_t specialitem2 = 0;
    std::int32_t hiddenitem = 0;
    std::int32_t specialItem1Total = 0;
    std::int32_t level = 0;
    std::int32_t achievementsunlocked = 0;
    std::int32_t daysunlocked = 0;
};

}  // namespace kel
