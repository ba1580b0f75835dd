// Arbitrary bytes read as a string file, section "main".
#include <cstddef>
#include <cstdint>

#include "engine/Exception.h"
#include "engine/xmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kel::xmlStringTable table;
    kel::xmlStringParser parser(&table);
    try {
        parser.loadBuffer(u"main", data, size);
    } catch (const kel::Exception&) {
    }
    // A refused file is not the end of the run: the table is still walked and searched with
    // whatever it holds.
    std::size_t total = 0;
    for (const auto& [key, text] : table.entries()) {
        std::u16string out;
        if (table.lookup(key, out)) total += out.size();
    }
    kel::xmlAttributeList list(&table);
    list.add(u"v", u"@main");
    total += kel::xmlGetAttribute(u"", list, u"v").size();
    // Using the sum here gives the lookups a visible result; in practice the comparison is false,
    // so the target returns 0.
    return total == static_cast<std::size_t>(-1);
}
