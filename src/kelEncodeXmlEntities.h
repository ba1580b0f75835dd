// The entity encoder of the saved files' writers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

// A copy safe inside a double-quoted attribute value or element text: & < >
// ' and " become &amp; &lt; &gt; &apos; &quot;. Tab, line feed and carriage
// return become character references so that they read back as themselves
// rather than as blanks, and the other control characters and the two
// non-characters U+FFFE and U+FFFF, which no XML file may hold, are left out.
// Everything else is copied unchanged.
std::u16string kelEncodeXmlEntities(std::u16string_view text);

// The same appended to out as UTF-8 (a lone surrogate becomes U+FFFD), in one pass.
void kelAppendXmlEntitiesUtf8(std::string& out, std::u16string_view text);

// The UTF-8 form written at p, which has room for kelXmlEntitiesUtf8Room
// bytes; answers the end of what was written.
char* kelPutXmlEntitiesUtf8(char* p, std::u16string_view text);
constexpr std::size_t kelXmlEntitiesUtf8Room(std::size_t units) { return 6 * units; }  // "&quot;" a unit at most

}  // namespace kel
