// A number as the player sees it: grouped in thousands with the configured
// separator.
#pragma once

#include <cstdint>
#include <string>

namespace kel {

// 1234567 gives "1,234,567" with the separator ","; an empty separator
// leaves the digits ungrouped.
std::u16string kelFormatNumber(std::int32_t value);

}  // namespace kel
