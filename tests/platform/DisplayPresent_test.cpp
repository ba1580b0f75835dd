// A flip with nothing drawn since the last one leaves the window alone, so an
// idle frame costs nothing; any drawing, a lock or a mode change presents again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/gf.h"
#include "tests/support/TestSupport.h"

namespace kel {
namespace {

std::uint32_t windowPixel(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || !s->pixels) return 0;
    return *static_cast<std::uint32_t*>(s->pixels) & 0xffffffu;
}

void scribbleOnWindow(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_TRUE(s && s->pixels);
    *static_cast<std::uint32_t*>(s->pixels) = 0x123456u;
}

void clearScreen(int r, int g, int b) {
    gfSDLClearColor(r, g, b, 255);
    gfSDLSetClipRect(0, 0, 1024, 768);
    gfSDLClear();
}

TEST(DisplayPresent, IdleFlipSkipsPresentingUntilSomethingIsDrawn) {
    gfDisplay* display = test::openDisplay(false);
    ASSERT_NE(display, nullptr);
    auto* window = static_cast<SDL_Window*>(gfGetDisplayWindow(display));
    ASSERT_NE(window, nullptr);

    clearScreen(255, 0, 0);
    gfFlip(display);
    const std::uint32_t red = windowPixel(window);
    ASSERT_NE(red, 0u);

    scribbleOnWindow(window);
    gfFlip(display);  // nothing drawn: the window keeps what it has
    EXPECT_EQ(windowPixel(window), 0x123456u);

    clearScreen(255, 0, 0);
    gfFlip(display);
    EXPECT_EQ(windowPixel(window), red);

    scribbleOnWindow(window);
    gfTexture* screen = gfGetRenderTarget();
    gfLockTexture(screen);  // the caller may have written pixels
    gfUnlockTexture(screen);
    gfFlip(display);
    EXPECT_EQ(windowPixel(window), red);

    scribbleOnWindow(window);
    gfShowDisplay(display, 1);  // showing always presents
    EXPECT_EQ(windowPixel(window), red);
    // The display stays open: the program's other suites draw on it, and
    // its environment unloads the library at the end.
}

}  // namespace
}  // namespace kel
