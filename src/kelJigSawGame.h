// The jigsaw game: pieces cut from the level's picture and scattered around
// it, dragged with the left button, turned with the right one and dropped
// home; the finished picture, then the application is told.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelJigSawRules.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelClock;
class kelJigSawGamePiece;
class kelJigSawGamePuzzle;
class kelJigSawGameScrollBox;
class kelJigSawImageInfo;
class kelScore;
class kelXMLExtension;
class xuiImage;
class xuiSFX;
class xuiTexture;

class kelJigSawGame : public kelNode<xuiContainer>, public kelApplicationLink, public kelMiniGameLevel {
public:
    kelJigSawGame();
    explicit kelJigSawGame(std::int32_t type);  // a subclass passes its own id
    ~kelJigSawGame() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Starts the level whose puzzle node the application put in: cuts and
    // scatters the pieces; the "imageinfos" come from the level's document.
    void setUp(xuiNode* levelDocument, const std::u16string& levelName, kelJigSawGameScrollBox* tray);
    // The skip: every loose piece flies home, then the closing waits.
    void solve();

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    virtual void buildPieces(xuiContainer* imageInfos);
    // Every piece back into "pieces"; both containers forgotten.
    virtual void releasePieces();
    // Empties the tray and puts the movable placed pieces back unrotated.
    virtual void resetPieces();
    virtual bool flyBackOnDrop() const { return true; }
    virtual bool embossLoosePieces() const { return true; }
    virtual std::int32_t embossAlpha() const { return 255; }
    virtual void showFinishedPicture();
    virtual void finish();
    virtual bool canFinish() const { return true; }
    virtual void checkCompleted();
    virtual void scatterPieces(const xuiRect& avoid);
    // Where scatterPieces puts a loose piece, away from avoid.
    virtual xuiPoint scatterPosition(const kelJigSawGamePiece& piece, const xuiRect& avoid);
    virtual bool isOverBoard(std::int32_t x, std::int32_t y) const;

    // Builds the piece's texture from the picture through the mask.
    static void cutPieceTexture(xuiTexture* mask, kelJigSawGamePiece* piece, xuiTexture* picture, const xuiRect& rect,
                                std::int32_t offsetX, std::int32_t offsetY);
    // A piece handed over by the tray: it grows back while it follows the pointer.
    void startDragFromTray(kelJigSawGamePiece* piece, std::int32_t x, std::int32_t y);
    // 0 placed, 1 clicked, 2 misplaced.
    void playSound(std::int32_t index);

    xuiContainer* loosePieces() const;
    xuiContainer* completedPieces() const;
    kelJigSawGamePuzzle* puzzle() const;
    kelJigSawGamePiece* draggedPiece() const;
    kelJigSawImageInfo* findInfo(const std::u16string& id) const;
    std::int32_t state() const { return sequence.state; }

    xuiSFX* sounds[3] = {};
    kelClock* clock = nullptr;
    kelScore* scoreKeeper = nullptr;
    kelJigSawSequence sequence;
    float pictureAlpha = 1.0f;
    xuiRect scatterArea;  // lx, ly, lw, lh
    xuiRect board;        // areax, areay, areaw, areah
    kelJigSawGameScrollBox* tray = nullptr;
    // The level's picture, null once its level is gone.
    xuiImage* levelPicture() const;

    // Injected for tests: the generator, the pointer and the cursor's shape.
    kelUnitRandom random;
    std::function<xuiPoint()> pointer;
    std::function<void(const char16_t*)> setCursor;

protected:
    void setShape(const char16_t* name);
    bool takeLoosePiece(std::int32_t x, std::int32_t y);
    // A left press over the board with a piece in hand.
    virtual void dropPiece();
    // Whether the dragged piece may follow the pointer to its new corner.
    virtual bool dragAllowed(xuiPoint pointer, xuiPoint corner) const;
    void findContainers();
    void mapInfos(xuiContainer* imageInfos);
    // The level's "imageinfos": in its document, else inside the puzzle.
    xuiContainer* findImageInfos(xuiNode* levelDocument) const;
    // The PDA's nine buttons off, each remembering its state.
    void disablePdaButtons();

    void setDraggedPiece(kelJigSawGamePiece* piece);
    // The pieces of a container, in order, as they are now.
    static std::vector<kelJigSawGamePiece*> piecesOf(xuiContainer* container);

    // The level's nodes go with its document: these forget them then.
    xuiNodeGuard picture_;
    xuiNodeGuard pieces_;
    xuiNodeGuard completed_;
    xuiNodeGuard dragged_;
    std::map<std::u16string, kelJigSawImageInfo*> infos_;
};

}  // namespace kel
