#include "src/kelFormatNumber.h"

#include <string>

#include "src/kelApplication.h"

namespace kel {

std::u16string kelFormatNumber(std::int32_t value) {
    const std::string digits = std::to_string(value);
    std::u16string text(digits.begin(), digits.end());
    // From the right: a separator after every digit that starts a fourth run.
    std::int32_t run = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] < u'0' || text[i] > u'9') {
            run = 0;
            continue;
        }
        if (++run > 3) {
            text.insert(i + 1, kelNumberSeparator);
            run = 1;
        }
    }
    return text;
}

}  // namespace kel
