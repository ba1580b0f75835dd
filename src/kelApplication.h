// The application object: the hub of the running game. It holds the options,
// the screen state, the root group every screen is drawn from, and runs the
// frame, the delivery of input and the switch between window and full screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gf.h"
#include "engine/xmlParser.h"
#include "engine/xuiDocument.h"
#include "src/kelOptions.h"

namespace kel {

class xuiContainer;
class xuiCursor;
class xuiEvent;
class xuiFont;
class xuiImage;
class xuiMusicPlayer;
class xuiNode;
class xuiRenderContext;
class xuiTexture;

using kelScreenId = std::int32_t;
using kelSceneId = std::int32_t;
// 0 no dialog, 1 shown (also while fading in), 2 its fade-in ended, 3 fading out.
using kelDialogState = std::int32_t;

// Per-frame hooks installed by the fades and delays.
using kelFrameCallback = void (*)(void* context, void* event, float frameTime);
// Answers false when it has drawn the frame itself: the rendering walk is skipped.
using kelPreRenderCallback = bool (*)(xuiRenderContext& context, void* callbackContext, void* event, float frameTime);

// The thousands separator of shown numbers; "," until the configuration is read.
extern std::u16string kelNumberSeparator;

class kelApplication {
public:
    kelApplication();
    kelApplication(const kelApplication&) = delete;
    kelApplication& operator=(const kelApplication&) = delete;
    virtual ~kelApplication();

    // Releases the documents and owned objects; safe whatever start-up reached.
    virtual void shutdown();
    virtual void releaseLevelList() {}
    virtual void updateSceneCursor() {}
    virtual void loadSplashScreens();

    // Start-up.
    void loadConfig();   // "config.xml" in the executable's folder
    void loadOptions();  // "options.vko" in the save folder
    // Enters the first screen; true once it has.
    bool start();

    // The frame and input.
    void tick();
    void dispatchEvent(const xuiEvent& event);
    void setFullscreen(bool full);
    void updatePerFrameCursor();
    void updateFinalPuzzleCursor();
    void collectPendingSceneItems();

    // Pausing on window deactivation.
    void pauseGame();
    void resumeGame();
    // Writes the current player's file; nothing without a player.
    void saveCurrentPlayer(bool update);

    // Documents.
    // Reads an xui document with the toolkit's and the game's elements and
    // the application's texts; null for an empty path or a bad file.
    std::unique_ptr<xuiDocument> loadDocument(const std::u16string& path);
    void releaseSplashScreens();
    void releaseMainDocument();
    // The first splash state to show (1 to 6), 0 when there is none.
    kelScreenId nextSplashScreen() const;

    // raw: the name unchanged; otherwise joined to the executable's folder.
    std::u16string resolveDataPath(const std::u16string& name, bool raw) const;

    // Folders, texts and options.
    std::u16string exeFolder;
    std::u16string dataFolder;
    std::u16string mainDocumentName;
    std::u16string versionText;
    kelOptions options;
    std::int32_t nextSaveNumber = 0;

    // Screen state.
    kelScreenId currentScreen = 0;
    kelScreenId previousScreen = 0;
    kelScreenId requestedScreen = 0;
    kelSceneId activeScene = 0;
    std::int32_t locationEntryMode = 0;
    std::int32_t musicTheme = 0;
    xmlStringTable texts;

    // Flags.
    bool showVersionText = true;
    bool quit = false;
    bool gamePaused = false;
    bool musicPaused = false;
    bool fadeInProgress = false;
    bool solveAvailable = false;
    bool playerDialogReturnsToMenu = false;
    bool playerDialogOpensOptions = false;
    bool pictureGamesReset = false;
    bool pausePending = false;
    bool skipPickedListStore = false;
    bool creatingPlayer = false;
    bool pdaFormatsSaved = false;

    // Dialog, location and timing.
    kelDialogState dialogState = 0;
    std::u16string currentLocationName;
    float fadeDelay = 0.0f;
    float frameTime = 0.0f;

    // Screens and widgets of the main document (not owned; the root owns the
    // documents they live in).
    xuiMusicPlayer* musicPlayer = nullptr;
    xuiFont* debugFont = nullptr;
    xuiImage* minimizeImage = nullptr;
    xuiNode* mainDocument = nullptr;  // a child of root
    std::unique_ptr<xuiCursor> cursor;  // taken out of its document

    // Splash and title (in the splash document, a child of root).
    xuiNode* splashDocument = nullptr;
    xuiImage* distributorSplash = nullptr;
    xuiImage* publisherSplash = nullptr;
    xuiImage* makerSplash = nullptr;
    xuiContainer* titleContainer = nullptr;
    xuiImage* titleBack = nullptr;
    xuiImage* titleBack1 = nullptr;
    xuiImage* titleBackTop = nullptr;
    xuiImage* titleBackBottom = nullptr;
    xuiImage* titleOverlay = nullptr;
    xuiImage* fogOverlay = nullptr;

    // Rendering and timed events.
    xuiDocument root;
    gfDisplay* display = nullptr;
    std::unique_ptr<xuiTexture> screenTexture;
    kelFrameCallback frameCallback = nullptr;
    kelPreRenderCallback preRenderCallback = nullptr;
    void* callbackContext = nullptr;
    void* frameCallbackEvent = nullptr;
    void* preRenderEvent = nullptr;

    // Counters of the frame's work, read by tests and the benchmark.
    std::uint64_t framesRun = 0;
    std::uint64_t framesRendered = 0;

protected:
    // The distributor's and publisher's pictures sit in the middle of the screen.
    void centreSplashPictures();

private:
    std::uint32_t previousTicks_ = 0;
    bool ticksRead_ = false;
};

}  // namespace kel
