// The jigsaw that opens the finale: its pieces bring their own pictures, lie
// scattered at the left of the screen, stay on the board while dragged and
// keep the level file's stacking order once placed.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelJigSawGame.h"

namespace kel {

class kelXMLExtension;

class kelFinalJigSawGame : public kelJigSawGame {
public:
    kelFinalJigSawGame();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Starts on the pieces of the loaded finale document; play begins at once.
    void setUp(xuiNode* levelDocument, kelJigSawGameScrollBox* tray);

    void buildPieces(xuiContainer* imageInfos) override;
    bool flyBackOnDrop() const override { return false; }
    bool embossLoosePieces() const override { return false; }
    std::int32_t embossAlpha() const override { return 200; }
    void showFinishedPicture() override;
    void finish() override;
    bool canFinish() const override;
    void checkCompleted() override;
    void scatterPieces(const xuiRect& avoid) override;
    xuiPoint scatterPosition(const kelJigSawGamePiece& piece, const xuiRect& avoid) override;
    // The placed pieces in the order of the level file.
    void restackCompleted();

    xuiSFX* completedSfx = nullptr;

protected:
    void dropPiece() override;
    bool dragAllowed(xuiPoint pointer, xuiPoint corner) const override;
};

}  // namespace kel
