// One card of the pairs game: its face, the backs of its three states and
// the shadow under it, drawn from what its rules say.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelMatchTwoCard.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiTexture;

class kelMatchTwoGameTile : public kelNode<xuiControl>, public kelMatchTwoCard {
public:
    kelMatchTwoGameTile();
    ~kelMatchTwoGameTile() override;

    // The node as a card, or null.
    static kelMatchTwoGameTile* fromNode(xuiNode* node);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    // A press on a hovered card showing its face looks pressed; never handled.
    bool handleEvent(const xuiEvent& event) override;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The back of the current state.
    xuiTexture* currentBack() const;

    xuiTexture* face = nullptr;
    xuiTexture* backs[3] = {};  // normal, hovered, pressed
    xuiTexture* shadow = nullptr;

private:
    // kelMatchTwoCard
    void changed() override { invalidate(); }
    void remove() override;
};

}  // namespace kel
