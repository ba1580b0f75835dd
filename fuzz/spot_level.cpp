// Feeds arbitrary bytes as a spot-the-difference level ("spot_<name>.std"):
// loaded as the loader loads it, put in the game, checked, dealt new and
// restored rounds on both layouts and played with clicks over both pictures,
// hints and frames until its pieces have faded; then cleared and released.
// Nothing may crash, leak or hang.
#include <functional>

#include "fuzz/PictureLevelFuzz.h"
#include "src/kelNodeTypes.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelSpotDiffObject.h"
#include "src/kelSpotDiffObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    std::unique_ptr<xuiDocument> doc = fuzz::loadLevel(data, size, u"spot_fuzz.std");
    if (!doc) return 0;
    kelSpotDiffGame game;
    game.view = kelSpotDiffView{512, 511, xuiRect(0, 0, 1024, 600)};
    game.pointer = [] { return xuiPoint(300, 200); };
    auto crosshair = std::make_unique<xuiImage>();
    crosshair->setId(u"crosshairs");
    kelLevelSlot slot;
    slot.bind(fuzz::buildGame(game, std::make_unique<kelSpotDiffObjects>(), std::move(crosshair)));
    slot.setDocument(std::move(doc));
    xuiNode* level = slot.put(kelDetachNode(xuiNodeSearchTraversal::findFirstOfType(slot.document(), kelNodeType::SpotDiffObjects)));
    game.setLevelData(level);
    kelTwinPicturesProblem(level, kelNodeType::SpotDiffObject, true,
                           [](xuiNode* n) { return static_cast<kelSpotDiffObject*>(n)->side; });

    for (std::int32_t layout : {0, 1, 2}) {
        game.newRound(layout == 2 ? 3 : 40, layout);
        game.state = kelSpotDiffGame::Playing;
        for (std::int32_t y = 0; y < 600; y += 37)
            for (std::int32_t x = 0; x < 1024; x += 41) game.handleEvent(fuzz::press(x, y));
        game.showHint();
        for (int frame = 0; frame < 40; ++frame) xuiUpdateTraversal(0.033f).traverse(&game);
        const std::vector<kelStdObject> saved = game.savedObjects();
        std::vector<std::u16string> entries;
        for (const kelStdObject& o : saved)
            entries.push_back(o.id + (o.side == 0 ? u":left," : u":right,") + (o.found ? u"1" : u"0"));
        entries.push_back(u"broken");
        game.handleEvent(fuzz::press(20, 20));
        game.restoreRound(layout, entries);
        game.state = kelSpotDiffGame::Playing;
        game.handleEvent(fuzz::press(100, 100));
        xuiUpdateTraversal(0.033f).traverse(&game);
        game.clearObjects();
    }
    game.setLevelData(nullptr);
    slot.release();
    return 0;
}
