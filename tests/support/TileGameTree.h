// The parts of a tile game's tree its tests build by hand: the game's first
// child holding the level's picture, and the level's board of frames and of
// the "shadows", "objects" and "overlays" containers.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>

#include "engine/xuiContainer.h"
#include "engine/xuiImage.h"
#include "engine/xuiRect.h"
#include "engine/xuiTexture.h"

namespace kel::test {

// The picture image of that id over the texture at the rectangle, added to
// the game in a container of its own; the image.
inline xuiImage* addLevelPicture(xuiContainer& game, const char16_t* id, xuiTexture* texture, const xuiRect& at) {
    auto pictures = std::make_unique<xuiContainer>(xuiNodeType::Container);
    auto image = std::make_unique<xuiImage>();
    image->setId(id);
    image->setTexture(texture);
    image->setRect(at.x, at.y, at.w, at.h, false);
    xuiImage* picture = image.get();
    pictures->addChild(std::move(image));
    game.addChild(std::move(pictures));
    return picture;
}

// A board with an image for each frame id, then the "shadows", "objects"
// and "overlays" containers holding that many empty images each.
inline std::unique_ptr<xuiContainer> tileBoard(std::initializer_list<const char16_t*> frames,
                                               std::array<int, 3> images) {
    auto board = std::make_unique<xuiContainer>(xuiNodeType::Container);
    for (const char16_t* id : frames) {
        auto frame = std::make_unique<xuiImage>();
        frame->setId(id);
        board->addChild(std::move(frame));
    }
    const char16_t* parts[3] = {u"shadows", u"objects", u"overlays"};
    for (int p = 0; p < 3; ++p) {
        auto part = std::make_unique<xuiContainer>(xuiNodeType::Container);
        part->setId(parts[p]);
        for (int i = 0; i < images[p]; ++i) part->addChild(std::make_unique<xuiImage>());
        board->addChild(std::move(part));
    }
    return board;
}

}  // namespace kel::test
