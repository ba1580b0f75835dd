/*
 * Assembles a PNG in memory: the signature, IHDR, the optional PLTE and tRNS, one IDAT and IEND,
 * each chunk framed with its length and checksum. Header fields and rows go in as passed, with no
 * check that they agree, so a test can also describe a malformed picture. plainPng() prepares rows
 * and leaves the rest to makePng().
 */
#include "tests/support/Pictures.h"

#include <zlib.h>

#include <stdexcept>

namespace kel::test {

namespace {

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is taken here.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

}  // namespace

Bytes makePng(std::uint32_t width, std::uint32_t height, int colourType, const Bytes& rows, const Bytes& palette,
              const Bytes& alphas, int bitDepth, bool interlaced) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {static_cast<unsigned char>(bitDepth), static_cast<unsigned char>(colourType), 0, 0,
                                static_cast<unsigned char>(interlaced ? 1 : 0)});
    chunk(png, "IHDR", header);
    if (!palette.empty()) chunk(png, "PLTE", palette);
    if (!alphas.empty()) chunk(png, "tRNS", alphas);
    // The bound is the worst case; compress2 then lowers packedSize to the bytes really used.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not pack the rows");
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

Bytes plainPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        // Filter type 0 leaves the row unfiltered; a row of 2 pixels takes 1 + 2 * 3 = 7 bytes.
        rows.push_back(0);
        for (int x = 0; x < width; ++x) rows.insert(rows.end(), {r, g, b});
    }
    return makePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 2, rows);
}

}  // namespace kel::test
