// The jigsaw's piece tray: a column showing up to four pieces, scrolled by
// two arrows, handing a clicked piece to the game for dragging. Its children
// come in pairs: a piece's shadow, then the piece.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelAllButton;
class kelJigSawGame;
class kelJigSawGamePiece;
class kelXMLExtension;

class kelJigSawGameScrollBox : public kelNode<xuiContainer> {
public:
    kelJigSawGameScrollBox();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    bool handleEvent(const xuiEvent& event) override;

    // Shows the pieces from the first entry, as many as fit, centred.
    void layout();
    // How many pieces would show from that entry; changes nothing.
    std::int32_t countVisible(std::int32_t startEntry) const;
    // By one piece (two entries).
    void scrollUp();
    void scrollDown();
    // The piece leaves the tray for its own container.
    void takePiece(kelJigSawGamePiece* piece);
    // Every piece back where it came from; the rest let go of.
    void clear();

    kelJigSawGame* owner = nullptr;
    kelJigSawGamePiece* takenPiece = nullptr;
    kelAllButton* arrowUp = nullptr;
    kelAllButton* arrowDown = nullptr;
    std::vector<kelJigSawGamePiece*> shown;
    float pieceScale = 1.0f;
    std::int32_t visibleCount = 4;
    std::int32_t firstEntry = 1;
    std::int32_t shownCount = 0;

private:
    // Slots and the step between them for the tray's height.
    void slots(std::int32_t& count, std::int32_t& step) const;
};

}  // namespace kel
