// The letter grid of one word-search level, as its level file gives it: the
// grid size, the fonts and pictures of the cells and strokes, the word list,
// and the containers the game fills ("tiles", "locked", "shadows", "lines").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiFont;
class xuiTexture;

class kelWordSearchGameTiles : public kelNode<xuiContainer> {
public:
    // The largest number of rows or columns; a level asking for more is rejected.
    static constexpr std::int32_t kMaxSide = 64;

    kelWordSearchGameTiles();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    std::int32_t rows = 0;
    std::int32_t columns = 0;
    xuiFont* font1 = nullptr;  // not owned
    xuiFont* font2 = nullptr;
    std::array<xuiTexture*, 6> normal{};  // normal01 .. normal06; the first gives the cell size
    xuiTexture* selected = nullptr;
    // The stroke pieces: vertical, horizontal, down-right and up-right steps.
    xuiTexture* ns = nullptr;
    xuiTexture* we = nullptr;
    xuiTexture* se = nullptr;
    xuiTexture* sw = nullptr;
    std::u16string text;  // the comma list of words
};

}  // namespace kel
