// fontbuilder: renders a TrueType font into the engine's bitmap font.
//
//   fontbuilder [--id NAME] [--chars TEXT] [--spacing F] FONT SIZE COLOUR OUT.png OUT.xml
//
// FONT is a TrueType/OpenType file, SIZE the pixel size (4..256), COLOUR the
// glyph colour as RRGGBB or RRGGBBAA (a leading '#' is allowed). OUT.png gets
// the glyph strip: every glyph side by side in one row, each in a cell exactly
// its advance wide and the strip's full height, coloured with straight alpha.
// OUT.xml gets the font document: one "font" element (id NAME, default
// "font"), one "charinfo" per glyph and one "kerninfo" per kerned pair.
// TEXT (UTF-8) chooses the characters; by default printable ASCII, Latin-1
// and common typographic marks. The blank is not drawn: its advance is the
// font's "spacewidth".
#include <ft2build.h>
#include FT_FREETYPE_H

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/common/PngFile.h"

namespace {

// parseArgs() fills this once and build() only reads it. The initial values double as the defaults
// for options left off the command line.
struct Options {
    std::string fontPath;
    int size = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    std::string pngPath;
    std::string xmlPath;
    std::string id = "font";
    std::string chars;
    // Tells a missing --chars from an empty one: --chars "" yields no characters and ends in an
    // error, not in the default set.
    bool haveChars = false;
    double spacing = 1.0;
};

// One cell of the strip, worked out by the first pass in build() and reused for drawing, the XML
// and kerning. The index is kept so that later FreeType calls need no second character lookup.
struct Glyph {
    std::uint32_t code = 0;
    FT_UInt index = 0;
    // Left edge of the cell, the sum of the advances before it: advances 7, 9 and 5 give offsets
    // 0, 7 and 16.
    int offset = 0;
    int advance = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: fontbuilder [--id NAME] [--chars TEXT] [--spacing F] FONT SIZE COLOUR OUT.png OUT.xml\n"
                 "  SIZE    pixel size, 4..256\n"
                 "  COLOUR  RRGGBB or RRGGBBAA, optionally with a leading '#'\n");
}

// Reads up to two characters, so the caller checks the length first. "7f" gives 7, then 7 * 16 +
// 15 = 127. A bad digit leaves out untouched.
bool parseHexByte(const char* p, std::uint8_t& out) {
    unsigned v = 0;
    for (int i = 0; i < 2; ++i) {
        char c = p[i];
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= unsigned(c - 'A' + 10);
        else
            return false;
    }
    out = std::uint8_t(v);
    return true;
}

// The text is a copy, so dropping the '#' leaves the caller's string alone. A failure can leave
// some channels already set, so the options count only when this returns true.
bool parseColour(std::string text, Options& o) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8) return false;
    if (!parseHexByte(&text[0], o.r) || !parseHexByte(&text[2], o.g) || !parseHexByte(&text[4], o.b)) return false;
    o.a = 255;
    return text.size() == 6 || parseHexByte(&text[6], o.a);
}

bool parseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own index past the value, so it is not seen again as a positional
        // argument. Fails when the option comes last.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--id") {
            if (!value(o.id) || o.id.empty()) return false;
        } else if (arg == "--chars") {
            if (!value(o.chars)) return false;
            o.haveChars = true;
        } else if (arg == "--spacing") {
            std::string s;
            if (!value(s)) return false;
            char* end = nullptr;
            o.spacing = std::strtod(s.c_str(), &end);
            // Refuses text without a number, trailing characters as in "1.5px", and the infinities
            // and NaN that strtod accepts.
            if (end == s.c_str() || *end != 0 || !std::isfinite(o.spacing)) return false;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 5) return false;
    o.fontPath = positional[0];
    char* end = nullptr;
    long size = std::strtol(positional[1].c_str(), &end, 10);
    // strtol clamps a number too big for a long, so the range test catches overflow too and the
    // cast to int loses nothing.
    if (end == positional[1].c_str() || *end != 0 || size < 4 || size > 256) return false;
    o.size = int(size);
    if (!parseColour(positional[2], o)) return false;
    o.pngPath = positional[3];
    o.xmlPath = positional[4];
    return true;
}

// Code points of a UTF-8 text; malformed sequences are skipped byte by byte.
std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes; 4 marks a byte that cannot start a
        // sequence, such as 0x80.
        std::size_t extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : 4;
        // A sequence cut short by the end of the text stops here, which keeps s[i + k] inside the
        // string. For ASCII the added 1 makes the second test false.
        if (extra == 4 || i + extra >= s.size() + (extra == 0)) {
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. 0xC3 0xA9 gives 3, then 3 * 64 +
        // 0x29 = 0xE9.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3fu >> extra));
        bool ok = true;
        for (std::size_t k = 1; k <= extra && ok; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            // Only the lead byte is dropped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string encodeUtf8(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xc0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3f));
    } else {
        // 0x20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        s += char(0xe0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    }
    return s;
}

std::string xmlChar(std::uint32_t cp) {
    switch (cp) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return encodeUtf8(cp);
    }
}

std::string xmlText(const std::string& s) {
    std::string out;
    for (std::uint32_t cp : decodeUtf8(s)) out += xmlChar(cp);
    return out;
}

// The set gives a repeated character one cell and puts the strip in ascending code order, whatever
// the order in TEXT.
std::set<std::uint32_t> chosenCharacters(const Options& o) {
    std::set<std::uint32_t> set;
    if (o.haveChars) {
        for (std::uint32_t cp : decodeUtf8(o.chars)) set.insert(cp);
    } else {
        for (std::uint32_t c = 33; c <= 126; ++c) set.insert(c);
        for (std::uint32_t c = 161; c <= 255; ++c) set.insert(c);
        for (std::uint32_t c : {0x152u, 0x153u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x20ACu,
                                0x2122u})
            set.insert(c);
    }
    // The engine keeps 16-bit character codes; control characters and the
    // blank never get a glyph.
    std::set<std::uint32_t> kept;
    // The last test drops surrogates, which are no characters by themselves but can come out of
    // decodeUtf8() as three-byte sequences.
    for (std::uint32_t c : set)
        if (c > 32 && c <= 0xffff && !(c >= 0x7f && c < 0xa0) && !(c >= 0xd800 && c < 0xe000)) kept.insert(c);
    return kept;
}

// FreeType measures in 1/64 pixel: 800 is 12.5 and becomes 13. Halves round away from zero, so
// negative kerning rounds like positive.
int roundedPixels(FT_Pos v) { return int(std::lround(double(v) / 64.0)); }

// Row r of a rendered bitmap, whichever way its rows flow.
const unsigned char* bitmapRow(const FT_Bitmap& bm, unsigned r) {
    // With a negative pitch the bottom row comes first in memory: for 3 rows and pitch -8, row 0
    // starts at byte 16.
    int pitch = bm.pitch;
    if (pitch >= 0) return bm.buffer + std::size_t(r) * std::size_t(pitch);
    return bm.buffer + std::size_t(bm.rows - 1 - r) * std::size_t(-pitch);
}

unsigned coverage(const FT_Bitmap& bm, unsigned x, unsigned y) {
    const unsigned char* row = bitmapRow(bm, y);
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // The highest grey value must map to 255: with 5 levels, value 2 gives 2 * 255 / 4 = 127.
        unsigned levels = bm.num_grays > 1 ? unsigned(bm.num_grays - 1) : 255;
        return unsigned(row[x]) * 255 / levels;
    }
    // A glyph in another pixel format keeps its cell but stays invisible.
    return 0;
}

// Writes through a temporary file in the same folder, renamed over the target.
bool writeFileAtomically(const std::string& path, const std::string& data) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // The call stands before "&& ok" so that flush and close run even after a short write.
    // Buffered data may fail to reach the disk only at this point.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // Renaming comes after a successful close, so a failed write leaves the old target as it was.
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face must go first, because FT_Done_FreeType destroys the faces still open. The null
    // checks serve build()'s early returns.
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

struct Surface {
    SDL_Surface* s = nullptr;
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
};

// The result is the exit code for build() to return, distinct from the 1 that main() gives for a
// bad command line.
int fail(const std::string& message) {
    std::fprintf(stderr, "fontbuilder: %s\n", message.c_str());
    return 2;
}

int build(const Options& o) {
    FreeType ft;
    if (FT_Init_FreeType(&ft.library) != 0) return fail("cannot start FreeType");
    if (FT_New_Face(ft.library, o.fontPath.c_str(), 0, &ft.face) != 0) return fail("cannot open font '" + o.fontPath + "'");
    FT_Face face = ft.face;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(o.size)) != 0) return fail("the font has no size " + std::to_string(o.size));
    // Starting values in whole pixels, rounded up; the first pass raises them for glyphs that
    // reach further. The descender is negative below the baseline, hence the sign change.
    int ascent = int(std::ceil(double(face->size->metrics.ascender) / 64.0));
    int descent = int(std::ceil(double(-face->size->metrics.descender) / 64.0));

    // First pass: which glyphs exist, their advances, and how far they reach
    // above and below the baseline.
    std::vector<Glyph> glyphs;
    int stripWidth = 0;
    for (std::uint32_t code : chosenCharacters(o)) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is the font's missing-glyph box, so such characters are left out of both
        // outputs. Rendering is needed already here, as the bitmap's extent is read below.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        int advance = roundedPixels(slot->advance.x);
        if (advance <= 0) continue;
        ascent = std::max(ascent, slot->bitmap_top);
        // A bitmap of 20 rows whose top is 15 above the baseline reaches 5 below it.
        descent = std::max(descent, int(slot->bitmap.rows) - slot->bitmap_top);
        glyphs.push_back({code, index, stripWidth, advance});
        stripWidth += advance;
    }
    if (glyphs.empty()) return fail("the font has none of the characters asked for");
    const FT_UInt spaceIndex = FT_Get_Char_Index(face, ' ');
    // Used only when the font has no loadable blank; size 32 gives 10.
    int spaceWidth = std::max(1, o.size / 3);
    if (spaceIndex != 0 && FT_Load_Glyph(face, spaceIndex, FT_LOAD_DEFAULT) == 0)
        spaceWidth = roundedPixels(face->glyph->advance.x);

    const int height = ascent + descent;
    Surface surface;
    surface.s = SDL_CreateRGBSurfaceWithFormat(0, stripWidth, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface.s)
        return fail("cannot make a " + std::to_string(stripWidth) + " by " + std::to_string(height) + " picture");
    // Transparent pixels keep the glyph colour so that smoothing at the
    // glyph edges never darkens them.
    auto* base = static_cast<std::uint8_t*>(surface.s->pixels);
    // SDL may pad its rows, so the code steps by the pitch and not by 4 * stripWidth.
    const std::size_t pitch = std::size_t(surface.s->pitch);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = base + std::size_t(y) * pitch;
        for (int x = 0; x < stripWidth; ++x) {
            row[4 * x] = o.r;
            row[4 * x + 1] = o.g;
            row[4 * x + 2] = o.b;
            row[4 * x + 3] = 0;
        }
    }
    // Second pass: each glyph into its cell, cut to the cell.
    for (const Glyph& gl : glyphs) {
        // A face has one glyph slot that each load overwrites, so the bitmaps of the first pass
        // are gone and must be rendered again.
        if (FT_Load_Glyph(face, gl.index, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        for (unsigned by = 0; by < bm.rows; ++by) {
            // The baseline lies ascent rows down: with ascent 20 and a top of 15, the first bitmap
            // row lands on row 5.
            int y = ascent - slot->bitmap_top + int(by);
            if (y < 0 || y >= height) continue;
            std::uint8_t* row = base + std::size_t(y) * pitch;
            for (unsigned bx = 0; bx < bm.width; ++bx) {
                int x = slot->bitmap_left + int(bx);
                // Slanted or wide glyphs can reach past their advance on either side; without this
                // cut they would draw into the neighbouring cells.
                if (x < 0 || x >= gl.advance) continue;
                // Only alpha is written, since the fill has set the colour. Coverage 128 with
                // colour alpha 128 gives 64.
                row[4 * (gl.offset + x) + 3] = std::uint8_t(coverage(bm, bx, by) * o.a / 255);
            }
        }
    }
    if (!tools::savePngAtomically(surface.s, o.pngPath))
        return fail("cannot write '" + o.pngPath + "': " + IMG_GetError());

    const std::string id = xmlText(o.id);
    char number[32];
    std::snprintf(number, sizeof number, "%g", o.spacing);
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xui>\n";
    // The baseline is counted from the bottom edge of the strip, which is why it equals descent.
    doc += "  <font id=\"" + id + "\" baseline=\"" + std::to_string(descent) + "\" spacing=\"" + number +
           "\" spacewidth=\"" + std::to_string(spaceWidth) + "\"/>\n";
    for (const Glyph& gl : glyphs)
        doc += "  <charinfo font=\"" + id + "\" char=\"" + xmlChar(gl.code) + "\" offset=\"" +
               std::to_string(gl.offset) + "\" width=\"" + std::to_string(gl.advance) + "\" xadj=\"0\"/>\n";
    if (FT_HAS_KERNING(face)) {
        // The blank takes part in kerning too: the engine asks for every pair.
        std::vector<Glyph> kerned = glyphs;
        if (spaceIndex != 0) kerned.push_back({32, spaceIndex, 0, 0});
        for (const Glyph& first : kerned) {
            for (const Glyph& second : kerned) {
                FT_Vector delta{};
                // The order matters: first is the left glyph of the pair. With n glyphs this asks
                // up to (n + 1) squared times, and pairs that round to 0 are left out.
                if (FT_Get_Kerning(face, first.index, second.index, FT_KERNING_DEFAULT, &delta) != 0) continue;
                int k = roundedPixels(delta.x);
                if (k == 0) continue;
                doc += "  <kerninfo font=\"" + id + "\" char1=\"" + xmlChar(first.code) + "\" char2=\"" +
                       xmlChar(second.code) + "\" spacing=\"" + std::to_string(k) + "\"/>\n";
            }
        }
    }
    doc += "</xui>\n";
    if (!writeFileAtomically(o.xmlPath, doc)) return fail("cannot write '" + o.xmlPath + "': " + std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        usage();
        return 1;
    }
    return build(o);
}
