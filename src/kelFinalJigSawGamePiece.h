// One piece of the finale's jigsaw: it brings its own pictures (loose,
// placed, highlight, shadow) instead of being cut, and its highlight pulses
// while it is dragged.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelJigSawGamePiece.h"

namespace kel {

class kelXMLExtension;

class kelFinalJigSawGamePiece : public kelJigSawGamePiece {
public:
    kelFinalJigSawGamePiece();
    ~kelFinalJigSawGamePiece() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    void render(xuiRenderContext& context) override;
    void placeAtHome() override;
    void setDragged(bool taken, bool flyBack) override;
    void setRotation(float degrees) override;
    void syncShadowScale() override;
    void rebuildHighlightTexture();

    xuiTexture* texUp = nullptr;  // the image's texture; not owned
    xuiTexture* texDown = nullptr;
    xuiTexture* texShadow = nullptr;
    std::int32_t buildIndex = 0;
    kelJigSawPulse pulse;  // its value is the highlight's alpha

private:
    std::unique_ptr<xuiTexture> transformedShadow_;
    std::unique_ptr<xuiTexture> transformedHighlight_;
};

}  // namespace kel
