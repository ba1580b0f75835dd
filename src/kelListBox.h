// The list of saved players: a first row that invites the player to create a
// profile, then one row per player with a gender icon. It draws its own
// 28-pixel rows and scrolls by pixels so that the chosen row stays in view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelAllButton;
class kelXMLExtension;
class xuiFont;
class xuiTexture;

struct kelListRow {
    std::u16string text;
    std::int32_t value = 0;  // the player number, 0 for the first row
    bool highlighted = false;
    std::int32_t icon = 0;  // 0 generic, 1 male, 2 female
};

// Values of the pending selection move.
struct kelListMove {
    enum : std::int32_t { None = 0, Up = 2, Down = 3 };
};

class kelListBox : public kelNode<xuiControl>, public kelApplicationLink {
public:
    static constexpr std::int32_t kRowHeight = 28;

    kelListBox();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;

    void addRow(const std::u16string& text, std::int32_t value, std::int32_t icon);
    void appendRow(const std::u16string& text, std::int32_t value, std::int32_t icon) { addRow(text, value, icon); }
    // Nothing for an index outside the rows; the selected index stays.
    void removeRow(std::int32_t index);
    std::int32_t findRow(const std::u16string& text) const;
    // Nothing for an index outside the rows.
    void selectRow(std::int32_t index);
    // kelListMove::Up or Down: the selection one row that way, kept in view.
    void scroll(std::int32_t direction);
    // Empty while no row is selected.
    std::u16string getSelectedText() const;
    // With flag set, each arrow is disabled where it cannot move; else both normal.
    void updateArrows(bool flag);
    // Selects the row under a point of the parent's space, if any.
    void clickAt(std::int32_t px, std::int32_t py);

    std::int32_t getSelected() const { return selected; }
    std::int32_t rowCount() const { return static_cast<std::int32_t>(rows.size()); }
    // The first row drawn and how far its top lies above the list.
    std::int32_t firstVisibleRow() const { return offset / kRowHeight; }
    // The last row drawn: the first whose bottom reaches the limit, else the
    // last row; -1 without rows in view.
    std::int32_t lastVisibleRow() const;

    std::int32_t move = kelListMove::None;
    std::int32_t focus = 1;  // 1 while the list takes keys
    xuiFont* font = nullptr;
    std::int32_t offset = 0;  // pixels the rows are scrolled up
    std::int32_t selected = -1;
    std::vector<kelListRow> rows;
    xuiTexture* highlight = nullptr;
    xuiTexture* icons[3] = {};
    kelAllButton* downArrow = nullptr;
    kelAllButton* upArrow = nullptr;

private:
    // The step after every change of the selection: the move, then the
    // scrolling that keeps the selected row in view.
    void applySelection();
    // The lowest y a row reaches: 4 pixels above the list's bottom.
    std::int32_t bottomLimit() const;
    void clampOffset();
    void highlightOnly(std::int32_t index);

    bool walking_ = false;  // selectRow is walking down to its row
};

}  // namespace kel
