// A texture object that outlives the display library must not touch the
// record the library freed when it shut down (caught by AddressSanitizer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gf.h"
#include "engine/xuiTexture.h"

namespace kel {
namespace {

TEST(xuiTextureAfterUnload, DestroyingAfterTheLibraryWentTouchesNothing) {
    gfLoadLibraryFrom(std::string(std::getenv("MIR_BIN_DIR")) + "/libgf.so");
    ASSERT_NE(gfInitialize(), 0);
    auto texture = std::make_unique<xuiTexture>(gfCreateTexture(8, 8));
    ASSERT_NE(texture->getTexture(), nullptr);
    gfUnloadLibrary();  // frees every texture still alive
    texture.reset();
    SUCCEED();
}

}  // namespace
}  // namespace kel
