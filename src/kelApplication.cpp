#include "src/kelApplication.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/nblPath.h"
#include "engine/xuiButton.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiEvent.h"
#include "engine/xuiEventTraversal.h"
#include "engine/xuiFont.h"
#include "engine/xuiImage.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiPickingTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUpdateTraversal.h"
#include "engine/xuiUse.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"

// The game's element factory joins the toolkit's once it is part of the build.
#if __has_include("src/kelXMLExtension.h")
#include "src/kelXMLExtension.h"
#define MIR_HAVE_GAME_ELEMENTS 1
#else
#define MIR_HAVE_GAME_ELEMENTS 0
#endif

namespace kel {

std::u16string kelNumberSeparator = u",";

namespace {

constexpr std::uint32_t kShowFlags = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;
constexpr std::uint32_t kAllFlags = kShowFlags | xuiNodeFlags::Traverse;

bool hasPicture(const xuiImage* image) {
    return image && image->getTexture() && image->getTexture()->getTexture();
}

// Takes a node out of the root group, when it is there, and deletes it.
void dropFromRoot(xuiDocument& root, xuiNode* node) {
    if (node && node->getParent() == &root) (void)root.removeChild(node);
}

}  // namespace

kelApplication::kelApplication() = default;
kelApplication::~kelApplication() = default;

// ---- start-up -------------------------------------------------------------

std::u16string kelApplication::resolveDataPath(const std::u16string& name, bool raw) const {
    if (raw || exeFolder.empty()) return name;
    return nblJoinPath(exeFolder, name);
}

void kelApplication::loadConfig() {
    xmlConfigParser config;
    if (!config.load(resolveDataPath(u"config.xml", false))) return;
    // Once a configuration exists, an absent separator means no grouping marks.
    kelNumberSeparator.clear();
    std::u16string company;
    if (config.getString(u"distributorname", company) && !company.empty()) options.company = company;
    config.getBool(u"fullscreen", options.fullscreen);
    config.getBool(u"relaxedmode", options.relaxedmode);
    std::int32_t value = 0;
    if (config.getInt(u"musicvol", value)) options.soundmusic = value;
    if (config.getInt(u"sfxvol", value)) options.soundvolume = value;
    config.getString(u"numberseparator", kelNumberSeparator);
}

void kelApplication::loadOptions() { options.load(nblJoinPath(options.dataFolder(), u"options.vko")); }

bool kelApplication::start() {
    loadSplashScreens();
    // Until the screen states drive the splash chain, the first screen is
    // simply shown.
    kelScreenId first = nextSplashScreen();
    requestedScreen = first;
    xuiNode* shown = nullptr;
    switch (first) {
    case 1: shown = distributorSplash; break;
    case 2: shown = publisherSplash; break;
    case 3: shown = makerSplash; break;
    case 4: shown = titleBack; break;
    case 5: shown = titleContainer; break;
    default: break;
    }
    if (shown) {
        shown->setFlags(kAllFlags, true);
        previousScreen = currentScreen;
        currentScreen = first;
    }
    root.invalidateAll();
    return true;
}

kelScreenId kelApplication::nextSplashScreen() const {
    auto titleOrMenu = [&]() -> kelScreenId {
        if (titleBack) return 4;
        if (titleContainer) return 5;
        return 0;  // the main menu comes with the main document
    };
    if (currentScreen == 1) {
        if (publisherSplash) return 2;
        if (makerSplash) return 3;
        return titleOrMenu();
    }
    if (hasPicture(distributorSplash)) return 1;
    if (hasPicture(publisherSplash)) return 2;
    if (hasPicture(makerSplash)) return 3;
    return titleOrMenu();
}

void kelApplication::loadSplashScreens() {
    std::unique_ptr<xuiDocument> document = loadDocument(u"splashscreens.xui");
    if (!document) throw ArgumentNullException(site::AppSplash);
    splashDocument = document.get();
    xuiNode* doc = splashDocument;
    publisherSplash = static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Image, u"publisher"));
    distributorSplash =
        static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Image, u"distributor"));
    makerSplash = static_cast<xuiImage*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Image, u"vandrelsplash"));
    // One of the numbered titles, chosen at random.
    crtSrandFromTime();
    auto* titles =
        static_cast<xuiContainer*>(xuiNodeSearchTraversal::findById(doc, xuiNodeType::Container, u"titles"));
    if (titles) {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < titles->childCount(); ++i)
            if (titles->childAt(i) && titles->childAt(i)->isA(xuiNodeType::Container)) ++n;
        if (n > 0) {
            std::u16string k = fromAscii(std::to_string(crtRand() % n + 1));
            titleBack = static_cast<xuiImage*>(
                xuiNodeSearchTraversal::findById(titles, xuiNodeType::Image, u"titleback" + k));
            titleContainer = static_cast<xuiContainer*>(
                xuiNodeSearchTraversal::findById(titles, xuiNodeType::Container, u"title" + k));
            if (titleContainer)
                titleOverlay = static_cast<xuiImage*>(
                    xuiNodeSearchTraversal::findById(titleContainer, xuiNodeType::Image, u"titleoverlay"));
        }
    }
    centreSplashPictures();
    root.addChild(std::move(document));
}

void kelApplication::centreSplashPictures() {
    for (xuiImage* image : {distributorSplash, publisherSplash}) {
        if (!image || !image->getTexture()) continue;
        image->setPosition((1024 - image->getTexture()->width()) / 2, (768 - image->getTexture()->height()) / 2);
    }
}

// ---- documents --------------------------------------------------------------

std::unique_ptr<xuiDocument> kelApplication::loadDocument(const std::u16string& path) {
    if (path.empty()) return nullptr;
    xuiXMLParser parser;
    parser.setStringTable(&texts);
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
#if MIR_HAVE_GAME_ELEMENTS
    parser.addExtension(std::make_unique<kelXMLExtension>());
#endif
    return parser.loadDocument(path);
}

void kelApplication::releaseSplashScreens() {
    if (!splashDocument) return;
    for (xuiImage** part : {&titleBack1, &titleBackTop, &titleBackBottom, &titleOverlay, &fogOverlay}) {
        dropFromRoot(root, *part);
        *part = nullptr;
    }
    dropFromRoot(root, splashDocument);
    splashDocument = nullptr;
    distributorSplash = publisherSplash = makerSplash = nullptr;
    titleContainer = nullptr;
    titleBack = nullptr;
}

void kelApplication::releaseMainDocument() {
    if (mainDocument) {
        dropFromRoot(root, mainDocument);
        mainDocument = nullptr;
        musicPlayer = nullptr;
        debugFont = nullptr;
        minimizeImage = nullptr;
    }
    cursor.reset();
    mainDocumentName.clear();
    root.invalidateAll();
}

void kelApplication::shutdown() {
    screenTexture.reset();
    releaseLevelList();
    releaseSplashScreens();
    releaseMainDocument();
}

// ---- the frame ----------------------------------------------------------------

void kelApplication::tick() {
    std::uint32_t now = gfGetTicks();
    if (!ticksRead_) {
        previousTicks_ = now;
        ticksRead_ = true;
    }
    frameTime = static_cast<float>(static_cast<std::int32_t>(now - previousTicks_)) / 1000.0f;
    previousTicks_ = now;
    frameTime = std::clamp(frameTime, 0.0f, 0.1f);

    updatePerFrameCursor();
    updateSceneCursor();
    updateFinalPuzzleCursor();

    xuiUpdateTraversal(frameTime).traverse(&root);
    if (frameCallback) frameCallback(callbackContext, frameCallbackEvent, frameTime);
    xuiInvalidateTraversal().traverse(&root);

    ++framesRun;
    xuiRenderContext context(screenTexture.get());
    bool drawWalk = !preRenderCallback || preRenderCallback(context, callbackContext, preRenderEvent, frameTime);
    if (drawWalk && root.hasDirtyRects()) {
        if (screenTexture) {
            xuiRenderingTraversal(context).traverse(&root);
            ++framesRendered;
        } else {
            root.clearDirtyRects();  // nothing to draw into without a display
        }
    }

    if (showVersionText && debugFont && screenTexture) {
        context.setFont(debugFont);
        context.setTextHAlign(0);
        context.setTextVAlign(3);
        std::int32_t w = context.textWidth(versionText);
        std::int32_t h = debugFont->getTexture() ? debugFont->getTexture()->height() : 0;
        context.setClipRect(xuiRect{1024 - w, 768 - h, 80, h});
        context.drawText(versionText, 1024 - w, 768 - h);
    }

    if (display) gfFlip(display);

    if (pausePending) {
        pausePending = false;
        pauseGame();
    }
}

// ---- input --------------------------------------------------------------------

void kelApplication::dispatchEvent(const xuiEvent& event) {
    if (minimizeImage && options.fullscreen) {
        std::int32_t x = -1, y = -1;
        bool pointer = true;
        switch (event.type) {
        case xuiEventType::MouseMotion: x = event.motion.x; y = event.motion.y; break;
        case xuiEventType::MouseButtonDown:
        case xuiEventType::MouseButtonUp: x = event.button.x; y = event.button.y; break;
        default: pointer = false; break;
        }
        if (pointer) {
            if (minimizeImage->getRect(true).contains(x, y)) {
                setFullscreen(false);
                return;
            }
        }
    }
    if (fadeInProgress) return;  // lost, not queued: a fade cannot be interrupted
    xuiEventTraversal(event).traverse(&root);
}

// ---- display mode -------------------------------------------------------------

void kelApplication::setFullscreen(bool full) {
    // The desktop must be readable before the mode changes; nothing else uses it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) throw Win32Exception(site::AppDesktopRect, EIO);
    }

    // Keep the last frame across the switch: the new surface starts with it.
    xuiTexture saved;
    saved.setTexture(gfCreateTexture(1024, 768));
    if (screenTexture && saved.getTexture()) {
        xuiRenderContext copy(&saved);
        copy.setClipRect(xuiRect{0, 0, 1024, 768});
        copy.blit(xuiRect{0, 0, 1024, 768}, screenTexture.get(), 0, 0);
    }

    gfTexture* previous = gfSetRenderTarget(nullptr);
    gfSetDisplayMode(display, full ? 1 : 2);
    if (screenTexture) {
        screenTexture->setTexture(gfGetRenderTarget());  // adds the texture object's own reference
    }
    gfSetRenderTarget(previous);

    if (screenTexture && saved.getTexture()) {
        xuiRenderContext back(screenTexture.get());
        back.setClipRect(xuiRect{0, 0, 1024, 768});
        back.blit(xuiRect{0, 0, 1024, 768}, &saved, 0, 0);
    }

    if (full) gfMoveMouse(512, 384);
    if (minimizeImage) minimizeImage->setFlags(xuiNodeFlags::Render, full);
    options.fullscreen = full;
    options.save();
    tick();
}

// ---- cursor -------------------------------------------------------------------

void kelApplication::updatePerFrameCursor() {
    if (!cursor || fadeInProgress) return;
    xuiPoint mouse = xuiGetMousePosition();
    xuiPickingTraversal picking;
    xuiControl* picked = picking.pickSafe(-1, &root, mouse.x, mouse.y);
    bool throughUse = false;
    if (picked && picked->isA(xuiNodeType::Use)) {
        xuiControl* shown = static_cast<xuiUse*>(picked)->getControl();
        xuiPickingTraversal inner;
        picked = shown ? inner.pickSafe(-1, shown, mouse.x, mouse.y) : nullptr;
        throughUse = true;
    }
    const char16_t* shape = u"arrow";
    if (picked) {
        picked->getRect(true);
        if (picked->isA(xuiNodeType::Button)) {
            auto* button = static_cast<xuiButton*>(picked);
            if (!throughUse && !button->hasFlags(kAllFlags)) shape = u"arrow";
            else if (button->updateCursor(cursor.get())) return;
        } else if (picked == minimizeImage) {
            shape = u"hand";
        }
    }
    cursor->setSystemCursor(shape);
}

void kelApplication::updateFinalPuzzleCursor() {
    // The final puzzle chooses its own shapes; there is none in this build's screens yet.
}

void kelApplication::collectPendingSceneItems() {
    // Only a search scene has pending items; without one there is nothing to finish.
}

// ---- pausing ------------------------------------------------------------------

void kelApplication::pauseGame() {
    if (musicPlayer) musicPlayer->pause();
    if (fadeInProgress || pausePending) {
        pausePending = true;
        return;
    }
    if (dialogState != 0) return;
    if (activeScene == 1) gamePaused = true;
}

void kelApplication::resumeGame() {
    if (!gamePaused) return;
    if (musicPlayer) musicPlayer->resume();
    gamePaused = false;
}

void kelApplication::saveCurrentPlayer(bool) {
    // Nothing without a current player.
}

}  // namespace kel
