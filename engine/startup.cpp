// With MIR_TRACE_EXIT set, the exit routine writes "exit routine done
// (frames run N, drawn M)" to stderr when it has run (the end-to-end tests
// look for it).
#include "engine/startup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/audio.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "engine/xuiEvent.h"
#include "engine/xuiTexture.h"
#include "platform/system/Faults.h"
#include "platform/system/System.h"
#include "platform/system/Utf.h"
#include "src/kelErrorSites.h"
#include "src/kelMirelune.h"

namespace kel {

gfEvent frameTickEvent{};
int frameTimerId = 0;

namespace {

const char16_t kTitle[] = u"Mirelune";
const char kCaption[] = "Mirelune";
const char16_t kDataArchiveName[] = u"Mirelune.z";
// The executable started with this, a caption and a text only shows the box.
const char kShowBoxArgument[] = "--show-message-box";

void onTerminationSignal(int) { plat::requestTermination(); }

void showException(const std::u16string& text) { plat::messageBox(text, u"Exception"); }

}  // namespace

void installTerminationHandlers() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

std::uint32_t timerTick(std::uint32_t, std::uint32_t second) {
    // May run on the library's timer thread: only the push, nothing else.
    try {
        gfPushTimerEvent(&frameTickEvent);
    } catch (...) {
        keepThreadException(std::current_exception());
    }
    return second;
}

void windowClassCallback(void*, gfWindowClassInfo* info) {
    if (!info) return;
    info->iconId = 102;
    info->reserved = 0;
}

void openDisplayCallback(void*, gfDisplayRequest* request) {
    if (!request) return;
    request->width = 1024;
    request->height = 768;
    request->bitsPerPixel = 32;
    request->flags = 2;
    request->reserved[0] = request->reserved[1] = request->reserved[2] = 0;
    request->caption = kCaption;
    request->reserved2 = 0;
}

bool prepareDataFolder() {
    kelApplication& app = kelApplicationInstance;
    std::u16string exePath = plat::executablePath();
    if (exePath.empty()) return false;
    app.exeFolder = nblGetDirectory(exePath);
    if (app.exeFolder.empty()) return false;
    app.dataFolder = nblJoinPath(app.exeFolder, u"data");
    nblChangeDirectory(app.dataFolder);
    gfvfsMountDirectory(u"std");
    gfvfsMountArchive(u"archive", kDataArchiveName);
    gfvfsSelect(u"archive");
    app.versionText = plat::fileVersionText();
    app.options.setVersionComment(plat::productVersionText());
    return true;
}

bool initDisplay() {
    kelApplication& app = kelApplicationInstance;
    gfSetWindowClassCallback(windowClassCallback, nullptr);
    if (!gfInitialize()) throw Exception(site::MainDisplayDriver);
    gfEnable(132);
    gfShowCursor(1);
    gfSetOpenDisplayCallback(openDisplayCallback, &app);
    app.screenTexture = std::make_unique<xuiTexture>();
    app.display = gfOpenDisplay();
    if (!app.display) throw Exception(site::AppDisplay);
    // The display's own surface is the frame's render target; the texture
    // object holds one reference on it (setTexture adds it).
    app.screenTexture->setTexture(gfGetRenderTarget());
    gfSetRenderTarget(nullptr);
    gfShowDisplay(app.display, 1);
    gfSetRenderTarget(nullptr);
    app.setFullscreen(app.options.fullscreen);
    return true;
}

bool initAudio() {
    const kelOptions& options = kelApplicationInstance.options;
    return initAudio(options.soundmusic, options.soundvolume);
}

void runMainLoop() {
    kelApplication& app = kelApplicationInstance;
    bool quitPushed = false;
    gfEvent event;
    for (;;) {
        std::memset(&event, 0, sizeof event);
        if (!gfWaitEvent(&event)) return;
        rethrowThreadException();
        if (app.quit) return;
        if (plat::terminationRequested() && !quitPushed) {
            gfEvent quitEvent;
            std::memset(&quitEvent, 0, sizeof quitEvent);
            quitEvent.kind = gfEventQuit;
            gfSDLPushEvent(&quitEvent);
            quitPushed = true;
        }

        if (event.kind != gfEventUser) {
            xuiEvent converted(event);
            if (converted.type != xuiEventType::None) app.dispatchEvent(converted);
        }

        // Frame ticks that queued up while we were busy are dropped, not run late.
        gfEvent drained[10];
        while (gfPollEvents(drained) > 0) {
        }

        switch (event.kind) {
        case gfEventQuit:
            // Marked first: the save folds in that the game is quitting.
            app.quit = true;
            app.saveCurrentPlayer(true);
            break;
        case gfEventWindowMessage:
            if (event.message.message == gfMessageActivate) {
                if (event.message.wParam != 0) app.resumeGame();
                else app.pauseGame();
            } else if (event.message.message == gfMessageSysCommand &&
                       (event.message.wParam & 0xFFF0) == gfCommandMaximize) {
                app.setFullscreen(true);
            }
            break;
        case gfEventUser:
            app.tick();
            break;
        default:
            break;
        }
    }
}

// The exit routine. Every step is safe whatever start-up reached, and it runs
// once: runGame calls it on its way out, before the static objects of the
// libraries loaded at run time are gone; the exit list is the safety net for
// an exit from anywhere else.
void shutdownGame() {
    static bool done = false;
    if (done) return;
    done = true;
    if (frameTimerId != 0) {
        gfRemoveTimer(frameTimerId);
        frameTimerId = 0;
    }
    kelApplicationInstance.shutdown();
    gfShowCursor(0);
    shutdownAudio();
    gfvfsUnmount(u"res");
    gfvfsUnmount(u"std");
    gfvfsUnmount(u"archive");
    gfUnloadLibrary();
    if (std::getenv("MIR_TRACE_EXIT")) {
        std::fprintf(stderr, "exit routine done (frames run %llu, drawn %llu)\n",
                     static_cast<unsigned long long>(kelApplicationInstance.framesRun),
                     static_cast<unsigned long long>(kelApplicationInstance.framesRendered));
    }
}

int runGame() {
    std::atexit(shutdownGame);
    kelApplication& app = kelApplicationInstance;
    app.options.gameFolder = kTitle;
    int status = 0;
    try {
        gfLoadLibrary();
        if (!prepareDataFolder()) throw Exception(site::MainExePath);
        app.loadConfig();
        app.loadOptions();
        if (!initDisplay() || !initAudio() || !app.start()) {
            shutdownGame();
            return 1;
        }
        std::memset(&frameTickEvent, 0, sizeof frameTickEvent);
        frameTickEvent.user.kind = gfEventUser;
        frameTickEvent.user.code = 1;
        frameTimerId = gfSetTimer(timerTick);
        runMainLoop();
    } catch (const Exception& e) {
        showException(e.toString());
        status = 1;
    }
    shutdownGame();
    return status;
}

int gameMain(int argc, char** argv) {
    // Started by our own fault handler, which cannot show a box itself.
    if (argc == 4 && std::strcmp(argv[1], kShowBoxArgument) == 0) {
        plat::showMessageBoxWindow(plat::fromUtf8(argv[3]), plat::fromUtf8(argv[2]));
        return 0;
    }
    std::vector<std::string> reportCommand;
    if (plat::canShowMessageBox()) reportCommand = {"/proc/self/exe", kShowBoxArgument};
    plat::installFaultHandlers(reportCommand);
    installTerminationHandlers();
    try {
        return runGame();
    } catch (...) {
        plat::messageBox(u"Unknown", u"Exception");
    }
    shutdownGame();
    return 1;
}

}  // namespace kel
