#include "src/kelLevelSlot.h"

#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"

namespace kel {

namespace {

// The node's parent as a container and the node as its control child; null
// when it does not sit in a container.
xuiContainer* containerOf(xuiNode* node) {
    if (!node || !node->builtAs(xuiNode::BuiltControl)) return nullptr;
    return xuiContainer::fromNode(node->getParent());
}

}  // namespace

std::unique_ptr<xuiNode> kelDetachNode(xuiNode* node) {
    if (!node || !node->getParent()) return nullptr;
    if (xuiContainer* container = containerOf(node)) return container->removeChild(static_cast<xuiControl*>(node));
    if (xuiGroup* group = xuiGroup::fromNode(node->getParent())) return group->removeChild(node);
    return nullptr;
}

kelLevelSlot::~kelLevelSlot() = default;

xuiNode* kelLevelSlot::put(std::unique_ptr<xuiNode> level) {
    // A level still standing in goes first, so its placeholder is never lost.
    if (level_) releaseLevel();
    if (!level) return nullptr;
    level_ = level.get();
    xuiContainer* container = containerOf(placeholder_);
    if (container && level->builtAs(xuiNode::BuiltControl)) {
        std::unique_ptr<xuiControl> control(static_cast<xuiControl*>(level.release()));
        std::unique_ptr<xuiControl> old = container->replaceChild(static_cast<xuiControl*>(placeholder_), std::move(control));
        parked_ = std::move(old);
    } else {
        parked_ = std::move(level);
    }
    return level_;
}

void kelLevelSlot::release() {
    releaseLevel();
    document_.reset();
}

void kelLevelSlot::releaseLevel() {
    if (level_) {
        xuiContainer* container = containerOf(level_);
        if (container && parked_ && parked_.get() == placeholder_) {
            std::unique_ptr<xuiControl> placeholder(static_cast<xuiControl*>(parked_.release()));
            std::unique_ptr<xuiControl> old = container->replaceChild(static_cast<xuiControl*>(level_), std::move(placeholder));
            // The placeholder stays with us when the level's node was not there after all.
            if (!old && placeholder) parked_ = std::move(placeholder);
        } else if (parked_.get() == level_) {
            parked_.reset();
        } else {
            (void)kelDetachNode(level_);
        }
        level_ = nullptr;
    }
}

void kelLevelSlot::unbind() {
    release();
    placeholder_ = nullptr;
    parked_.reset();
}

}  // namespace kel
