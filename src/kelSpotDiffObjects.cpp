/*
 * Checks that a level's two pictures hold matching pieces before they are relied on as twins. Each
 * requested layout is searched for its two sides, their pieces are gathered in child order and
 * compared index by index, and the first mismatch is returned as text.
 */
#include "src/kelSpotDiffObjects.h"

#include <vector>

#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelNodeTypes.h"

namespace kel {

kelSpotDiffObjects::kelSpotDiffObjects() : kelNode<xuiContainer>(kelNodeType::SpotDiffObjects) {}

namespace {

xuiContainer* containerBelow(xuiNode* root, const char16_t* id) {
    return xuiContainer::fromNode(xuiNodeSearchTraversal::findById(root, xuiNodeType::Container, id));
}

// Looks at direct children only and keeps their order, since position in the list is what pairs a
// piece with its twin.
std::vector<xuiNode*> piecesOf(xuiContainer* side, std::int32_t pieceType) {
    std::vector<xuiNode*> pieces;
    for (std::int32_t i = 0; i < side->childCount(); ++i)
        if (xuiNode* child = side->childAt(i); child && child->isA(pieceType)) pieces.push_back(child);
    return pieces;
}

std::u16string layoutProblem(xuiNode* levelData, const char16_t* name, std::int32_t pieceType,
                             const std::function<std::int32_t(xuiNode*)>& sideOf) {
    const std::u16string layoutName(name);
    xuiContainer* layout = containerBelow(levelData, name);
    if (!layout) return u"no layout \"" + layoutName + u"\"";
    // Both sides are sought below the layout, not the level data, because the two layouts use the
    // same side names.
    xuiContainer* left = containerBelow(layout, u"leftside");
    xuiContainer* right = containerBelow(layout, u"rightside");
    if (!left || !right) return u"layout \"" + layoutName + u"\" lacks \"leftside\" or \"rightside\"";
    const std::vector<xuiNode*> lefts = piecesOf(left, pieceType);
    const std::vector<xuiNode*> rights = piecesOf(right, pieceType);
    // Equal counts are needed before the loop, which indexes both lists with one counter. Two
    // empty sides pass.
    if (lefts.size() != rights.size())
        return u"layout \"" + layoutName + u"\" has " + std::u16string(lefts.size() < rights.size() ? u"fewer" : u"more") +
               u" pieces on the left than on the right";
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        // Order counts, not just membership: a, b on the left against b, a on the right is
        // reported at the first piece.
        if (lefts[i]->getId() != rights[i]->getId())
            return u"layout \"" + layoutName + u"\": \"" + lefts[i]->getId() + u"\" on the left stands where \"" +
                   rights[i]->getId() + u"\" stands on the right";
        // Testing the left id is enough, as the ids were just found equal.
        if (lefts[i]->getId().empty()) return u"layout \"" + layoutName + u"\" has a piece without an id";
        if (sideOf(lefts[i]) != 0 || sideOf(rights[i]) != 1)
            return u"layout \"" + layoutName + u"\": \"" + lefts[i]->getId() + u"\" has the wrong side on a picture";
    }
    return {};
}

}  // namespace

// The right layout is examined only once the left one is sound, so one call describes at most one
// problem. sideOf must be callable if there are pieces to compare.
std::u16string kelTwinPicturesProblem(xuiNode* levelData, std::int32_t pieceType, bool bothLayouts,
                                      const std::function<std::int32_t(xuiNode*)>& sideOf) {
    if (!levelData) return u"no level data";
    std::u16string problem = layoutProblem(levelData, u"left", pieceType, sideOf);
    if (problem.empty() && bothLayouts) problem = layoutProblem(levelData, u"right", pieceType, sideOf);
    return problem;
}

}  // namespace kel
