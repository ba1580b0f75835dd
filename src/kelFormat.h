// The one formatter for texts that come from data or from the player: a
// caption such as "Score: %d" is filled with the values the caller passes,
// and nothing else. A conversion is substituted only when the next value is
// of its kind (%d %i %u for integers, %f %e %g for reals, %s for texts);
// anything else - a stray %s, a %n, a %d with no value left - stays in the
// text as written. Widths and precisions are capped and the result is
// bounded, so no data can make it large.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kel {

class kelFormatArg {
public:
    enum class Kind { Integer, Real, Text };

    kelFormatArg(int value) : kind_(Kind::Integer), integer_(value) {}
    kelFormatArg(long value) : kind_(Kind::Integer), integer_(value) {}
    kelFormatArg(long long value) : kind_(Kind::Integer), integer_(value) {}
    kelFormatArg(unsigned value) : kind_(Kind::Integer), integer_(value) {}
    kelFormatArg(double value) : kind_(Kind::Real), real_(value) {}
    kelFormatArg(std::u16string_view text) : kind_(Kind::Text), text_(text) {}
    kelFormatArg(const std::u16string& text) : kind_(Kind::Text), text_(text) {}
    kelFormatArg(const char16_t* text) : kind_(Kind::Text), text_(text ? text : u"") {}

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    std::u16string_view text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    std::u16string_view text_;
};

// Largest width or precision honoured; larger ones are cut to it.
inline constexpr int kelFormatMaxField = 64;
// Longest result; the rest is cut off.
inline constexpr std::size_t kelFormatMaxLength = 4096;

std::u16string kelFormat(std::u16string_view format, std::initializer_list<kelFormatArg> args);

}  // namespace kel
