// The words the saved files use for a player's gender.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

// "male" 1, "female" 2, anything else 0 (generic).
inline std::int32_t kelGenderFromWord(std::u16string_view word) {
    return word == u"male" ? 1 : (word == u"female" ? 2 : 0);
}

// "generic", "male" or "female"; null for any other value, whose attribute is left out.
inline const char* kelGenderWord(std::int32_t gender) {
    static const char* const words[] = {"generic", "male", "female"};
    return gender >= 0 && gender <= 2 ? words[gender] : nullptr;
}

}  // namespace kel
