// The clue dialog's contents: the picture of the clue a completed level has
// revealed, its frame, two texts and the OK button, brought in one step per
// frame once shown.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelAllButton;
class kelXMLExtension;
class xuiImage;
class xuiLabel;
class xuiSFX;

struct kelClueReveal {
    enum : std::int32_t { Prepared = 0, Starting = 2, Texts = 3, Shown = 4 };
};

class kelCluesFoundContainer : public kelNode<xuiContainer> {
public:
    kelCluesFoundContainer();

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;

    // Hides the dialog and all its parts and picks the clue's picture.
    void prepare(std::int32_t clue);
    // Shows the dialog; the parts come in on the next frames.
    void show();

    static constexpr float kFrameFadeSeconds = 1.0f;
    static constexpr float kPartFadeSeconds = 0.25f;

    // Pieces found under the dialog (not owned; null when missing).
    xuiImage* cluePicture = nullptr;
    xuiImage* frame = nullptr;
    xuiLabel* firstLabel = nullptr;
    xuiLabel* secondLabel = nullptr;
    kelAllButton* okButton = nullptr;
    xuiSFX* revealSound = nullptr;  // "sfx"
    std::int32_t reveal = kelClueReveal::Prepared;
};

}  // namespace kel
