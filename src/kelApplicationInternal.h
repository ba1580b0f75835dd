// Small helpers the application's own files share; no other class uses them.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <string>
#include <type_traits>

#include "engine/gfvfs.h"
#include "src/kelApplication.h"
#include "engine/xuiContainer.h"
#include "engine/xuiDocument.h"
#include "engine/xuiGroup.h"
#include "engine/xuiImage.h"
#include "engine/xuiNode.h"
#include "engine/xuiTexture.h"
#include "src/kelApplicationLink.h"
#include "src/kelLeaveDialog.h"
#include "src/kelFormat.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeIndex.h"
#include "src/kelScore.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRect.h"

namespace kel::applicationDetail {

// One of the application's dialog references.
using kelDialogRef = kelLeaveDialog* kelApplication::*;

inline constexpr std::uint32_t kShowFlags = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;
inline constexpr std::uint32_t kAllFlags = kShowFlags | xuiNodeFlags::Traverse;

inline bool hasPicture(const xuiImage* image) {
    return image && image->getTexture() && image->getTexture()->getTexture();
}

// A file named as the archive or data folder holds it that is not there. A
// disk path (the save folder's files) is read as it is: missing, it gives
// nothing there without asking.
inline bool entryMissing(const std::u16string& path) {
    const bool onDisk = !path.empty() && (path[0] == u'/' || path.find(u':') != std::u16string::npos);
    return !onDisk && !gfvfsExists(path.c_str());
}

// Takes a node out of the root group, when it is there, and deletes it.
inline void dropFromRoot(xuiDocument& root, xuiNode* node) {
    if (node && node->getParent() == &root) (void)root.removeChild(node);
}

// The node as T when it is one (and answers its type), else null.
template <class T>
T* nodeAs(xuiNode* node) {
    return dynamic_cast<T*>(node);
}

template <class T>
T* linked(T* node, kelApplication* app) {
    if constexpr (std::is_base_of_v<kelApplicationLink, T>) {
        if (node) node->setApplication(app);
    }
    return node;
}

// The node moved to the end of its parent's children, drawn over its
// siblings; nothing for a node outside the tree under root (a fade may hold it).
inline void raiseInTree(xuiNode* node, const xuiNode* root) {
    if (!node || !node->getParent()) return;
    const xuiNode* top = node;
    while (top->getParent()) top = top->getParent();
    if (top != root) return;
    xuiNode* parent = node->getParent();
    if (auto* container = xuiContainer::fromNode(parent)) {
        auto* control = dynamic_cast<xuiControl*>(node);
        if (!control || container->indexOfChild(control) == container->childCount() - 1) return;
        container->addChild(container->removeChild(control));
    } else if (auto* group = dynamic_cast<xuiGroup*>(parent)) {
        group->addChild(group->removeChild(node));
    }
}

// The panel of a dialog, or null without either.
inline xuiControl* panelOf(kelLeaveDialog* dialog) { return dialog ? dialog->fadeControl() : nullptr; }

inline void setShown(xuiNode* node, bool shown) {
    if (node) node->setFlags(kShowFlags, shown);
}

// A first-time flag of the player; false without one.
inline bool firstTime(const kelMirelunePlayerProfile* profile, bool kelPlayerProfile::*flag) {
    return profile && profile->*flag;
}

inline bool playingUnlimited(const kelMirelunePlayerProfile* profile) { return profile && profile->playingUnlimited; }

inline void setShownIn(xuiNode* root, const char16_t* id, std::int32_t type, bool shown) {
    setShown(kelFindNodeByNameAndType(id, type, root), shown);
}

// The text of the label of that id under the panel, printed from its format;
// nothing without either label.
inline void printLabel(xuiNode* panel, const char16_t* formatId, const char16_t* targetId,
                std::initializer_list<kelFormatArg> args, std::size_t size) {
    auto* format = nodeAs<xuiLabel>(kelFindNodeByNameAndType(formatId, xuiNodeType::Label, panel));
    if (!format) return;
    std::u16string text = kelFormat(format->getText(), args);
    if (text.size() >= size) text.resize(size - 1);
    if (auto* target = nodeAs<xuiLabel>(kelFindNodeByNameAndType(targetId, xuiNodeType::Label, panel)))
        target->setText(text);
}

inline bool isOpen(const kelLeaveDialog* dialog) { return dialog && dialog->state == kelDialogOpenState::Open; }

// The player's score with the running total, kept within the counters' range.
inline std::int32_t runningScore(const kelPlayerProfile& profile, const kelScore& score) {
    const std::int64_t sum = static_cast<std::int64_t>(profile.score) + score.total;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The screen state whose general entry makes a scene active.
inline kelScreenId stateOfScene(kelSceneId scene) {
    static const kelScreenId states[] = {
        Screen::None,           Screen::MainMenu,       Screen::Map,         Screen::MissionSummary,
        Screen::SearchScene,    Screen::SpotDifference, Screen::TileSwap,    Screen::TileRotation,
        Screen::Placement,      Screen::Jigsaw,         Screen::WordSearch,  Screen::None,
        Screen::Unused16,       Screen::Pairs,          Screen::MatchThree,  Screen::Blocks,
        Screen::Mahjong,        Screen::MemorySequence, Screen::FinalJigsaw, Screen::FinalSilhouette,
        Screen::FinalPuzzle};
    static_assert(std::size(states) == Scene::Last + 1);
    return scene >= Scene::None && scene <= Scene::Last ? states[scene] : Screen::None;
}

inline kelSceneId sceneOfState(kelScreenId state) {
    if (state <= Screen::None) return Scene::None;
    for (kelSceneId scene = Scene::MainMenu; scene <= Scene::Last; ++scene)
        if (stateOfScene(scene) == state) return scene;
    return Scene::None;
}

inline std::int32_t alphaByte(float a) { return std::clamp(static_cast<std::int32_t>(a * 255.0f), 0, 255); }

inline constexpr xuiRect kScreen{0, 0, 1024, 768};

// A fade callback's application and event; the event null without either.
template <class Fade>
std::pair<kelApplication*, Fade*> fadeOf(void* application, void* event) {
    auto* self = static_cast<kelApplication*>(application);
    return {self, self ? static_cast<Fade*>(event) : nullptr};
}

}  // namespace kel::applicationDetail
