/*
 * Turns the toolkit's XML elements into nodes and fills those nodes from their attributes in two
 * passes. createNode makes the node. readAttributes then finds the node's reader by its kind and
 * runs it in the pass that XUI_CMN_READERS gives. Sound and music files are queued on a background
 * thread during the first pass and claimed by their readers in the second. finishFirstPass must
 * come between the passes and finishSecondPass after them, because they join the loads still under
 * way and release the queue. The cursor and music player read last are remembered, and later
 * cursor shapes and tracks attach to them.
 */
#include "engine/xuicmnXMLExtension.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/nblPath.h"
#include "engine/xuiAudioStream.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiFont.h"
#include "engine/xuiFrame.h"
#include "engine/xuiGroup.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiMusicTrack.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiSFX.h"
#include "engine/xuiSlider.h"
#include "engine/xuiTexture.h"
#include "engine/xuiTextureSize.h"
#include "engine/xuiUse.h"
#include "engine/xuiXMLParser.h"

namespace kel {

namespace {

// The range covers tab, line feed, vertical tab, form feed and carriage return, which are the
// codes 9 to 13.
bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// One "%d" of the C library's scanner: blanks, a sign, at least one digit.
bool scanInt(std::u16string_view text, std::size_t& i, std::int32_t& out) {
    // i moves only on success, so a failed scan leaves both i and out as they were. With " -12,"
    // and i at 0, j stops at 1 on the sign, out becomes -12 and i ends at 4, on the comma.
    std::size_t j = i;
    while (j < text.size() && isBlank(text[j])) ++j;
    std::size_t d = j;
    if (d < text.size() && (text[d] == u'+' || text[d] == u'-')) ++d;
    // A sign with no digit right after it fails here, so "- 5" and "+" are not numbers.
    if (d >= text.size() || text[d] < u'0' || text[d] > u'9') return false;
    // The conversion starts at the sign, not at the digit, so that the sign counts. The loop below
    // then passes over the whole run of digits, whatever value came back.
    out = crtWtoi(text.substr(j));
    while (d < text.size() && text[d] >= u'0' && text[d] <= u'9') ++d;
    i = d;
    return true;
}

// Matches a pattern whose blanks match any run of white space (none
// included) and whose "%d" read integers into out; returns how many were read.
int scanPattern(std::u16string_view text, std::u16string_view pattern, std::int32_t* const* out) {
    std::size_t i = 0;
    int count = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        const char16_t c = pattern[p];
        if (c == u' ') {
            while (i < text.size() && isBlank(text[i])) ++i;
        } else if (c == u'%' && p + 1 < pattern.size() && pattern[p + 1] == u'd') {
            // Steps onto the 'd', so that the loop's own increment moves past the whole "%d".
            ++p;
            if (!scanInt(text, i, *out[count])) return count;
            ++count;
        } else {
            // A literal must match exactly. A mismatch after the last "%d" does not lower the
            // count, so a color without its closing bracket still reads as complete.
            if (i >= text.size() || text[i] != c) return count;
            ++i;
        }
    }
    return count;
}

std::int32_t clampByte(std::int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Gives one UTF-16 unit, or 0 when the text is empty. A character outside the basic plane would
// yield just its first surrogate.
char16_t firstChar(const xmlAttributeList& attributes, std::u16string_view name) {
    const std::u16string_view v = xmlGetAttributeView(u"", attributes, name);
    return v.empty() ? char16_t(0) : v[0];
}

bool has(const xmlAttributeList& attributes, std::u16string_view name) { return attributes.hasAttribute(name); }

// Sets a control's size without moving it, then tells its parent and itself.
void setSizeDirectly(xuiControl& control, std::int32_t w, std::int32_t h) {
    // The current position is read back and passed in again, because setRect takes position and
    // size together.
    const xuiRect r = control.getRect(false);
    control.setRect(r.x, r.y, w, h, false);
    control.notifyRectChanged();
    control.invalidate();
}

// The size of a control read without "w" or "h": the absent ones from size.
void autoSize(xuiControl& control, const xmlAttributeList& attributes, const xuiPoint& size) {
    if (has(attributes, u"w") && has(attributes, u"h")) return;
    const xuiRect r = control.getRect(false);
    setSizeDirectly(control, has(attributes, u"w") ? r.w : size.x, has(attributes, u"h") ? r.h : size.y);
}

}  // namespace

// The comparison is exact, as in the parsers below: different case or a blank around the word
// gives the fallback value.
std::int32_t xuiParseHAlign(std::u16string_view text) {
    if (text == u"center") return xuiHAlign::Center;
    if (text == u"right") return xuiHAlign::Right;
    return xuiHAlign::Left;
}

std::int32_t xuiParseVAlign(std::u16string_view text) {
    if (text == u"middle") return xuiVAlign::Middle;
    if (text == u"bottom") return xuiVAlign::Bottom;
    return xuiVAlign::Top;
}

std::int32_t xuiParseSliderType(std::u16string_view text) {
    return text == u"discrete" ? xuiSliderType::Discrete : xuiSliderType::Smooth;
}

std::int32_t xuiParsePlayCount(std::u16string_view text) { return text == u"infinite" ? -1 : xuiToInt(text); }

// The result tells a known word from an unknown one. readImage ignores it, so an unknown word
// there leaves the image's play type as it was.
bool xuiParsePlayType(std::u16string_view text, std::int32_t& out) {
    if (text == u"repeat") out = xuiPlayType::Repeat;
    else if (text == u"bounce") out = xuiPlayType::Bounce;
    else if (text == u"singleshot") out = xuiPlayType::SingleShot;
    else if (text == u"stop") out = xuiPlayType::Stop;
    else return false;
    return true;
}

// "rgb(300,-5,10)" fails the first pattern at the 'a' with nothing read, then the second gives
// 300, -5 and 10, clamped to 255, 0 and 10, with alpha 0.
xuiColor xuiParseColor(std::u16string_view text) {
    xuiColor c;
    std::int32_t* const rgba[] = {&c.r, &c.g, &c.b, &c.a};
    // A partial match of the first pattern survives the second try. "rgba(1,2,3)" reads three
    // numbers, then the rgb pattern stops at the 'a' before writing anything, so the result is 1,
    // 2, 3 with alpha 0.
    if (scanPattern(text, u" rgba ( %d , %d , %d , %d )", rgba) != 4) scanPattern(text, u" rgb ( %d , %d , %d )", rgba);
    c.r = clampByte(c.r);
    c.g = clampByte(c.g);
    c.b = clampByte(c.b);
    c.a = clampByte(c.a);
    return c;
}

// Files named in the document, read in the order added on a thread of their
// own. What a reading raises is kept and raised where the file is taken, as
// opening it there would have.
class xuicmnXMLExtension::FileReads {
public:
    FileReads() = default;
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;
    // close must come before join, or the reader would wait forever for another file. Files still
    // queued are opened before the thread ends, so destruction can take as long as those openings
    // do. A std::thread destroyed while joinable would terminate the program.
    ~FileReads() {
        close();
        if (thread_.joinable()) thread_.join();
    }

    // The first call starts the thread, so a document with no sounds or streams costs none. No add
    // may follow close, because the reader may have ended by then and take would wait for a file
    // that nobody opens.
    void add(std::u16string path) {
        std::unique_lock<std::mutex> lock(mutex_);
        files_.emplace_back().path = std::move(path);
        // Both flags are read and written by the adding thread alone; the reader looks at files_
        // and closed_.
        if (started_ || inline_) {
            lock.unlock();
            changed_.notify_all();
            if (inline_) read(files_.back());
            return;
        }
        // The file is already queued, so the new thread finds it at index 0. The lock has to go
        // first because read locks the same mutex, and the fallback below calls read on this
        // thread.
        lock.unlock();
        try {
            thread_ = std::thread([this] { run(); });
            started_ = true;
        } catch (const std::system_error&) {
            // No thread to be had: each file is read as it is added.
            inline_ = true;
            for (File& f : files_) read(f);
        }
    }

    // No more files come.
    void close() {
        {
            // closed_ changes under the mutex so that the reader cannot test it, miss the change
            // and then sleep through the signal. Calling close twice does no harm: finishFirstPass
            // and the destructor both do it.
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

    // The first file of that path not taken yet, once read (null when it
    // could not be opened), raising what the reading raised; false when
    // there is none.
    bool take(std::u16string_view path, gfvfsHandlePtr& out) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (File& f : files_) {
            if (f.taken || f.path != path) continue;
            // Marked before the wait and left marked if the reading raised, so an entry is handed
            // out at most once.
            f.taken = true;
            // The wait gives up the mutex, which the reader needs to store its result. The
            // reference f stays valid because entries are not removed from the deque.
            changed_.wait(lock, [&f] { return f.done; });
            if (f.error) std::rethrow_exception(f.error);
            out = std::move(f.file);
            return true;
        }
        return false;
    }

private:
    // The reader uses path without the lock, which is sound because it is set under the mutex
    // before the entry can be seen and stays unchanged afterwards.
    struct File {
        std::u16string path;  // set before the reader sees it, never changed
        gfvfsHandlePtr file;  // the rest under mutex_
        std::exception_ptr error;
        bool done = false;
        bool taken = false;
    };

    void read(File& f) {
        gfvfsHandlePtr file;
        std::exception_ptr error;
        try {
            // Opened without the mutex held, so a slow file does not block add, or a take of one
            // already finished.
            file.reset(gfvfsOpen(f.path.c_str(), u"rb"));
        } catch (...) {
            // An exception leaving the thread's function would terminate the program, so it is
            // carried over to take instead.
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            f.file = std::move(file);
            f.error = error;
            // File, error and flag are set under one lock, so whoever sees done also sees the
            // matching result.
            f.done = true;
        }
        changed_.notify_all();
    }

    // Goes through the queue by index and sleeps when it has caught up with add.
    void run() {
        for (std::size_t next = 0;; ++next) {
            File* f = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return next < files_.size() || closed_; });
                // The queue's end is tested rather than closed_, so files added before close are
                // still read after it.
                if (next >= files_.size()) return;
                f = &files_[next];  // a deque's elements stay where they are as it grows
            }
            read(*f);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<File> files_;
    bool started_ = false;
    bool closed_ = false;
    bool inline_ = false;
    std::thread thread_;
};

xuicmnXMLExtension::xuicmnXMLExtension() : xuiXMLExtension(u"", u"") {}

// Defined here, where FileReads is complete, because destroying the unique_ptr that holds it needs
// the full type.
xuicmnXMLExtension::~xuicmnXMLExtension() = default;

std::unique_ptr<xuiNode> xuicmnXMLExtension::createNode(std::u16string_view localName) {
    // 0 means no node. An unknown name keeps it, and so does "clock", whose table line makes 0, so
    // both end in the default case and return null. A new element needs a case below as well as
    // its line in the table.
    std::int32_t type = 0;
// Each name's length is fixed when compiled: a miss costs a length compare.
#define XUI_CMN_MATCH(name, made, answered, pass) \
    if (constexpr std::u16string_view known(name); type == 0 && localName == known) type = made;
    XUI_CMN_ELEMENTS(XUI_CMN_MATCH)
#undef XUI_CMN_MATCH
    switch (type) {
        case xuiNodeType::Document: return std::make_unique<xuiXMLDocument>();
        case xuiNodeType::Container: return std::make_unique<xuiContainer>();
        case xuiNodeType::Group: return std::make_unique<xuiGroup>();
        case xuiNodeType::Button: return std::make_unique<xuiButton>();
        case xuiNodeType::Checkbox: return std::make_unique<xuiCheckbox>();
        case xuiNodeType::Frame: return std::make_unique<xuiFrame>();
        case xuiNodeType::Image: return std::make_unique<xuiImage>();
        case xuiNodeType::Label: return std::make_unique<xuiLabel>();
        case xuiNodeType::Slider: return std::make_unique<xuiSlider>();
        case xuiNodeType::Use: return std::make_unique<xuiUse>();
        case xuiNodeType::Cursor: return std::make_unique<xuiCursor>();
        case xuiNodeType::CursorShape: return std::make_unique<xuiCursorShape>();
        case xuiNodeType::Kern: return std::make_unique<xuiKern>();
        case xuiNodeType::CharInfo: return std::make_unique<xuiCharInfo>();
        case xuiNodeType::AudioStream: return std::make_unique<xuiAudioStream>();
        case xuiNodeType::Font: return std::make_unique<xuiFont>();
        case xuiNodeType::MusicPlayer: return std::make_unique<xuiMusicPlayer>();
        case xuiNodeType::MusicTrack: return std::make_unique<xuiMusicTrack>();
        case xuiNodeType::SFX: return std::make_unique<xuiSFX>();
        case xuiNodeType::Texture: return std::make_unique<xuiTexture>(nullptr);
        default: return nullptr;
    }
}

// The answer can differ from what createNode makes: "clock" answers 1 though no node is made, and
// "cursor" answers 0 though one is. An unknown name also answers 0.
std::int32_t xuicmnXMLExtension::typeId(std::u16string_view, std::u16string_view localName) {
#define XUI_CMN_ANSWER(name, made, answered, pass) \
    if (constexpr std::u16string_view known(name); localName == known) return answered;
    XUI_CMN_ELEMENTS(XUI_CMN_ANSWER)
#undef XUI_CMN_ANSWER
    return 0;
}

namespace {

// A reader's position in XUI_CMN_READERS.
constexpr int readerAt(std::int32_t kind) {
    int at = 0;
#define XUI_CMN_AT(k, pass, name) \
    if ((k) == kind) return at;   \
    ++at;
    XUI_CMN_READERS(XUI_CMN_AT)
#undef XUI_CMN_AT
    return -1;
}
constexpr int kSFXReader = readerAt(xuiNodeType::SFX);
constexpr int kAudioStreamReader = readerAt(xuiNodeType::AudioStream);
// A -1 here would equal readerOf's answer for a node without a reader, and readAttributes would
// then queue files for such nodes.
static_assert(kSFXReader >= 0 && kAudioStreamReader >= 0);

}  // namespace

int xuicmnXMLExtension::readerOf(const xuiNode& node) {
    const std::type_info* cls = &typeid(node);
    // The qualified call skips any override and gets the type id stored in the base class, the one
    // the cache key needs.
    const std::int32_t type = node.xuiNode::getType();
    // Each key has one possible slot out of 64. The class's address is divided by its alignment
    // because the low bits would otherwise be zero for every class.
    ReaderOf& slot = readers_[(reinterpret_cast<std::uintptr_t>(cls) / alignof(std::type_info) ^
                               static_cast<std::uint32_t>(type) * 0x9E3779B1u) % std::size(readers_)];
    // Both parts of the key are compared, so two keys sharing a slot merely replace each other and
    // the answer stays right. An unused slot has a null class and matches nothing.
    if (slot.cls == cls && slot.type == type) return slot.reader;
    int reader = -1, at = 0;
#define XUI_CMN_FIRST(kind, pass, name) \
    if (reader < 0 && node.isA(kind)) reader = at;  \
    ++at;
    XUI_CMN_READERS(XUI_CMN_FIRST)
#undef XUI_CMN_FIRST
    slot = ReaderOf{cls, type, reader};
    return reader;
}

void xuicmnXMLExtension::readAttributes(xuiNode* parent, xuiNode* node, const xmlAttributeList& attributes,
                                        xuiXMLNodeCache& cache, std::int32_t phase) {
    if (!node) return;
    const int reader = readerOf(*node);
    // These readers run in the second pass. Queuing their files now lets the opening go on while
    // the rest of the document is read.
    if (phase == xuiReadPass::First && (reader == kSFXReader || reader == kAudioStreamReader)) {
        if (!reads_) reads_ = std::make_unique<FileReads>();
        // The uri is fetched just as readSFX and readAudioStream fetch it, since take finds the
        // file by comparing this text.
        reads_->add(xmlGetAttribute(u"", attributes, u"uri"));
    }
    // at rises with each table line until it meets the reader's position. The matching line
    // returns even when the pass is not its own, and a reader of -1 matches no line.
    int at = 0;
#define XUI_CMN_DISPATCH(kind, pass, name)                                                               \
    if (reader == at++) {                                                                                \
        if (pass != xuiReadPass::None && pass == phase) read##name(parent, node, attributes, cache); \
        return;                                                                                          \
    }
    XUI_CMN_READERS(XUI_CMN_DISPATCH)
#undef XUI_CMN_DISPATCH
}

// The table's pass for this reader is None, so the dispatch does not run it. The body has to exist
// because the macro writes a call for every line. Standing first in the table, that line also
// keeps nodes of its kind from reaching a later reader.
void xuicmnXMLExtension::readClock(xuiNode*, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

void xuicmnXMLExtension::readImage(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* image = dynamic_cast<xuiImage*>(node);
    if (!image) return;
    image->setFlags(xuiNodeFlags::Events, false);
    image->setTexture(xuiGetReference<xuiTexture>(a, u"tex", cache, xuiNodeType::Texture));
    // Frame width and height go together; one without the other is ignored.
    if (has(a, u"framew") && has(a, u"frameh"))
        image->setFrameSize(xuiGetIntAttribute(a, u"framew"), xuiGetIntAttribute(a, u"frameh"));
    if (has(a, u"framedur")) image->frameDuration = xuiGetFloatAttribute(a, u"framedur");
    if (has(a, u"playcount")) image->playCount = xuiParsePlayCount(xmlGetAttributeView(u"", a, u"playcount"));
    if (has(a, u"playtype")) xuiParsePlayType(xmlGetAttributeView(u"", a, u"playtype"), image->playType);
    // The fallback is the size of the whole texture, even when a smaller frame size was given
    // above.
    if (!has(a, u"w") || !has(a, u"h")) {
        xuiPoint size;
        if (image->texture) size = xuiPoint(image->texture->width(), image->texture->height());
        autoSize(*image, a, size);
    }
    if (has(a, u"scalex") || has(a, u"scaley")) {
        image->setScale(xuiGetFloatAttribute(a, u"scalex"), xuiGetFloatAttribute(a, u"scaley"));
        // Giving a scale also resets the rotation, so "angle" has to be applied after this block
        // or it would be lost.
        image->setRotation(0.0f);
    }
    if (has(a, u"angle")) image->setRotation(xuiGetFloatAttribute(a, u"angle"));
    if (has(a, u"frame")) image->setFrame(xuiGetIntAttribute(a, u"frame"));
    if (has(a, u"alpha")) image->setAlpha(xuiGetFloatAttribute(a, u"alpha"));
}

void xuicmnXMLExtension::readLabel(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* label = dynamic_cast<xuiLabel*>(node);
    if (!label) return;
    label->setFlags(xuiNodeFlags::Events, false);
    label->setText(xmlGetAttribute(u"", a, u"caption"));
    label->setFont(xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font));
    label->setHAlign(xuiParseHAlign(xmlGetAttributeView(u"", a, u"halign")));
    label->setVAlign(xuiParseVAlign(xmlGetAttributeView(u"", a, u"valign")));
    // The attribute states how transparent the text is, while the label takes opacity: a textalpha
    // of 0.25 gives 0.75.
    label->setAlpha(1.0f - xuiGetFloatAttribute(a, u"textalpha"));
}

void xuicmnXMLExtension::readButton(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* button = dynamic_cast<xuiButton*>(node);
    if (!button) return;
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    auto font = [&](std::u16string_view name) { return xuiGetReference<xuiFont>(a, name, cache, xuiNodeType::Font); };
    auto sound = [&](std::u16string_view name) { return xuiGetReference<xuiSFX>(a, name, cache, xuiNodeType::SFX); };
    button->setTexture(xuiButtonState::Normal, texture(u"texnormal"));
    button->setTexture(xuiButtonState::Hover, texture(u"texhover"));
    // PushedOutside has no attribute of its own and shares the hover picture; further down it
    // shares the hover font in the same way.
    button->setTexture(xuiButtonState::PushedOutside, texture(u"texhover"));
    button->setTexture(xuiButtonState::Pushed, texture(u"texpushed"));
    button->setTexture(xuiButtonState::Disabled, texture(u"texdisabled"));
    button->setClickSound(sound(u"sfx"));
    button->setRolloverSound(sound(u"sfxrollover"));
    button->setCaption(xmlGetAttribute(u"", a, u"caption"));
    button->setFont(font(u"font"));
    button->setStateFont(xuiButtonState::Normal, font(u"fontnormal"));
    button->setStateFont(xuiButtonState::Hover, font(u"fonthover"));
    button->setStateFont(xuiButtonState::PushedOutside, font(u"fonthover"));
    button->setStateFont(xuiButtonState::Pushed, font(u"fontpushed"));
    button->setStateFont(xuiButtonState::Disabled, font(u"fontdisabled"));
    const std::int32_t ox = xuiGetIntAttribute(a, u"captionoffsetx");
    const std::int32_t oy = xuiGetIntAttribute(a, u"captionoffsety");
    // The document gives one caption offset, which is stored for every state from 0 to Count - 1.
    for (std::int32_t s = 0; s < xuiButtonState::Count; ++s) button->setCaptionOffset(s, ox, oy);
    button->captionAlpha = 1.0f - xuiGetFloatAttribute(a, u"alphatext");
    button->setGlobalCaptionOffset(xuiGetIntAttribute(a, u"globalcaptionoffsetx"),
                                   xuiGetIntAttribute(a, u"globalcaptionoffsety"));
    if (xuiToBool(xmlGetAttributeView(u"", a, u"disabled"))) button->setState(xuiButtonState::Disabled);
    // Has to follow the setTexture calls, because the size is taken from the textures the button
    // holds by now.
    autoSize(*button, a, button->largestTextureSize());
}

void xuicmnXMLExtension::readCheckbox(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* box = dynamic_cast<xuiCheckbox*>(node);
    if (!box) return;
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    box->setTexture(xuiCheckboxState::Off, texture(u"texoff"));
    box->setTexture(xuiCheckboxState::OffHover, texture(u"texoffover"));
    box->setTexture(xuiCheckboxState::OnHover, texture(u"texonover"));
    box->setTexture(xuiCheckboxState::On, texture(u"texon"));
    box->setClickSound(xuiGetReference<xuiSFX>(a, u"sfx", cache, xuiNodeType::SFX));
    box->setOnSound(xuiGetReference<xuiSFX>(a, u"sfxon", cache, xuiNodeType::SFX));
    box->setOffset(xuiCheckboxState::On, xuiGetIntAttribute(a, u"onoffsetx"), xuiGetIntAttribute(a, u"onoffsety"));
    box->setOffset(xuiCheckboxState::Off, xuiGetIntAttribute(a, u"offoffsetx"), xuiGetIntAttribute(a, u"offoffsety"));
    // Runs after the textures are set, since it measures them. The "w" and "h" attributes concern
    // the control's size, while the hit area below has its own four, each 0 when absent.
    autoSize(*box, a, box->largestTextureSize());
    box->setHitArea(xuiRect(xuiGetIntAttribute(a, u"hx", u"0"), xuiGetIntAttribute(a, u"hy", u"0"),
                            xuiGetIntAttribute(a, u"hw", u"0"), xuiGetIntAttribute(a, u"hh", u"0")));
}

void xuicmnXMLExtension::readSlider(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* slider = dynamic_cast<xuiSlider*>(node);
    if (!slider) return;
    auto texture = [&](std::u16string_view name) {
        return xuiGetReference<xuiTexture>(a, name, cache, xuiNodeType::Texture);
    };
    slider->setType(xuiParseSliderType(xmlGetAttributeView(u"", a, u"type")));
    slider->setRange(xuiGetIntAttribute(a, u"min"), xuiGetIntAttribute(a, u"max"));
    slider->setBarTexture(texture(u"texback"));
    slider->setKnobTexture(xuiKnobState::Normal, texture(u"texnob"));
    slider->setKnobTexture(xuiKnobState::Dragged, texture(u"texnobtrack"));
    slider->setKnobTexture(xuiKnobState::Over, texture(u"texnobover"));
    slider->setValue(xuiGetIntAttribute(a, u"value"));
    slider->setClickSound(xuiGetReference<xuiSFX>(a, u"clicknobsfx", cache, xuiNodeType::SFX));
    slider->setKnobOffset(xuiGetIntAttribute(a, u"noboffsetx"), xuiGetIntAttribute(a, u"noboffsety"));
    slider->setBarOffset(xuiGetIntAttribute(a, u"backoffsetx"), xuiGetIntAttribute(a, u"backoffsety"));
    // A slider without its own size is measured from the bar and the normal knob; the dragged and
    // hover knobs do not count, even if larger.
    const xuiTexture* const pictures[] = {slider->barTexture, slider->knobTextures[xuiKnobState::Normal]};
    autoSize(*slider, a, xuiLargestTextureSize(pictures));
}

void xuicmnXMLExtension::readFrame(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&) {
    auto* frame = dynamic_cast<xuiFrame*>(node);
    if (!frame) return;
    frame->setFlags(xuiNodeFlags::Events, false);
    // Text in neither color form leaves all four components at 0.
    const xuiColor c = xuiParseColor(xmlGetAttributeView(u"", a, u"color"));
    frame->red = c.r;
    frame->green = c.g;
    frame->blue = c.b;
    frame->alpha = c.a;
    // The color fields are written directly rather than through setters, so the frame has to be
    // invalidated here.
    frame->invalidate();
}

void xuicmnXMLExtension::readTexture(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&) {
    auto* texture = dynamic_cast<xuiTexture*>(node);
    if (!texture) return;
    texture->setFlags(xuiNodeFlags::Events, false);
    // While gfIsLoaded answers false the node still exists but its picture is not loaded.
    if (gfIsLoaded()) texture->load(xmlGetAttribute(u"", a, u"uri"));
}

void xuicmnXMLExtension::readFont(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* font = dynamic_cast<xuiFont*>(node);
    if (!font) return;
    font->setTexture(xuiGetReference<xuiTexture>(a, u"tex", cache, xuiNodeType::Texture));
    font->setBaseline(xuiGetIntAttribute(a, u"baseline"));
    font->setSpacing(xuiGetFloatAttribute(a, u"spacing", u"1"));
    font->setSpaceWidth(xuiGetIntAttribute(a, u"spacewidth", u"0"));
    // The named document may name further ones; its reader follows them and
    // ends a chain that comes back on itself. It is read while the rest of
    // this document is, and joins the font before the second pass.
    if (has(a, u"uri")) {
        font->startLoadingFromDocument(xmlGetAttribute(u"", a, u"uri"));
        // The guard gives null once the font is destroyed, so finishFirstPass can skip a font that
        // did not last until then.
        loadingFonts_.push_back(std::make_unique<xuiNodeGuard>(font));
    }
}

void xuicmnXMLExtension::finishFirstPass() {
    // Every file is known once the first pass is over, so the reader thread may end after the last
    // of them.
    if (reads_) reads_->close();
    // The list is moved out first, so the member is already empty if finishLoading raises. The
    // clear below is needed because a moved-from vector has no guaranteed content.
    std::vector<std::unique_ptr<xuiNodeGuard>> fonts = std::move(loadingFonts_);
    loadingFonts_.clear();
    for (const auto& guard : fonts)
        if (auto* font = static_cast<xuiFont*>(guard->get())) font->finishLoading();
}

void xuicmnXMLExtension::readCharInfo(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* info = dynamic_cast<xuiCharInfo*>(node);
    if (!info) return;
    info->character = firstChar(a, u"char");
    info->offset = xuiGetIntAttribute(a, u"offset");
    info->width = xuiGetIntAttribute(a, u"width");
    info->xadj = xuiGetIntAttribute(a, u"xadj");
    // The fields are filled before the font receives the entry. Without a font the node keeps its
    // values and is added nowhere.
    if (xuiFont* font = xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font)) font->addCharInfo(*info);
    info->setFlags(xuiNodeFlags::Visible, false);
}

void xuicmnXMLExtension::readKern(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* kern = dynamic_cast<xuiKern*>(node);
    if (!kern) return;
    kern->first = firstChar(a, u"char1");
    kern->second = firstChar(a, u"char2");
    kern->spacing = xuiGetFloatAttribute(a, u"spacing");
    // As with character entries, this runs in the second pass, when a font's own document has
    // already joined it.
    if (xuiFont* font = xuiGetReference<xuiFont>(a, u"font", cache, xuiNodeType::Font)) font->addKerning(*kern);
    kern->setFlags(xuiNodeFlags::Visible, false);
}

void xuicmnXMLExtension::readCursor(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&) {
    auto* cursor = dynamic_cast<xuiCursor*>(node);
    if (!cursor) return;
    cursor->setSystemCursor(xmlGetAttribute(u"", a, u"shape"));
    // A later cursor replaces this one as the target for shapes, so a shape must be read after the
    // cursor it belongs to.
    cursor_.watch(cursor);
}

void xuicmnXMLExtension::readCursorShape(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* shape = dynamic_cast<xuiCursorShape*>(node);
    if (!shape) return;
    shape->name = xmlGetAttribute(u"", a, u"name");
    shape->texture = xuiGetReference<xuiTexture>(a, u"tex", cache, xuiNodeType::Texture);
    shape->hotspotX = xuiGetIntAttribute(a, u"hotspotx");
    shape->hotspotY = xuiGetIntAttribute(a, u"hotspoty");
    // With no cursor read yet, or with the last one destroyed, the shape keeps its values but
    // joins no cursor.
    if (xuiCursor* cursor = currentCursor())
        cursor->addShape(shape->name, xuiPoint(shape->hotspotX, shape->hotspotY), shape->texture);
}

void xuicmnXMLExtension::readSFX(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&) {
    auto* sound = dynamic_cast<xuiSFX*>(node);
    if (!sound) return;
    sound->setFlags(xuiNodeFlags::Events, false);
    sound->setLoop(xuiToBool(xmlGetAttributeView(u"", a, u"loop")));
    const std::u16string uri = xmlGetAttribute(u"", a, u"uri");
    gfvfsHandlePtr file;
    // A true answer with a null handle means the file could not be opened, and null is passed on.
    // The handle is only lent: it is released when this reader returns. When nothing was queued
    // under this uri, the sound opens the file itself.
    if (reads_ && reads_->take(uri, file)) sound->loadFile(file.get());
    else sound->load(uri);
}

void xuicmnXMLExtension::readAudioStream(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&) {
    auto* stream = dynamic_cast<xuiAudioStream*>(node);
    if (!stream) return;
    const std::u16string uri = xmlGetAttribute(u"", a, u"uri");
    gfvfsHandlePtr file;
    if (reads_ && reads_->take(uri, file)) {
        // The handle is moved, unlike in readSFX, so the stream owns the file from here on.
        stream->loadFile(std::move(file));
        return;
    }
    // Reached when no queued file has this uri. The stream starts its own loading, and
    // finishSecondPass completes it through the guard.
    stream->startLoading(uri);
    loadingStreams_.push_back(std::make_unique<xuiNodeGuard>(stream));
}

void xuicmnXMLExtension::finishSecondPass() {
    // This waits for openings still under way. Dropping the queue also lets the next document
    // begin with a fresh one, as a closed queue takes no more files.
    reads_.reset();  // files no reader took are dropped
    std::vector<std::unique_ptr<xuiNodeGuard>> streams = std::move(loadingStreams_);
    loadingStreams_.clear();
    std::exception_ptr first;
    for (const auto& guard : streams) {
        try {
            if (auto* stream = static_cast<xuiAudioStream*>(guard->get())) stream->finishLoading();
        } catch (...) {
            // The loop goes on after a failure so that every stream is finished. The first
            // exception is raised at the end and later ones are dropped.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void xuicmnXMLExtension::readMusicPlayer(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache&) {
    auto* player = dynamic_cast<xuiMusicPlayer*>(node);
    if (!player) return;
    player->setCrossFadeInterval(xuiGetFloatAttribute(a, u"crossfadeinterval"));
    player->setFadeInInterval(xuiGetFloatAttribute(a, u"fadeininterval"));
    player->setFadeOutInterval(xuiGetFloatAttribute(a, u"fadeoutinterval"));
    // Tracks read from now on go to this player, until another is read.
    musicPlayer_.watch(player);
}

void xuicmnXMLExtension::readMusicTrack(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    auto* track = dynamic_cast<xuiMusicTrack*>(node);
    if (!track) return;
    track->setName(xmlGetAttribute(u"", a, u"name"));
    // The name and stream are in place before the track is handed to the player.
    track->setStream(xuiGetReference<xuiAudioStream>(a, u"audiostream", cache, xuiNodeType::AudioStream));
    if (xuiMusicPlayer* player = currentMusicPlayer()) player->addTrack(track);
}

void xuicmnXMLExtension::readUse(xuiNode*, xuiNode* node, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    if (auto* use = dynamic_cast<xuiUse*>(node))
        use->setControl(xuiGetReference<xuiControl>(a, u"control", cache, xuiNodeType::Control));
}

// The plain cast is sound because readCursor is the one place that sets this guard, and it passes
// an xuiCursor. The music player's guard follows the same rule.
xuiCursor* xuicmnXMLExtension::currentCursor() const { return static_cast<xuiCursor*>(cursor_.get()); }

xuiMusicPlayer* xuicmnXMLExtension::currentMusicPlayer() const {
    return static_cast<xuiMusicPlayer*>(musicPlayer_.get());
}

}  // namespace kel
