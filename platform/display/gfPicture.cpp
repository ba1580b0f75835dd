// Pictures in and out of textures. PNG is the only format the game's data
// uses, so it is the only one read: any other bytes are refused as damaged,
// which keeps every other decoder out of reach of a data file.
//
// libpng reports errors by longjmp. Each function that sets the jump point
// holds only plain locals, and everything with a destructor lives in its
// caller, so a jump never skips a destructor.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/display/gfInternal.h"

namespace gf {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the header chunk's length, type and the two sizes.
constexpr std::size_t kHeaderBytes = 8 + 8 + 8;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Errors jump back to the caller's set point without a word on stderr;
// warnings (damaged side chunks) are dropped as well.
[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

// A read past the end fails: the decoder never sees bytes that are not there.
void readSource(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->size - s->at) png_error(png, "cut short");
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
}

struct Sink {
    void* handle;
};

void writeSink(png_structp png, png_bytep data, png_size_t n) {
    auto* s = static_cast<Sink*>(png_get_io_ptr(png));
    if (state().fileWrite(data, 1, n, s->handle) != n) png_error(png, "write failed");
}
void flushSink(png_structp) {}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, &info); }
};

// Reads the header and asks for 8-bit BGRA rows, whatever the stored form:
// on a little-endian machine that is an ARGB word per pixel.
bool startReading(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);  // palettes, narrow greys and tRNS to 8-bit channels with alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // only where no alpha came from the file
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t(width) * 4;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The pixels are complete here; what follows the image data is not read.
    png_read_image(png, rows);
    return true;
}

bool writeRows(png_structp png, png_infop info, const gfTexture& t, std::uint8_t* line) {
    if (setjmp(png_jmpbuf(png))) return false;
    const bool alpha = t.alphaMask != 0;
    png_set_IHDR(png, info, png_uint_32(t.width), png_uint_32(t.height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const Format f = formatOf(t);
    for (int y = 0; y < t.height; ++y) {
        const std::uint32_t* in = row(t, y);
        std::uint8_t* out = line;
        for (int x = 0; x < t.width; ++x) {
            const std::uint32_t c = toArgb(in[x], f);
            *out++ = std::uint8_t(c >> 16);
            *out++ = std::uint8_t(c >> 8);
            *out++ = std::uint8_t(c);
            if (alpha) *out++ = std::uint8_t(c >> 24);
        }
        png_write_row(png, line);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool pictureSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (!data || size < kHeaderBytes || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0 || w > std::uint32_t(kMaxTextureSide) || h > std::uint32_t(kMaxTextureSide)) return false;
    if (std::uint64_t(w) * h > kMaxPicturePixels) return false;
    width = int(w);
    height = int(h);
    return true;
}

gfTexture* decodePicture(const std::uint8_t* data, std::size_t size) {
    // The declared size is checked before the decoder allocates anything.
    int declaredWidth = 0, declaredHeight = 0;
    if (!pictureSize(data, size, declaredWidth, declaredHeight)) return nullptr;
    ReadStructs r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!r.png) return nullptr;
    r.info = png_create_info_struct(r.png);
    if (!r.info) return nullptr;
    Source source{data, size, 0};
    png_set_read_fn(r.png, &source, readSource);
    png_set_user_limits(r.png, png_uint_32(declaredWidth), png_uint_32(declaredHeight));
    // Text, colour profiles and the like are skipped unread.
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

    png_uint_32 width = 0, height = 0;
    if (!startReading(r.png, r.info, width, height)) return nullptr;
    if (width != png_uint_32(declaredWidth) || height != png_uint_32(declaredHeight)) return nullptr;
    gfTexture* t = newArgbTexture(declaredWidth, declaredHeight);
    if (!t) return nullptr;
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(row(*t, int(y)));
    if (!readRows(r.png, rows.data())) {
        destroyTexture(t);
        return nullptr;
    }
    return t;
}

bool encodePng(const gfTexture& t, void* handle) {
    if (!t.pixels || t.width <= 0 || t.height <= 0 || t.bitsPerPixel != 32) return false;
    WriteStructs w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    Sink sink{handle};
    png_set_write_fn(w.png, &sink, writeSink, flushSink);
    std::vector<std::uint8_t> line(std::size_t(t.width) * 4);
    return writeRows(w.png, w.info, t, line.data());
}

}  // namespace gf
