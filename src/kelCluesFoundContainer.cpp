/*
 * Brings the clue dialog in by steps, driven by the reveal state. prepare finds and hides the
 * parts, show arms the state, and the next two update calls start the fades: first the frame and
 * picture with the sound, then the texts and button. prepare must come before show, which looks
 * nothing up; parts that were not found are null and are skipped.
 */
#include "src/kelCluesFoundContainer.h"

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "src/kelButtonFade.h"
#include "src/kelFormat.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

namespace {

// Switched together, so a hidden part also loses its update and event flags.
constexpr std::uint32_t kLive = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;
constexpr std::size_t kClueIdLength = 60;

void setLive(xuiNode* node, bool on) {
    if (node) node->setFlags(kLive, on);
}

// Shown from alpha 0, fading to 1.
void fadeIn(xuiImage* image, float seconds) {
    if (!image) return;
    setLive(image, true);
    // Set before fadeTo so the fade begins at 0, whatever alpha an earlier showing left.
    image->setAlpha(0.0f);
    image->fadeTo(1.0f, seconds, 0.0f);
}

void fadeIn(xuiLabel* label, float seconds) {
    if (!label) return;
    setLive(label, true);
    label->setAlpha(0.0f);
    label->fadeTo(1.0f, seconds, 0.0f);
}

}  // namespace

kelCluesFoundContainer::kelCluesFoundContainer() : kelNode<xuiContainer>(kelNodeType::CluesFoundContainer) {}

void kelCluesFoundContainer::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a,
                                            xuiXMLNodeCache& cache) {
    revealSound = xuiGetReference<xuiSFX>(a, u"sfx", cache, xuiNodeType::SFX);
}

void kelCluesFoundContainer::prepare(std::int32_t clue) {
    setLive(this, false);
    auto part = [this](std::int32_t type, std::u16string_view id) {
        return xuiNodeSearchTraversal::findById(this, type, id);
    };
    if (auto* clues = xuiContainer::fromNode(part(xuiNodeType::Container, u"cluefoundclues"))) {
        // All the clue pictures are hidden, because the one of an earlier clue may still be
        // showing.
        for (std::int32_t i = 0; i < clues->childCount(); ++i) {
            xuiControl* child = clues->childAt(i);
            if (child && child->isA(xuiNodeType::Image)) setLive(child, false);
        }
        // Clue 7 looks for the image "clue07"; if there is none, cluePicture is null and the
        // dialog comes in without it.
        std::u16string id = kelFormat(u"clue%02d", {clue});
        if (id.size() > kClueIdLength) id.resize(kClueIdLength);
        cluePicture = dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(clues, xuiNodeType::Image, id));
    } else {
        // Dropped so that a picture found by an earlier call is not faded in again.
        cluePicture = nullptr;
    }
    frame = dynamic_cast<xuiImage*>(part(xuiNodeType::Image, u"cluedlg"));
    if (frame) {
        frame->setFrame(0);
        frame->setAlpha(0.0f);
        setLive(frame, false);
    }
    firstLabel = dynamic_cast<xuiLabel*>(part(xuiNodeType::Label, u"cluefoundlabel1"));
    secondLabel = dynamic_cast<xuiLabel*>(part(xuiNodeType::Label, u"cluefoundlabel2"));
    okButton = dynamic_cast<kelAllButton*>(part(kelNodeType::AllButton, u"cluefoundokbutton"));
    setLive(firstLabel, false);
    setLive(secondLabel, false);
    setLive(okButton, false);
    reveal = kelClueReveal::Prepared;
}

void kelCluesFoundContainer::show() {
    setLive(this, true);
    invalidate();
    reveal = kelClueReveal::Starting;
}

void kelCluesFoundContainer::update(float dt) {
    xuiContainer::update(dt);
    if (reveal == kelClueReveal::Starting) {
        fadeIn(frame, kFrameFadeSeconds);
        fadeIn(cluePicture, kPartFadeSeconds);
        if (revealSound) revealSound->play();
        // Acted on by the next call: the else below keeps this one from going on to the texts.
        reveal = kelClueReveal::Texts;
    } else if (reveal == kelClueReveal::Texts) {
        reveal = kelClueReveal::Shown;
        fadeIn(firstLabel, kPartFadeSeconds);
        fadeIn(secondLabel, kPartFadeSeconds);
        setLive(okButton, true);
        // The button keeps its fade in its own fields, so it goes through this helper and not
        // fadeIn.
        kelStartButtonFade(okButton, 0.0f, 1.0f, kPartFadeSeconds);
    }
}

}  // namespace kel
