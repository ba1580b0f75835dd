// A dialog frame drawn from nine pictures: four corners, four edges tiled
// between them and a middle picture scaled to the frame's size.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiTexture;

// The ten pictures by attribute name; "diag_overlay" is read but never drawn.
#define KEL_DIALOG_IMAGE_PARTS(X) \
    X(TopLeft, u"diag_tleft")     \
    X(Top, u"diag_tmid")          \
    X(TopRight, u"diag_tright")   \
    X(Left, u"diag_left")         \
    X(Middle, u"diag_mid")        \
    X(Overlay, u"diag_overlay")   \
    X(Right, u"diag_right")       \
    X(BottomLeft, u"diag_bleft")  \
    X(Bottom, u"diag_bmid")       \
    X(BottomRight, u"diag_bright")

class kelDialogImage : public kelNode<xuiControl> {
public:
    enum Part : std::int32_t {
#define KEL_DIALOG_PART_ENUM(name, attribute) name,
        KEL_DIALOG_IMAGE_PARTS(KEL_DIALOG_PART_ENUM)
#undef KEL_DIALOG_PART_ENUM
        PartCount
    };

    kelDialogImage();
    ~kelDialogImage() override;

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Nothing unless every drawn picture is set.
    void render(xuiRenderContext& context) override;

    // The middle picture scaled for the current size, or null before the
    // first drawing.
    xuiTexture* scaledMiddle() const { return scaled_.get(); }

    xuiTexture* parts[PartCount] = {};  // not owned

private:
    // The scaled middle for size w x h; made again only when the size or the
    // middle picture changed.
    xuiTexture* middleFor(std::int32_t w, std::int32_t h);

    std::unique_ptr<xuiTexture> scaled_;
    const xuiTexture* scaledFrom_ = nullptr;
    std::int32_t scaledW_ = 0;
    std::int32_t scaledH_ = 0;
};

}  // namespace kel
