// Arbitrary bytes as the finale's "finalpuzzle.vkl": the document is read
// with the game's factory, the children of its first final puzzle moved into
// a final puzzle's "finalpuzzlestages" beside an item strip, as the
// application does, and each stage entered and played: every object taken
// from the strip or the scene and dropped on its place, every clickable part
// clicked, the basket view opened and closed, frames through the closing
// waits, then the resets. A silhouette stage in the bytes is set up, played
// and left the same way. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "engine/Exception.h"
#include "engine/gf.h"
#include "engine/nblPath.h"
#include "engine/xuiDocument.h"
#include "engine/xuiEvent.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "fuzz/FuzzSupport.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace {

using namespace kel;

bool touchesSystemFiles(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view bad : {"/dev", "/proc", "/sys", "/run"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

xuiEvent press(std::int32_t x, std::int32_t y) {
    xuiEvent e;
    e.type = xuiEventType::MouseButtonDown;
    e.button.button = gfButtonLeft;
    e.button.x = static_cast<std::uint16_t>(x < 0 ? 0 : x);
    e.button.y = static_cast<std::uint16_t>(y < 0 ? 0 : y);
    return e;
}

void frames(xuiNode* root, int count) {
    for (int i = 0; i < count; ++i) xuiUpdateTraversal(0.05f).traverse(root);
}

// Every item the strip shows, taken and dropped on its place (or its centre).
void playStrip(kelFinalPuzzleScrollItemBox& strip, xuiNode* root) {
    for (int round = 0; round < 48 && !strip.shown.empty(); ++round) {
        kelFinalPuzzleObject* item = strip.shown[static_cast<std::size_t>(round) % strip.shown.size()];
        const xuiRect r = item->getRect(true);
        if (!strip.handleEvent(press(fuzz::middle(r).x, fuzz::middle(r).y))) {
            strip.scrollRight();
            continue;
        }
        const xuiRect to = item->placedImage ? item->placedImage->getRect(true) : r;
        (void)item->handleEvent(press(fuzz::middle(to).x, fuzz::middle(to).y));
        frames(root, 8);
    }
}

// Every object of the scene's containers: clicked where it is.
void clickAll(xuiNode* under) {
    std::vector<xuiNode*> objects;
    xuiNodeSearchTraversal::findAllOfType(objects, under, kelNodeType::FinalPuzzleObject);
    for (xuiNode* node : objects) {
        auto* o = dynamic_cast<kelFinalPuzzleObject*>(node);
        if (!o) continue;
        const xuiRect r = o->getRect(false);
        (void)o->handleEvent(press(fuzz::middle(r).x, fuzz::middle(r).y));
    }
}

void playFinale(xuiDocument& doc) {
    auto* source = dynamic_cast<kelFinalPuzzle*>(xuiNodeSearchTraversal::findFirstOfType(&doc, kelNodeType::FinalPuzzle));
    if (!source) return;
    auto host = std::make_unique<xuiContainer>();
    host->setRect(0, 0, 1024, 768, false);
    auto puzzle = std::make_unique<kelFinalPuzzle>(kelNodeType::FinalPuzzle);
    puzzle->setRect(0, 0, 1024, 620, false);
    auto stages = std::make_unique<xuiContainer>();
    stages->setId(u"finalpuzzlestages");
    for (auto& child : source->removeAllChildren()) stages->addChild(std::move(child));
    puzzle->addChild(std::move(stages));
    kelFinalPuzzle* p = puzzle.get();
    host->addChild(std::move(puzzle));
    auto strip = std::make_unique<kelFinalPuzzleScrollItemBox>();
    strip->setId(u"finalpuzzlescrollitembox");
    strip->setRect(232, 520, 560, 90, false);
    kelFinalPuzzleScrollItemBox* s = strip.get();
    host->addChild(std::move(strip));
    crtSrand(7);
    for (std::int32_t stage : {0, 1, 2, 1}) {
        p->setStage(stage);
        frames(host.get(), 2);
        if (stage == 1) {
            playStrip(*s, host.get());
            clickAll(p);
            frames(host.get(), 12);
            p->closeBasketView();
            frames(host.get(), 12);
            playStrip(*s, host.get());
            frames(host.get(), 40);
        }
        p->resetStage3();
    }
    p->resetStages();
}

void playSilhouettes(xuiDocument& doc) {
    auto* stage = dynamic_cast<kelFinalSilhouettePuzzle*>(
        xuiNodeSearchTraversal::findFirstOfType(&doc, kelNodeType::FinalSilhouettePuzzle));
    if (!stage) return;
    stage->setUp(nullptr);
    if (stage->strip) playStrip(*stage->strip, &doc);
    frames(&doc, 12);
    stage->returnObjects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (touchesSystemFiles(data, size)) return 0;
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    try {
        std::unique_ptr<xuiDocument> doc = parser.loadDocumentFromMemory(reinterpret_cast<const char*>(data), size);
        if (!doc) return 0;
        playSilhouettes(*doc);
        playFinale(*doc);
    } catch (const Exception&) {
        // A malformed document is the loader's reported failure.
    }
    return 0;
}
