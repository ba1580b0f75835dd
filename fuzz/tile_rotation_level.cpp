// Arbitrary bytes as a tile-rotation level file (see TileLevelFuzz.h).
#include "fuzz/TileLevelFuzz.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelTileRotGame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tilefuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tilefuzz::run<kel::kelTileRotGame>(data, size, u"trg", kel::kelNodeType::TileRotGameObjects);
}
