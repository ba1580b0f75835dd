// Arbitrary bytes as a jigsaw level and as the finale's "jigsaw.fjs": the
// level is read with the game's factory, its puzzle put into a jigsaw game
// (and a finale jigsaw) as the application does, set up, and played: every
// loose piece taken, turned, carried home and dropped, the skip, frames
// through the closing waits, release and reset. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiDocument.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelJigSawGamePuzzle.h"
#include "src/kelLevelSlot.h"
#include "src/kelMiniGameDoors.h"
#include "src/kelMirelune.h"
#include "src/kelNodeTypes.h"

namespace {

using namespace kel;

// The game's reports go nowhere: the run stays inside the jigsaw.
struct QuietGame : kelMirelune {
    void onLevelComplete() override { ++completed; }
    void onButtonClicked(const std::u16string&) override { ++completed; }
    int completed = 0;
};

QuietGame& application() {
    static QuietGame* app = [] {
        auto* a = new QuietGame;
        static kelMiniGameDoors doors;
        doors.state = 3;
        a->miniGameDoors = &doors;
        return a;
    }();
    return *app;
}

void frames(kelJigSawGame& game, int count) {
    for (int i = 0; i < count; ++i) xuiUpdateTraversal(0.05f).traverse(&game);
}

// Every loose piece, topmost first, carried home the way a player does.
void play(kelJigSawGame& game) {
    for (int round = 0; round < 64; ++round) {
        xuiContainer* loose = game.loosePieces();
        kelJigSawGamePiece* top = nullptr;
        for (std::int32_t i = loose ? loose->childCount() - 1 : -1; i >= 0 && !top; --i)
            top = dynamic_cast<kelJigSawGamePiece*>(loose->childAt(i));
        if (!top) break;
        const xuiRect r = top->getRect(false);
        game.handleEvent(fuzz::press(fuzz::middle(r).x, fuzz::middle(r).y, gfButtonLeft));
        const std::int32_t x = top->motion.home.x + 5 + top->width() / 2, y = top->motion.home.y + 5 + top->height() / 2;
        game.handleEvent(fuzz::move(x, y));
        game.handleEvent(fuzz::press(x, y, gfButtonRight));
        frames(game, 6);
        game.handleEvent(fuzz::move(x, y));
        game.handleEvent(fuzz::press(x, y, gfButtonLeft));
        frames(game, 1);
    }
    xuiRenderContext context(nullptr);
    context.setClipRect({0, 0, 1024, 768});
    xuiRenderingTraversal(context).traverse(&game);
}

// Textures the bytes name get pictures made of the bytes, sized by them, so
// that masks and pictures meet the cut (nothing is read from disk).
void paintTextures(xuiDocument& doc, const std::uint8_t* data, std::size_t size) {
    if (!gfIsLoaded() || size == 0) return;
    std::vector<xuiNode*> textures;
    xuiNodeSearchTraversal::findAllOfType(textures, &doc, xuiNodeType::Texture);
    std::size_t at = 0;
    for (xuiNode* node : textures) {
        auto* texture = dynamic_cast<xuiTexture*>(node);
        if (!texture || texture->getTexture()) continue;
        const int w = 1 + data[at++ % size] % 96, h = 1 + data[at++ % size] % 96;
        texture->setTexture(gfCreateTexture(w, h));
        gfTexture* t = texture->getTexture();
        if (!t) continue;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* p = static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch + x * 4;
                for (int b = 0; b < 4; ++b) p[b] = data[at++ % size];
            }
    }
}

// The puzzle of that id taken out of the document into the game, set up, played.
void run(kelJigSawGame& game, xuiDocument& doc, const char16_t* id, bool finale) {
    std::unique_ptr<xuiNode> puzzle =
        kelDetachNode(xuiNodeSearchTraversal::findById(&doc, kelNodeType::JigSawGamePuzzle, id));
    auto* control = dynamic_cast<xuiControl*>(puzzle.get());
    if (!control) return;
    (void)puzzle.release();
    game.addChild(std::unique_ptr<xuiControl>(control));
    game.setLevelData(control);
    game.board = {0, 0, 1024, 768};
    if (!finale) game.scatterArea = {0, 41, 300, 500};
    game.setApplication(&application());
    game.setCursor = [](const char16_t*) {};
    game.pointer = [] { return xuiPoint(300, 300); };
    crtSrand(7);
    if (finale) {
        static_cast<kelFinalJigSawGame&>(game).setUp(&doc, nullptr);
    } else {
        // The level's picture is the image named after it.
        std::u16string name = u"lighthouse";
        std::vector<xuiNode*> images;
        xuiNodeSearchTraversal::findAllOfType(images, control, xuiNodeType::Image);
        for (xuiNode* image : images)
            if (image->getId().rfind(u"minigame_", 0) == 0) name = image->getId().substr(9);
        game.setUp(&doc, name, nullptr);
    }
    frames(game, 2);
    play(game);
    game.solve();
    frames(game, 40);
    game.resetPieces();
    game.releasePieces();
    game.setLevelData(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    try {
        gfLoadLibrary();  // libgf.so beside this program: the pieces get textures to cut
    } catch (...) {
        // Without it the pieces stay uncut; the rules still run.
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzz::touchesSystemFiles(data, size)) return 0;
    for (bool finale : {false, true}) {
        xuiXMLParser parser;
        fuzz::addGameReaders(parser);
        try {
            std::unique_ptr<xuiDocument> doc = parser.loadDocumentFromMemory(reinterpret_cast<const char*>(data), size);
            if (!doc) continue;
            paintTextures(*doc, data, size);
            // The game goes before the document whose textures its pieces hold.
            std::unique_ptr<kelJigSawGame> game =
                finale ? std::make_unique<kelFinalJigSawGame>() : std::make_unique<kelJigSawGame>();
            game->setRect(0, 0, 1024, 620, false);
            run(*game, *doc, finale ? u"finaljswgamepuzzle" : u"jswgamepuzzle", finale);
            game.reset();
        } catch (const Exception&) {
            // A malformed document is the loader's reported failure.
        }
    }
    return 0;
}
