// The word-search game: builds the level's grid of letter cells from the
// rules, takes straight-line drags over it, marks and scores found words,
// blinks a hint, hides its letters while paused and fades the grid out at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"
#include "src/kelWordSearchRules.h"

namespace kel {

class kelClock;
class kelScore;
class kelWordSearchGameTile;
class kelWordSearchGameTiles;
class kelXMLExtension;
class xuiImage;
class xuiLabel;
class xuiSFX;

struct kelWordSearchState {
    enum : std::int32_t { Idle = 0, Playing = 2, Selecting = 3, Hinting = 4, Finishing = 5, Fading = 6, Ending = 8 };
};

class kelWordSearchGame : public kelNode<xuiContainer>,
                          public kelApplicationLink,
                          public kelMiniGameLevel,
                          public kelHintTarget {
public:
    static constexpr float kEndDelay = 1.5f;
    static constexpr float kBlinkTime = 0.25f;
    static constexpr float kHintTime = 2.5f;
    static constexpr std::int32_t kMaxGridSide = 64;  // as the grid element's reader allows

    kelWordSearchGame();
    ~kelWordSearchGame() override;

    // Builds the level from the linked grid element.
    void setUpLevel(const std::u16string& levelName);
    // Ends the game as if every word was found (also the skip).
    void complete();
    void showHint() override;
    // Hides the letters, labels and strokes (true) or shows them again.
    void setPaused(bool paused) override;
    // Removes the level's cells and strokes and goes idle.
    void clearLevel();

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    bool handleEvent(const xuiEvent& event) override;

    static std::int32_t directionCode(std::int32_t ac, std::int32_t ar, std::int32_t bc, std::int32_t br) {
        return kelWordSearchBoard::directionCode(ac, ar, bc, br);
    }
    // The found-word test of the line from one cell to another in direction d.
    bool checkSelection(std::int32_t fc, std::int32_t fr, std::int32_t tc, std::int32_t tr, std::int32_t d);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    kelWordSearchBoard& rules() { return rules_; }
    const std::vector<kelWordSearchGameTile*>& cells() const { return cells_; }
    kelWordSearchGameTile* cellAt(std::int32_t c, std::int32_t r) const;
    // The cell whose rectangle holds the point, or null.
    kelWordSearchGameTile* cellAtPoint(std::int32_t x, std::int32_t y) const;
    const std::vector<xuiLabel*>& shownLabels() const { return shownLabels_; }
    const std::vector<xuiImage*>& selectionStrokes() const { return selectionStrokes_; }
    const std::vector<xuiImage*>& foundStrokes() const { return foundStrokes_; }
    const std::vector<kelWordSearchGameTile*>& hintCells() const { return hintCells_; }
    std::int32_t cellWidth() const { return cellW_; }
    std::int32_t cellHeight() const { return cellH_; }

    xuiSFX* foundSound = nullptr;    // not owned
    xuiSFX* clickedSound = nullptr;  // not owned
    kelScore* score = nullptr;       // not owned
    kelClock* clock = nullptr;       // kept, not used
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t tileX = 0;
    std::int32_t tileY = 0;
    std::int32_t state = kelWordSearchState::Idle;
    std::int32_t startCol = 0, startRow = 0;
    std::int32_t endCol = -1, endRow = -1;

private:
    kelWordSearchGameTiles* grid() const;
    void showLevelImage(const std::u16string& levelName);
    void buildCells(kelWordSearchGameTiles& tiles);
    void showLabels(const std::vector<std::u16string>& chosen);
    void markCell(kelWordSearchGameTile* cell);
    void markLine(std::int32_t ec, std::int32_t er, std::int32_t sc, std::int32_t sr);
    void clearSelectionMarks();
    void addStrokes(std::int32_t ec, std::int32_t er, std::int32_t sc, std::int32_t sr, std::int32_t d);
    void removeStrokes(std::vector<xuiImage*>& list);
    void strikeWordLabel(const std::u16string& word);
    void playSound(xuiSFX* sound);
    void startFadeOut();
    bool gridArea(std::int32_t x, std::int32_t y) const;
    std::int32_t colOf(std::int32_t x) const;
    std::int32_t rowOf(std::int32_t y) const;

    // The grid element the cells below were made in; another one (or none)
    // means they went with their level.
    xuiNodeGuard builtGrid_;
    void forgetReleasedGrid();
    kelWordSearchBoard rules_;
    std::int32_t cellW_ = 0;
    std::int32_t cellH_ = 0;
    std::vector<kelWordSearchGameTile*> cells_;  // owned by "tiles"
    xuiContainer* tiles_ = nullptr;
    xuiContainer* lines_ = nullptr;
    xuiContainer* locked_ = nullptr;
    xuiContainer* strokes_ = nullptr;
    xuiImage* levelImage_ = nullptr;
    float levelImageAlpha_ = 1.0f;
    std::vector<xuiLabel*> shownLabels_;
    kelWordSearchGameTile* lastCell_ = nullptr;
    std::vector<kelWordSearchGameTile*> selectionMarks_;
    std::vector<xuiImage*> selectionStrokes_;  // owned by "lines"
    std::vector<xuiImage*> foundStrokes_;      // owned by "lines"
    std::vector<kelWordSearchGameTile*> hintCells_;
    float hintTimer_ = 0.0f;
    float blinkTimer_ = 0.0f;
};

}  // namespace kel
