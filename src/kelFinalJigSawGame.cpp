/*
 * Runs a jigsaw on pieces that a level document brings, from set-up to the hand-over to the next
 * puzzle. setUp builds the pieces, scatters them and sets the sequence playing. Each drop then
 * goes through dropPiece, which either places the piece and asks checkCompleted whether loose ones
 * remain, or returns it. An empty loose container completes the sequence; showFinishedPicture,
 * canFinish and finish supply the steps after that.
 */
#include "src/kelFinalJigSawGame.h"

#include <algorithm>

#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "src/kelApplication.h"
#include "src/kelFinalJigSawGamePiece.h"
#include "src/kelJigSawGamePuzzle.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelJigSawImageInfo.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

xuiImage* imageUnder(xuiNode* root, std::u16string_view id) {
    return root ? dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(root, xuiNodeType::Image, id)) : nullptr;
}

}  // namespace

kelFinalJigSawGame::kelFinalJigSawGame() : kelJigSawGame(kelNodeType::FinalJigSawGame) {}

void kelFinalJigSawGame::readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& a,
                                        xuiXMLNodeCache& cache) {
    kelJigSawGame::readAttributes(factory, parent, a, cache);
    completedSfx = xuiGetReference<xuiSFX>(a, u"completedsfx", cache, xuiNodeType::SFX);
    scatterArea = {};
}

void kelFinalJigSawGame::setUp(xuiNode* levelDocument, kelJigSawGameScrollBox* pieceTray) {
    recordSetUp(std::u16string());
    kelJigSawGamePuzzle* pz = puzzle();
    if (!pz) return;
    picture_.watch(imageUnder(pz, u"puzzleback"));
    tray = pieceTray;
    if (tray) tray->owner = this;
    infos_.clear();
    xuiContainer* infos = findImageInfos(levelDocument);
    if (!infos) return;
    buildPieces(infos);
    // Scattering comes after building, since buildPieces sets pieces with a placed picture to
    // their home position and would undo it.
    scatterPieces({});
    invalidate();
    pz->setFlags(xuiNodeFlags::Render, true);
    pz->invalidate();
    // A finale started over takes input again after its earlier completion.
    setFlags(xuiNodeFlags::Events, true);
    sequence.state = kelJigSawGameState::Playing;
    sequence.timer = 0.0f;
}

void kelFinalJigSawGame::buildPieces(xuiContainer* imageInfos) {
    mapInfos(imageInfos);
    findContainers();
    xuiContainer* loose = loosePieces();
    if (!loose || !completedPieces() || loose->childCount() == 0) return;
    for (std::int32_t i = 0; i < loose->childCount(); ++i) {
        auto* piece = dynamic_cast<kelFinalJigSawGamePiece*>(loose->childAt(i));
        if (!piece) continue;
        piece->owner = this;
        kelJigSawImageInfo* info = findInfo(piece->imageInfoId);
        piece->info = info;
        if (!info) continue;
        // The position in the level file's list is kept as the stacking key, because the piece
        // leaves this list when it is dragged or placed. Skipped children leave gaps, which do no
        // harm: the order alone counts.
        piece->buildIndex = i;
        piece->motion.home = {info->x, info->y};
        if (piece->texDown)
            piece->setRect(info->x, info->y, piece->texDown->width(), piece->texDown->height(), true);
    }
}

void kelFinalJigSawGame::scatterPieces(const xuiRect& avoid) {
    kelJigSawGame::scatterPieces(avoid);
    restackCompleted();
}

// The piece and the area to avoid are ignored; the position comes from the random source alone.
xuiPoint kelFinalJigSawGame::scatterPosition(const kelJigSawGamePiece&, const xuiRect&) {
    return kelFinalJigSawScatterPosition(random);
}

// Takes the children out, puts whatever is not a finale piece first and sorts the pieces behind by
// buildIndex: frame, piece 7, piece 2 becomes frame, piece 2, piece 7.
void kelFinalJigSawGame::restackCompleted() {
    xuiContainer* done = completedPieces();
    if (!done) return;
    std::vector<std::unique_ptr<xuiControl>> children = done->removeAllChildren();
    std::stable_partition(children.begin(), children.end(),
                          [](const auto& c) { return !dynamic_cast<kelFinalJigSawGamePiece*>(c.get()); });
    auto firstPiece = std::find_if(children.begin(), children.end(),
                                   [](const auto& c) { return dynamic_cast<kelFinalJigSawGamePiece*>(c.get()); });
    // Everything from firstPiece on is a finale piece after the partition, which the static casts
    // below depend on.
    std::stable_sort(firstPiece, children.end(), [](const auto& a, const auto& b) {
        return static_cast<kelFinalJigSawGamePiece*>(a.get())->buildIndex <
               static_cast<kelFinalJigSawGamePiece*>(b.get())->buildIndex;
    });
    for (auto& c : children) done->addChild(std::move(c));
}

bool kelFinalJigSawGame::dragAllowed(xuiPoint pointer, xuiPoint corner) const {
    return kelFinalJigSawDragAllowed(pointer, corner, board);
}

void kelFinalJigSawGame::dropPiece() {
    kelJigSawGamePiece* piece = draggedPiece();
    kelApplication* app = getApplication();
    setShape(u"arrow");
    if (piece->fitsHome()) {
        if (scoreKeeper) {
            // Read before placeAtHome moves the piece, so the score is credited at the centre of
            // the drop: a rect at 100, 60 of 80 x 40 gives 140, 80.
            const xuiRect r = piece->getRect(false);
            scoreKeeper->addJigsawPiece(r.x + r.w / 2, r.y + r.h / 2);
            app->checkMilestonesAfterJigsaw();
        }
        playSound(0);
        piece->placeAtHome();
        restackCompleted();
        checkCompleted();
        if (tray) tray->takenPiece = nullptr;
    } else {
        playSound(2);
        piece->setDragged(false, false);
    }
    // Once the last piece has completed the sequence, the buttons checkCompleted disabled must
    // stay so.
    if (sequence.state != kelJigSawGameState::Completed) app->enablePdaButtons(true, false, false);
    setDraggedPiece(nullptr);
}

void kelFinalJigSawGame::checkCompleted() {
    xuiContainer* loose = loosePieces();
    // A dragged piece is a child of the game, not of this container, so the count is already zero
    // while the last piece is held. The test is therefore meant for after a placement.
    if (!loose || loose->childCount() != 0) return;
    invalidate();
    setFlags(xuiNodeFlags::Events, false);
    disablePdaButtons();
    sequence.complete();
}

void kelFinalJigSawGame::showFinishedPicture() {
    if (completedSfx) completedSfx->play();
    sequence.timer = 0.0f;
    sequence.state = kelJigSawGameState::Finishing;
    // Slightly longer than the 0.2 second fade of the background below.
    sequence.wait = 0.25f;
    if (xuiImage* back = imageUnder(puzzle(), u"finale1_background2")) {
        back->setAlpha(0.0f);
        back->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        back->fadeTo(1.0f, 0.2f, 0.0f);
        back->invalidate();
    }
}

void kelFinalJigSawGame::finish() {
    kelApplication* app = getApplication();
    if (!app) return;
    app->recordHighScore();
    if (app->profile) {
        app->profile->isminigame = false;
        app->profile->isfinaljigsaw = false;
        app->profile->isfinalpuzzle = true;
    }
    app->showFinalJigsawComplete();
}

bool kelFinalJigSawGame::canFinish() const {
    // A level without this image can finish at once; otherwise its animation has to stop first.
    xuiImage* mine = imageUnder(puzzle(), u"minelocation");
    return !mine || mine->getPlayType() == xuiPlayType::Stop;
}

}  // namespace kel
