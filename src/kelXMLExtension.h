// The element factory of the game's "mir" elements: it makes each element's
// game class, hands the attributes to that class's reader in the reader's
// pass, and holds the few readers of its own (the pause overlay container
// and the marks of the special and hidden items).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiNode.h"
#include "engine/xuiXMLExtension.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNodeTypes.h"

namespace kel {

class kelPauseButton;

// "mir": the prefix of the game's elements, here and in the saved files.
extern const std::u16string kelNamespacePrefix;

class kelXMLExtension : public xuiXMLExtension {
public:
    // Prefix "mir" on the toolkit's (empty) prefix.
    kelXMLExtension();
    ~kelXMLExtension() override;

    // A new node of the element's class, or null for a name not in the table.
    std::unique_ptr<xuiNode> createNode(std::u16string_view localName) override;
    // Runs the node's reader when this is the reader's pass.
    void readAttributes(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes, xuiXMLNodeCache& cache,
                        std::int32_t phase) override;
    // 166 for "imagefader", 0 for every other name.
    std::int32_t typeId(std::u16string_view prefix, std::u16string_view localName) override;
    // The pass in which the reader of a node of that type acts
    // (xuiReadPass::First or Second), or xuiReadPass::None.
    static std::int32_t readPass(std::int32_t type);

    // The readers of the table, one per element that has one.
#define KEL_DECLARE_READER(element, name, cls, id, kinds, reader, pass) \
    void reader(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes, xuiXMLNodeCache& cache);
#define KEL_NO_READER(...)
    KEL_NODE_TYPES(KEL_DECLARE_READER, KEL_DECLARE_READER, KEL_NO_READER)
#undef KEL_DECLARE_READER
#undef KEL_NO_READER

    // The pause button read most recently in this document, or null; the
    // pause button's reader sets it, the overlay container takes it.
    kelPauseButton* lastPauseButton() const;
    void setLastPauseButton(kelPauseButton* button);

private:
    xuiNodeGuard lastPauseButton_;
};

// Exactly "true"; every other text (upper case and "1" included) is false.
bool kelParseBool(std::u16string_view text);
// "center" 1, "right" 2, anything else 0 (left).
std::int32_t kelParseHorizontalAlign(std::u16string_view text);
// "middle" 1, "bottom" 2, anything else 0 (top).
std::int32_t kelParseVerticalAlign(std::u16string_view text);
// The node of any kind that the attribute names by id, or null.
xuiNode* kelGetNodeAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                             const xuiXMLNodeCache& cache);
// A picture of a two-picture game: its "side" ("left" 0, "right" 1, else
// unchanged) and its frame origin ("ox", "oy"; 0 when absent).
void kelReadPictureSide(const xmlAttributeList& attributes, std::int32_t& side, xuiImage& picture);
// The node registered under id when it answers isA(type), else null.
xuiNode* kelFindNodeByIdOfType(std::u16string_view id, const xuiXMLNodeCache& cache, std::int32_t type);

}  // namespace kel
