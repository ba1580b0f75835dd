// PNG files built byte by byte for the picture tests, so a test can state
// exactly what a file holds (any header, palette or pixel rows).
#pragma once

#include <cstdint>
#include <vector>

namespace kel::test {

using Bytes = std::vector<unsigned char>;

// A PNG with this header and these raw rows (each row starting with its
// filter byte), compressed with zlib. A palette and palette alphas become
// PLTE and tRNS chunks when given. Interlaced rows come pass after pass.
Bytes makePng(std::uint32_t width, std::uint32_t height, int colourType, const Bytes& rows, const Bytes& palette = {},
              const Bytes& alphas = {}, int bitDepth = 8, bool interlaced = false);

// An opaque one-colour RGB picture.
Bytes plainPng(int width, int height, std::uint8_t r = 0xc0, std::uint8_t g = 0xc0, std::uint8_t b = 0xc0);

}  // namespace kel::test
