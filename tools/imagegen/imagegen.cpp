// imagegen: draws PNG pictures from a small text description.
//
//   imagegen <description file> <output folder>
//
// Description lines (one command a line, "#" starts a comment line):
//   picture <file.png> <w> <h>                     starts a new picture, fully transparent;
//                                                  the name may hold sub-folders
//   gradient <x> <y> <w> <h> <colour> <colour> v|h a linear blend, top to bottom or left to right
//   rect <x> <y> <w> <h> <colour>                  a filled rectangle, blended
//   frame <x> <y> <w> <h> <thickness> <colour>     a rectangle's outline
//   circle <cx> <cy> <r> <colour>                  a filled disc, blended
//   ring <cx> <cy> <r> <thickness> <colour>        a circle's outline
//   stripes <x> <y> <w> <h> <period> <colour>      diagonal stripes
//   rrect <x> <y> <w> <h> <radius> <colour>        a filled rectangle with rounded corners
//   poly <colour> <x> <y> <x> <y> <x> <y> ...      a filled polygon (at least three corners)
//   hole <cx> <cy> <r>                             cuts a disc out: the pixels become transparent
//   text <x> <y> <scale> <colour> <words...>       block letters (A-Z, 0-9, a few signs)
//   ctext <y> <scale> <colour> <words...>          the same, centred across the picture
// Colours are #rrggbb or #rrggbbaa. A picture is written when the next starts
// and at the end of the file.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/common/PngFile.h"

namespace {

// Channels run from 0 to 255 but are held as int, so that the gradient can take differences such
// as c2.r - c.r without wrapping.
struct Colour {
    int r = 0, g = 0, b = 0, a = 255;
};

// The canvas the commands draw on, one at a time. rgba holds w * h * 4 bytes, and blend() and
// cut() rely on that when they index it.
struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row after row

    // Puts a colour over the pixel; cover, from 0 to 1, scales its alpha. Pixels outside are
    // ignored, so shapes may hang over the edges. Half cover of opaque red 200 on opaque 100 gives
    // 150; on a transparent pixel it stays 200 with alpha 128.
    void blend(int x, int y, const Colour& c, double cover = 1.0) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        double sa = c.a / 255.0 * cover;
        double da = p[3] / 255.0;
        double oa = sa + da * (1 - sa);
        // Both layers are fully transparent; going on would divide by zero in mix.
        if (oa <= 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            return;
        }
        // Straight alpha needs the division by oa: each colour is weighted by its share of the
        // resulting alpha.
        auto mix = [&](int s, int d) { return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa)); };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }

    // Lowers alpha only and keeps the colour bytes: alpha 200 with cover 0.25 becomes 150. At
    // alpha 0 the old colour has no weight in a later blend().
    void cut(int x, int y, double cover) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::uint8_t& a = rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
        a = static_cast<std::uint8_t>(std::lround(a * (1.0 - cover)));
    }
};

// Edges come out soft: a pixel's cover is the share of its 4 x 4 sample
// points inside the shape.
template <typename Inside>
void coverArea(int x0, int y0, int x1, int y1, Inside inside, const std::function<void(int, int, double)>& paint) {
    // Both bounds are inclusive. The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in each
    // direction; 8 hits out of 16 paint with cover 0.5, and pixels without a hit are not painted.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
            if (hits) paint(x, y, hits / 16.0);
        }
}

// Even-odd rule: counts the edges crossed by a ray towards larger x, and an odd count means
// inside. Where a polygon overlaps itself twice, the area is therefore empty. In a square from 0
// to 4, the point (1, 1) crosses only the right edge.
bool insidePolygon(const std::vector<double>& pts, double px, double py) {
    bool in = false;
    const std::size_t n = pts.size() / 2;
    // j trails i by one corner and starts at the last, so the closing edge need not be given in
    // the description.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
        // Using the same strict comparison for both ends counts a shared corner once, and a
        // horizontal edge never passes it, so yj - yi is not zero in the division.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// 5 x 7 block letters, one row a byte, bit 4 the leftmost column.
struct Glyph {
    char c;
    std::uint8_t rows[7];
};
// findGlyph() takes the first match. Letters are stored as capitals only; a new sign needs just
// another entry.
const Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
};

// Lower case is folded to capitals first. The result points into the static table, or is null for
// a character without an entry, the blank included.
const Glyph* findGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Each character takes 5 columns and a gap of 1, less the gap after the last: 3 characters at
// scale 2 give 36 - 2 = 34 pixels. This must match the step in drawText(), or centring goes off.
int textWidth(const std::string& text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

// x and y are the top left corner. The scaled blocks do not overlap, so each pixel is blended once
// and a translucent colour stays even.
void drawText(Picture& p, int x, int y, int scale, const Colour& c, const std::string& text) {
    for (char ch : text) {
        if (const Glyph* g = findGlyph(ch)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) p.blend(x + col * scale + dx, y + row * scale + dy, c);
        }
        // Moves on even when there is no glyph, which is how blanks and unknown characters become
        // gaps.
        x += 6 * scale;
    }
}

bool parseColour(const std::string& text, Colour& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255 and is overwritten only by the nine-character form.
    unsigned v[4] = {0, 0, 0, 255};
    // Runs three times for a length of 7 and four times for 9, one pair of digits each, starting
    // after the '#'.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        if (std::sscanf(text.c_str() + 1 + i * 2, "%2x", &v[i]) != 1) return false;
    }
    out = Colour{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

bool writePicture(const Picture& p, const std::string& folder) {
    // The surface borrows the picture's pixels without copying them, so p must outlive it, and
    // freeing the surface leaves the vector alone. The const_cast is there because SDL takes a
    // non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.w, p.h, 32, p.w * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);  // bytes r, g, b, a
    if (!s) {
        std::cerr << "imagegen: " << SDL_GetError() << "\n";
        return false;
    }
    std::string path = folder + "/" + p.name;
    // A picture's name may carry its sub-folder ("ui/button.png").
    std::error_code ignored;
    // The error is dropped because the result of the save below decides, and a folder that exists
    // already is no failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const bool saved = tools::savePngAtomically(s, path);
    // Freed before the result is looked at, so both ways out release it.
    SDL_FreeSurface(s);
    if (!saved) {
        std::cerr << "imagegen: cannot write " << path << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

// Takes the words after the last number, keeping the blanks between them. Reading with >> leaves
// the separating blank in the stream, hence the trimming at the front.
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    std::size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : rest.substr(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: imagegen <description file> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "imagegen: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string folder = argv[2];
    Picture pic;
    // Becomes true with the first valid picture line. It guards both drawing without a canvas and
    // writing one that was never started.
    bool have = false;
    std::string line;
    int lineNo = 0;
    // Reports in the form file:line: reason and returns the exit code. An error ends the run: the
    // picture in progress is not written, but earlier ones stay on disk.
    auto fail = [&](const char* why) {
        std::cerr << argv[1] << ":" << lineNo << ": " << why << "\n";
        return 1;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string cmd;
        // Skips blank lines too. Leading blanks are passed over by >>, so an indented "#" also
        // starts a comment.
        if (!(ls >> cmd) || cmd[0] == '#') continue;
        if (cmd == "picture") {
            // The finished picture must be written before the next line replaces it.
            if (have && !writePicture(pic, folder)) return 1;
            pic = Picture{};
            // The size limit keeps the buffer at 4096 * 4096 * 4 bytes, or 64 MiB, at the most.
            if (!(ls >> pic.name >> pic.w >> pic.h) || pic.w <= 0 || pic.h <= 0 || pic.w > 4096 || pic.h > 4096)
                return fail("bad picture line");
            // Zero bytes are transparent pixels. The cast makes the whole product a size_t.
            pic.rgba.assign(static_cast<std::size_t>(pic.w) * pic.h * 4, 0);
            have = true;
            continue;
        }
        if (!have) return fail("drawing before the first picture");
        std::string colourText, colourText2, dir;
        Colour c, c2;
        if (cmd == "gradient") {
            int x, y, w, h;
            if (!(ls >> x >> y >> w >> h >> colourText >> colourText2 >> dir) || !parseColour(colourText, c) ||
                !parseColour(colourText2, c2))
                return fail("bad gradient");
            bool vertical = dir != "h";
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    // Dividing by h - 1 makes the last row exactly the second colour: with 5 rows,
                    // row 1 has t = 0.25. A single row or column would divide by zero and takes
                    // the first colour instead.
                    double t = vertical ? (h > 1 ? j / double(h - 1) : 0) : (w > 1 ? i / double(w - 1) : 0);
                    Colour m{static_cast<int>(std::lround(c.r + (c2.r - c.r) * t)),
                             static_cast<int>(std::lround(c.g + (c2.g - c.g) * t)),
                             static_cast<int>(std::lround(c.b + (c2.b - c.b) * t)),
                             static_cast<int>(std::lround(c.a + (c2.a - c.a) * t))};
                    pic.blend(x + i, y + j, m);
                }
        } else if (cmd == "rect" || cmd == "stripes") {
            // period stays 0 for a plain rectangle, which makes the loop below paint every pixel.
            int x, y, w, h, period = 0;
            if (!(ls >> x >> y >> w >> h)) return fail("bad rectangle");
            // A period of at least 2 keeps period / 2 above 0. Period 8 paints 4 diagonals and
            // leaves 4; period 5 paints 2 and leaves 3. The pattern counts from the rectangle's
            // own corner.
            if (cmd == "stripes" && (!(ls >> period) || period < 2)) return fail("bad stripes");
            if (!(ls >> colourText) || !parseColour(colourText, c)) return fail("bad colour");
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    if (!period || ((i + j) % period) < period / 2) pic.blend(x + i, y + j, c);
        } else if (cmd == "frame") {
            int x, y, w, h, t;
            if (!(ls >> x >> y >> w >> h >> t >> colourText) || !parseColour(colourText, c)) return fail("bad frame");
            // The outline lies inside w by h. Testing each pixel once, rather than drawing four
            // bars, keeps translucent corners from being blended twice.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    if (i < t || j < t || i >= w - t || j >= h - t) pic.blend(x + i, y + j, c);
        } else if (cmd == "circle" || cmd == "ring") {
            // A disc leaves t at 0, which switches off the inner edge below.
            int cx, cy, r, t = 0;
            if (!(ls >> cx >> cy >> r)) return fail("bad circle");
            if (cmd == "ring" && !(ls >> t)) return fail("bad ring");
            if (!(ls >> colourText) || !parseColour(colourText, c)) return fail("bad colour");
            // One pixel more on each side makes room for the soft edge.
            for (int y = cy - r - 1; y <= cy + r + 1; ++y)
                for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
                    // Measured from the pixel's middle, while cx and cy name a pixel corner: with
                    // cx = 8, columns 7 and 8 are equally far away.
                    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    // One pixel of soft edge on each border.
                    double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
                    // The ring's inner radius is r - t. With r = 10 and t = 3, a distance of 7 or
                    // of 10 gives cover 0.5, and the smaller of both edges counts.
                    if (t > 0) cover = std::min(cover, std::clamp(d - (r - t) + 0.5, 0.0, 1.0));
                    if (cover > 0) pic.blend(x, y, c, cover);
                }
        } else if (cmd == "rrect") {
            int x, y, w, h, r;
            if (!(ls >> x >> y >> w >> h >> r >> colourText) || r < 0 || !parseColour(colourText, c))
                return fail("bad rounded rectangle");
            // The clamp finds the nearest point of the rectangle shrunk by r on each side; a
            // sample within r of it is inside. For a corner at (0, 0) with r = 5, the sample (2,
            // 1) is measured from (5, 5): distance 5, just inside.
            auto inside = [&](double px, double py) {
                const double cx = std::clamp(px, double(x + r), double(x + w - r));
                const double cy = std::clamp(py, double(y + r), double(y + h - r));
                return px >= x && py >= y && px < x + w && py < y + h && std::hypot(px - cx, py - cy) <= r;
            };
            coverArea(x, y, x + w - 1, y + h - 1, inside, [&](int px, int py, double cover) { pic.blend(px, py, c, cover); });
        } else if (cmd == "poly") {
            std::vector<double> pts;
            double v;
            // The colour is read first because the number of corners is open; the loop below takes
            // numbers until one fails to read.
            if (!(ls >> colourText) || !parseColour(colourText, c)) return fail("bad colour");
            while (ls >> v) pts.push_back(v);
            // Three corners are six numbers, and an odd count means a corner lacks its y.
            if (pts.size() < 6 || pts.size() % 2) return fail("bad polygon");
            double minX = pts[0], maxX = pts[0], minY = pts[1], maxY = pts[1];
            for (std::size_t i = 0; i < pts.size(); i += 2) {
                minX = std::min(minX, pts[i]), maxX = std::max(maxX, pts[i]);
                minY = std::min(minY, pts[i + 1]), maxY = std::max(maxY, pts[i + 1]);
            }
            // Corners may be fractional, so the box is widened to whole pixels: 2.3 to 7.6 covers
            // pixels 2 to 8.
            coverArea(int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)), int(std::ceil(maxY)),
                      [&](double px, double py) { return insidePolygon(pts, px, py); },
                      [&](int px, int py, double cover) { pic.blend(px, py, c, cover); });
        } else if (cmd == "hole") {
            int cx, cy, r;
            if (!(ls >> cx >> cy >> r)) return fail("bad hole");
            // A hole affects only what is drawn already; later commands can paint into it again.
            coverArea(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
                      [&](double px, double py) { return std::hypot(px - cx, py - cy) <= r; },
                      [&](int px, int py, double cover) { pic.cut(px, py, cover); });
        } else if (cmd == "text" || cmd == "ctext") {
            int x = 0, y, scale;
            // Only "text" carries an x; "ctext" works it out below, once the words are known.
            if (cmd == "text" && !(ls >> x)) return fail("bad text");
            if (!(ls >> y >> scale >> colourText) || scale < 1 || !parseColour(colourText, c)) return fail("bad text");
            std::string words = restOf(ls);
            // A picture 100 wide and words 34 wide give x = 33. Words wider than the picture get a
            // negative x, and blend() clips both ends.
            if (cmd == "ctext") x = (pic.w - textWidth(words, scale)) / 2;
            drawText(pic, x, y, scale, c, words);
        } else {
            return fail("unknown command");
        }
    }
    // The last picture has no following "picture" line to write it. A description without pictures
    // writes nothing and still succeeds.
    if (have && !writePicture(pic, folder)) return 1;
    return 0;
}
