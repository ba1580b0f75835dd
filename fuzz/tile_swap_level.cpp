// Arbitrary bytes as a tile-swap level file (see TileLevelFuzz.h).
#include "fuzz/TileLevelFuzz.h"
#include "src/kelNodeTypes.h"
#include "src/kelScore.h"
#include "src/kelTileGame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tilefuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tilefuzz::run<kel::kelTileGame>(data, size, u"tgl", kel::kelNodeType::TileGameObjects);
}
