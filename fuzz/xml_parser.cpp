// Arbitrary bytes through the XML reader with a handler that reads every
// attribute the way element readers do.
#include <cstddef>
#include <cstdint>

#include "engine/Exception.h"
#include "engine/xmlParser.h"

namespace {

class Walker : public kel::xmlParser {
public:
    std::size_t seen = 0;
    int depth = 0;
    void startElement(std::u16string_view name, const kel::xmlAttributeList& attributes) override {
        ++depth;
        seen += name.size();
        for (std::size_t i = 0; i < attributes.size(); ++i)
            seen += kel::xmlGetAttribute(u"", attributes, attributes.name(i)).size();
        seen += attributes.hasAttribute(u"id") ? 1 : 0;
        seen += kel::xmlGetAttribute(u"dflt", attributes, u"x").size();
    }
    void endElement(std::u16string_view name) override {
        --depth;
        seen += name.size();
    }
    void characterData(std::u16string_view text) override { seen += text.size(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::xmlStringTable table;
    table.set(u"a", u"A text");
    table.set(u"", u"empty key");
    Walker walker;
    walker.setStringTable(&table);
    int flags = size > 0 && (data[size - 1] & 1) ? kel::xmlParseCharacterData : 0;
    try {
        kel::xmlParseBuffer(data, size, &walker, flags);
    } catch (const kel::Exception&) {
        // a refused encoding is reported this way
    }
    return 0;
}
