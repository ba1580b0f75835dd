// Turns an XML document into a node tree. Each element is made by the
// factory registered for its prefix; the attributes every node shares are
// applied when it is attached, each element's own attributes are read by
// its factory while parsing (pass 0) or over the finished tree (pass 1), so
// that references by id to later elements resolve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiDocument.h"
#include "engine/xuiXMLExtension.h"
#include "engine/xuiXMLNodeCache.h"

namespace kel {

// A loaded document. It also keeps the nodes that were read under a
// container without becoming its children (resources, records), so that they
// are deleted with the document.
class xuiXMLDocument : public xuiDocument {
public:
    xuiXMLDocument();
    ~xuiXMLDocument() override;

    void adoptOrphan(std::unique_ptr<xuiNode> node);
    const std::vector<std::unique_ptr<xuiNode>>& orphans() const { return orphans_; }

private:
    std::vector<std::unique_ptr<xuiNode>> orphans_;
};

// What pass 1 needs of an element: its node, the factory of its prefix and
// its attributes, kept as a run in the parser's pending blocks (with the
// string table they resolve against).
struct xuiXMLPendingElement {
    const xuiNode* node = nullptr;
    xuiXMLExtension* extension = nullptr;
    const xmlStringTable* table = nullptr;
    const char16_t* run = nullptr;  // the pairs' lengths, then their texts
    std::uint32_t pairCount = 0;
};

// Splits at the first ':'; without one the prefix is empty.
void xuiSplitQualifiedName(std::u16string_view name, std::u16string_view& prefix, std::u16string_view& local);
// The "flags" syntax: words of at most 10 characters ("traverse" 1, "update"
// 2, "render" 4, "events" 8) separated by white space and commas.
std::uint32_t xuiParseNodeFlags(std::u16string_view text);

class xuiContainer;
class xuiControl;

// The container's "alpha" and the auto-size flags from "x", "y", "w", "h"
// (automatic when absent or empty).
void xuiApplyContainerAttributes(xuiContainer& container, const xmlAttributeList& attributes);
// "x", "y", "w", "h" through setRect with notification, and "clip".
void xuiApplyControlAttributes(xuiControl& control, const xmlAttributeList& attributes);

class xuiXMLParser : public xmlParser {
public:
    xuiXMLParser();
    ~xuiXMLParser() override;

    // Registers a factory under its prefix, replacing an earlier one; owned.
    void addExtension(std::unique_ptr<xuiXMLExtension> extension);
    xuiXMLExtension* findExtension(std::u16string_view prefix) const;

    // The tree of the file's document element "xui", or null (empty path,
    // unreadable or malformed file, no document element). Nothing made for a
    // document that fails is left behind. A parser reads one document.
    std::unique_ptr<xuiDocument> loadDocument(const std::u16string& path);
    // The same over bytes in memory.
    std::unique_ptr<xuiDocument> loadDocumentFromMemory(const void* data, std::size_t size);

    void startElement(std::u16string_view name, const xmlAttributeList& attributes) override;
    void endElement(std::u16string_view name) override;

    // The node made by the prefix's factory; null when it has none.
    virtual std::unique_ptr<xuiNode> createNode(std::u16string_view prefix, std::u16string_view localName);
    // Puts the node in its place (a child of parent, or kept for the
    // document), applies the common attributes, pushes groups and
    // containers, then runs pass 0.
    virtual void attachNode(std::u16string_view prefix, xuiNode* parent, std::unique_ptr<xuiNode> node,
                            const xmlAttributeList& attributes);
    virtual std::int32_t typeId(std::u16string_view prefix, std::u16string_view localName);

    xuiXMLNodeCache& nodeCache() { return cache_; }

protected:
    // The base prefix's readers first, then the factory's own.
    void runReadAttributes(xuiXMLExtension* extension, xuiNode* parent, xuiNode* node,
                           const xmlAttributeList& attributes, std::int32_t phase);
    void resolveNode(xuiNode* node);
    // Every factory's finishSecondPass; the first error raised comes out once all have run.
    void finishSecondPass();
    // Pass 1 over the finished tree in document order.
    void resolveTree(xuiNode* root);

private:
    template <class Parse>
    std::unique_ptr<xuiDocument> load(Parse&& parse);
    void reset();
    // Hands the finished document its orphans and drops everything else.
    std::unique_ptr<xuiDocument> takeResult();

    std::map<std::u16string, std::unique_ptr<xuiXMLExtension>, std::less<>> extensions_;
    std::map<std::u16string, std::u16string, std::less<>> basePrefixes_;
    // Asked for every element: the few factories by prefix, and each one's
    // chain of readers, base first (made when first asked for).
    struct Chain {
        xuiXMLExtension* links[16];
        std::size_t length = 0;
    };
    struct Known {
        std::u16string_view prefix;  // the factory's own
        xuiXMLExtension* extension;
        Chain chain;
        bool chained;
    };
    mutable std::vector<Known> known_;
    Known* known(std::u16string_view prefix) const;
    Chain chainOf(xuiXMLExtension* extension) const;
    xuiXMLNodeCache cache_;
    std::vector<xuiNode*> parents_;                // back: the parent of the next element
    struct OpenElement {
        xuiNode* node;  // null: the element made none
        bool pushed;    // it went on the parent stack
    };
    std::vector<OpenElement> open_;
    std::vector<std::unique_ptr<xuiNode>> loose_;  // made but in no child list
    void keepPending(const xuiNode* node, xuiXMLExtension* extension, const xmlAttributeList& attributes);
    // Room for length code units in the pending blocks.
    char16_t* keepRoom(std::size_t length);
    void clearPending();
    std::vector<xuiXMLPendingElement> pending_;  // in document order
    // The pending elements' attributes, filled block after block: a block
    // never moves, so pass 1 views it, and no large buffer is ever regrown.
    // An element's run holds each pair's two lengths (32 bits each, in two
    // code units), then the names and values one after the other.
    std::vector<std::unique_ptr<char16_t[]>> pendingBlocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockRoom_ = 0;
    xmlAttributeList resolving_;  // the element pass 1 reads
    std::vector<std::uint32_t> pendingByNode_;   // pending_ positions by node address, for pass 1
    // By pending_ position: no later element made a node at the same address.
    std::vector<std::uint8_t> latestAtAddress_;
    std::size_t nextPending_ = 0;  // where pass 2 expects the next node it reaches
    xuiDocument* result_ = nullptr;  // the closed document element, one of loose_
};

}  // namespace kel
