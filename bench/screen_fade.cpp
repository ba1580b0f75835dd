// The cost of one frame of a running screen cross-fade (the map fading in
// over the main menu), as a ratio to one full-screen blended blit. Runs on
// the sample data with SDL's dummy video driver; prints the figures, never
// fails.
#include <chrono>
#include <cstdio>

#include "bench/game_on_display.h"
#include "engine/xuiRenderContext.h"

int main() {
    mirbench::GameOnDisplay game("screen fade");
    if (!game.readyOnMainMenu()) return 0;
    kel::kelMirelune& app = game.app;

    // The map cross-fades in; slowed down so that it runs through every frame
    // measured, and held near half way, where each frame blends all of it.
    app.gotoState(kel::Screen::Map);
    app.screenFade.rate = 1e-4f;
    auto halfWay = [&] { app.screenFade.elapsed = 0.5f / app.screenFade.rate; };
    const int frames = 300;
    game.secondsPerFrame(20, halfWay);  // warm up
    double fade = game.secondsPerFrame(frames, halfWay);
    const bool running = app.fadeInProgress;

    // The fade's own drawing, alone: the frame's blend of the captured screen.
    kel::xuiRenderContext context(app.screenTexture.get());
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        halfWay();
        app.preRenderCallback(context, app.callbackContext, app.preRenderEvent, 1.0f / 60.0f);
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double fadeWork = took.count() / frames;
    const bool stillRunning = app.fadeInProgress;

    // One blit of the whole captured picture at half alpha, alone.
    kel::xuiTexture& picture = app.screenFade.carried.picture;
    picture.setAlpha(128, 1);
    context.setClipRect(kel::xuiRect{0, 0, 1024, 768});
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) context.blit(kel::xuiRect{0, 0, 1024, 768}, &picture, 0, 0);
    took = std::chrono::steady_clock::now() - start;
    const double blit = took.count() / frames;

    std::printf("cross-fade frame:       %9.1f us\n", fade * 1e6);
    std::printf("full-screen blend blit: %9.1f us\n", blit * 1e6);
    std::printf("fade / blit:            %9.2f (with presenting)\n", fade / blit);
    std::printf("the fade's blend of the captured screen: %.1f us, / blit %.2f (target at most 1.2)\n",
                fadeWork * 1e6, fadeWork / blit);
    std::printf("fade still running: %s\n", running && stillRunning ? "yes" : "no");
    return 0;
}
