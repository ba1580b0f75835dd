// Searches a tree by type and id: a node before its children, first child first.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kel {

class xuiContainer;
class xuiGroup;
class xuiNode;

struct xuiNodeQuery {
    enum : std::int32_t { First = 0, Nth = 1, ById = 2, All = 3 };

    std::int32_t mode = First;
    std::int32_t type = 0;     // asked with xuiNode::isA
    std::int32_t n = 0;        // Nth, counting from 0
    std::int32_t counter = 0;  // Nth
    std::u16string_view id;    // ById: compared exactly
    xuiNode* result = nullptr;
    std::vector<xuiNode*> results;  // All, in walk order
};

class xuiNodeSearchTraversal {
public:
    virtual ~xuiNodeSearchTraversal();

    // All of them give null (or nothing) for a null root.
    static xuiNode* findFirstOfType(xuiNode* root, std::int32_t type);
    static xuiNode* findFirstOfTypeSafe(xuiNode* root, std::int32_t type);
    static xuiNode* findById(xuiNode* root, std::int32_t type, std::u16string_view id);
    static xuiNode* findByIdSafe(xuiNode* root, std::int32_t type, std::u16string_view id);
    static void findAllOfType(std::vector<xuiNode*>& out, xuiNode* root, std::int32_t type);
    static void findAllOfTypeSafe(std::vector<xuiNode*>& out, xuiNode* root, std::int32_t type);

    // True when the search is over.
    static bool visit(xuiNode* node, xuiNodeQuery& query);
    static bool visitContainerChildren(xuiContainer* container, xuiNodeQuery& query);
    static bool visitGroupChildren(xuiGroup* group, xuiNodeQuery& query);
};

}  // namespace kel
