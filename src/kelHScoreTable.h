// The high-score table: its rows, highest score first, ten shown at a time
// with up and down arrows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelHScoreRow;
class kelPlayerProfile;
class kelXMLExtension;
class xuiButton;
class xuiFont;
class xuiImage;
class xuiLabel;
class xuiTexture;

// The screen's labels whose places and fonts the rows' columns take.
enum class kelHScoreColumn : std::int32_t {
    Name,
    Score,
    Time,
    Rank,
    SpecialItem1,
    SpecialItem2,
    HiddenItem,
    Days,
    Level,
    AchievementsUnlocked,
};

class kelHScoreTable : public kelNode<xuiContainer> {
public:
    static constexpr std::int32_t kVisibleRows = 10;
    static constexpr std::int32_t kColumns = 10;

    kelHScoreTable();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Stores the font and, when there is one, gives it to every row.
    void setRowFont(xuiFont* font);
    xuiFont* getRowFont() const { return font_; }

    // Enters the profile's current game: it replaces the same game's earlier
    // row only with a higher score, and goes below every row scoring as much.
    void insertPlayer(const kelPlayerProfile* profile);
    // Removes and deletes every row of that id, then lays the rows out.
    void removePlayerRows(const std::u16string& id);
    // Moves the first shown row by that many rows, kept in range, and lays out.
    void scroll(std::int32_t rows);
    void updateArrows();

    std::int32_t rowCount() const { return childCount(); }
    // The row at index, or null.
    kelHScoreRow* rowAt(std::int32_t index) const;
    std::int32_t scrollOffset() const { return offset_; }
    std::int32_t rowHeight() const { return rowHeight_; }

    xuiLabel* column(kelHScoreColumn c) const { return columns_[static_cast<std::size_t>(c)]; }
    xuiButton* upArrow() const { return upArrow_; }
    xuiButton* downArrow() const { return downArrow_; }
    // 0 generic, 1 male, 2 female.
    xuiTexture* genderTexture(std::int32_t gender) const;
    xuiImage* genderImage() const { return genderImage_; }

    const std::u16string& stringSpecialItem() const { return stringSpecialItem_; }
    const std::u16string& stringDays() const { return stringDays_; }
    const std::u16string& stringLevel() const { return stringLevel_; }
    const std::u16string& stringAchievementsUnlocked() const { return stringAchievementsUnlocked_; }

private:
    xuiFont* font_ = nullptr;
    std::array<xuiLabel*, kColumns> columns_{};
    xuiButton* upArrow_ = nullptr;
    xuiButton* downArrow_ = nullptr;
    xuiTexture* maleTexture_ = nullptr;
    xuiTexture* femaleTexture_ = nullptr;
    xuiTexture* genericTexture_ = nullptr;
    xuiImage* genderImage_ = nullptr;
    std::u16string stringSpecialItem_;
    std::u16string stringDays_;
    std::u16string stringLevel_;
    std::u16string stringAchievementsUnlocked_;
    std::int32_t offset_ = 0;
    std::int32_t rowHeight_ = 0;
};

}  // namespace kel
