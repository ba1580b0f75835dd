/*
 * Tests xuiFont's metrics, its loading from XML documents, and fonts made by the fontbuilder tool.
 * A font combines a texture, which gives the height, with tables of glyphs and kerning pairs;
 * xuiRenderContext walks a text over these to measure or draw it. Documents are read at once by
 * loadFromDocument, or in the background by startLoadingFromDocument, whose outcome finishLoading
 * returns. The last test builds a real font and compares drawText with glyphs placed one at a
 * time.
 */
#include "engine/xuiFont.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

using test::writeFile;

xuiCharInfo glyph(char16_t c, std::int32_t offset, std::int32_t width, std::int32_t xadj = 0) {
    xuiCharInfo info;
    info.character = c;
    info.offset = offset;
    info.width = width;
    info.xadj = xadj;
    return info;
}

xuiKern kern(char16_t a, char16_t b, float spacing) {
    xuiKern k;
    k.first = a;
    k.second = b;
    k.spacing = spacing;
    return k;
}

// A font texture record of a given size; metrics need no pixels.
struct FontFixture {
    // The texture is given the address of this record and the font that of the texture, so the
    // declaration order matters: destruction runs backwards and ends the font first.
    gfTexture record{};
    xuiTexture texture;
    xuiFont font;

    FontFixture() : texture(nullptr) {
        record.width = 64;
        record.height = 12;
        record.bitsPerPixel = 32;
        texture.setTexture(&record);
        font.setTexture(&texture);
    }
};

}  // namespace

TEST(xuiFont, AdvancesAndMeasures) {
    FontFixture f;
    f.font.setSpaceWidth(7);
    f.font.setSpacing(1.5f);
    // 9 x 1.5 is 13.5, cut to 13. The x adjustment of 2 is not part of the advance and has to be
    // asked for separately.
    f.font.addCharInfo(glyph(u'A', 0, 9, 2));
    EXPECT_EQ(f.font.charAdvance(u' ', true), 10);  // 7 x 1.5 truncated
    EXPECT_EQ(f.font.charAdvance(u' ', false), 7);
    EXPECT_EQ(f.font.charAdvance(u'A', true), 13);
    EXPECT_EQ(f.font.charAdvance(u'A', false), 9);
    EXPECT_EQ(f.font.charAdvance(u'Z', true), 0);
    EXPECT_EQ(f.font.charXAdjust(u'A'), 2);
    EXPECT_EQ(f.font.charXAdjust(u'Z'), 0);
    EXPECT_EQ(f.font.charWidth(u'A'), 0);

    std::int32_t w = -1, h = -1;
    f.font.measureChar(u'Z', w, h, true);  // unknown: nothing written
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    f.font.measureChar(u' ', w, h, false);  // blank: height untouched
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, -1);
    f.font.measureChar(u'A', w, h, true);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 12);

    // Without a texture everything but the x adjustment answers 0.
    xuiFont bare;
    bare.setSpaceWidth(7);
    bare.addCharInfo(glyph(u'A', 0, 9, 2));
    bare.addKerning(kern(u'A', u'A', -1));
    EXPECT_EQ(bare.charAdvance(u'A', false), 0);
    EXPECT_EQ(bare.charAdvance(u' ', false), 0);
    EXPECT_EQ(bare.kerning(u'A', u'A'), 0.0f);
    EXPECT_EQ(bare.charXAdjust(u'A'), 2);
}

TEST(xuiFont, FirstRecordOfAKeyCounts) {
    FontFixture f;
    // A later record for the same key is ignored rather than replacing the earlier one, so A stays
    // 5 wide and the A-V pair stays at -2.
    f.font.addCharInfo(glyph(u'A', 0, 5));
    f.font.addCharInfo(glyph(u'A', 10, 8));
    f.font.addKerning(kern(u'A', u'V', -2));
    f.font.addKerning(kern(u'A', u'V', 3));
    f.font.addKerning(kern(u'V', u'A', 1.5f));
    EXPECT_EQ(f.font.charAdvance(u'A', false), 5);
    EXPECT_EQ(f.font.kerning(u'A', u'V'), -2.0f);
    EXPECT_EQ(f.font.kerning(u'V', u'A'), 1.5f);  // pairs are ordered
    EXPECT_EQ(f.font.kerning(0, u'A'), 0.0f);
}

TEST(xuiFont, TextWidthsCountAdvancesOnly) {
    FontFixture f;
    f.font.setSpaceWidth(4);
    f.font.setSpacing(2.0f);
    f.font.addCharInfo(glyph(u'A', 0, 7, 3));
    f.font.addCharInfo(glyph(u'B', 7, 8));
    f.font.addKerning(kern(u'A', u'B', -2));
    xuiRenderContext rc(nullptr);
    EXPECT_EQ(rc.textWidth(u"AB"), 0);  // no font yet
    rc.setFont(&f.font);
    // Spacing on every character but the last; no kerning, no x adjustment.
    EXPECT_EQ(rc.textWidth(u"AB"), 14 + 8);
    EXPECT_EQ(rc.textWidth(u"A B"), 14 + 8 + 8);
    EXPECT_EQ(rc.textWidthChars(nullptr), 0);
    EXPECT_EQ(rc.textWidth(u""), 0);

    // Measuring adds x adjustment and kerning to what the caller passed.
    std::int32_t w = 100, h = 5;
    rc.measureText(u"AB", w, h);
    // 100 passed in, 3 for A's x adjustment, 7 x 2 for A, -2 for the pair and 8 for B make 123.
    // The height is not added up: 5 becomes the texture's 12, not 17.
    EXPECT_EQ(w, 100 + 3 + 14 - 2 + 8);
    EXPECT_EQ(h, 12);
}

TEST(xuiFont, LineWidthsAndEscapes) {
    FontFixture f;
    f.font.addCharInfo(glyph(u'A', 0, 7));
    f.font.addCharInfo(glyph(u'B', 7, 8));
    f.font.addCharInfo(glyph(u'\\', 15, 3));
    f.font.addCharInfo(glyph(u'x', 18, 5));
    f.font.addKerning(kern(u'A', u'B', -1));
    xuiRenderContext rc(nullptr);
    rc.setFont(&f.font);
    struct Case {
        std::u16string text;
        std::vector<std::int32_t> widths;
    };
    // The doubled backslash puts a backslash and a letter into the text, not a line-break
    // character. With the pair at -1, AB is 7 - 1 + 8 = 14; after a break the second line is still
    // -1 + 8 = 7. An escape that is kept as text adds the widths of its own characters, here 3 +
    // 5.
    const Case cases[] = {
        {u"AB", {14}},
        {u"A\\nB", {7, 7}},          // kerning carries across the break
        {u"A\\h20B", {7, 7}},        // "\h" and two more characters
        {u"A\\xB", {7 + 3 + 5 + 8}}, // any other escape is text
        {u"A\\", {10}},              // a final backslash is text
        {u"A\\h", {7, 0}},           // cut short at the end: nothing read past it
        {u"A\\h2", {7, 0}},
        {u"\\n\\n", {0, 0, 0}},
        {u"", {0}},
    };
    for (const Case& c : cases) {
        std::int32_t height = 0;
        EXPECT_EQ(rc.measureLines(c.text, height), c.widths) << toUtf8(c.text);
    }
}

TEST(xuiFont, LoadsItsDocument) {
    const test::TempFolder folder("xuiFont_test");
    const std::string dir = folder.string();
    const std::string path = dir + "/font.xml";
    writeFile(path,
              "<xui>\n"
              "  <charinfo font='f' char='B' offset='9' width='4'/>\n"  // refers forward: still read
              "  <font id='f' baseline='3' spacing='1.25' spacewidth='6' uri='self.xml'/>\n"
              "  <charinfo font='f' char='A' offset='0' width='9' xadj='-1'/>\n"
              "  <charinfo font='f' char='A' offset='50' width='1'/>\n"
              "  <charinfo font='nofont' char='C' offset='0' width='3'/>\n"
              "  <texture id='t'/><charinfo font='t' char='D' width='3'/>\n"
              "  <charinfo font='f' offset='1' width='2'/>\n"
              "  <kerninfo font='f' char1='A' char2='B' spacing='-1.5'/>\n"
              "  <container><charinfo font='f' char='E' width='3'/></container>\n"
              "  <font id='g' spacewidth='99'/>\n"
              "</xui>\n");
    FontFixture f;
    // Q is put in beforehand and is not in the document, so a load that merged instead of
    // replacing would leave it behind.
    f.font.addCharInfo(glyph(u'Q', 0, 1));
    ASSERT_TRUE(f.font.loadFromDocument(fromUtf8(path)));
    EXPECT_EQ(f.font.getTexture(), &f.texture);  // the texture is not taken from the document
    // The first font element is the one loaded; g's 99 further down is ignored.
    EXPECT_EQ(f.font.getSpaceWidth(), 6);
    EXPECT_EQ(f.font.getBaseline(), 3);
    EXPECT_FLOAT_EQ(f.font.getSpacing(), 1.25f);
    EXPECT_EQ(f.font.charAdvance(u'A', false), 9);
    EXPECT_EQ(f.font.charXAdjust(u'A'), -1);
    EXPECT_EQ(f.font.charAdvance(u'B', false), 4);
    EXPECT_EQ(f.font.charAdvance(0, false), 2);     // "char" absent: character 0
    EXPECT_EQ(f.font.charAdvance(u'Q', false), 0);  // tables replaced
    EXPECT_EQ(f.font.charAdvance(u'C', false), 0);  // unknown font id
    EXPECT_EQ(f.font.charAdvance(u'D', false), 0);  // id of a texture
    EXPECT_EQ(f.font.charAdvance(u'E', false), 0);  // under a container: not in the tree
    EXPECT_FLOAT_EQ(f.font.kerning(u'A', u'B'), -1.5f);

    // Documents that fail, or hold no font, change nothing.
    const std::string broken = dir + "/broken.xml";
    const std::string fontless = dir + "/fontless.xml";
    const std::string notxui = dir + "/notxui.xml";
    writeFile(broken, "<xui><font id='f' spacewidth='1'>");
    writeFile(fontless, "<xui><charinfo font='f' char='A' width='1'/></xui>");
    writeFile(notxui, "<doc><font id='f' spacewidth='1'/></doc>");
    // The three documents written above each carry a width of 1, so finding 6 and 9 still in place
    // shows that no part of a refused document was applied.
    for (const std::string& p : {broken, fontless, notxui, dir + "/missing.xml"}) {
        EXPECT_FALSE(f.font.loadFromDocument(fromUtf8(p))) << p;
        EXPECT_EQ(f.font.getSpaceWidth(), 6) << p;
        EXPECT_EQ(f.font.charAdvance(u'A', false), 9) << p;
    }
    EXPECT_FALSE(f.font.loadFromDocument(u""));
}

TEST(xuiFont, ReadingOnAnotherThreadJoinsWhenFinished) {
    const test::TempFolder folder("xuiFont_test");
    const std::string path = folder.string() + "/f.xml";
    writeFile(path, "<xui><font id='f' spacewidth='6'/><charinfo font='f' char='A' width='9'/></xui>");
    FontFixture f;
    EXPECT_FALSE(f.font.finishLoading());  // nothing started
    f.font.setSpaceWidth(2);
    f.font.startLoadingFromDocument(fromUtf8(path));
    // Waits for the reading to end and reports its success. No value is checked before this call,
    // because until then the reading may or may not be done.
    EXPECT_TRUE(f.font.finishLoading());
    EXPECT_EQ(f.font.getSpaceWidth(), 6);
    EXPECT_EQ(f.font.charAdvance(u'A', false), 9);
    EXPECT_FALSE(f.font.finishLoading());  // taken once

    f.font.startLoadingFromDocument(fromUtf8(folder.string() + "/missing.xml"));
    EXPECT_FALSE(f.font.finishLoading());
    EXPECT_EQ(f.font.getSpaceWidth(), 6);
    // A font deleted while its document is read waits for the reading.
    auto doomed = std::make_unique<xuiFont>();
    doomed->startLoadingFromDocument(fromUtf8(path));
    doomed.reset();
}

TEST(xuiFont, FollowsChainedDocumentsUntilALoopOrTheChainLimit) {
    const test::TempFolder folder("xuiFont_test");
    const std::string dir = folder.string() + "/";
    // base.xml names chain.xml, which names base.xml again in other letters.
    writeFile(dir + "base.xml",
              "<xui><font id='f' spacewidth='2' uri='" + dir + "chain.xml'/>"
              "<charinfo font='f' char='A' width='1'/><charinfo font='f' char='B' width='1'/></xui>");
    writeFile(dir + "chain.xml",
              "<xui><font id='g' spacewidth='7' baseline='4' uri='" + dir + "BASE.xml'/>"
              "<charinfo font='g' char='B' width='5'/><kerninfo font='g' char1='A' char2='B' spacing='2'/></xui>");
    FontFixture f;
    // The chain is followed from base.xml to chain.xml and ends there. Were base.xml applied once
    // more, its space width of 2 would be the last one and replace the 7.
    ASSERT_TRUE(f.font.loadFromDocument(fromUtf8(dir + "base.xml")));
    EXPECT_EQ(f.font.getSpaceWidth(), 7);  // from the document named last
    EXPECT_EQ(f.font.getBaseline(), 4);
    // The two tables are merged, with the later document ahead: A comes from base.xml, and B is 5
    // from chain.xml although base.xml says 1.
    EXPECT_EQ(f.font.charAdvance(u'A', false), 1);  // its own glyph where the chain has none
    EXPECT_EQ(f.font.charAdvance(u'B', false), 5);  // the named document's first
    EXPECT_FLOAT_EQ(f.font.kerning(u'A', u'B'), 2.0f);

    // A font naming its own document, or a missing one, keeps its own data.
    writeFile(dir + "self.xml", "<xui><font id='f' spacewidth='3' uri='" + dir + "self.xml'/></xui>");
    writeFile(dir + "lost.xml", "<xui><font id='f' spacewidth='4' uri='" + dir + "missing.xml'/></xui>");
    ASSERT_TRUE(f.font.loadFromDocument(fromUtf8(dir + "self.xml")));
    EXPECT_EQ(f.font.getSpaceWidth(), 3);
    ASSERT_TRUE(f.font.loadFromDocument(fromUtf8(dir + "lost.xml")));
    EXPECT_EQ(f.font.getSpaceWidth(), 4);

    // An endless chain of new documents ends after 16 of them.
    for (int i = 0; i < 40; ++i)
        writeFile(dir + "c" + std::to_string(i) + ".xml", "<xui><font id='f' spacewidth='" + std::to_string(i) +
                                                              "' uri='" + dir + "c" + std::to_string(i + 1) + ".xml'/></xui>");
    // c0.xml counts as the first of the 16, so c15.xml is the last one read and its 15 stands.
    // Without the limit the walk would reach c39.xml, the last file written.
    ASSERT_TRUE(f.font.loadFromDocument(fromUtf8(dir + "c0.xml")));
    EXPECT_EQ(f.font.getSpaceWidth(), 15);
}

namespace {

using test::binDir;

int run(const std::string& command) {
    // The command goes through the shell, which is why callers put quotes around paths. The -1 for
    // an abnormal end cannot be mistaken for the codes 0, 1 and 2 that the tests expect.
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint32_t pixelAt(gfTexture* t, int x, int y) {
    // The pitch counts bytes, so the row is found on a byte pointer; x is applied after the cast
    // and steps in whole 32-bit pixels.
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch)[x];
}

}  // namespace

TEST(FontBuilder, RejectsBadCommandLines) {
    const std::string tool = binDir() + "/fontbuilder";
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // In order: no arguments, no document path, a size that is too small, a colour one digit
    // short, a colour that is not hexadecimal, and an unknown option. Each must end with 1, while
    // a well-formed line with a missing font file ends with 2.
    for (const std::string& args : {std::string(""), ttf + " 20 ffffff out.png", ttf + " 2 ffffff a.png a.xml",
                                    ttf + " 20 fffff a.png a.xml", ttf + " 20 zzzzzz a.png a.xml",
                                    "--bogus " + ttf + " 20 ffffff a.png a.xml"})
        EXPECT_EQ(run("'" + tool + "' " + args), 1) << args;
    EXPECT_EQ(run("'" + tool + "' /nonexistent.ttf 20 ffffff /tmp/a.png /tmp/a.xml"), 2);
}

// A font made by the font builder: the word's pen positions are the sums of
// advances and kerning, and drawing the word puts every glyph exactly there.
TEST(FontBuilder, BuiltFontDrawsAKernedWord) {
    const test::TempFolder folder("xuiFont_test");
    const std::string dir = folder.string();
    const std::string tool = binDir() + "/fontbuilder";
    // Eight different letters, matching the 8 glyphs expected below. The quotes around the colour
    // are needed because an unquoted # would start a shell comment and cut off the rest of the
    // command.
    ASSERT_EQ(run("'" + tool + "' --id word --chars AVWaveTo /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 32 "
                  "'#ff8000' '" + dir + "/w.png' '" + dir + "/w.xml'"),
              0);

    ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary());
    // The mount below is given a name but no folder, so the working directory is moved to the
    // font's folder first. Mount and directory are both undone before the texture is checked, so
    // that a failed load does not leave them to the tests that follow.
    char previousDir[4096];
    ASSERT_NE(getcwd(previousDir, sizeof previousDir), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    gfvfsMountDirectory(u"fonttest");
    xuiTexture glyphs(gfLoadTexture(u"fonttest:w.png"));
    gfvfsUnmount(u"fonttest");
    ASSERT_EQ(chdir(previousDir), 0);
    ASSERT_NE(glyphs.getTexture(), nullptr);

    xuiFont font;
    font.setTexture(&glyphs);
    ASSERT_TRUE(font.loadFromDocument(fromUtf8(dir + "/w.xml")));
    ASSERT_EQ(font.glyphs().size(), 8u);
    std::int32_t strip = 0;
    for (const auto& [c, info] : font.glyphs()) strip += info.width;
    EXPECT_EQ(glyphs.width(), strip);  // cells side by side, one per glyph

    const std::u16string word = u"AVWave";
    std::int32_t expected = 0;
    float kerned = 0;
    char16_t previous = 0;
    std::vector<std::int32_t> pens;
    for (char16_t c : word) {
        // The key is the pair in reading order. At the first letter previous is 0, no such pair is
        // found, and the kern is 0.
        auto k = font.kerningPairs().find(std::u16string{previous, c});
        const float kern = k == font.kerningPairs().end() ? 0.0f : k->second.spacing;
        kerned += kern;
        // The position is cut to whole pixels at each character, and the order of rounding
        // matters. Leaving widths aside, two kerns of -1.5 would take 40 to 38 and then to 36,
        // whereas adding both first would give 37.
        expected = static_cast<std::int32_t>(expected + kern);
        pens.push_back(expected);
        expected += font.glyphs().at(c).width;
        previous = c;
    }
    // Without negative kerning in this word the positions would be plain width sums, and the test
    // would prove nothing about kerns.
    EXPECT_LT(kerned, 0.0f) << "DejaVu Sans kerns A and V";

    auto screen = std::make_unique<xuiTexture>(gfCreateTexture(400, 60));
    auto reference = std::make_unique<xuiTexture>(gfCreateTexture(400, 60));
    xuiRenderContext drawn(screen.get()), byHand(reference.get());
    for (xuiRenderContext* rc : {&drawn, &byHand}) {
        // Both targets start fully transparent, so a pixel with alpha above 0 was drawn by the
        // text.
        rc->clearRect(xuiRect(0, 0, 400, 60), 0);
        rc->setClipRect(xuiRect(0, 0, 400, 60));
        rc->setFont(&font);
    }
    std::int32_t w = 0, h = 0;
    drawn.measureText(word, w, h);
    EXPECT_EQ(w, expected);
    EXPECT_EQ(h, glyphs.height());

    drawn.drawText(word, 10, 40);
    for (std::size_t i = 0; i < word.size(); ++i) font.drawChar(byHand, word[i], 10 + pens[i], 40, 1);
    int inked = 0, differ = 0, rightmost = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x) {
            const std::uint32_t p = pixelAt(screen->getTexture(), x, y);
            differ += p != pixelAt(reference->getTexture(), x, y);
            if (p >> 24) {
                ++inked;
                rightmost = std::max(rightmost, x);
            }
        }
    // Two blank pictures would also be equal, so the next checks ask for visible pixels, and for
    // one beyond the last pen position, which shows that the final letter was drawn.
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 100);
    EXPECT_LT(rightmost, 10 + expected);
    EXPECT_GT(rightmost, 10 + pens.back());
}
