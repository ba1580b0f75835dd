// Screen and dialog fades and the delay.
#include "src/kelApplication.h"

#include "src/kelApplicationInternal.h"
#include "engine/xuiControl.h"
#include "engine/xuiDocument.h"
#include "engine/xuiFrame.h"
#include "engine/xuiInvalidateTraversal.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiRenderingTraversal.h"
#include "src/kelDelayEvent.h"
#include "src/kelEvent.h"
#include "src/kelFadeDialogEvent.h"
#include "src/kelFadeEvent.h"
#include "src/kelFadeScreenEvent.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMirelunePda.h"
#include "src/kelPlayerProfile.h"

namespace kel {

using namespace applicationDetail;

// ---- fades ---------------------------------------------------------------------------

kelDialogState kelApplication::stateAfterClosing() {
    // The order is pruned before it is tested, so a dialog must already be closed when this is
    // asked, or it still counts as open and the state stays FadedIn.
    std::erase_if(dialogOrder_, [](kelLeaveDialog* d) { return !isOpen(d); });
    return dialogOrder_.empty() ? DialogState::None : DialogState::FadedIn;
}

// Cuts a running fade short without its completion and without onFadeFinished. Both kinds of fade
// share one callback slot, so each new fade calls this first.
void kelApplication::finishRunningFades() {
    const bool screenFading = preRenderCallback == &kelApplication::drawScreenFadeCrossfade ||
                              preRenderCallback == &kelApplication::drawScreenFadeOverBlack;
    const bool dialogFading = preRenderCallback == &kelApplication::drawDialogFade;
    screenFade.restoreTarget();
    dialogFade.restoreTarget();
    if (dialogFading) {
        dialogFade.finishFrame();
        // The dialog state still moves to where the fade was heading, since the frame that would
        // have set it is never drawn.
        dialogState = dialogFade.mode == 1 ? DialogState::FadedIn : stateAfterClosing();
    }
    if (screenFading || dialogFading) {
        preRenderCallback = nullptr;
        preRenderEvent = nullptr;
        fadeInProgress = false;
        root.invalidateAll();
    }
}

// Serves both directions: mode 1 goes with 0 to 1 for a fade-in, mode 2 with 1 to 0 for a
// fade-out. A null container leaves a running fade alone.
void kelApplication::fadeContainerIn(float from, float to, float milliseconds, xuiControl* container, std::int32_t mode,
                                     bool crossfade, kelFadeCallback completion) {
    if (!container) return;
    finishRunningFades();
    screenFade.fromAlpha = from;
    screenFade.toAlpha = to;
    // The rate is per second: 1250 ms gives 0.8. A duration of zero or less gives 0 instead of a
    // division by zero.
    screenFade.rate = milliseconds > 0.0f ? 1000.0f / milliseconds : 0.0f;
    screenFade.elapsed = 0.0f;
    screenFade.mode = mode;
    screenFade.completion = completion;
    screenFade.captureTarget(container, 1024, 768);
    preRenderCallback = crossfade ? &kelApplication::drawScreenFadeCrossfade : &kelApplication::drawScreenFadeOverBlack;
    preRenderEvent = &screenFade;
    callbackContext = this;
    fadeInProgress = true;
}

// Returns false while the wait lasts and then leaves the alpha untouched. The frame that uses up
// the wait still counts as waiting: 0.5 s at 0.2 s a frame goes 0.3, 0.1, -0.1, and only the
// fourth frame moves the fade, by its own 0.2 s.
bool kelApplication::stepFade(xuiRenderContext& context, float frameTime, kelFadeEvent& fade, float& a) {
    if (fadeDelay > 0.0f) {
        fadeDelay -= frameTime;
        return false;
    }
    fadeDelay = 0.0f;
    fade.elapsed += frameTime;
    a = fade.alphaAt(fade.elapsed);
    context.setClipRect(kScreen);
    return true;
}

void kelApplication::endScreenFadeAt(float a) {
    if (!screenFade.reached(a)) return;
    // What the fade's owner starts next may reuse the event.
    const kelFadeCallback completion = screenFade.completion;
    const bool fadedIn = screenFade.mode == 1;
    screenFade.restoreTarget();
    // The slot is cleared before onFadeFinished, which may start the next fade; clearing it
    // afterwards would wipe out that new fade.
    fadeInProgress = false;
    preRenderCallback = nullptr;
    preRenderEvent = nullptr;
    // The fade drew only its carried part: the rest of the screen still
    // shows that picture until the whole tree is drawn again.
    root.invalidateAll();
    onFadeFinished(fadedIn);
    // The completion runs last, after the state machine has taken its step, and comes from the
    // copy because the event may hold another fade by now.
    if (completion) (this->*completion)();
}

bool kelApplication::drawScreenFadeCrossfade(xuiRenderContext& context, void* application, void* event, float frameTime) {
    auto [self, fade] = fadeOf<kelFadeScreenEvent>(application, event);
    float a = 0.0f;
    if (!fade) return false;
    if (!self->stepFade(context, frameTime, *fade, a)) return true;
    // Only the new picture is drawn: the last frame stays under it.
    fade->carried.picture.setAlpha(alphaByte(a), 1);
    context.blit(kScreen, &fade->carried.picture, 0, 0);
    self->endScreenFadeAt(a);
    return false;
}

bool kelApplication::drawScreenFadeOverBlack(xuiRenderContext& context, void* application, void* event, float frameTime) {
    auto [self, fade] = fadeOf<kelFadeScreenEvent>(application, event);
    float a = 0.0f;
    if (!fade) return false;
    if (!self->stepFade(context, frameTime, *fade, a)) {
        if (fade->mode != 2) return true;
        // A fade-out that waits shows the screen unchanged, its carried part
        // included, while the rest of the screen goes on drawing.
        if (self->root.hasDirtyRects()) xuiRenderingTraversal(context).traverse(&self->root);
        // The carried part is drawn after the tree, so that it lies on top.
        fade->carried.renderInto(context);
        return false;
    }
    // The carried screen keeps animating under the black.
    fade->carried.renderInto(context);
    context.setClipRect(kScreen);  // the carried screen's walk left its own
    context.setFillColour(0, 0, 0);
    // The black is the complement of the screen's alpha: at 0.25 it is 0.75 * 255, cut to 191, and
    // at 1 it is gone.
    context.setFillAlpha(static_cast<std::int32_t>((1.0f - a) * 255.0f));
    context.fillRect(kScreen);
    // This must follow the drawing, because it may start another fade in the same event and
    // replace the carried part.
    self->endScreenFadeAt(a);
    return false;
}

// The state is Shown until drawDialogFade ends and sets FadedIn. Without a panel or with zero
// seconds no fade runs, the state stays Shown and the completion is not called.
void kelApplication::showDialog(kelLeaveDialog* dialog, kelDialogFadeKind kind, float seconds, kelFadeCallback completion) {
    if (!dialog) return;
    // The dialog opened last is drawn over the others and takes the input.
    std::erase_if(dialogOrder_, [&](kelLeaveDialog* d) { return d == dialog || !isOpen(d); });
    kelLeaveDialog* below = dialogOrder_.empty() ? nullptr : dialogOrder_.back();
    // The dialog was taken out of the order above, so opening it again moves it instead of listing
    // it twice: A, B becomes B, A, with B below.
    dialogOrder_.push_back(dialog);
    if (below) {
        for (xuiNode* part : {static_cast<xuiNode*>(dialog->frame), dialog->overlay}) raiseInTree(part, &root);
    }
    dialog->openAbove(below);
    xuiControl* panel = dialog->fadeControl();
    if (panel && seconds > 0.0f) beginDialogFadeIn(kind, panel, dialog->frame, seconds, completion);
    // This is set after the fade has begun, because finishRunningFades inside it may write the
    // state of the fade it cuts short.
    dialogState = DialogState::Shown;
}

void kelApplication::hideDialog(kelLeaveDialog* dialog, float seconds, kelFadeCallback completion) {
    if (!dialog) return;
    // Hiding comes first, because stateAfterClosing goes by which dialogs are still open.
    dialog->hide();
    xuiControl* panel = dialog->fadeControl();
    if (panel && seconds > 0.0f) {
        beginDialogFadeOut(panel, seconds, completion);
        dialogState = DialogState::FadingOut;
        return;
    }
    // Nothing fades, so nothing would end the state: it closes at once. A
    // fade-in still running would open it again at its end: it ends here.
    if (preRenderCallback == &kelApplication::drawDialogFade) finishRunningFades();
    // The completion is not called on this path, so a caller passing zero seconds does its
    // follow-up itself, as closeMissionDialog does.
    dialogState = stateAfterClosing();
    dialogFade.restoreTarget();
}

void kelApplication::beginDialogFadeIn(kelDialogFadeKind kind, xuiControl* panel, xuiFrame* frame, float seconds,
                                       kelFadeCallback completion) {
    // This must come before the fields are written, since it reads dialogFade.mode: with mode 1
    // already in place, a fade-out cut short would end as FadedIn.
    finishRunningFades();
    dialogFade.fromAlpha = 0.0f;
    dialogFade.toAlpha = 1.0f;
    dialogFade.completion = completion;
    dialogFade.mode = 1;
    dialogFade.kind = kind;
    // The callers have checked that seconds is above zero.
    dialogFade.rate = 1.0f / seconds;
    dialogFade.frame = frame;
    dialogFade.prepareFrame();
    // The panel is captured before the background, so that the background lacks it and
    // drawDialogFade can blend the two separately.
    dialogFade.captureTarget(panel);
    captureBackground();
}

void kelApplication::beginDialogFadeOut(xuiControl* panel, float seconds, kelFadeCallback completion) {
    // Frame and kind are not written for a fade-out; they stay as the last fade-in left them, and
    // the veil takes its colour from that frame.
    finishRunningFades();
    dialogFade.fromAlpha = 1.0f;
    dialogFade.toAlpha = 0.0f;
    dialogFade.mode = 2;
    dialogFade.rate = 1.0f / seconds;
    dialogFade.completion = completion;
    dialogFade.captureTarget(panel);
    captureBackground();
}

// Last step of both begin functions: it also installs drawDialogFade, so the event's other fields
// must be filled before the call.
void kelApplication::captureBackground() {
    // The screen as it stands without the panel, drawn once.
    xuiRenderContext context(&dialogFade.background);
    context.setClipRect(kScreen);
    root.invalidateAll();
    xuiInvalidateTraversal().traverse(&root);
    if (dialogFade.background.getTexture()) xuiRenderingTraversal(context).traverse(&root);
    // The marks served this off-screen drawing only; the screen itself is invalidated again when
    // the fade ends.
    root.clearDirtyRects();
    preRenderCallback = &kelApplication::drawDialogFade;
    preRenderEvent = &dialogFade;
    callbackContext = this;
    fadeInProgress = true;
}

// Each frame is put together from stored pictures, first the background, then the veil, then the
// panel. The live tree is not drawn here.
bool kelApplication::drawDialogFade(xuiRenderContext& context, void* application, void* event, float frameTime) {
    auto [self, fade] = fadeOf<kelFadeDialogEvent>(application, event);
    float a = 0.0f;
    if (!fade) return false;
    if (!self->stepFade(context, frameTime, *fade, a)) return true;
    context.blit(kScreen, &fade->background, 0, 0);
    const std::int32_t veil = fade->veilAlpha(a);
    if (fade->frame) context.setFillColour(fade->frame->red, fade->frame->green, fade->frame->blue);
    else context.setFillColour(0, 0, 0);
    context.setFillAlpha(veil);
    if (veil > 0) context.fillRect(kScreen);
    fade->carried.picture.setAlpha(alphaByte(a), 1);
    context.blit(kScreen, &fade->carried.picture, 0, 0);
    if (!fade->reached(a)) return false;

    const kelFadeCallback completion = fade->completion;
    fade->restoreTarget();
    fade->finishFrame();
    self->fadeInProgress = false;
    self->preRenderCallback = nullptr;
    self->preRenderEvent = nullptr;
    self->root.invalidateAll();
    self->dialogState = fade->mode == 1 ? DialogState::FadedIn : self->stateAfterClosing();
    // The completion comes after the state is set, so a dialog it opens keeps the state it gives
    // itself.
    if (completion) (self->*completion)();
    return false;
}

void kelApplication::onDelayElapsed(void* application, void* event, float frameTime) {
    auto* self = static_cast<kelApplication*>(application);
    auto* wait = static_cast<kelDelayEvent*>(event);
    if (!self || !wait || !wait->advance(frameTime)) return;
    // The callback is cleared before anything else is tested, so the delay fires once even when
    // there is no bar to raise.
    self->frameCallback = nullptr;
    self->frameCallbackEvent = nullptr;
    if (!self->pda || !self->pda->slideBars[0]) return;
    // The bar rises with the search's own instructions on it, not empty.
    if (self->activeScene == Scene::SearchScene)
        self->pda->showTextPanel(self->profile && self->profile->playingUnlimited ? kelPdaTextPanel::EyeSpyUnlimited
                                                                                   : kelPdaTextPanel::EyeSpy);
    // A scene left during the wait loses only the text panel; the bar still slides up.
    self->pda->slideBarUp(0.25f);
}

}  // namespace kel
