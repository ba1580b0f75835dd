// One place in the screens where a loaded file's node stands in for a node of
// the main document: the loader takes the node out of its file and puts it
// where the placeholder was; the release puts the placeholder back. Whichever
// of the two is out of the tree is held here, so nothing is lost or deleted
// twice, and the file's document lives here until the release.
#pragma once

#include <memory>

#include "engine/xuiDocument.h"
#include "engine/xuiNode.h"

namespace kel {

class kelLevelSlot {
public:
    kelLevelSlot() = default;
    kelLevelSlot(const kelLevelSlot&) = delete;
    kelLevelSlot& operator=(const kelLevelSlot&) = delete;
    ~kelLevelSlot();

    // The node of the main document that a level's node replaces.
    void bind(xuiNode* placeholder) { placeholder_ = placeholder; }
    xuiNode* placeholder() const { return placeholder_; }

    // Takes the level's node (detached from its document) and, when the
    // placeholder sits in a container, puts it in the placeholder's place.
    // Answers the node, now held by the screen or by this slot.
    xuiNode* put(std::unique_ptr<xuiNode> level);
    xuiNode* level() const { return level_; }

    // The level's document; owned until release.
    void setDocument(std::unique_ptr<xuiDocument> document) { document_ = std::move(document); }
    xuiDocument* document() const { return document_.get(); }
    std::unique_ptr<xuiDocument> takeDocument() { return std::move(document_); }

    // The placeholder back in its place, the level's node and document deleted.
    void release();
    // Forgets the placeholder too (the main document is going away).
    void unbind();

private:
    // The placeholder back in its place and the level's node deleted.
    void releaseLevel();

    xuiNode* placeholder_ = nullptr;
    xuiNode* level_ = nullptr;
    std::unique_ptr<xuiNode> parked_;  // the placeholder while the level stands in, or the level when it could not
    std::unique_ptr<xuiDocument> document_;
};

// Takes the node out of whatever holds it (a container or a group); null when
// it has no parent or the parent does not hold it.
std::unique_ptr<xuiNode> kelDetachNode(xuiNode* node);

}  // namespace kel
