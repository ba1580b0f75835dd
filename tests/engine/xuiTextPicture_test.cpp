/*
 * Checks that a label which draws from its cached text picture gives the same pixels as one that
 * draws its glyphs afresh. Scene holds fonts, a target and a varied background; drawn restores the
 * background, renders a label and returns the pixels, and fresh does the same with a copy of the
 * label. difference compares the two results, while drewFromPicture tells which way the label
 * itself took. Both matter: equal pixels alone would not show that the picture was used, or that
 * it was dropped when it had to be. The tests run for three kinds of target.
 */
#include "engine/xuiTextPicture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiFont.h"
#include "engine/xuiLabel.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

constexpr int kW = 120, kH = 60;

std::uint32_t* pixelRow(gfTexture* t, int y) {
    // The pitch counts bytes and may be larger than the visible row, so the step is taken on a
    // byte pointer before the cast to 32-bit pixels.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) + std::ptrdiff_t(y) * t->pitch);
}

// Glyph texels of every kind: clear, faint, translucent and solid, in
// colours that tint picks; each glyph's first and last columns are clear.
gfTexture* glyphTexels(std::uint32_t tint) {
    gfTexture* g = gfCreateTexture(30, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x) {
            // the rows a next line's glyphs cover are clear as well
            const bool edge = x == 0 || x == 9 || x == 10 || x == 17 || x == 18 || x == 29 || y < 3 || y > 8;
            std::uint32_t a = std::uint32_t((x * 53 + y * 29) * 7) & 0xffu;
            // Low alphas become solid, so that opaque texels occur too: at x 1, y 7 the sum is 256
            // * 7, whose low byte is 0, and the texel gets 255.
            if (a < 24) a = 255;
            // 91 is a multiple of 7 and 37 is not, so the second condition depends on x alone and
            // clears the whole columns 0, 7, 14, 21 and 28.
            if (edge || (x * 37 + y * 91) % 7 == 0) a = 0;
            // In the rows left visible y is at most 8, so x * y stays below 256 and each term
            // keeps to its own colour byte. The tint changes colours only; alpha, and with it the
            // glyph shapes, is the same for every tint.
            const std::uint32_t rgb = ((std::uint32_t(x * 8) << 16) | (std::uint32_t(y * 20) << 8) | std::uint32_t(x * y)) ^ tint;
            pixelRow(g, y)[x] = a << 24 | (rgb & 0xffffffu);
        }
    return g;
}

std::unique_ptr<xuiTexture> glyphPicture(std::uint32_t tint) { return std::make_unique<xuiTexture>(glyphTexels(tint)); }

void addGlyph(xuiFont& font, char16_t c, int offset, int width) {
    xuiCharInfo info;
    info.character = c;
    info.offset = offset;
    info.width = width;
    font.addCharInfo(info);
}

void addKerning(xuiFont& font, char16_t first, char16_t second, float spacing) {
    xuiKern k;
    k.first = first;
    k.second = second;
    k.spacing = spacing;
    font.addKerning(k);
}

// The library blends onto a translucent texture exactly, onto the display's
// surface and onto a texture without alpha by its fast loops (the latter
// through a change of format).
enum class Target { Translucent, Display, NoAlpha };

// A label over a background of every alpha and many colours.
struct Scene {
    explicit Scene(Target kind) {
        glyphs = glyphPicture(0);
        otherGlyphs = glyphPicture(0x5a3cc3u);
        // Both fonts share picture and glyphs and differ only in the spacing and baseline set
        // below, so switching between them changes the layout and not the colours.
        for (xuiFont* f : {&font, &otherFont}) {
            f->setTexture(glyphs.get());
            addGlyph(*f, u'A', 0, 10);
            addGlyph(*f, u'B', 10, 8);
            addGlyph(*f, u'C', 18, 12);
            f->setSpaceWidth(5);
        }
        otherFont.setSpacing(1.25f);
        otherFont.setBaseline(2);
        if (kind == Target::NoAlpha) {
            store.assign(std::size_t(kW) * kH, 0);
            target = std::make_unique<xuiTexture>(
                gfCreateTextureFrom(store.data(), kW, kH, 32, kW * 4, 0xff0000u, 0xff00u, 0xffu, 0));
        } else {
            target = std::make_unique<xuiTexture>(kind == Target::Display ? gfGetRenderTarget() : gfCreateTexture(kW, kH));
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // the unused byte of a format without alpha is 0, as every drawing leaves it
                const std::uint32_t a = kind == Target::NoAlpha ? 0 : std::uint32_t((x * 7 + y * 13) % 256);
                // At x 10, y 5 this gives alpha 135, red 20, green 20 and blue 45, that is
                // 0x8714142d, or 0x0014142d without alpha. Red and green need no modulo, as they
                // end at 238 and 236.
                background.push_back(a << 24 | std::uint32_t(x * 2) << 16 | std::uint32_t(y * 4) << 8 |
                                     std::uint32_t((x + y) * 3 % 256));
            }
        rc = std::make_unique<xuiRenderContext>(target.get());
        rc->setClipRect(xuiRect(0, 0, kW, kH));
        label.setFont(&font);
        label.setHAlign(xuiHAlign::Center);
        label.setVAlign(xuiVAlign::Middle);
        label.setText(u"ABCA BC");
        label.setRect(20, 10, 60, 30, false);
    }

    // The target's pixels after drawing l over the background.
    std::vector<std::uint32_t> drawn(xuiLabel& l) {
        gfTexture* t = target->getTexture();
        // Each drawing starts from the same background, otherwise translucent glyphs would pile up
        // from one draw to the next. Rows are copied one at a time because the pitch may exceed kW
        // * 4.
        for (int y = 0; y < kH; ++y) std::memcpy(pixelRow(t, y), &background[std::size_t(y) * kW], kW * 4);
        l.render(*rc);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < kH; ++y) out.insert(out.end(), pixelRow(t, y), pixelRow(t, y) + kW);
        return out;
    }

    // What a label with l's settings and no picture of its own draws.
    std::vector<std::uint32_t> fresh(const xuiLabel& l) {
        xuiLabel copy(l);
        return drawn(copy);
    }

    // Members are destroyed from the last to the first: the label goes before the fonts it uses,
    // the context before its target, and the target before the store its pixels were given from.
    std::unique_ptr<xuiTexture> glyphs, otherGlyphs;
    xuiFont font, otherFont;
    std::vector<std::uint32_t> store, background;
    std::unique_ptr<xuiTexture> target;
    std::unique_ptr<xuiRenderContext> rc;
    xuiLabel label;
};

// "same", or where two drawings first differ and how many pixels do.
std::string difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0, first = -1;
    // n++ runs only for a differing pixel, so n counts them all while first keeps the earliest
    // index. Index 250 is reported as 10,2, since 250 % 120 = 10 and 250 / 120 = 2.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i] && n++ == 0) first = int(i);
    if (n == 0 && a.size() == b.size()) return "same";
    char text[128];
    std::snprintf(text, sizeof text, "%d pixels differ, first at %d,%d: %08x against %08x", n, first % kW, first / kW,
                  a[std::size_t(first)], b[std::size_t(first)]);
    return text;
}

class TextPicture : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        if (GetParam() == Target::Display) {
            display_ = test::openDisplay();
            ASSERT_NE(display_, nullptr);
        } else {
            test::startDisplayLibrary();
        }
    }
    void TearDown() override {
        if (display_) gfSDLCloseDisplay(display_);
    }

private:
    gfDisplay* display_ = nullptr;
};

TEST_P(TextPicture, RedrawsAsAFreshDrawAfterEachChange) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool keepsPicture;
    };
    // keepsPicture says whether the first draw after the change may still use the old picture.
    // Alpha, clip and origin keep it; moving the label by setRect does not, even at the same size.
    // Several cases change the font or its texture without touching the label, which has to notice
    // on its own.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, true},
        {"text", [](Scene& s) { s.label.setText(u"CAB BA"); }, false},
        {"line breaks", [](Scene& s) { s.label.setText(u"AB\\nCA\\h12B"); }, false},
        {"font", [](Scene& s) { s.label.setFont(&s.otherFont); }, false},
        {"font spacing", [](Scene& s) { s.font.setSpacing(1.5f); }, false},
        {"font kerning", [](Scene& s) { addKerning(s.font, u'A', u'B', 3.0f); }, false},
        {"font baseline", [](Scene& s) { s.font.setBaseline(4); }, false},
        {"vertical alignment", [](Scene& s) { s.label.setVAlign(xuiVAlign::Bottom); }, false},
        {"colour: another glyph picture", [](Scene& s) { s.font.setTexture(s.otherGlyphs.get()); }, false},
        {"colour: the same texture object reloaded",
         [](Scene& s) { s.glyphs->setTexture(glyphTexels(0xc0ffeeu)); }, false},
        {"alpha", [](Scene& s) { s.label.setAlpha(0.35f); }, true},
        {"alpha none", [](Scene& s) { s.label.setAlpha(0.0f); }, true},
        {"size", [](Scene& s) { s.label.setRect(20, 10, 75, 41, false); }, false},
        {"position", [](Scene& s) { s.label.setRect(-3, 27, 60, 30, false); }, false},
        {"alignment", [](Scene& s) { s.label.setHAlign(xuiHAlign::Right); }, false},
        {"clip", [](Scene& s) { s.rc->setClipRect(xuiRect(40, 20, 17, 9)); }, true},
        {"origin", [](Scene& s) { s.rc->translate(5, -2); }, true},
    };
    for (const Case& c : cases) {
        Scene s(GetParam());
        s.drawn(s.label);
        s.drawn(s.label);
        // Two draws are enough to have a picture in use; without this check a case could pass
        // although there was never a picture to invalidate.
        ASSERT_TRUE(s.label.textPicture().drewFromPicture()) << c.name;
        c.change(s);
        for (int round = 0; round < 3; ++round) {
            // The pixels are copied out here, before fresh draws over the same target. fresh
            // renders a copy, so the label's own drewFromPicture still speaks of this draw.
            const std::vector<std::uint32_t> cached = s.drawn(s.label);
            EXPECT_EQ(difference(cached, s.fresh(s.label)), "same") << c.name << ", draw " << round;
            // a change is drawn anew once, then from its own picture
            EXPECT_EQ(s.label.textPicture().drewFromPicture(), round > 0 || c.keepsPicture) << c.name << ", draw " << round;
        }
    }
}

TEST_P(TextPicture, OverlappingGlyphsAreDrawnOneByOne) {
    Scene s(GetParam());
    // B's first drawn columns fall on A's last: both bring colour there
    addKerning(s.font, u'A', u'B', -4.0f);
    s.label.setText(u"AB");
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(difference(s.drawn(s.label), s.fresh(s.label)), "same") << round;
        EXPECT_FALSE(s.label.textPicture().drewFromPicture());
    }
    // only clear columns meet: the picture holds
    addKerning(s.font, u'B', u'C', -2.0f);
    s.label.setText(u"BC");
    s.drawn(s.label);
    EXPECT_EQ(difference(s.drawn(s.label), s.fresh(s.label)), "same");
    EXPECT_TRUE(s.label.textPicture().drewFromPicture());
}

TEST_P(TextPicture, AGoneFontIsNeverTakenForANewOne) {
    Scene s(GetParam());
    auto first = std::make_unique<xuiFont>();
    first->setTexture(s.glyphs.get());
    addGlyph(*first, u'A', 0, 10);
    s.label.setFont(first.get());
    s.drawn(s.label);
    s.drawn(s.label);
    ASSERT_TRUE(s.label.textPicture().drewFromPicture());
    // The label still refers to the deleted font from here until setFont below, so nothing may
    // draw it in between.
    first.reset();
    // a font in the same place, with as many changes behind it
    auto second = std::make_unique<xuiFont>();
    // The glyph has the same shape and place as before and only its colours differ, so a stale
    // picture would show up as differing pixels.
    second->setTexture(s.otherGlyphs.get());
    addGlyph(*second, u'A', 0, 10);
    s.label.setFont(second.get());
    EXPECT_EQ(difference(s.drawn(s.label), s.fresh(s.label)), "same");
    EXPECT_FALSE(s.label.textPicture().drewFromPicture());
}

INSTANTIATE_TEST_SUITE_P(Targets, TextPicture, ::testing::Values(Target::Translucent, Target::Display, Target::NoAlpha),
                         [](const auto& info) {
                             // The names become part of the test names, so they must be unique and
                             // free of spaces and punctuation.
                             return info.param == Target::Display ? "Display"
                                    : info.param == Target::NoAlpha ? "NoAlpha"
                                                                    : "Translucent";
                         });

}  // namespace
