/*
 * Switches the shown thumbnail and picture from one level to the next.
 */
#include "src/kelTilePicture.h"

#include "engine/xuiImage.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelNodeVisibility.h"
#include "src/kelTilePulse.h"

namespace kel {

namespace {

xuiImage* findImage(xuiNode* under, const std::u16string& id) {
    return dynamic_cast<xuiImage*>(xuiNodeSearchTraversal::findById(under, xuiNodeType::Image, id));
}

}  // namespace

xuiImage* kelTilePicture::choose(xuiNode* under, const std::u16string& levelName) {
    kelHideNode(thumbnail);
    thumbnail = findImage(under, u"minigame_thumb_" + levelName);
    kelShowNode(thumbnail);

    if (picture) {
        // Restored before the new lookup, because the same picture may be chosen again: one that
        // came with alpha 0.3 and was faded to 1 must read 0.3 below, not 1.
        picture->setAlpha(savedAlpha);
        kelHideNode(picture);
    }
    picture = findImage(under, u"minigame_" + levelName);
    if (!picture) return nullptr;
    savedAlpha = picture->getAlpha();
    kelShowNode(picture);
    kelSetAlphaStill(picture, savedAlpha);
    return picture;
}

}  // namespace kel
