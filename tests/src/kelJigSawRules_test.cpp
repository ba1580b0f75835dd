/*
 * Checks the jigsaw rules in two ways: by hand-worked boundary values and, for the pixel cut, by
 * comparing its output with a slow reference. The cut tests build a mask, a picture and a piece in
 * memory, run kelCutPiecePixels and read the piece back, so a pixel's value shows its source. The
 * placement and scatter tests feed fixed rectangles and scripted random draws to free functions.
 * The motion, pulse and sequence tests step one object by chosen time slices, and each step
 * depends on the state the earlier ones left.
 */
#include "src/kelJigSawRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "tests/support/FakePicture.h"

using namespace kel;

namespace {

// A generator that answers the given draws in turn, then the last one forever.
kelUnitRandom draws(std::vector<float> values) {
    // The queue sits behind a shared pointer so that copies of the returned function go on drawing
    // from one sequence, and so that the non-mutable lambda can still pop. The list must hold at
    // least one value, because front() on an empty deque is undefined.
    auto queue = std::make_shared<std::deque<float>>(values.begin(), values.end());
    return [queue] {
        const float v = queue->front();
        if (queue->size() > 1) queue->pop_front();
        return v;
    };
}

// A piece texture in the cut's byte order: red, green, blue, alpha.
struct PieceTexture : test::FakePicture {
    PieceTexture(int w, int h) : FakePicture(w, h, 0u) {
        record.redMask = 0xffu, record.greenMask = 0xff00u, record.blueMask = 0xff0000u;
        record.redShift = 0, record.greenShift = 8, record.blueShift = 16;
    }
    // Indexes by width alone, so it relies on rows that follow each other without padding.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * record.width + x]; }
};

// Picture pixel (x, y) is ARGB 0xff000000 | x << 16 | y << 8 | 0x40, so each
// cut pixel tells where it came from.
test::FakePicture labelledPicture(int w, int h) {
    // Coordinates must stay below 256, or x and y would spill into the neighbouring colour bytes.
    // The constant blue of 0x40 makes swapped red and blue bytes visible.
    test::FakePicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, 0xff000040u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8);
    return p;
}
// The same pixel as the piece stores it, with alpha a.
std::uint32_t cutFrom(int x, int y, std::uint32_t a) {
    // The picture holds red at bit 16 and the piece holds it at bit 0, so x moves to the lowest
    // byte. For example, cutFrom(5, 7, 255) is 0xff400705.
    return std::uint32_t(x) | std::uint32_t(y) << 8 | 0x40u << 16 | a << 24;
}

TEST(kelJigSawRules, CutTakesColourFromThePictureAndAlphaFromTheMask) {
    // The cut lists the picture corner, the size and then the offsets: {5, 7, 4, 2, 0, 0} puts
    // picture pixel (5, 7) at piece pixel (0, 0).
    test::FakePicture picture = labelledPicture(16, 16);
    test::FakePicture mask(4, 2, 0u);
    mask.set(0, 0, 0xff0000ffu);  // first byte 255
    mask.set(1, 0, 0xffffff80u);  // first byte 128
    mask.set(2, 0, 0xffffff00u);  // first byte 0 over an opaque picture pixel
    mask.set(3, 0, 0x00000001u);
    PieceTexture piece(4, 2);
    // With this fill, a zero read back later proves that the cut wrote the zero and did not just
    // skip the pixel.
    piece.pixels.assign(piece.pixels.size(), 0x12345678u);  // what a cut must overwrite
    const std::int64_t n = kelCutPiecePixels(mask.record, picture.record, piece.record, {5, 7, 4, 2, 0, 0});
    // Pixels under a zero mask byte count as written too, so all 4 x 2 are in the total.
    EXPECT_EQ(n, 8);
    EXPECT_EQ(piece.at(0, 0), cutFrom(5, 7, 255));
    EXPECT_EQ(piece.at(1, 0), cutFrom(6, 7, 128));
    EXPECT_EQ(piece.at(2, 0), 0u);
    EXPECT_EQ(piece.at(3, 0), cutFrom(8, 7, 1));
    EXPECT_EQ(piece.at(0, 1), 0u);  // mask 0 on the second row
}

// The size is measured from the piece's corner, not from the offset: an offset of 3 rows in a
// 6-row cut leaves rows 3 to 5, which is 6 x 3 = 18 pixels. The source moves with the offset, so
// the first pixel written still holds the picture's corner pixel. A negative offset does the
// reverse: with corner (4, 4) and offsets (-2, -1), piece pixel (0, 0) takes picture pixel (6, 5).
TEST(kelJigSawRules, CutOffsetsAndEdgesAreClipped) {
    struct Case {
        const char* what;
        kelJigSawCut cut;
        int pictureW, pictureH, maskW, maskH;
        std::int64_t written;
        // Both are -1 when the cut writes nothing, and the source pixel is then not checked.
        int firstX, firstY;  // the first piece pixel written
        int fromX, fromY;    // the picture pixel it holds
    };
    const Case cases[] = {
        {"offset rows stay unwritten", {2, 4, 6, 6, 0, 3}, 16, 16, 6, 6, 18, 0, 3, 2, 4},
        {"offset columns too", {2, 4, 6, 6, 2, 3}, 16, 16, 6, 6, 12, 2, 3, 2, 4},
        {"rows stop at the picture's bottom", {0, 14, 6, 6, 0, 0}, 16, 16, 6, 6, 12, 0, 0, 0, 14},
        {"columns stop at the picture's right", {13, 0, 6, 6, 0, 0}, 16, 16, 6, 6, 18, 0, 0, 13, 0},
        {"a corner left of and above the picture", {-2, -3, 6, 6, 0, 0}, 16, 16, 6, 6, 12, 2, 3, 0, 0},
        {"a mask smaller than the piece", {0, 0, 6, 6, 0, 0}, 16, 16, 3, 2, 6, 0, 0, 0, 0},
        {"a rectangle larger than the piece", {0, 0, 40, 40, 0, 0}, 16, 16, 40, 40, 36, 0, 0, 0, 0},
        {"offsets past the piece", {0, 0, 6, 6, 9, 9}, 16, 16, 6, 6, 0, -1, -1, 0, 0},
        {"negative offsets start at 0", {4, 4, 6, 6, -2, -1}, 16, 16, 6, 6, 36, 0, 0, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakePicture picture = labelledPicture(c.pictureW, c.pictureH);
        // A fully opaque mask gives each written pixel alpha 255, so on a piece that starts at
        // zero, nonzero means written. The search below depends on that.
        test::FakePicture mask(c.maskW, c.maskH, 0xffffffffu);
        PieceTexture piece(6, 6);
        EXPECT_EQ(kelCutPiecePixels(mask.record, picture.record, piece.record, c.cut), c.written);
        int firstX = -1, firstY = -1;
        // The inner break leaves only the row; the test on firstX ends the outer loop, so the
        // first hit in row order is kept.
        for (int y = 0; y < 6 && firstX < 0; ++y)
            for (int x = 0; x < 6; ++x)
                if (piece.at(x, y) != 0u) {
                    firstX = x, firstY = y;
                    break;
                }
        EXPECT_EQ(firstX, c.firstX);
        EXPECT_EQ(firstY, c.firstY);
        if (firstX >= 0) {
            EXPECT_EQ(piece.at(firstX, firstY), cutFrom(c.fromX, c.fromY, 255));
        }
    }
}

TEST(kelJigSawRules, CutFromA24BitPictureAndClearingTheRest) {
    // 4 x 2 picture, 3 bytes a pixel: blue, green, red.
    std::vector<std::uint8_t> bytes(4 * 2 * 3);
    // Only the red byte is set, to 10 plus the pixel's index. Picture pixel (2, 1) has index 1 * 4
    // + 2 = 6 and therefore red 16.
    for (int i = 0; i < 8; ++i) bytes[std::size_t(i) * 3 + 2] = std::uint8_t(10 + i);
    gfTexture picture{};
    // The pitch is in bytes: 4 pixels of 3 bytes make 12, with no padding.
    picture.bytesPerPixel = 3, picture.bitsPerPixel = 24, picture.width = 4, picture.height = 2, picture.pitch = 12;
    picture.redShift = 16, picture.greenShift = 8, picture.blueShift = 0;
    picture.pixels = bytes.data();
    test::FakePicture mask(3, 3, 0xffffffffu);
    PieceTexture piece(3, 3);
    piece.pixels.assign(piece.pixels.size(), 0x12345678u);
    // Offset column 1: the picture's columns 1..2 land in piece columns 1..2; row 2 is past the picture.
    EXPECT_EQ(kelCutPiecePixels(mask.record, picture, piece.record, {1, 0, 3, 3, 1, 0}, true), 4);
    EXPECT_EQ(piece.at(1, 0), 0xff000000u | 11u);
    EXPECT_EQ(piece.at(2, 1), 0xff000000u | 16u);
    for (const xuiPoint at : {xuiPoint(0, 0), xuiPoint(0, 1), xuiPoint(1, 2), xuiPoint(2, 2)})
        EXPECT_EQ(piece.at(at.x, at.y), 0u) << at.x << "," << at.y;
    // Without a mask the whole piece is cleared.
    gfTexture none{};
    piece.pixels.assign(piece.pixels.size(), 0x12345678u);
    // The return value is 0 although the piece changes, so a caller can't take 0 to mean that the
    // piece was left alone when clearing is on.
    EXPECT_EQ(kelCutPiecePixels(none, picture, piece.record, {0, 0, 3, 3, 0, 0}, true), 0);
    EXPECT_EQ(piece.at(2, 2), 0u);
}

// Each of the three textures in turn is an empty record while the other two are usable, so the cut
// has to check all of them before it touches pixels.
TEST(kelJigSawRules, CutWithoutPixelsWritesNothing) {
    test::FakePicture picture(8, 8), mask(8, 8, 0xffffffffu);
    PieceTexture piece(8, 8);
    gfTexture empty{};
    EXPECT_EQ(kelCutPiecePixels(empty, picture.record, piece.record, {0, 0, 8, 8, 0, 0}), 0);
    EXPECT_EQ(kelCutPiecePixels(mask.record, empty, piece.record, {0, 0, 8, 8, 0, 0}), 0);
    EXPECT_EQ(kelCutPiecePixels(mask.record, picture.record, empty, {0, 0, 8, 8, 0, 0}), 0);
}

// A texture in test memory with a chosen byte order and spare bytes after
// each row and after the last one, so that a write out of place shows.
struct PaddedTexture {
    static constexpr int kSpare = 3;  // pixels after each row and after the last row
    std::vector<std::uint8_t> bytes;
    // Its pixel pointer aims into this object's own bytes. A plain copy of the struct keeps the
    // pointer of the source object, so it must be set again after copying.
    gfTexture record{};
    PaddedTexture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        record.bytesPerPixel = 4, record.bitsPerPixel = 32, record.width = w, record.height = h;
        // The pitch includes the spare pixels, so code that steps rows by width times 4 lands in
        // the wrong place. At width 33 a row takes 36 * 4 = 144 bytes.
        record.pitch = (w + kSpare) * 4;
        // The shifts must be whole bytes (0, 8, 16 or 24), since the reference cut turns them into
        // byte indexes by dividing by 8.
        record.redShift = r, record.greenShift = g, record.blueShift = b, record.alphaShift = a;
        record.redMask = 0xffu << r, record.greenMask = 0xffu << g, record.blueMask = 0xffu << b,
        record.alphaMask = 0xffu << a;
        bytes.resize(std::size_t(record.pitch) * h + kSpare * 4);
        record.pixels = bytes.data();
    }
    std::uint8_t* at(int x, int y) { return bytes.data() + std::size_t(y) * record.pitch + std::size_t(x) * 4; }
    // Fills the spare bytes as well, so they hold known noise to compare later. The seed is
    // carried on through the reference, which gives each texture different bytes yet keeps a run
    // repeatable. It must not start at 0, because these shift and xor steps would then yield 0
    // forever.
    void fill(std::uint32_t& seed) {
        for (std::uint8_t& b : bytes) {
            seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
            b = std::uint8_t(seed >> 7);
        }
    }
};

// The cut as its contract reads, a pixel at a time.
std::int64_t plainCut(PaddedTexture& mask, PaddedTexture& picture, PaddedTexture& piece, const kelJigSawCut& cut,
                      bool clearRest) {
    // Visits each pixel of the piece and decides on its own whether it belongs to the cut, with no
    // clipping worked out beforehand. That keeps it independent of the row and column ranges a
    // faster cut would compute.
    std::int64_t written = 0;
    const gfTexture& from = picture.record;
    const gfTexture& to = piece.record;
    for (int r = 0; r < to.height; ++r)
        for (int c = 0; c < to.width; ++c) {
            std::uint8_t* out = piece.at(c, r);
            // Maps a piece pixel back to the picture. With corner (6, 4) and offsets (3, 2), piece
            // pixel (3, 2) reads picture pixel (6, 4).
            const std::int64_t px = std::int64_t(cut.x0) + c - cut.offsetX, py = std::int64_t(cut.y0) + r - cut.offsetY;
            // The comparisons with the picture's size come after the checks for negative
            // coordinates, and only a pixel that passes them all is read, so the narrowing to int
            // below can't lose anything.
            const bool cutHere = c >= cut.offsetX && r >= cut.offsetY && c < cut.w && r < cut.h &&
                                 c < mask.record.width && r < mask.record.height && px >= 0 && py >= 0 &&
                                 px < from.width && py < from.height;
            if (!cutHere) {
                // Without clearing, a pixel outside the cut keeps its old bytes, and the final
                // comparison checks that too.
                if (clearRest) std::fill(out, out + 4, std::uint8_t(0));
                continue;
            }
            const std::uint8_t m = *mask.at(c, r);
            const std::uint8_t* in = picture.at(int(px), int(py));
            // Zeroing first makes a pixel with mask 0 fully zero, colour included, and not merely
            // transparent.
            std::fill(out, out + 4, std::uint8_t(0));
            if (m != 0) {
                out[to.redShift / 8] = in[from.redShift / 8];
                out[to.greenShift / 8] = in[from.greenShift / 8];
                out[to.blueShift / 8] = in[from.blueShift / 8];
                out[to.alphaShift / 8] = m;
            }
            ++written;
        }
    return written;
}

// Opaque gives 255 throughout, Tabs gives solid areas with zero around them, and Noise changes
// from pixel to pixel and includes partial alpha values.
enum class MaskShape { Opaque, Tabs, Noise };

// A mask of that shape; the first byte decides, the other bytes stay as
// drawn (so a zero first byte also sits under set ones).
void shapeMask(PaddedTexture& mask, MaskShape shape) {
    const int w = mask.record.width, h = mask.record.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t& first = *mask.at(x, y);
            // The distances from the centre are doubled so that odd sizes need no fractions; the
            // ellipse below is scaled to match.
            const int dx = 2 * x - w, dy = 2 * y - h;
            // The cell leaves a margin of a fifth on each side, rounded down. For a 33 by 20 mask
            // it covers columns 6 to 26 and rows 4 to 15, and the ellipse reaches columns 5 to 28
            // in row 10, so it sticks out at both sides. With 3 rows the margin is 0 and the cell
            // spans the full height.
            const bool cell = x >= w / 5 && x < w - w / 5 && y >= h / 5 && y < h - h / 5;
            if (shape == MaskShape::Opaque) first = 255;
            if (shape == MaskShape::Tabs) first = cell || dx * dx + 4 * dy * dy <= w * w / 2 ? 255 : 0;
            // About a third of the bytes become 0. As 255 is divisible by 3, a noise mask has no
            // fully opaque pixel; the other two shapes cover that value.
            if (shape == MaskShape::Noise && first % 3 == 0) first = 0;
        }
}

// Runs the real cut and the plain one on identical random input and requires the same count and
// the same bytes. The 10 named geometries and the 80 row-length ones are each combined with both
// formats, three mask shapes, clearing on and off, and both step settings.
TEST(kelJigSawRules, CutMatchesAPlainPixelByPixelCut) {
    constexpr int kPictureW = 64, kPictureH = 48;
    struct Geometry {
        const char* what;
        kelJigSawCut cut;
        int maskW, maskH, pieceW, pieceH;
    };
    std::vector<Geometry> geometries = {
        {"inside", {5, 3, 33, 20, 0, 0}, 33, 20, 33, 20},
        {"over the left and top edges", {-7, -5, 24, 24, 0, 0}, 24, 24, 24, 24},
        {"over the right and bottom edges", {50, 40, 24, 17, 0, 0}, 24, 17, 24, 17},
        {"larger than the picture", {-3, -2, 70, 52, 0, 0}, 70, 52, 70, 52},
        {"off the picture", {64, 10, 9, 9, 0, 0}, 9, 9, 9, 9},
        {"offsets", {6, 4, 20, 12, 3, 2}, 20, 12, 20, 12},
        {"offsets at the left edge", {1, 0, 20, 12, 3, 2}, 20, 12, 20, 12},
        {"negative offsets", {6, 4, 20, 12, -2, -1}, 20, 12, 20, 12},
        {"a mask smaller than the piece", {2, 2, 16, 16, 0, 0}, 10, 6, 16, 16},
        {"a piece smaller than the rectangle", {2, 2, 30, 30, 0, 0}, 30, 30, 13, 11},
    };
    // Every row length from 1 to 40, straddling the left and the right edges.
    for (int w = 1; w <= 40; ++w) {
        // Width 10 starts at column -3, so 3 columns fall off the left and 7 remain. Widths 1 and
        // 2 start at 0 and lie fully inside.
        geometries.push_back({"a row length at the left edge", {-(w / 3), 1, w, 3, 0, 0}, w, 3, w, 3});
        // Width 10 starts at 64 - 10 + 2 = 56, so 8 columns lie on the picture and 2 beyond it.
        // Below width 4 the row ends exactly at the edge.
        geometries.push_back({"a row length at the right edge", {kPictureW - w + w / 4, 2, w, 3, 0, 0}, w, 3, w, 3});
    }
    struct Format {
        const char* what;
        std::uint8_t picture[4], piece[4];  // red, green, blue, alpha shifts
    } formats[] = {
        {"ARGB picture into the game's piece", {16, 8, 0, 24}, {0, 8, 16, 24}},
        {"RGBA picture into an ARGB piece", {0, 8, 16, 24}, {16, 8, 0, 24}},
    };
    // One seed runs through all the checks, so the bytes of a failing case depend on the checks
    // before it. Adding or reordering cases changes the data of the later ones.
    std::uint32_t seed = 2024;
    auto check = [&](const Format& f, const Geometry& g, MaskShape shape, bool clearRest, bool wide) {
        SCOPED_TRACE(testing::Message() << f.what << ", " << g.what << ", width " << g.cut.w << ", shape "
                                        << int(shape) << (clearRest ? ", clearing" : "")
                                        << (wide ? "" : ", portable steps"));
        const std::uint8_t *pf = f.picture, *tf = f.piece;
        PaddedTexture picture(kPictureW, kPictureH, pf[0], pf[1], pf[2], pf[3]);
        PaddedTexture mask(g.maskW, g.maskH, 0, 8, 16, 24);
        PaddedTexture piece(g.pieceW, g.pieceH, tf[0], tf[1], tf[2], tf[3]);
        picture.fill(seed);
        mask.fill(seed);
        piece.fill(seed);
        shapeMask(mask, shape);
        // The copy is taken after the fill, so both cuts start from the same old contents,
        // including bytes neither may touch.
        PaddedTexture plain = piece;
        plain.record.pixels = plain.bytes.data();
        const std::int64_t expected = plainCut(mask, picture, plain, g.cut, clearRest);
        kelJigSawCut cut = g.cut;
        // This switch may change only how the pixels are stepped through: both settings have to
        // match the same reference.
        cut.wideSteps = wide;
        EXPECT_EQ(kelCutPiecePixels(mask.record, picture.record, piece.record, cut, clearRest), expected);
        // Compares the whole buffers, spare bytes included, so a write past a row's end fails even
        // when the visible pixels agree.
        EXPECT_TRUE(piece.bytes == plain.bytes);
    };
    for (const Format& f : formats)
        for (const Geometry& g : geometries)
            for (MaskShape shape : {MaskShape::Opaque, MaskShape::Tabs, MaskShape::Noise})
                for (bool clearRest : {false, true})
                    for (bool wide : {true, false}) check(f, g, shape, clearRest, wide);
}

// The distance from the target must be strictly less than half the size: under 20 across and under
// 15 down for this piece. The angle must be exactly 0. Even 360 fails, which is why the scatter
// and rotation rules store a full turn as 0.
TEST(kelJigSawRules, FitsHomeWithinHalfItsSizeOfHomePlusFive) {
    struct Case {
        int x, y;
        float angle;
        bool fits;
    };
    // A 40 by 30 piece whose home is (100, 200): the target corner is (105, 205).
    for (const Case& c : {Case{105, 205, 0, true}, Case{105 + 19, 205, 0, true}, Case{105 + 20, 205, 0, false},
                          Case{105 - 19, 205, 0, true}, Case{105 - 20, 205, 0, false}, Case{105, 205 + 14, 0, true},
                          Case{105, 205 + 15, 0, false}, Case{105, 205 - 14, 0, true}, Case{100, 200, 0, true},
                          Case{105, 205, 270, false}, Case{105, 205, 360, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.angle);
        EXPECT_EQ(kelJigSawFitsHome({c.x, c.y, 40, 30}, {100, 200}, c.angle), c.fits);
    }
}

TEST(kelJigSawRules, BoardAndDragLimits) {
    // The board spans 100 to 499 across and 100 to 399 down. The near edges limit the piece's
    // corner and the far edges limit the pointer: a pointer at 120 puts the corner at 100, which
    // passes, while at 499 it passes although the piece hangs over the edge.
    const xuiRect board{100, 100, 400, 300};
    struct Case {
        int px, py;
        bool over, finalDrag;
    };
    // A 40 by 20 piece held at its centre: its corner is (px - 20, py - 10).
    for (const Case& c : {Case{120, 110, true, true}, Case{119, 110, false, false}, Case{120, 109, false, false},
                          Case{499, 399, true, true}, Case{500, 300, false, false}, Case{300, 400, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        EXPECT_EQ(kelJigSawOverBoard({c.px, c.py}, {40, 20}, board), c.over);
        EXPECT_EQ(kelFinalJigSawDragAllowed({c.px, c.py}, {c.px - 20, c.py - 10}, board), c.finalDrag);
    }
    // The corner may sit at x = 0, but its y must be greater than 40.
    EXPECT_TRUE(kelJigSawDragAllowed({0, 41}));
    EXPECT_FALSE(kelJigSawDragAllowed({-1, 41}));
    EXPECT_FALSE(kelJigSawDragAllowed({0, 40}));
}

TEST(kelJigSawRules, WrongDropStaysOnlyInTheScatterAreaOffThePicture) {
    // The area ends at x = 300 and y = 500. The piece's corner is tested at the left and top
    // edges, its centre at the right and bottom: corner 280 puts the centre at 300, which is
    // already outside, and 279 puts it at 299, still inside.
    const xuiRect area{0, 100, 300, 400};
    struct Case {
        const char* what;
        bool picture;
        xuiRect piece;
        bool onPicture;
        bool fliesBack;
    };
    for (const Case& c : {Case{"in the area", true, {10, 110, 40, 40}, false, false},
                          Case{"over the picture", true, {10, 110, 40, 40}, true, true},
                          Case{"no picture", false, {10, 110, 40, 40}, false, true},
                          Case{"left of the area", true, {-1, 110, 40, 40}, false, true},
                          Case{"above the area", true, {10, 99, 40, 40}, false, true},
                          Case{"centre at the right edge", true, {280, 110, 40, 40}, false, true},
                          Case{"centre just inside the right edge", true, {279, 110, 40, 40}, false, false},
                          Case{"centre at the bottom edge", true, {10, 480, 40, 40}, false, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kelJigSawDropFliesBack(c.picture, c.piece, area, c.onPicture), c.fliesBack);
    }
}

TEST(kelJigSawRules, ScatterTurnsThreeInFourAndStoresThreeSixtyAsZero) {
    struct Case {
        std::vector<float> draws;
        bool turned;
        float angle;
    };
    // The first draw decides whether to turn: below 0.25 the angle stays as it was. The second
    // picks the quarter, four times the draw rounded down, so 0.74 gives 2.96 and 180 degrees. A
    // draw of 1.0 gives 360, kept as 0. The result is true even when the chosen angle is 0.
    for (const Case& c : {Case{{0.2499f}, false, 45.0f}, Case{{0.25f, 0.0f}, true, 0.0f}, Case{{0.9f, 0.26f}, true, 90.0f},
                          Case{{0.9f, 0.74f}, true, 180.0f}, Case{{0.9f, 0.99f}, true, 270.0f},
                          Case{{1.0f, 1.0f}, true, 0.0f}}) {
        // No draw can produce 45, so finding it afterwards proves that the angle was left alone.
        float angle = 45.0f;
        EXPECT_EQ(kelJigSawScatterAngle(draws(c.draws), angle), c.turned);
        EXPECT_EQ(angle, c.angle);
    }
}

TEST(kelJigSawRules, ScatterAvoidsThePictureAndIsBounded) {
    const xuiRect area{0, 0, 1000, 1000}, avoid{200, 200, 400, 400};
    // The first draw (500, 500) lies on the picture, the next (100, 100) does not.
    EXPECT_EQ(kelJigSawScatterPosition(draws({0.5f, 0.5f, 0.1f, 0.1f}), area, avoid, {50, 50}), xuiPoint(100, 100));
    // A frame reaching the picture's edge counts as touching it.
    EXPECT_EQ(kelJigSawScatterPosition(draws({0.15f, 0.15f, 0.01f, 0.01f}), area, avoid, {50, 50}), xuiPoint(10, 10));
    // An area inside the picture: the draws stop at the bound with the last one.
    int calls = 0;
    kelUnitRandom counting = [&] { return ++calls, 0.5f; };
    EXPECT_EQ(kelJigSawScatterPosition(counting, {300, 300, 10, 10}, avoid, {50, 50}, 25), xuiPoint(305, 305));
    // The limit of 25 counts tries, not draws, and each try draws twice. The last position, 300 +
    // 0.5 * 10 = 305 on both axes, is returned although it lies on the picture.
    EXPECT_EQ(calls, 50);
    // Here x runs from 10 to 210 and y from 50 to 450, again with x drawn first.
    EXPECT_EQ(kelFinalJigSawScatterPosition(draws({0.0f, 1.0f})), xuiPoint(10, 450));
    EXPECT_EQ(kelFinalJigSawScatterPosition(draws({1.0f, 0.0f})), xuiPoint(210, 50));
}

TEST(kelJigSawRules, RotationBackFromZeroRunsFromThreeSixty) {
    kelJigSawPieceMotion m;
    m.state = kelJigSawPieceState::Dragged;
    // Starting from 0, a turn back is rebased to 360, so the angle runs down to 270 and never goes
    // negative. Halfway through the 0.25 seconds it is 315.
    m.startRotation(-90.0f, 0.25f);
    EXPECT_EQ(m.angle, 360.0f);
    EXPECT_TRUE(m.step(0.125f).angleChanged);
    EXPECT_FLOAT_EQ(m.angle, 315.0f);
    m.step(0.125f);
    EXPECT_EQ(m.angle, 270.0f);
    // Rotation runs beside the piece's state, so a dragged piece can turn without being dropped.
    EXPECT_EQ(m.state, kelJigSawPieceState::Dragged);
    // From 90 to 0 it ends at 0; from 0 toward 360 an ending 360 is kept as 0.
    m.startRotation(0.0f, 0.25f);
    // The start angle is set by hand after startRotation, which began from the 270 left by the
    // previous turn.
    m.angle = m.startAngle = 90.0f;
    m.step(0.3f);
    EXPECT_EQ(m.angle, 0.0f);
    m.startRotation(360.0f, 0.25f);
    m.step(0.3f);
    EXPECT_EQ(m.angle, 0.0f);
}

TEST(kelJigSawRules, FlightsAndScaling) {
    kelJigSawPieceMotion m;
    m.home = {100, 50};
    m.angle = 180.0f;
    // The turn unwinds along with the flight: at half of 0.27 seconds the piece is halfway home
    // and 180 has dropped to 90.
    m.startFlightHome({0, 0}, 0.27f);
    kelJigSawPieceMotion::Step s = m.step(0.135f);
    EXPECT_TRUE(s.moved);
    EXPECT_FALSE(s.moveShadows);
    EXPECT_EQ(m.position, xuiPoint(50, 25));
    EXPECT_FLOAT_EQ(m.angle, 90.0f);
    // The elapsed time of 0.335 passes the duration. The piece lands exactly on its home at angle
    // 0 and does not overshoot.
    s = m.step(0.2f);
    EXPECT_TRUE(s.arrivedHome);
    EXPECT_EQ(m.position, xuiPoint(100, 50));
    EXPECT_EQ(m.angle, 0.0f);

    m.scatter = {10, 20};
    m.startFlyBack({110, 220}, 0.25f);
    s = m.step(0.125f);
    // Shadows follow a piece that flies back, but not one that flies home.
    EXPECT_TRUE(s.moveShadows);
    EXPECT_EQ(m.position, xuiPoint(60, 120));
    EXPECT_EQ(m.state, kelJigSawPieceState::FlyingBack);
    m.step(0.2f);
    EXPECT_EQ(m.position, xuiPoint(10, 20));
    EXPECT_EQ(m.state, kelJigSawPieceState::Loose);

    m.startScaling(kelJigSawPieceState::Growing, 0.5f, 1.0f, 0.2f);
    EXPECT_TRUE(m.step(0.1f).scaleChanged);
    EXPECT_FLOAT_EQ(m.scale, 0.75f);
    // The two steps add up to exactly the duration, so reaching the end, not only passing it, has
    // to finish the scaling and change the state.
    m.step(0.1f);
    EXPECT_EQ(m.scale, 1.0f);
    EXPECT_EQ(m.state, kelJigSawPieceState::Dragged);
    m.startScaling(kelJigSawPieceState::Shrinking, 1.0f, 0.5f, 0.2f);
    m.step(1.0f);
    EXPECT_EQ(m.state, kelJigSawPieceState::Loose);
    // Idle states do not move.
    m.state = kelJigSawPieceState::Placed;
    s = m.step(1.0f);
    EXPECT_FALSE(s.moved || s.angleChanged || s.scaleChanged);
}

TEST(kelJigSawRules, PulseSwingsInHalfSecondLegs) {
    kelJigSawPulse p;
    p.restart();
    EXPECT_EQ(p.value, 0.0f);
    p.step(0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    p.step(0.25f);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    // The target turns round in the same step that reaches the end of a leg, so the next step
    // already runs the other way.
    EXPECT_EQ(p.target, 0.0f);
    p.step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    EXPECT_EQ(p.target, 1.0f);
}

TEST(kelJigSawRules, ClosingSequenceWaits) {
    using A = kelJigSawSequence::Action;
    kelJigSawSequence s;
    s.state = kelJigSawGameState::WaitingForDoors;
    EXPECT_EQ(s.step(0.1f, false), A::None);
    EXPECT_EQ(s.step(0.1f, true), A::ShowHowToPlay);
    EXPECT_EQ(s.state, kelJigSawGameState::Playing);
    // complete() needs one more step before the wait begins. The 0.1 of that step is not counted,
    // or the following 0.5 would already pass the limit.
    s.complete();
    EXPECT_EQ(s.step(0.1f, true), A::None);  // 3 -> 4, the wait starts
    EXPECT_EQ(s.state, kelJigSawGameState::ShowingPicture);
    EXPECT_EQ(s.step(0.5f, true), A::None);  // not past 0.5 yet
    EXPECT_EQ(s.step(0.01f, true), A::ShowFinishedPicture);
    EXPECT_EQ(s.wait, 0.53f);
    // Each wait must be exceeded, not just reached: exactly 0.53 still gives None, and the next
    // 0.01 finishes.
    EXPECT_EQ(s.step(0.53f, true), A::None);
    EXPECT_EQ(s.step(0.01f, true), A::Finish);
    EXPECT_EQ(s.state, kelJigSawGameState::Idle);
    EXPECT_EQ(s.step(10.0f, true), A::None);
    // solve() goes straight to showing the picture, so no extra step is needed and a single 0.6
    // passes the first wait.
    s.solve();
    EXPECT_EQ(s.state, kelJigSawGameState::ShowingPicture);
    EXPECT_EQ(s.step(0.6f, true), A::ShowFinishedPicture);
}

}  // namespace
