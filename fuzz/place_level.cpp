// Feeds arbitrary bytes as an object-placement level ("place_<name>.pog"):
// loaded as the loader loads it, put in the game, checked and set up; every
// tray copy is picked, carried and dropped wrongly and then on its place,
// the frames run, then a second set-up is solved and the copies released.
// Nothing may crash, leak or hang.
#include "fuzz/PictureLevelFuzz.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlaceGameObjects.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelSpotDiffObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    std::unique_ptr<xuiDocument> doc = fuzz::loadLevel(data, size, u"place_fuzz.pog");
    if (!doc) return 0;
    kelPlaceGame game;
    game.trayArea.area = xuiRect(212, 564, 600, 52);
    auto tray = std::make_unique<xuiContainer>();
    tray->setId(u"poguicontainer");
    kelLevelSlot slot;
    slot.bind(fuzz::buildGame(game, std::make_unique<kelPlaceGameObjects>(), std::move(tray)));
    slot.setDocument(std::move(doc));
    xuiNode* level = slot.put(kelDetachNode(xuiNodeSearchTraversal::findFirstOfType(slot.document(), kelNodeType::PlaceGameObjects)));
    game.setLevelData(level);
    kelTwinPicturesProblem(level, kelNodeType::PlaceGameObject, false,
                           [](xuiNode* n) { return static_cast<kelPlaceGameObject*>(n)->side; });

    game.setUp(10);
    game.showHint();
    for (int round = 0; round < 12 && game.trayCount() > 0; ++round) {
        kelPlaceGameObject* copy = game.tray.back();
        const xuiRect r = copy->getRect(false);
        game.handleEvent(fuzz::press(r.x, r.y));
        game.handleEvent(fuzz::move(700, 300));
        game.handleEvent(fuzz::press(700, 300, 3));
        game.handleEvent(fuzz::press(700, 300));
        for (int frame = 0; frame < 20; ++frame) xuiUpdateTraversal(0.033f).traverse(&game);
        const xuiRect back = copy->getRect(false);
        game.handleEvent(fuzz::press(back.x, back.y));
        game.handleEvent(fuzz::press(copy->target.x, copy->target.y));
        xuiUpdateTraversal(0.033f).traverse(&game);
    }
    for (int frame = 0; frame < 20; ++frame) xuiUpdateTraversal(0.033f).traverse(&game);
    game.setUp(3);
    game.solve();
    xuiUpdateTraversal(0.033f).traverse(&game);
    game.releaseObjects();
    game.setLevelData(nullptr);
    slot.release();
    return 0;
}
