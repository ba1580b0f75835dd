// Bitmap fonts: one texture holding every glyph side by side in one row, the
// glyph records that cut it into columns, and kerning pairs.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/xuiNode.h"
#include "engine/xuiRect.h"
#include "engine/xuiResource.h"

namespace kel {

class xuiRenderContext;
class xuiTexture;

// One glyph: its column range in the font texture and the pen adjustment.
class xuiCharInfo : public xuiNode {
public:
    xuiCharInfo();  // type 17, character 32
    xuiCharInfo(const xuiCharInfo&) = default;
    xuiCharInfo& operator=(const xuiCharInfo&) = default;

    std::uint16_t character = 32;
    std::int32_t offset = 0;  // x of the glyph's left edge in the texture
    std::int32_t width = 0;   // glyph width, also its advance
    std::int32_t xadj = 0;    // added to the pen before drawing
};

// A pair of characters and the spacing added to the pen between them.
class xuiKern : public xuiNode {
public:
    xuiKern();  // type 16, both characters 32
    xuiKern(const xuiKern&) = default;
    xuiKern& operator=(const xuiKern&) = default;

    float spacing = 0.0f;
    std::uint16_t first = 32;
    std::uint16_t second = 32;
};

class xuiFont : public xuiResource {
public:
    xuiFont();  // type 20
    xuiFont(const xuiFont&) = delete;
    xuiFont& operator=(const xuiFont&) = delete;
    ~xuiFont() override;

    xuiTexture* getTexture() const { return texture_; }
    void setTexture(xuiTexture* texture) {  // not owned
        texture_ = texture;
        ++revision_;
    }
    std::int32_t getSpaceWidth() const { return spaceWidth_; }
    void setSpaceWidth(std::int32_t w) {
        spaceWidth_ = w;
        ++revision_;
    }
    std::int32_t getBaseline() const { return baseline_; }
    void setBaseline(std::int32_t b) {
        baseline_ = b;
        ++revision_;
    }
    float getSpacing() const { return spacing_; }
    void setSpacing(float s) {
        spacing_ = s;
        ++revision_;
    }
    // Moves on with every change of what text drawn in the font looks like
    // (texture, metrics, tables), so kept pictures of its text know when they are stale.
    std::uint32_t revision() const { return revision_; }

    // Height of the font texture (every glyph's height); 0 without one.
    std::int32_t textureHeight() const;

    // Everything below answers 0, or does nothing, without a texture
    // (charXAdjust excepted).

    // Blits one glyph; vertical mode 0 puts its bottom on y, 1 its baseline,
    // 2 its middle, anything else its top. Nothing for the blank.
    void drawChar(xuiRenderContext& context, char16_t c, std::int32_t x, std::int32_t y, std::int32_t vmode);
    // What drawChar blits: the glyph's columns of the texture and its top;
    // false when it blits nothing.
    bool glyphPlace(char16_t c, std::int32_t y, std::int32_t vmode, xuiRect& source, std::int32_t& top) const;
    std::int32_t charXAdjust(char16_t c) const;
    // Blank: width = space width (height untouched); glyph: its width and the
    // texture height; unknown character: nothing written.
    void measureChar(char16_t c, std::int32_t& width, std::int32_t& height, bool applySpacing) const;
    std::int32_t charAdvance(char16_t c, bool applySpacing) const;
    // The glyph's offset value (0 for a character the font lacks).
    std::int32_t charWidth(char16_t c) const;
    // Spacing of the pair first, second; 0 when there is none.
    float kerning(char16_t first, char16_t second) const;

    // Both keep the first record entered for a key.
    void addCharInfo(const xuiCharInfo& info);
    void addKerning(const xuiKern& kern);
    const xuiCharInfo* findCharInfo(char16_t c) const;

    // Takes space width, baseline, spacing and the glyph and kerning tables
    // from the first font of a font document; the texture stays. False (and
    // nothing changed) when the document does not load or holds no font.
    // When that font names a document of its own by "uri", it is read the
    // same way first (a chain ends after 16 documents or at one already read).
    bool loadFromDocument(const std::u16string& path);
    // The same read on another thread: finishLoading waits for it, takes
    // what it read and answers as loadFromDocument would (false, with
    // nothing changed, when no reading was started). Until then the font
    // keeps what it had. A font deleted first waits for its reading.
    void startLoadingFromDocument(const std::u16string& path);
    bool finishLoading();

    const std::map<std::uint16_t, xuiCharInfo>& glyphs() const { return glyphs_; }
    const std::map<std::u16string, xuiKern>& kerningPairs() const { return kerns_; }

private:
    // The tables and metrics of the document's chain in a font of their own; null when none loads.
    static std::unique_ptr<xuiFont> readDocument(const std::u16string& path);
    void takeTables(xuiFont& loaded);

    std::future<std::unique_ptr<xuiFont>> loading_;
    xuiTexture* texture_ = nullptr;
    std::map<std::u16string, xuiKern> kerns_;
    std::map<std::uint16_t, xuiCharInfo> glyphs_;
    // Text is laid out several times a frame: the tables looked up directly,
    // rebuilt on first use after a change (empty while stale).
    void buildIndex() const;
    mutable std::vector<const xuiCharInfo*> firstGlyphs_;  // characters below 256
    mutable std::vector<float> firstPairs_;  // pairs of characters below 128, by both; empty without any
    mutable std::unordered_map<std::uint32_t, float> pairSpacing_;  // the others
    mutable bool indexed_ = false;
    std::int32_t spaceWidth_ = 0;
    std::int32_t baseline_ = 0;
    float spacing_ = 1.0f;
    std::uint32_t revision_ = 0;
};

// The first font at or under root, a node before its children.
xuiFont* xuiFindFirstFont(xuiNode* root);

}  // namespace kel
