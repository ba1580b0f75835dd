/*
 * Runs a jigsaw round, from cutting the pieces out of the level picture to showing that picture
 * whole. setUp finds the picture and piece data, buildPieces gives each usable piece its texture
 * and home, and scatterPieces then spreads out those that are not fixed. handleEvent lets the
 * player take, turn and drop one dragged piece at a time, while update steps the sequence object
 * and carries out the action it returns. An empty loose container completes the round; solve
 * reaches the end by flying the loose pieces home. The container accessors depend on
 * findContainers having run.
 */
#include "src/kelJigSawGame.h"

#include <algorithm>

#include "engine/nblPath.h"
#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiTexture.h"
#include "src/kelApplication.h"
#include "src/kelClock.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelJigSawGamePuzzle.h"
#include "src/kelJigSawGameScrollBox.h"
#include "src/kelJigSawImageInfo.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "src/kelPda.h"
#include "src/kelScore.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

constexpr std::uint32_t kShownFlags = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;
constexpr std::int32_t kPdaButtonCount = 9;
// Far above any piece; a larger one is the data's fault and is not cut.
constexpr std::int32_t kMaxPieceSide = 4096;

xuiContainer* containerById(xuiNode* root, std::u16string_view id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(root, xuiNodeType::Container, id));
}

}  // namespace

kelJigSawGame::kelJigSawGame() : kelJigSawGame(kelNodeType::JigSawGame) {}

// Chance and cursor position come through replaceable members; these are their defaults.
kelJigSawGame::kelJigSawGame(std::int32_t type)
    : kelNode<xuiContainer>(type), random(rand01), pointer(xuiGetMousePosition) {}

kelJigSawGame::~kelJigSawGame() = default;

void kelJigSawGame::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    // The order fixes the indices given to playSound: 0 for a fitting drop, 1 for a pick-up, 2 for
    // a drop that does not fit.
    const char16_t* names[3] = {u"placedsfx", u"clickedsfx", u"missplacedsfx"};
    for (int i = 0; i < 3; ++i) sounds[i] = xuiGetReference<xuiSFX>(a, names[i], cache, xuiNodeType::SFX);
    clock = xuiGetReference<kelClock>(a, u"clock", cache, kelNodeType::Clock);
    scoreKeeper = xuiGetReference<kelScore>(a, u"scorekeeper", cache, kelNodeType::Score);
    board = {xuiGetIntAttribute(a, u"areax"), xuiGetIntAttribute(a, u"areay"), xuiGetIntAttribute(a, u"areaw"),
             xuiGetIntAttribute(a, u"areah")};
    scatterArea = {xuiGetIntAttribute(a, u"lx"), xuiGetIntAttribute(a, u"ly"), xuiGetIntAttribute(a, u"lw"),
                   xuiGetIntAttribute(a, u"lh")};
}

// ---- what the game holds ---------------------------------------------------------------

kelJigSawGamePuzzle* kelJigSawGame::puzzle() const {
    xuiNode* level = getLevelData();
    return level && level->isA(kelNodeType::JigSawGamePuzzle) ? dynamic_cast<kelJigSawGamePuzzle*>(level) : nullptr;
}

// The static casts below hold because each guard is given nothing but a node already of that type;
// whoever sets a guard must keep to this.
xuiImage* kelJigSawGame::levelPicture() const { return static_cast<xuiImage*>(picture_.get()); }
xuiContainer* kelJigSawGame::loosePieces() const { return static_cast<xuiContainer*>(pieces_.get()); }
xuiContainer* kelJigSawGame::completedPieces() const { return static_cast<xuiContainer*>(completed_.get()); }
kelJigSawGamePiece* kelJigSawGame::draggedPiece() const { return static_cast<kelJigSawGamePiece*>(dragged_.get()); }
void kelJigSawGame::setDraggedPiece(kelJigSawGamePiece* piece) { dragged_.watch(piece); }

kelJigSawImageInfo* kelJigSawGame::findInfo(const std::u16string& id) const {
    const auto it = infos_.find(id);
    return it == infos_.end() ? nullptr : it->second;
}

// Returns a separate list, so callers can move pieces between containers while they walk it.
// Children of other types are left out, and a null container gives an empty list.
std::vector<kelJigSawGamePiece*> kelJigSawGame::piecesOf(xuiContainer* container) {
    std::vector<kelJigSawGamePiece*> out;
    if (!container) return out;
    for (std::int32_t i = 0; i < container->childCount(); ++i)
        if (auto* piece = dynamic_cast<kelJigSawGamePiece*>(container->childAt(i))) out.push_back(piece);
    return out;
}

void kelJigSawGame::setShape(const char16_t* name) {
    // A cursor callback, when set, takes the place of the application's cursor altogether.
    if (setCursor) {
        setCursor(name);
    } else if (kelApplication* app = getApplication(); app && app->cursor) {
        app->cursor->setSystemCursor(name);
    }
}

void kelJigSawGame::playSound(std::int32_t index) {
    if (index >= 0 && index < 3 && sounds[index]) sounds[index]->play();
}

void kelJigSawGame::disablePdaButtons() {
    kelApplication* app = getApplication();
    if (!app || !app->pda) return;
    for (std::int32_t i = 0; i < kPdaButtonCount; ++i) app->pda->setButtonEnabled(i, false);
}

// ---- start -----------------------------------------------------------------------------

void kelJigSawGame::setUp(xuiNode* levelDocument, const std::u16string& levelName, kelJigSawGameScrollBox* pieceTray) {
    recordSetUp(levelName);
    if (!puzzle()) return;
    tray = pieceTray;
    if (tray) tray->owner = this;
    infos_.clear();
    // The previous picture gets back the alpha it had before the round, as showFinishedPicture may
    // have changed it. This must come before pictureAlpha is overwritten for the new one.
    if (xuiImage* old = levelPicture()) {
        old->setAlpha(pictureAlpha);
        old->setFlags(kShownFlags, false);
    }
    auto* found = dynamic_cast<xuiImage*>(
        xuiNodeSearchTraversal::findById(this, xuiNodeType::Image, u"minigame_" + levelName));
    picture_.watch(found);
    if (found) {
        pictureAlpha = found->getAlpha();
        found->setAlpha(pictureAlpha);
        // Target equal to the present alpha and a zero duration leave no earlier fade to carry on.
        found->targetAlpha = found->getAlpha();
        found->fadeDuration = 0.0f;
        found->setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
        found->invalidate();
    }
    xuiContainer* infos = findImageInfos(levelDocument);
    // Without a picture or piece data the sequence is not restarted, so its state stays what it
    // was.
    if (!found || !infos) return;
    buildPieces(infos);
    scatterPieces(found->getRect(false));
    invalidate();
    sequence.state = kelJigSawGameState::WaitingForDoors;
    sequence.timer = 0.0f;
}

xuiContainer* kelJigSawGame::findImageInfos(xuiNode* levelDocument) const {
    // The level document's own data wins; the puzzle's serves when the document is null or has
    // none.
    xuiContainer* found = levelDocument ? containerById(levelDocument, u"imageinfos") : nullptr;
    return found ? found : containerById(puzzle(), u"imageinfos");
}

void kelJigSawGame::mapInfos(xuiContainer* imageInfos) {
    if (!imageInfos) return;
    for (std::int32_t i = 0; i < imageInfos->childCount(); ++i) {
        xuiControl* child = imageInfos->childAt(i);
        if (child && child->isA(kelNodeType::JigSawImageInfo))
            if (auto* info = dynamic_cast<kelJigSawImageInfo*>(child)) infos_[info->getId()] = info;
    }
}

void kelJigSawGame::findContainers() {
    pieces_.watch(containerById(puzzle(), u"pieces"));
    completed_.watch(containerById(puzzle(), u"completed"));
}

void kelJigSawGame::buildPieces(xuiContainer* imageInfos) {
    mapInfos(imageInfos);
    findContainers();
    kelJigSawGamePuzzle* pz = puzzle();
    xuiImage* pic = levelPicture();
    if (!loosePieces() || !completedPieces() || !pz) return;
    // A piece with no info or no mask still gets its owner, but keeps its old texture and home.
    for (kelJigSawGamePiece* piece : piecesOf(loosePieces())) {
        piece->owner = this;
        kelJigSawImageInfo* info = findInfo(piece->imageInfoId);
        piece->info = info;
        if (!info || !info->alpha) continue;
        if (info->emboss) info->emboss->setAlpha(std::clamp(embossAlpha(), 0, 255), 1);
        if (info->shadow2) info->shadow2->setFlags(kShownFlags, false);
        piece->emboss = info->emboss;
        piece->highlight = info->highlight;
        std::copy(std::begin(info->shadowTextures), std::end(info->shadowTextures), piece->shadowTextures);
        piece->shadow = info->shadow;
        piece->shadow2 = info->shadow2;
        // Two offsets apply: one finds the piece in the picture, the other its home on screen.
        // With info x 120, originxoff 20 and xoff 35, the cut starts at picture x 100 and the home
        // lies at x 155. The mask gives the size of both.
        const xuiRect cut(info->x - pz->originxoff, info->y - pz->originyoff, info->alpha->width(),
                          info->alpha->height());
        cutPieceTexture(info->alpha, piece, pic ? pic->getTexture() : nullptr, cut, pz->maskxoff, pz->maskyoff);
        piece->motion.home = {info->x + pz->xoff, info->y + pz->yoff};
        piece->setRect(piece->motion.home.x, piece->motion.home.y, cut.w, cut.h, true);
        // Each piece starts as if solved; scatterPieces moves it away afterwards.
        piece->motion.position = piece->motion.home;
    }
}

void kelJigSawGame::cutPieceTexture(xuiTexture* mask, kelJigSawGamePiece* piece, xuiTexture* source,
                                    const xuiRect& rect, std::int32_t offsetX, std::int32_t offsetY) {
    if (!piece) return;
    // The piece's pixels are all written here, so they need not start cleared.
    std::unique_ptr<std::uint32_t[]> pixels;
    gfTexture* made = nullptr;
    // Sizes of zero, below zero or above the limit skip the buffer, which also keeps the product
    // below from overflowing.
    if (rect.w > 0 && rect.h > 0 && rect.w <= kMaxPieceSide && rect.h <= kMaxPieceSide) {
        // A failed allocation gives null instead of throwing, and the fallback below then makes
        // the texture.
        pixels.reset(new (std::nothrow) std::uint32_t[std::size_t(rect.w) * std::size_t(rect.h)]);
        if (pixels)
            made = gfCreateTextureFrom(pixels.get(), rect.w, rect.h, 32, rect.w * 4, 0xffu, 0xff00u, 0xff0000u,
                                       0xff000000u);
    }
    if (!made) {
        pixels.reset();
        made = gfSDLCreateTexture(rect.w, rect.h, 32, 0xffu, 0xff00u, 0xff0000u, 0xff000000u);
    }
    // Texture and pixel buffer go to the piece together, since the texture was created on that
    // buffer and must not outlive it. After the fallback the buffer is null.
    piece->setCutTexture(std::make_unique<xuiTexture>(made), std::move(pixels));
    if (!made) return;
    gfTexture* m = mask ? mask->getTexture() : nullptr;
    gfTexture* p = source ? source->getTexture() : nullptr;
    gfLockTexture(made);
    // The cut needs both mask and picture. If either is missing the pixels must still be cleared,
    // as the buffer was allocated without initial values.
    if (m && p) {
        gfLockTexture(p);
        gfLockTexture(m);
        kelCutPiecePixels(*m, *p, *made, {rect.x, rect.y, rect.w, rect.h, offsetX, offsetY}, true);
        gfUnlockTexture(m);
        gfUnlockTexture(p);
    } else {
        kelClearPixels(*made);
    }
    gfUnlockTexture(made);
    piece->invalidate();
}

void kelJigSawGame::scatterPieces(const xuiRect& avoid) {
    std::vector<kelJigSawGamePiece*> all = piecesOf(loosePieces());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        kelJigSawGamePiece* piece = *it;
        // Fixed pieces go straight home and take no random draw. A piece without info counts as
        // not fixed and is scattered.
        if (piece->info && piece->info->isfixed) {
            piece->placeAtHome();
            continue;
        }
        float angle = 0.0f;
        if (kelJigSawScatterAngle(random, angle)) piece->setRotation(angle);
        const xuiPoint p = scatterPosition(*piece, avoid);
        piece->moveTo(p.x, p.y);
        // The spot is kept in the piece's motion data as well as applied.
        piece->motion.scatter = p;
    }
}

xuiPoint kelJigSawGame::scatterPosition(const kelJigSawGamePiece& piece, const xuiRect& avoid) {
    return kelJigSawScatterPosition(random, scatterArea, avoid, {piece.frameWidth, piece.frameHeight});
}

// ---- play ------------------------------------------------------------------------------

bool kelJigSawGame::isOverBoard(std::int32_t x, std::int32_t y) const {
    const kelJigSawGamePiece* piece = draggedPiece();
    return piece && kelJigSawOverBoard({x, y}, {piece->width(), piece->height()}, board);
}

// The cursor position is ignored here; the piece's top left corner decides.
bool kelJigSawGame::dragAllowed(xuiPoint, xuiPoint corner) const { return kelJigSawDragAllowed(corner); }

bool kelJigSawGame::takeLoosePiece(std::int32_t x, std::int32_t y) {
    std::vector<kelJigSawGamePiece*> all = piecesOf(loosePieces());
    // Later children are tried first, so where pieces overlap the one last in the container is
    // taken. hitsPixel has the final say, after hidden, tray and placed pieces are ruled out.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        kelJigSawGamePiece* piece = *it;
        if (!piece->hasFlags(xuiNodeFlags::Render) || piece->inTray ||
            piece->state() == kelJigSawPieceState::Placed || !piece->hitsPixel(x, y))
            continue;
        playSound(1);
        setShape(u"hand");
        // Relies on handleEvent having checked that there is an application.
        getApplication()->enablePdaButtons(false, true, true);
        piece->setDragged(true, false);
        setDraggedPiece(piece);
        return true;
    }
    return false;
}

// Needs a dragged piece and an application, neither of which is checked here; handleEvent makes
// sure of both before it calls.
void kelJigSawGame::dropPiece() {
    kelJigSawGamePiece* piece = draggedPiece();
    kelApplication* app = getApplication();
    setShape(u"arrow");
    // Read before the piece is locked or flies off, so the score appears at the middle of where it
    // was dropped: x 100 and width 60 give 130.
    const xuiRect r = piece->getRect(false);
    if (piece->fitsHome()) {
        if (scoreKeeper) {
            scoreKeeper->addJigsawPiece(r.x + r.w / 2, r.y + r.h / 2);
            app->checkMilestonesAfterJigsaw();
        }
        playSound(0);
        piece->lockAtHome(completedPieces());
        // Must follow lockAtHome, because the check counts what is left in the loose container.
        checkCompleted();
        if (tray) tray->takenPiece = nullptr;
    } else {
        playSound(2);
        xuiImage* pic = levelPicture();
        const bool onPicture = pic && pic->hitTest(false, r.x + r.w / 2, r.y + r.h / 2);
        // Flying back needs both this game's flyBackOnDrop and the helper's verdict on picture,
        // rectangle and scatter area; otherwise the piece stays where it was dropped.
        piece->setDragged(false, flyBackOnDrop() && kelJigSawDropFliesBack(pic != nullptr, r, scatterArea, onPicture));
    }
    // The completing drop keeps the panel off through the finished picture.
    if (sequence.state != kelJigSawGameState::Completed) app->enablePdaButtons(true, false, false);
    setDraggedPiece(nullptr);
}

bool kelJigSawGame::handleEvent(const xuiEvent& event) {
    if (!getApplication()) return false;
    kelJigSawGamePiece* piece = draggedPiece();
    if (event.type == xuiEventType::MouseMotion) {
        if (!piece || piece->state() != kelJigSawPieceState::Dragged) return false;
        // Keeps the piece centred on the cursor: with the mouse at x 300 and a width of 80 the
        // corner is at 260. A move that is not allowed leaves the piece in place and the event
        // unhandled.
        const xuiPoint corner(event.motion.x - piece->width() / 2, event.motion.y - piece->height() / 2);
        if (!dragAllowed({event.motion.x, event.motion.y}, corner)) return false;
        piece->moveTo(corner.x, corner.y);
        return true;
    }
    if (event.type != xuiEventType::MouseButtonDown) return false;
    const std::int32_t x = event.button.x, y = event.button.y;
    if (event.button.button == gfButtonRight) {
        // A quarter turn takes 0.25 s. Since the state must be Dragged, a second click during the
        // turn does not add another; the right click is consumed either way.
        if (piece && piece->state() == kelJigSawPieceState::Dragged && isOverBoard(x, y))
            piece->startRotation(piece->motion.angle - 90.0f, 0.25f);
        return true;
    }
    if (event.button.button != gfButtonLeft) return false;
    // The first left click takes a piece and the next one drops it, with no button held in
    // between. During a turn or while shrinking the click is passed on, and off the board it is
    // consumed without a drop.
    if (!piece) return takeLoosePiece(x, y);
    if (piece->state() == kelJigSawPieceState::Rotating || piece->state() == kelJigSawPieceState::Shrinking)
        return false;
    if (isOverBoard(x, y)) dropPiece();
    return true;
}

void kelJigSawGame::startDragFromTray(kelJigSawGamePiece* piece, std::int32_t x, std::int32_t y) {
    if (!piece) return;
    playSound(1);
    setShape(u"hand");
    disablePdaButtons();
    // The tray's scale is read before setDragged, so growth to full size starts from what the
    // player saw.
    const float from = piece->motion.scale;
    piece->setDragged(true, false);
    piece->motion.startScaling(kelJigSawPieceState::Growing, from, 1.0f, 0.2f);
    piece->moveTo(x, y);
    setDraggedPiece(piece);
}

void kelJigSawGame::update(float dt) {
    kelApplication* app = getApplication();
    const kelJigSawSequence::Action action = sequence.step(dt, app && app->areMiniGameDoorsOpen());
    if (sequence.state == kelJigSawGameState::Playing) {
        if (kelJigSawGamePiece* piece = draggedPiece()) {
            // Mouse motion moves a piece only in the Dragged state, so during a turn it is centred
            // on the pointer here each frame, also following any change in its width and height.
            if (piece->state() == kelJigSawPieceState::Rotating) {
                const xuiPoint p = pointer ? pointer() : xuiPoint();
                piece->setPosition(p.x - piece->width() / 2, p.y - piece->height() / 2);
            }
            setShape(u"hand");
        }
    }
    switch (action) {
        case kelJigSawSequence::Action::ShowHowToPlay:
            if (app) app->showHowToPlayJigsawOnce();
            break;
        case kelJigSawSequence::Action::ShowFinishedPicture:
            showFinishedPicture();
            break;
        case kelJigSawSequence::Action::Finish:
            finish();
            break;
        case kelJigSawSequence::Action::None:
            break;
    }
}

// ---- the end ---------------------------------------------------------------------------

void kelJigSawGame::checkCompleted() {
    xuiContainer* loose = loosePieces();
    // Counts every child, not just pieces, so any other control left in the container also keeps
    // the round open.
    if (!loose || loose->childCount() != 0) return;
    disablePdaButtons();
    sequence.complete();
}

void kelJigSawGame::showFinishedPicture() {
    // Both containers are walked because after solve the pieces may still be in the loose one.
    // Shadows vanish at once while the pieces take half a second to fade.
    for (xuiContainer* c : {loosePieces(), completedPieces()})
        for (kelJigSawGamePiece* piece : piecesOf(c)) {
            piece->fadeAlphaTo(0.0f, 0.5f);
            if (piece->shadow) piece->shadow->setFlags(kShownFlags, false);
        }
    if (xuiImage* pic = levelPicture()) pic->setAlpha(0.95f);
}

void kelJigSawGame::finish() {
    if (kelApplication* app = getApplication()) app->onLevelComplete();
}

void kelJigSawGame::solve() {
    // Recorded on every call, even when the state check below stops the rest.
    recordFinish();
    // Once the closing waits run, a second skip changes nothing.
    if (sequence.state != kelJigSawGameState::WaitingForDoors && sequence.state != kelJigSawGameState::Playing) return;
    // The dragged piece is let go first, so the flight started below is the last state it is
    // given.
    if (kelJigSawGamePiece* piece = draggedPiece()) {
        piece->setDragged(false, false);
        setDraggedPiece(nullptr);
    }
    for (kelJigSawGamePiece* piece : piecesOf(loosePieces())) {
        const xuiRect r = piece->getRect(false);
        piece->motion.startFlightHome({r.x, r.y}, 0.27f);
    }
    sequence.solve();
}

void kelJigSawGame::releasePieces() {
    // The map holds plain pointers to the level's info nodes, so it is emptied before the level is
    // let go.
    infos_.clear();
    xuiContainer* done = completedPieces();
    xuiContainer* loose = loosePieces();
    if (!done) return;
    if (kelJigSawGamePiece* piece = draggedPiece()) {
        piece->setDragged(false, flyBackOnDrop());
        setDraggedPiece(nullptr);
    }
    if (loose) {
        std::vector<kelJigSawGamePiece*> placed = piecesOf(done);
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            kelJigSawGamePiece* piece = *it;
            // The shadow is moved before its piece, so it comes earlier in the loose container.
            // The parent check passes over a null shadow or one lying elsewhere; removeChild hands
            // over ownership and addChild takes it.
            for (xuiControl* n : {static_cast<xuiControl*>(piece->shadow), static_cast<xuiControl*>(piece)})
                if (n && n->getParent() == done) loose->addChild(done->removeChild(n));
        }
    }
    // From here the container accessors return null until findContainers runs again, which makes
    // later calls such as resetPieces stop early.
    pieces_.watch(nullptr);
    completed_.watch(nullptr);
}

void kelJigSawGame::resetPieces() {
    if (tray) tray->clear();
    xuiContainer* done = completedPieces();
    xuiContainer* loose = loosePieces();
    if (!done || !loose) return;
    std::vector<kelJigSawGamePiece*> placed = piecesOf(done);
    // Going back in reverse lets saved indices fit a list that shrank as pieces left. Say A left
    // index 2 and then B left index 2: inserting B at 2 and then A at 2 restores A before B.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        kelJigSawGamePiece* piece = *it;
        // Fixed pieces, and those without info, stay in the completed container.
        if (!piece->info || piece->info->isfixed) continue;
        piece->motion.state = kelJigSawPieceState::Loose;
        // A piece never taken has no place of its own there: it goes last.
        const std::pair<xuiControl*, std::int32_t> back[] = {{piece->shadow, piece->savedIndices[1]},
                                                             {piece, piece->savedIndices[0]}};
        for (const auto& [n, index] : back) {
            if (!n || n->getParent() != done) continue;
            std::unique_ptr<xuiControl> held = done->removeChild(n);
            if (index < 0 || !loose->insertChild(std::move(held), index)) loose->addChild(std::move(held));
        }
    }
    // Every loose piece ends upright, including those that never left the container.
    for (kelJigSawGamePiece* piece : piecesOf(loose)) piece->setRotation(0.0f);
}

}  // namespace kel
