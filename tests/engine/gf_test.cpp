// The binding: loading, resolving, its failures and the guarded calls.
// The detaching test comes last: after it the binding never loads again.
#include "engine/gf.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Exception.h"
#include "tests/support/TestSupport.h"

namespace kel {
namespace {

using test::binDir;

// Checks the line as well as the message because the line tells which step of the load gave up. A
// load that does not throw is recorded as a failure and the calling test goes on.
void expectFailure(const std::string& path, int line, const std::u16string& message) {
    try {
        gfLoadLibraryFrom(path);
        ADD_FAILURE() << "no exception for " << path;
    } catch (const Exception& e) {
        EXPECT_EQ(e.line(), line) << path;
        EXPECT_EQ(e.message(), message) << path;
        EXPECT_EQ(std::u16string(e.file()), u"engine/gf.cpp");
    }
}

// The positions matter beyond the names: the line reported for a missing entry is worked out from
// its index, so index 0 gives 42 and index 58 gives 274. Reordering the table would change the
// reported lines.
TEST(Gf, EntryNamesInTableOrder) {
    EXPECT_STREQ(gfEntryNames[0], "SDLInitialize");
    EXPECT_STREQ(gfEntryNames[1], "SDLTerminate");
    EXPECT_STREQ(gfEntryNames[10], "gfSDLFlip");
    EXPECT_STREQ(gfEntryNames[40], "gfSDLPollEvents");
    EXPECT_STREQ(gfEntryNames[58], "gfSDLRemoveTimer");
}

TEST(Gf, LoadFailuresGiveTheirMessageAndLine) {
    expectFailure(binDir() + "/no-such-libgf.so", 282, u"unable to load library");
    // the last entry is missing: 42 + 4 x 58
    expectFailure(binDir() + "/libgf_missing_entry.so", 274, u"unable to obtain function pointer address");
    // A load that fails halfway leaves its table in place, filled up to the entry that was not
    // found.
    const gfEntryTable* t = gfEntries();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->gfSDLSetTimer, nullptr);  // the entries before it were resolved
    EXPECT_EQ(t->gfSDLRemoveTimer, nullptr);
    EXPECT_EQ(gfRemoveTimer(1), 0);  // a missing entry is skipped
}

TEST(Gf, LoadsFromTheExecutablesFolderAndResolvesEveryEntry) {
    gfLoadLibrary();  // the tests live beside the library
    ASSERT_TRUE(gfIsLoaded());
    const gfEntryTable* t = gfEntries();
    ASSERT_NE(t, nullptr);
// Expands the entry list itself, so an entry added there is checked here without touching this
// test.
#define MIR_EXPECT_RESOLVED(name, ret, params, args) EXPECT_NE(t->name, nullptr) << #name;
    GF_ENTRY_POINTS(MIR_EXPECT_RESOLVED)
#undef MIR_EXPECT_RESOLVED
    EXPECT_NE(t->module, nullptr);
    EXPECT_NE(gfInitialize(), 0);
    gfTexture* tex = gfCreateTexture(3, 2);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 3);
    // Red in bits 16 to 23 and alpha in bits 24 to 31: a new texture has 32-bit pixels laid out as
    // 0xAARRGGBB.
    EXPECT_EQ(tex->redMask, 0xff0000u);
    EXPECT_EQ(tex->alphaMask, 0xff000000u);
    gfFreeTexture(tex);
}

TEST(Gf, AfterUnloadingEveryCallIsSkippedForGood) {
    test::loadDisplayLibrary();
    gfInitialize();
    gfUnloadLibrary();
    EXPECT_FALSE(gfIsLoaded());
    EXPECT_EQ(gfEntries(), nullptr);
    // Loading again raises nothing, yet gives no table either.
    gfLoadLibrary();  // stays detached
    EXPECT_EQ(gfEntries(), nullptr);
    // A second unload with nothing loaded has to be tolerated.
    gfUnloadLibrary();

    // From here on each wrapper runs without a table. Those with a result must give 0 or null;
    // those without one pass by returning at all. Several get real buffers or sizes, which shows
    // that the absent table, not a null argument, is what makes them skip.
    gfEvent e{};
    std::int32_t x = 5, y = 6;
    std::uint8_t bits[128] = {};
    EXPECT_EQ(gfInitialize(), 0);
    EXPECT_EQ(gfOpenDisplay(), nullptr);
    EXPECT_EQ(gfSetDisplayMode(nullptr, 1), 0);
    EXPECT_EQ(gfGetActiveDisplay(), nullptr);
    EXPECT_EQ(gfFlip(nullptr), 0);
    gfShowDisplay(nullptr, 1);
    EXPECT_EQ(gfGetDisplayWindow(nullptr), nullptr);
    EXPECT_EQ(gfSetRenderTarget(nullptr), nullptr);
    EXPECT_EQ(gfGetRenderTarget(), nullptr);
    gfSetClipRect(0, 0, 1, 1);
    EXPECT_EQ(gfDrawGeometry(nullptr), 0);
    gfEnable(1);
    gfDisable(1);
    EXPECT_EQ(gfBindTexture(nullptr), nullptr);
    EXPECT_EQ(gfGetMouseState(&x, &y), 0u);
    gfMoveMouse(512, 384);
    EXPECT_EQ(gfCreateCursor(bits, bits, 0, 0), nullptr);
    gfSetCursor(nullptr);
    gfFreeCursor(nullptr);
    EXPECT_EQ(gfShowCursor(0), 0);
    EXPECT_EQ(gfPollEvents(&e), 0);
    EXPECT_EQ(gfWaitEvent(&e), 0);
    EXPECT_EQ(gfPushTimerEvent(&e), 0);
    EXPECT_EQ(gfCreateTexture(4, 4), nullptr);
    EXPECT_EQ(gfCreateTextureFrom(bits, 4, 4, 32, 16, 0xff0000u, 0xff00u, 0xffu, 0xff000000u), nullptr);
    EXPECT_EQ(gfLoadTexture(u"a.png"), nullptr);
    gfFreeTexture(nullptr);
    EXPECT_EQ(gfLockTexture(nullptr), 0);
    gfUnlockTexture(nullptr);
    EXPECT_EQ(gfRotateTexture(nullptr, 1), nullptr);
    EXPECT_EQ(gfScaleTexture(nullptr, 1, 1), nullptr);
    EXPECT_EQ(gfTransformTexture(nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(gfGetTicks(), 0u);
    EXPECT_EQ(gfSetTimer(nullptr), 0);
    EXPECT_EQ(gfRemoveTimer(1), 0);
    EXPECT_EQ(gfSDLGetKeyState(nullptr), nullptr);
    SDLTerminate();
}

}  // namespace
}  // namespace kel
