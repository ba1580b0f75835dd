// The board of the pairs game: its cards laid out in a grid, the labels
// that tell the player how it goes, and the sounds. The rules are
// kelMatchTwoPairs; the board feeds it the pointer and the frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelMatchTwoPairs.h"
#include "src/kelNode.h"

namespace kel {

class kelMatchTwoGameTile;
class kelScore;
class kelXMLExtension;
class xuiLabel;
class xuiSFX;
class xuiTexture;

class kelMatchTwoGameBoard : public kelNode<xuiContainer>,
                             public kelApplicationLink,
                             private kelMatchTwoPairs::Board {
public:
    kelMatchTwoGameBoard();
    ~kelMatchTwoGameBoard() override;

    void update(float dt) override;
    // Hover and clicks; the cards below get the event too.
    bool handleEvent(const xuiEvent& event) override;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // A level's board: its pair count and type, the pictures it names, then
    // its cards moved to the end of this board.
    void takeLevel(kelMatchTwoGameBoard& level);
    void reset();
    void shuffleTiles();
    void layoutTiles();
    // Every card among the container's children is hidden.
    static void hideTiles(xuiContainer* container);
    // The level ends by a skip: no pending judgement may end it again.
    void stopPlay();
    kelMatchTwoGameTile* pickTile(std::int32_t x, std::int32_t y);
    void showLabel(std::int32_t index) override;
    void playSound(std::int32_t index) override;
    // The cards among the children, in child order.
    std::vector<kelMatchTwoGameTile*> tiles() const;
    // A level the game can win: throws a clear error for a missing board, or
    // one that asks for no pairs or more pairs than its cards make.
    static void checkLevel(const xuiNode* board);

    const kelMatchTwoPairs& pairs() const { return pairs_; }
    kelMatchTwoPairs& pairs() { return pairs_; }

    std::int32_t pairsCount = 0;
    std::int32_t matchType = 0;  // 0 identical, 1 same colour, 2 same type, 3 used together
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    xuiTexture* tileBack = nullptr;
    xuiTexture* highlight = nullptr;
    xuiTexture* select = nullptr;
    xuiTexture* shadow = nullptr;
    xuiSFX* sounds[3] = {};  // clicked, matched, level won
    xuiLabel* labels[kelMatchTwoPairs::Label::Count] = {};
    kelScore* score = nullptr;

private:
    // kelMatchTwoPairs::Board
    void updateMatchLabel(std::int32_t pairsFound) override;
    void updateEndLabel(std::int32_t attempts) override;
    void pairFound() override;
    void won() override;
    void finished() override;

    void formatLabel(std::int32_t target, std::int32_t format, std::int32_t value);

    kelMatchTwoPairs pairs_;
    std::int32_t pressX_ = 0;
    std::int32_t pressY_ = 0;
};

}  // namespace kel
