/*
 * Walks a node tree depth first, with one query struct carrying both the question and the answer.
 * The static finders fill in a query and start visit, which tests a node and then hands its
 * children to the container or group helper, and these call visit again. A true return travels
 * straight up through the recursion and ends the walk.
 */
#include "engine/xuiNodeSearchTraversal.h"

#include "engine/xuiContainer.h"
#include "engine/xuiGroup.h"

namespace kel {

xuiNodeSearchTraversal::~xuiNodeSearchTraversal() = default;

xuiNode* xuiNodeSearchTraversal::findFirstOfType(xuiNode* root, std::int32_t type) {
    if (root == nullptr) return nullptr;
    xuiNodeQuery query;
    query.mode = xuiNodeQuery::First;
    query.type = type;
    visit(root, query);
    return query.result;
}

xuiNode* xuiNodeSearchTraversal::findFirstOfTypeSafe(xuiNode* root, std::int32_t type) {
    return findFirstOfType(root, type);
}

xuiNode* xuiNodeSearchTraversal::findById(xuiNode* root, std::int32_t type, std::u16string_view id) {
    if (root == nullptr) return nullptr;
    xuiNodeQuery query;
    query.mode = xuiNodeQuery::ById;
    query.type = type;
    // The query holds only a view, so the caller's text must stay valid until the walk ends.
    query.id = id;
    visit(root, query);
    return query.result;
}

xuiNode* xuiNodeSearchTraversal::findByIdSafe(xuiNode* root, std::int32_t type, std::u16string_view id) {
    return findById(root, type, id);
}

void xuiNodeSearchTraversal::findAllOfType(std::vector<xuiNode*>& out, xuiNode* root, std::int32_t type) {
    // Cleared before the null test, so a null root leaves no results from an earlier search.
    out.clear();
    if (root == nullptr) return;
    xuiNodeQuery query;
    query.mode = xuiNodeQuery::All;
    query.type = type;
    visit(root, query);
    out = std::move(query.results);
}

void xuiNodeSearchTraversal::findAllOfTypeSafe(std::vector<xuiNode*>& out, xuiNode* root, std::int32_t type) {
    findAllOfType(out, root, type);
}

bool xuiNodeSearchTraversal::visit(xuiNode* node, xuiNodeQuery& query) {
    if (node == nullptr) return false;
    if (node->isA(query.type)) {
        switch (query.mode) {
            case xuiNodeQuery::First:
                query.result = node;
                return true;
            case xuiNodeQuery::Nth:
                // With n = 2, the first two matches raise counter to 2 and the third is returned.
                if (query.counter == query.n) {
                    query.result = node;
                    return true;
                }
                ++query.counter;
                break;
            case xuiNodeQuery::ById:
                // Reached only after the type test, so a node with the right id but another type
                // is passed over and its children are still searched.
                if (node->getId() == query.id) {
                    query.result = node;
                    return true;
                }
                break;
            case xuiNodeQuery::All:
                // Never ends the walk, so matches nested below this one are collected too.
                query.results.push_back(node);
                break;
            default:
                break;
        }
    }
    if (xuiContainer* container = xuiContainer::fromNode(node)) return visitContainerChildren(container, query);
    if (xuiGroup* group = xuiGroup::fromNode(node)) return visitGroupChildren(group, query);
    return false;
}

bool xuiNodeSearchTraversal::visitContainerChildren(xuiContainer* container, xuiNodeQuery& query) {
    // The count is read once, so the children must not change during the walk.
    const std::int32_t count = container->childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (visit(container->childAt(i), query)) return true;
    }
    return false;
}

bool xuiNodeSearchTraversal::visitGroupChildren(xuiGroup* group, xuiNodeQuery& query) {
    const std::int32_t count = group->childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (visit(group->childAt(i), query)) return true;
    }
    return false;
}

}  // namespace kel
