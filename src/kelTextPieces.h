// The comma-separated texts of the saved values: "a,b", "name:value,...".
#pragma once

#include <string_view>

namespace kel {

// Calls f with every piece between commas; empty pieces are skipped.
template <class F>
void kelForEachPiece(std::u16string_view text, F&& f) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(u',', at);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > at) f(text.substr(at, end - at));
        at = end + 1;
    }
}

// The text before the first ":" (the whole text without one).
inline std::u16string_view kelTextBeforeFirstColon(std::u16string_view piece) {
    return piece.substr(0, piece.find(u':'));
}

// The text after the last ":" (the whole text without one).
inline std::u16string_view kelTextAfterLastColon(std::u16string_view piece) {
    const std::size_t colon = piece.rfind(u':');
    return colon == std::u16string_view::npos ? piece : piece.substr(colon + 1);
}

}  // namespace kel
