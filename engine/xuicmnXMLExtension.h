// The toolkit's element factory, registered under the empty prefix of every
// document parser: its element names, what each makes and when its reader runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/xuiNode.h"
#include "engine/xuiXMLExtension.h"

namespace kel {

class xuiCursor;
class xuiMusicPlayer;

// Reader passes.
struct xuiReadPass {
    enum : std::int32_t { None = -1, First = 0, Second = 1 };
};

// X(element name, node type made (0: none), type id answered, reader pass)
#define XUI_CMN_ELEMENTS(X)                   \
    X(u"xui", 15, 15, xuiReadPass::None)      \
    X(u"container", 5, 5, xuiReadPass::None)  \
    X(u"group", 14, 14, xuiReadPass::None)    \
    X(u"clock", 0, 1, xuiReadPass::None)      \
    X(u"button", 3, 3, xuiReadPass::Second)   \
    X(u"checkbox", 4, 4, xuiReadPass::Second) \
    X(u"frame", 7, 7, xuiReadPass::Second)    \
    X(u"image", 8, 8, xuiReadPass::Second)    \
    X(u"label", 9, 9, xuiReadPass::First)     \
    X(u"slider", 10, 10, xuiReadPass::Second) \
    X(u"use", 11, 11, xuiReadPass::Second)    \
    X(u"cursor", 12, 0, xuiReadPass::Second)  \
    X(u"cursorshape", 13, 0, xuiReadPass::Second) \
    X(u"kerninfo", 16, 0, xuiReadPass::Second) \
    X(u"charinfo", 17, 0, xuiReadPass::Second) \
    X(u"audiostream", 19, 0, xuiReadPass::Second) \
    X(u"font", 20, 20, xuiReadPass::First)    \
    X(u"musicplayer", 21, 0, xuiReadPass::Second) \
    X(u"musictrack", 22, 0, xuiReadPass::Second) \
    X(u"sfx", 23, 23, xuiReadPass::Second)    \
    X(u"texture", 24, 24, xuiReadPass::First)

// The readers, in the order the node's kind is tested (the first kind the
// node answers isA for wins): X(kind tested, reader pass, reader name).
#define XUI_CMN_READERS(X)                           \
    X(1, xuiReadPass::None, Clock)                   \
    X(19, xuiReadPass::Second, AudioStream)          \
    X(3, xuiReadPass::Second, Button)                \
    X(4, xuiReadPass::Second, Checkbox)              \
    X(12, xuiReadPass::Second, Cursor)               \
    X(13, xuiReadPass::Second, CursorShape)          \
    X(7, xuiReadPass::Second, Frame)                 \
    X(8, xuiReadPass::Second, Image)                 \
    X(16, xuiReadPass::Second, Kern)                 \
    X(17, xuiReadPass::Second, CharInfo)             \
    X(9, xuiReadPass::First, Label)                  \
    X(10, xuiReadPass::Second, Slider)               \
    X(20, xuiReadPass::First, Font)                  \
    X(21, xuiReadPass::Second, MusicPlayer)          \
    X(22, xuiReadPass::Second, MusicTrack)           \
    X(23, xuiReadPass::Second, SFX)                  \
    X(24, xuiReadPass::First, Texture)               \
    X(11, xuiReadPass::Second, Use)

// Value syntaxes of the toolkit's attributes.
struct xuiColor {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t a = 0;
};
// "left" 0, "center" 1, "right" 2, anything else 0.
std::int32_t xuiParseHAlign(std::u16string_view text);
// "top" 0, "middle" 1, "bottom" 2, anything else 0.
std::int32_t xuiParseVAlign(std::u16string_view text);
// "discrete" 1, anything else 0 (smooth).
std::int32_t xuiParseSliderType(std::u16string_view text);
// "infinite" -1, else the integer.
std::int32_t xuiParsePlayCount(std::u16string_view text);
// "stop" 0, "repeat" 1, "bounce" 2, "singleshot" 4: true and out set;
// anything else false with out untouched.
bool xuiParsePlayType(std::u16string_view text, std::int32_t& out);
// " rgba ( %d , %d , %d , %d )", else " rgb ( %d , %d , %d )" (a blank
// matches any white space, none included); each component clamped to 0..255;
// components not matched stay 0.
xuiColor xuiParseColor(std::u16string_view text);

class xuicmnXMLExtension : public xuiXMLExtension {
public:
    xuicmnXMLExtension();  // prefix and base prefix empty
    ~xuicmnXMLExtension() override;

    std::unique_ptr<xuiNode> createNode(std::u16string_view localName) override;
    void readAttributes(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes, xuiXMLNodeCache& cache,
                        std::int32_t phase) override;
    // The prefix is ignored.
    std::int32_t typeId(std::u16string_view prefix, std::u16string_view localName) override;
    // The font documents, read meanwhile on their own threads, join their fonts.
    void finishFirstPass() override;
    // Music streams whose files were read on threads of their own take them;
    // files read ahead that no reader took are dropped.
    void finishSecondPass() override;

    // The last cursor and music player read (null once destroyed).
    xuiCursor* currentCursor() const;
    xuiMusicPlayer* currentMusicPlayer() const;

private:
#define XUI_CMN_DECLARE_READER(kind, pass, name) \
    void read##name(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes, xuiXMLNodeCache& cache);
    XUI_CMN_READERS(XUI_CMN_DECLARE_READER)
#undef XUI_CMN_DECLARE_READER

    // The position in XUI_CMN_READERS of the first reader whose kind the node
    // answers, -1 for none. It follows from the node's class and stored type
    // id, so each pair is asked once and kept in a small table.
    int readerOf(const xuiNode& node);
    struct ReaderOf {
        const std::type_info* cls = nullptr;
        std::int32_t type = 0;
        int reader = -1;
    };
    ReaderOf readers_[64];

    // The files of the sounds and music streams, read on one thread from
    // when pass 0 meets their elements, so that their readers in pass 1 find
    // them read.
    class FileReads;
    std::unique_ptr<FileReads> reads_;

    xuiNodeGuard cursor_;
    xuiNodeGuard musicPlayer_;
    std::vector<std::unique_ptr<xuiNodeGuard>> loadingFonts_;  // fonts whose documents are being read
    std::vector<std::unique_ptr<xuiNodeGuard>> loadingStreams_;  // music streams whose files are being read
};

}  // namespace kel
