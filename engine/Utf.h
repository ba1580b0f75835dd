// Conversions between the program's UTF-16 texts and UTF-8 at the edges
// (file names, the C library, SDL). Invalid input is replaced, never fatal.
#pragma once

#include <string>
#include <string_view>

namespace kel {

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);
// Plain ASCII literal to UTF-16 (bytes above 0x7f are taken as Latin-1).
std::u16string fromAscii(std::string_view text);

}  // namespace kel
