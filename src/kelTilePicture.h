// A tile game's level picture and its thumbnail, the images "minigame_" +
// level and "minigame_thumb_" + level. Choosing a level hides the last one's
// pair and gives its picture back the alpha it came with.
#pragma once

#include <string>

namespace kel {

class xuiNode;
class xuiImage;

class kelTilePicture {
public:
    // Shows the level's thumbnail and picture, its alpha kept still; the
    // picture, or null when the level has none.
    xuiImage* choose(xuiNode* under, const std::u16string& levelName);

    xuiImage* picture = nullptr;
    xuiImage* thumbnail = nullptr;
    float savedAlpha = 1.0f;
};

}  // namespace kel
