// A search area with the structure a scene gives it, built in code: the
// area's root, scene and object holder, the object list, the ten line
// images and the feedback templates, with pieces on test pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xuiTexture.h"
#include "src/kelEyeSpyAnimation.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyObjects.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelImage.h"
#include "src/kelInteractiveSet.h"
#include "tests/support/FakePicture.h"

namespace kel::test {

class SearchSceneTree {
public:
    SearchSceneTree() {
        auto root = std::make_unique<xuiContainer>();
        auto scene = std::make_unique<xuiContainer>();
        auto holder = std::make_unique<kelEyeSpyObjects>();
        this->holder = holder.get();
        scene->addChild(std::move(holder));
        this->root = root.get();
        root->addChild(std::move(scene));
        for (std::int32_t i = 0; i < kelFeedback::Count; ++i) {
            auto t = std::make_unique<kelEyeSpyAnimation>();
            t->setId(kelFeedbackAnimationNames[static_cast<std::size_t>(i)]);
            t->setTexture(picture(8, 4, 0xff00ff00u));  // two frames of 4 x 4
            t->setFrameSize(4, 4);
            t->setRect(0, 0, 4, 4, false);
            t->setFlagWord(xuiNodeFlags::Traverse);
            root->addChild(std::move(t));
        }
        area.addChild(std::move(root));
        auto list = std::make_unique<kelEyeSpyPlaylist>();
        this->list = list.get();
        list->px = 10;
        list->py = 600;
        list->pw = 120;
        list->ph = 30;
        area.addChild(std::move(list));
        for (std::int32_t k = 0; k < kelEyeSpyPlaylist::kSlotCount; ++k) {
            auto line = std::make_unique<kelImage>();
            line->setId(u"scroll_line" + std::u16string(1, static_cast<char16_t>(u'0' + k)));
            line->setTexture(picture(100, 2));
            area.addChild(std::move(line));
        }
        area.objectList = this->list;
        this->list->searchArea = &area;
        area.pw = 1024;
        area.ph = 620;
        area.bindFeedbackAnimations();
    }

    // A w x h texture of one colour, kept alive by the tree.
    xuiTexture* picture(int w, int h, std::uint32_t argb = 0xff000000u) {
        pictures_.push_back(std::make_unique<FakePicture>(w, h, argb));
        textures_.push_back(std::make_unique<xuiTexture>(&pictures_.back()->record));
        return textures_.back().get();
    }
    FakePicture& lastPicture() { return *pictures_.back(); }

    // An opaque w x h piece at (x, y) in the object holder.
    kelEyeSpyImage* addPiece(const std::u16string& id, int x, int y, int w = 10, int h = 10) {
        auto piece = std::make_unique<kelEyeSpyImage>();
        piece->setId(id);
        piece->setTexture(picture(w, h));
        piece->setRect(x, y, w, h, false);
        kelEyeSpyImage* raw = piece.get();
        holder->addChild(std::move(piece));
        return raw;
    }

    template <class Set = kelEyeSpySet>
    Set* addSet(const std::u16string& id, const std::vector<kelEyeSpyImage*>& pieces,
                std::vector<std::u16string> names = {}) {
        auto set = std::make_unique<Set>();
        set->setId(id);
        set->pieces = pieces;
        for (kelEyeSpyImage* p : pieces) p->set = set.get();
        set->names = names.empty() ? std::vector<std::u16string>(pieces.size(), id) : std::move(names);
        Set* raw = set.get();
        list->addChild(std::move(set));
        return raw;
    }

    // n one-piece sets "s0".. with pieces "obj0".. in a row.
    void addSets(int n) {
        for (int i = 0; i < n; ++i) {
            const std::u16string k = fromNumber(i);
            addSet(u"s" + k, {addPiece(u"obj" + k, 20 * i, 0)});
        }
    }

    // Slot k takes the list's child k.
    void listInOrder() {
        for (std::int32_t k = 0; k < kelEyeSpyPlaylist::kSlotCount; ++k) list->slots[static_cast<std::size_t>(k)] = list->setAt(k);
        list->layoutSlots(true);
    }

    static std::u16string fromNumber(int n) {
        std::u16string s;
        for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
        return s;
    }

    kelEyeSpyArea area;
    xuiContainer* root = nullptr;
    kelEyeSpyObjects* holder = nullptr;
    kelEyeSpyPlaylist* list = nullptr;

private:
    std::vector<std::unique_ptr<FakePicture>> pictures_;
    std::vector<std::unique_ptr<xuiTexture>> textures_;
};

}  // namespace kel::test
