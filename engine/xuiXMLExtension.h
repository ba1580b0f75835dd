// The element factory of one namespace prefix: it makes the node of each of
// its element names and reads the element's own attributes in two passes
// (0 while the document is parsed, 1 over the finished tree).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xmlParser.h"
#include "engine/xuiXMLNodeCache.h"

namespace kel {

class xuiNode;

class xuiXMLExtension {
public:
    xuiXMLExtension(std::u16string prefix, std::u16string basePrefix);
    xuiXMLExtension(const xuiXMLExtension&) = delete;
    xuiXMLExtension& operator=(const xuiXMLExtension&) = delete;
    virtual ~xuiXMLExtension();

    // A new node for the element, or null when the name is not one of ours.
    virtual std::unique_ptr<xuiNode> createNode(std::u16string_view localName);
    // The element's own attributes for pass 0 or 1; parent is the node's
    // parent at that time (may be null).
    virtual void readAttributes(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes,
                                xuiXMLNodeCache& cache, std::int32_t phase);
    // The type id the element would get; 0 when it is not one of ours.
    virtual std::int32_t typeId(std::u16string_view prefix, std::u16string_view localName);
    // Once the document element has closed, before pass 1: what the readers
    // of pass 0 left running is finished here.
    virtual void finishFirstPass();
    // Once pass 1 is over, or has failed: what its readers left running is
    // finished here, raising the first error it met.
    virtual void finishSecondPass();

    const std::u16string& getPrefix() const { return prefix_; }
    const std::u16string& getBasePrefix() const { return basePrefix_; }

private:
    std::u16string prefix_;
    std::u16string basePrefix_;
};

// Value syntaxes every reader shares. All take the text as xmlGetAttribute
// gives it ("@" already resolved).

// The runtime's integer conversion: leading blanks, a sign, the leading
// digits; 0 when there are none; saturates to the 32-bit range.
std::int32_t xuiToInt(std::u16string_view text);
// The runtime's floating conversion of the leading number; 0 when none.
float xuiToFloat(std::u16string_view text);
// Exactly "true".
bool xuiToBool(std::u16string_view text);

// xmlGetAttribute(defaultText, ...) converted.
std::int32_t xuiGetIntAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                                std::u16string_view defaultText = u"");
float xuiGetFloatAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                           std::u16string_view defaultText = u"");
std::u16string xuiGetTextAttribute(const xmlAttributeList& attributes, std::u16string_view name,
                                   std::u16string_view defaultText = u"");
// The node named by the attribute's id when it is a T answering isA(kind);
// null otherwise, an absent attribute included (it is looked up as the empty id).
template <class T>
T* xuiGetReference(const xmlAttributeList& attributes, std::u16string_view name, const xuiXMLNodeCache& cache,
                   std::int32_t kind) {
    return cache.findAs<T>(xmlGetAttributeView(u"", attributes, name), kind);
}

}  // namespace kel
