// One tile of a tile-swap level: a view onto its cell of the picture that
// moves from cell to cell and vanishes once it lies on its own cell.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"
#include "src/kelTileSwapRules.h"

namespace kel {

class kelXMLExtension;

class kelTileGameObject : public kelNode<xuiImage> {
public:
    kelTileGameObject();

    // Its own attributes, handed over by the factory in the reader's pass:
    // "id" gives the home cell, id - 1.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The image's own update, then the move.
    void update(float dt) override;

    // Takes the texture for good and shows it.
    void setOwnedTexture(std::unique_ptr<xuiTexture> texture);
    // Moves there over the swap's time for the distance.
    void startMove(std::int32_t x, std::int32_t y, float baseSeconds = kelTileMove::kBaseSeconds);
    // Puts the tile there at once, its overlay and shadow with it.
    void placeAt(std::int32_t x, std::int32_t y);
    // Hidden with its overlay and shadow: the picture shows through.
    void markHome();
    void hideAll();

    kelTileMove move;
    xuiImage* overlay = nullptr;  // not owned
    xuiImage* shadow = nullptr;   // not owned
    std::int32_t homeIndex = 0;
    std::int32_t overlayX = 0, overlayY = 0;
    bool atHome = false;

private:
    void placeDecorations();

    std::unique_ptr<xuiTexture> ownTexture_;
};

}  // namespace kel
