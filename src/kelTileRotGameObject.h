// One tile of a tile-rotation level: its cut of the picture, turned by
// quarters about its home cell, hidden once its row or column is whole.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiTexture.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"
#include "src/kelTileRotRules.h"

namespace kel {

class kelTileRotGame;
class kelXMLExtension;
class xuiContainer;

class kelTileRotGameObject : public kelNode<xuiImage> {
public:
    kelTileRotGameObject();

    // Its own attributes, handed over by the factory in the reader's pass:
    // "id" gives the home cell, id - 1.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The image's own update, then the turn.
    void update(float dt) override;

    void setOwnedTexture(std::unique_ptr<xuiTexture> texture);
    // Shows the picture at that quarter angle, its corner kept on the home
    // cell as the rotated copy's size asks.
    void setRotation(float degrees);
    // A quarter turn over the time; the tile is drawn beneath its neighbours
    // while it turns and goes back to its place in the list after.
    void startRotation(float delta, float seconds = kelTileTurn::kSeconds);
    bool turnEnded() const { return turn.state == 2; }
    // Hidden with its overlay and shadow: the picture shows through.
    void markInPlace();

    kelTileRotGame* owner = nullptr;
    xuiContainer* raisedParent = nullptr;
    std::int32_t oldIndex = -1;
    kelTileTurn turn;
    std::int32_t homeX = 0, homeY = 0;
    xuiImage* overlay = nullptr;  // not owned
    xuiImage* shadow = nullptr;   // not owned
    std::int32_t homeIndex = 0;
    bool inPlace = false;
    bool square = false;

private:
    void endTurn();

    std::unique_ptr<xuiTexture> ownTexture_;
};

}  // namespace kel
