// Path, text and random helpers shared by the engine and the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Text after the last "." of the whole path; empty when there is none.
std::u16string nblGetExtension(std::u16string_view path);
// The path up to and including its last "\" or "/"; empty when it has neither.
std::u16string nblGetDirectory(std::u16string_view path);
// folder + name, with "\" between unless the folder already ends in "\" or "/".
std::u16string nblJoinPath(std::u16string_view folder, std::u16string_view name);
// Makes folder the working directory ("\" or "/" between folders, letter
// case as on disk or not); throws IOException on failure.
void nblChangeDirectory(const std::u16string& folder);

// Appends every piece between commas (untrimmed, empty pieces kept); an empty text adds nothing.
void splitOnComma(std::u16string_view text, std::vector<std::u16string>& list);
// Appends each comma-separated piece as a decimal number truncated to an
// integer. Only a text holding at least one comma is read.
void splitCommaInts(std::vector<std::int32_t>& list, std::u16string_view text);
inline void splitCommaInts(std::u16string_view text, std::vector<std::int32_t>& list) { splitCommaInts(list, text); }

// A copy without \ / < > : " | ? *
std::u16string removeInvalidFileNameChars(std::u16string_view text);

// The C runtime's 15-bit generator: state = state * 214013 + 2531011, result
// bits 16..30. The state starts as if seeded with 1.
void crtSrand(std::uint32_t seed);
int crtRand();  // 0 .. 32767
// Reseeds from the millisecond timer, as shuffles and set-ups do.
void crtSrandFromTime();
// crtRand() / 32767: 0 and 1 both possible.
float rand01();

// The runtime's number readers, always in the "C" locale.
// wcstod: leading blanks, sign, fraction, exponent; 0 when no number starts
// the text. consumed (optional) gets the code units read.
double crtWcstod(std::u16string_view text, std::size_t* consumed = nullptr);
// _wtoi: leading blanks, optional sign, digits up to the first other
// character; 0 when there are none; out-of-range values saturate.
std::int32_t crtWtoi(std::u16string_view text);
// _wtof: crtWcstod without the count.
double crtWtof(std::u16string_view text);
// A double truncated toward zero into an int32: NaN gives 0, out-of-range saturates.
std::int32_t truncToInt32(double value);

}  // namespace kel
