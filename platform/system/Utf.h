// Conversions between the program's UTF-16 texts and UTF-8 at the edges
// (file names, the C library, SDL). Invalid input is replaced, never fatal.
// Kept in the platform layer so the layers above share one copy.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string toUtf8(std::u16string_view text);
// Malformed, overlong, surrogate or out-of-range sequences become U+FFFD.
std::u16string fromUtf8(std::string_view text);
// Plain ASCII literal to UTF-16 (bytes above 0x7f are taken as Latin-1).
std::u16string fromAscii(std::string_view text);

}  // namespace plat
