/*
 * Checks the toolkit's own elements: how attribute text becomes values, which node each element
 * name makes and what the readers do with missing, odd or conflicting attributes. The first tests
 * call the parsing functions directly or load text that needs no files. The ScreenDocument tests
 * pack a whole screen with pictures and sounds into a temporary archive, mount it and load from
 * it, so that references, sizes taken from pictures and sound files are checked together. Tests
 * that need working audio skip themselves when the library makes no samples or streams.
 */
#include "engine/xuicmnXMLExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/audio.h"
#include "engine/gf.h"
#include "engine/gfvfs.h"
#include "engine/xuiAudioStream.h"
#include "engine/xuiButton.h"
#include "engine/xuiCheckbox.h"
#include "engine/xuiContainer.h"
#include "engine/xuiCursor.h"
#include "engine/xuiDialog.h"
#include "engine/xuiEvent.h"
#include "engine/xuiFont.h"
#include "engine/xuiFrame.h"
#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiMusicPlayer.h"
#include "engine/xuiMusicTrack.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiSFX.h"
#include "engine/xuiSlider.h"
#include "engine/xuiTexture.h"
#include "engine/xuiUse.h"
#include "engine/xuiXMLParser.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/mirpack.h"

using namespace kel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// No string table and no game extension are set, so the text can use only the toolkit's elements
// and literal captions.
std::unique_ptr<xuiDocument> loadText(const std::string& xml) {
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    return parser.loadDocumentFromMemory(xml.data(), xml.size());
}

template <class T>
T* byId(xuiNode* root, std::int32_t type, std::u16string_view id) {
    return dynamic_cast<T*>(xuiNodeSearchTraversal::findById(root, type, id));
}

TEST(xuicmnValues, KeywordSyntaxes) {
    EXPECT_EQ(xuiParseHAlign(u"center"), 1);
    EXPECT_EQ(xuiParseHAlign(u"right"), 2);
    // Keywords are matched with their letter case, and an unknown one falls back to 0, the same as
    // the empty text in the vertical case below.
    EXPECT_EQ(xuiParseHAlign(u"Right"), 0);
    EXPECT_EQ(xuiParseVAlign(u"middle"), 1);
    EXPECT_EQ(xuiParseVAlign(u"bottom"), 2);
    EXPECT_EQ(xuiParseVAlign(u""), 0);
    EXPECT_EQ(xuiParseSliderType(u"discrete"), 1);
    EXPECT_EQ(xuiParseSliderType(u"smooth"), 0);
    EXPECT_EQ(xuiParsePlayCount(u"infinite"), -1);
    // Text other than the keyword is read as a number up to the first character that does not fit.
    // "3x" gives 3, and "Infinite" with a capital has no digits and gives 0.
    EXPECT_EQ(xuiParsePlayCount(u"3x"), 3);
    EXPECT_EQ(xuiParsePlayCount(u"Infinite"), 0);
    // The 9 is a marker no keyword gives. Where it is still there afterwards, the function must
    // have returned false and left the variable alone, which lets a caller keep its default.
    // "stop" gives 0 but counts as recognised.
    const std::pair<const char16_t*, std::int32_t> types[] = {
        {u"repeat", 1}, {u"bounce", 2}, {u"singleshot", 4}, {u"stop", 0}, {u"REPEAT", 9}, {u"", 9}};
    for (auto [text, expected] : types) {
        std::int32_t t = 9;
        EXPECT_EQ(xuiParsePlayType(text, t), expected != 9) << toUtf8(text);
        EXPECT_EQ(t, expected) << toUtf8(text);
    }
}

TEST(xuicmnValues, Numbers) {
    // Leading blanks and a sign are accepted, reading stops at the first other character and no
    // digits at all give 0. Values too large for 32 bits stop at the nearest limit and do not
    // wrap. The lowest value is written as a subtraction because 2147483648 alone does not fit an
    // int.
    const std::pair<const char16_t*, std::int32_t> ints[] = {
        {u"42", 42}, {u"  -7px", -7}, {u"+3", 3}, {u"x1", 0}, {u"", 0}, {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1}};
    for (auto [text, v] : ints) EXPECT_EQ(xuiToInt(text), v) << toUtf8(text);
    EXPECT_FLOAT_EQ(xuiToFloat(u" 0.25s"), 0.25f);
    EXPECT_FLOAT_EQ(xuiToFloat(u"abc"), 0.0f);
    // Unlike the integers, a float that is too large becomes infinite, so callers can't count on a
    // finite value.
    EXPECT_TRUE(std::isinf(xuiToFloat(u"1e999")));
    EXPECT_TRUE(xuiToBool(u"true"));
    EXPECT_FALSE(xuiToBool(u"True"));
}

TEST(xuicmnValues, Colours) {
    struct Case {
        const char16_t* text;
        xuiColor c;
    };
    // Blanks and tabs around the parts are ignored. Each part is limited to 0 to 255, so
    // (300,-5,7,999) becomes (255,0,7,255), and the huge alpha also ends at 255. Parts that are
    // missing stay 0: the alpha of every rgb() colour, the rest of a text that breaks off and all
    // four parts of a plain colour name.
    const Case cases[] = {
        {u"rgba(1,2,3,4)", {1, 2, 3, 4}},
        {u"  rgba ( 10 ,\t20 , 30 , 40 ) ", {10, 20, 30, 40}},
        {u"rgb(10,20,30)", {10, 20, 30, 0}},
        {u"rgba(300,-5,7,999)", {255, 0, 7, 255}},
        {u"rgba(1,2", {1, 2, 0, 0}},
        {u"red", {0, 0, 0, 0}},
        {u"rgba(1,2,3,99999999999999)", {1, 2, 3, 255}},
    };
    for (const Case& k : cases) {
        const xuiColor c = xuiParseColor(k.text);
        EXPECT_EQ(c.r, k.c.r) << toUtf8(k.text);
        EXPECT_EQ(c.g, k.c.g) << toUtf8(k.text);
        EXPECT_EQ(c.b, k.c.b) << toUtf8(k.text);
        EXPECT_EQ(c.a, k.c.a) << toUtf8(k.text);
    }
}

TEST(xuicmnXMLExtension, ElementTable) {
    xuicmnXMLExtension ext;
    const std::pair<const char16_t*, std::int32_t> made[] = {
        {u"xui", 15}, {u"container", 5}, {u"group", 14}, {u"button", 3}, {u"checkbox", 4}, {u"frame", 7},
        {u"image", 8}, {u"label", 9}, {u"slider", 10}, {u"use", 11}, {u"cursor", 12}, {u"cursorshape", 13},
        {u"kerninfo", 16}, {u"charinfo", 17}, {u"audiostream", 19}, {u"font", 20}, {u"musicplayer", 21},
        {u"musictrack", 22}, {u"sfx", 23}, {u"texture", 24}};
    for (auto [name, type] : made) {
        auto node = ext.createNode(name);
        ASSERT_NE(node, nullptr) << toUtf8(name);
        EXPECT_EQ(node->getType(), type) << toUtf8(name);
    }
    // The clock has a type number, 1, but no node is made for it, so a known type does not mean
    // that createNode succeeds.
    EXPECT_EQ(ext.createNode(u"clock"), nullptr);
    EXPECT_EQ(ext.createNode(u"Image"), nullptr);
    EXPECT_EQ(ext.typeId(u"", u"clock"), 1);
    EXPECT_EQ(ext.typeId(u"any", u"cursor"), 0);
    EXPECT_EQ(ext.typeId(u"", u"sfx"), 23);
    EXPECT_EQ(ext.typeId(u"", u"nothing"), 0);
}

TEST(xuicmnXMLExtension, ReaderDetails) {
    auto doc = loadText(R"XML(<xui>
        <image id="bare"/>
        <image id="half" scalex="2"/>
        <image id="caps" playtype="REPEAT" playcount="2"/>
        <frame id="rgb" color="rgb(1,2,3)"/>
        <button id="off" disabled="true" alphatext="0.5"/>
        <button id="on" alphatext="0.5" disabled="yes"/>
        <font id="f"/>
        <charinfo offset="3" width="4" font="f"/>
        <charinfo char="A" offset="1" width="2" font="f"/>
        <charinfo char="A" offset="9" width="9" font="f"/>
        <texture id="notastream"/>
        <musicplayer id="mp"/>
        <musictrack id="mt" name="x" audiostream="notastream"/>
        <checkbox id="deaf" w="20" h="20"/>
      </xui>)XML");
    ASSERT_NE(doc, nullptr);
    auto* bare = byId<xuiImage>(doc.get(), 8, u"bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_FALSE(bare->hasFlags(xuiNodeFlags::Events));
    auto* half = byId<xuiImage>(doc.get(), 8, u"half");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->scaleX, 2.0f);
    // Giving one scale does not leave the other at a neutral 1: the missing scaley is read as 0.
    EXPECT_EQ(half->scaleY, 0.0f);
    auto* caps = byId<xuiImage>(doc.get(), 8, u"caps");
    ASSERT_NE(caps, nullptr);
    // "REPEAT" is not a keyword, so the image keeps the play type it started with. The play count
    // is read all the same.
    EXPECT_EQ(caps->getPlayType(), xuiPlayType::Repeat);
    EXPECT_EQ(caps->getPlayCount(), 2);
    auto* rgb = byId<xuiFrame>(doc.get(), 7, u"rgb");
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->red, 1);
    // rgb() carries no alpha, and the 0 it leaves there reaches the frame.
    EXPECT_EQ(rgb->getAlpha(), 0);
    auto* off = byId<xuiButton>(doc.get(), 3, u"off");
    auto* on = byId<xuiButton>(doc.get(), 3, u"on");
    ASSERT_TRUE(off && on);
    EXPECT_EQ(off->getState(), xuiButtonState::Disabled);
    // Disabling wins over alphatext: the caption alpha becomes 0.6, not the 0.5 given, even though
    // alphatext comes later in the element.
    EXPECT_FLOAT_EQ(off->captionAlpha, 0.6f);
    // Only the word "true" disables a button. "yes" counts as false, so the button stays normal
    // and keeps its own 0.5.
    EXPECT_EQ(on->getState(), xuiButtonState::Normal);
    EXPECT_FLOAT_EQ(on->captionAlpha, 0.5f);
    auto* font = byId<xuiFont>(doc.get(), 20, u"f");
    ASSERT_NE(font, nullptr);
    // The record without a char attribute is filed under character 0 and not dropped.
    ASSERT_NE(font->findCharInfo(0), nullptr);
    EXPECT_EQ(font->findCharInfo(0)->offset, 3);
    ASSERT_NE(font->findCharInfo(u'A'), nullptr);
    // The first record for a character stays: offset 1, not the 9 of the later one. This is the
    // reverse of ids, where the later node wins.
    EXPECT_EQ(font->findCharInfo(u'A')->offset, 1);
    EXPECT_FLOAT_EQ(font->getSpacing(), 1.0f);
    auto* track = byId<xuiMusicTrack>(doc.get(), 22, u"mt");
    auto* player = byId<xuiMusicPlayer>(doc.get(), 21, u"mp");
    ASSERT_TRUE(track && player);
    // The id exists but belongs to a texture, so the lookup by kind finds nothing and the track
    // has no stream.
    EXPECT_EQ(track->getStream(), nullptr);
    // The track does not name a player, yet it joins the one in the document, even without a
    // stream.
    EXPECT_EQ(player->getTracks(), std::vector<xuiMusicTrack*>{track});
    auto* deaf = byId<xuiCheckbox>(doc.get(), 4, u"deaf");
    ASSERT_NE(deaf, nullptr);
    // The hit area comes from hw and hh alone. Without them it is empty, so the click at (5,5) is
    // ignored although it lies well inside the 20 by 20 box.
    EXPECT_EQ(deaf->getHitArea(), xuiRect(0, 0, 0, 0));
    xuiEvent e;
    e.type = xuiEventType::MouseButtonDown;
    e.button.button = 1;
    e.button.x = 5;
    e.button.y = 5;
    EXPECT_FALSE(deaf->handleEvent(e));
}

// A game dialog as the game's factory makes them.
class TestDialog : public xuiDialog {
public:
    TestDialog() : xuiDialog(150) {}
    // The dialog answers to more numbers than its own 150, among them 5, the container's number in
    // the element table, and then to whatever its base class accepts.
    bool isA(std::int32_t type) const override {
        return type == 150 || type == 185 || type == 2 || type == 5 || xuiDialog::isA(type);
    }
};

class GameElements : public xuiXMLExtension {
public:
    GameElements() : xuiXMLExtension(u"mir", u"") {}
    // Any other name under the prefix makes no node. The screen's mir:hotspot relies on this: its
    // label has to move up to the container.
    std::unique_ptr<xuiNode> createNode(std::u16string_view local) override {
        if (local == u"dialog") return std::make_unique<TestDialog>();
        return nullptr;
    }
};

// A short 16-bit mono PCM WAV.
Bytes wav() {
    const int samples = 800;
    // 44 bytes of header and two bytes for each sample, 1644 in all.
    Bytes b(44 + samples * 2, 0);
    // Writes the lowest n bytes of v, least significant first, as the WAV format wants its
    // numbers.
    auto put = [&](int at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    std::memcpy(b.data(), "RIFF", 4);
    // The size in the header leaves out the first 8 bytes: 1644 - 8 = 1636.
    put(4, 36 + samples * 2, 4);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    // Format 1 is plain PCM, followed by one channel.
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, 8000, 4);
    // Bytes for each second: 8000 samples of 2 bytes.
    put(28, 16000, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(b.data() + 36, "data", 4);
    put(40, samples * 2, 4);
    // A square wave, ten samples high and ten low. At 8000 samples a second this is a 400 Hz tone
    // lasting a tenth of a second. The low value, 57535, reads as -8001 when taken as a signed
    // 16-bit number.
    for (int i = 0; i < samples; ++i) put(44 + 2 * i, (i % 20 < 10) ? 8000 : 0xffff - 8000, 2);
    return b;
}

// The screen used by most tests below. Its order matters: the fonts, sounds and most textures
// stand before the controls that name them, while "logotex" comes last, so the logo can only find
// it in the second pass. The hotspot has no node of its own, and the dialog holds a texture that
// it can't take as a child.
const char* const kScreen = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<xui xmlns:mir="urn:mirelune">
  <texture id="btnN" uri="btn_n.bmp"/>
  <texture id="btnH" uri="btn_h.bmp"/>
  <texture id="bar" uri="bar.bmp"/>
  <texture id="knob" uri="knob.bmp"/>
  <texture id="boxtex" uri="box.bmp"/>
  <texture id="fonttex" uri="font.bmp"/>
  <font id="f" tex="fonttex" baseline="10" spacing="1.5" spacewidth="4"/>
  <charinfo char="A" offset="0" width="5" font="f"/>
  <charinfo char="B" offset="5" width="3" font="f"/>
  <kerninfo char1="A" char2="B" spacing="-1" font="f"/>
  <sfx id="click" uri="click.wav"/>
  <sfx id="on" uri="on.wav"/>
  <audiostream id="theme" uri="theme.wav"/>
  <musicplayer id="music" fadeininterval="0.5" fadeoutinterval="0.25"/>
  <musictrack id="t1" name="menu" audiostream="theme"/>
  <cursor id="cur" shape="hand" w="32" h="32"/>
  <cursorshape name="pointer" tex="btnN" hotspotx="2" hotspoty="3"/>
  <container id="screen" x="0" y="0" w="1024" h="768">
    <frame id="veil" x="0" y="0" w="1024" h="768" color="rgba(10, 20, 30, 40)" flags="traverse render"/>
    <image id="logo" x="10" y="10" tex="logotex" framew="8" frameh="8" framedur="0.1" playcount="infinite" playtype="bounce" frame="1"/>
    <label id="title" x="10" y="100" w="200" h="20" caption="@title" font="f" halign="right" valign="bottom" textalpha="0.25"/>
    <button id="okBtn" x="100" y="200" texnormal="btnN" texhover="btnH" sfx="click" sfxrollover="click" caption="OK" font="f"/>
    <checkbox id="box" x="300" y="200" texoff="boxtex" texon="boxtex" sfx="click" sfxon="on" hw="16" hh="16"/>
    <slider id="vol" x="400" y="300" type="discrete" min="0" max="4" texback="bar" texnob="knob" texnobover="knob" texnobtrack="knob" value="2" clicknobsfx="click"/>
    <use id="again" control="logo"/>
    <mir:hotspot id="unknown"><label id="rescued" caption="x"/></mir:hotspot>
    <mir:dialog id="dlg" x="200" y="150">
      <button id="dlgOk" x="10" y="10" texnormal="btnN"/>
      <texture id="dlgtex" uri="box.bmp"/>
    </mir:dialog>
  </container>
  <texture id="logotex" uri="logo.bmp"/>
</xui>
)XML";

// A font document whose font names the same document.
const char* const kLoop = R"XML(<xui><font id="f" uri="loop.xui" spacewidth="3"/></xui>)XML";

class ScreenDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Stops here if the display library does not start, so audio is not initialised after a
        // failure.
        ASSERT_NO_FATAL_FAILURE(test::startDisplayLibrary(false));
        initAudio(100, 100);
    }
    static void TearDownTestSuite() { shutdownAudio(); }

    void SetUp() override {
        folder_ = std::make_unique<test::TempFolder>("widgets");
        const std::string doc = kScreen;
        // the pictures are PNGs under the names the document gives
        std::vector<mirpack::Entry> entries = {
            {u"screen.xui", Bytes(doc.begin(), doc.end()), true},
            {u"btn_n.bmp", test::plainPng(60, 20), true},
            {u"btn_h.bmp", test::plainPng(64, 18), false},
            {u"bar.bmp", test::plainPng(120, 10), false},
            {u"knob.bmp", test::plainPng(20, 12), false},
            {u"box.bmp", test::plainPng(24, 24), false},
            {u"font.bmp", test::plainPng(8, 12), false},
            {u"logo.bmp", test::plainPng(32, 8), true},
            {u"click.wav", wav(), false},
            {u"on.wav", wav(), false},
            {u"theme.wav", wav(), false},
            {u"loop.xui", Bytes(kLoop, kLoop + std::strlen(kLoop)), false},
        };
        const fs::path archive = folder_->path() / "test.z";
        // The archive has to be complete on disk before it is mounted, and it is selected after
        // that, so that bare names such as "btn_n.bmp" are looked up in it.
        mirpack::writeFile(archive, mirpack::build(entries));
        gfvfsMountArchive(u"archive", fromUtf8(archive.string()));
        gfvfsSelect(u"archive");
        strings_.set(u"title", u"Welcome");
    }
    void TearDown() override {
        // Unmounted before the folder is deleted, since a mounted archive may still hold its file
        // open.
        gfvfsUnmount(u"archive");
        folder_.reset();
    }

    std::unique_ptr<xuiDocument> loadScreen() {
        xuiXMLParser parser;
        // The string table and both extensions are set before loading, because captions and mir
        // elements are resolved while the file is read.
        parser.setStringTable(&strings_);
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        parser.addExtension(std::make_unique<GameElements>());
        return parser.loadDocument(u"screen.xui");
    }

    std::unique_ptr<test::TempFolder> folder_;
    xmlStringTable strings_;
};

TEST_F(ScreenDocument, LoadsIntoTheExpectedTree) {
    auto doc = loadScreen();
    ASSERT_NE(doc, nullptr);
    auto* screen = byId<xuiContainer>(doc.get(), 5, u"screen");
    ASSERT_NE(screen, nullptr);
    std::vector<std::u16string> ids;
    for (std::int32_t i = 0; i < screen->childCount(); ++i) ids.push_back(screen->childAt(i)->getId());
    // "rescued" stands where the hotspot was, between its neighbours, so document order is kept
    // when an element makes no node.
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"veil", u"logo", u"title", u"okBtn", u"box", u"vol", u"again",
                                                 u"rescued", u"dlg"}));
    EXPECT_EQ(doc->childCount(), 19);  // 18 resources and records, the screen; the dialog's texture is kept apart

    auto* veil = byId<xuiFrame>(doc.get(), 7, u"veil");
    ASSERT_NE(veil, nullptr);
    // The words in the document replace the usual flags: traverse 1 and render 4, without update
    // or events.
    EXPECT_EQ(veil->getFlags(), 5u);
    EXPECT_EQ(veil->blue, 30);
    EXPECT_EQ(veil->getAlpha(), 40);

    auto* logotex = byId<xuiTexture>(doc.get(), 24, u"logotex");
    auto* logo = byId<xuiImage>(doc.get(), 8, u"logo");
    ASSERT_TRUE(logotex && logo);
    EXPECT_EQ(logo->getTexture(), logotex) << "forward reference in the second pass";
    EXPECT_EQ(logotex->width(), 32);
    // The picture is 32 by 8 and a frame 8 by 8, which gives 4 frames.
    EXPECT_EQ(logo->getFrameCount(), 4);
    // Without w and h the rectangle takes the size of the whole picture, not of one frame.
    EXPECT_EQ(logo->getRect(false), xuiRect(10, 10, 32, 8));
    EXPECT_EQ(logo->getPlayCount(), -1);
    EXPECT_EQ(logo->getPlayType(), xuiPlayType::Bounce);
    EXPECT_EQ(logo->getFrame(), 1);

    auto* font = byId<xuiFont>(doc.get(), 20, u"f");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getTexture(), byId<xuiTexture>(doc.get(), 24, u"fonttex"));
    EXPECT_EQ(font->getBaseline(), 10);
    // The space is 4 wide and advances by 6 once the font's spacing of 1.5 is taken in.
    EXPECT_EQ(font->charAdvance(u' ', true), 6);
    EXPECT_FLOAT_EQ(font->kerning(u'A', u'B'), -1.0f);
    ASSERT_NE(font->findCharInfo(u'B'), nullptr);

    auto* title = byId<xuiLabel>(doc.get(), 9, u"title");
    ASSERT_NE(title, nullptr);
    // The @ makes the caption a key into the string table, not text to show.
    EXPECT_EQ(title->getText(), u"Welcome");
    EXPECT_EQ(title->getFont(), font);
    EXPECT_EQ(title->getHAlign(), xuiHAlign::Right);
    EXPECT_EQ(title->getVAlign(), xuiVAlign::Bottom);
    // The attribute works the other way round from the getter: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(title->getAlpha(), 0.75f);

    auto* ok = byId<xuiButton>(doc.get(), 3, u"okBtn");
    ASSERT_NE(ok, nullptr);
    // Width and height are taken separately, 64 from the hover picture and 20 from the normal one,
    // so the result matches neither picture.
    EXPECT_EQ(ok->getRect(false), xuiRect(100, 200, 64, 20));  // the largest of its pictures
    // No picture is given for this state, so the button falls back to the hover picture.
    EXPECT_EQ(ok->getTexture(xuiButtonState::PushedOutside), byId<xuiTexture>(doc.get(), 24, u"btnH"));
    EXPECT_EQ(ok->clickSound, byId<xuiSFX>(doc.get(), 23, u"click"));
    EXPECT_EQ(ok->getCaption(), u"OK");

    auto* box = byId<xuiCheckbox>(doc.get(), 4, u"box");
    ASSERT_NE(box, nullptr);
    // The size comes from the 24 by 24 picture, while the hit area below comes from hw and hh and
    // starts at the checkbox's own corner.
    EXPECT_EQ(box->getRect(false), xuiRect(300, 200, 24, 24));
    EXPECT_EQ(box->getHitArea(), xuiRect(0, 0, 16, 16));

    auto* vol = byId<xuiSlider>(doc.get(), 10, u"vol");
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(vol->getValue(), 2);
    // The knob can travel the bar's width less its own, 120 - 20 = 100. The value 2 is half of the
    // range 0 to 4, so it stands at 50.
    EXPECT_EQ(vol->knobPosition, 50);
    // 120 wide from the bar and 12 high from the knob, the taller of the two.
    EXPECT_EQ(vol->getRect(false), xuiRect(400, 300, 120, 12));

    auto* again = byId<xuiUse>(doc.get(), 11, u"again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getControl(), logo);

    auto* music = byId<xuiMusicPlayer>(doc.get(), 21, u"music");
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->getTracks().size(), 1u);
    EXPECT_EQ(music->getTracks()[0]->getStream(), byId<xuiAudioStream>(doc.get(), 19, u"theme"));
    EXPECT_FLOAT_EQ(music->getFadeInInterval(), 0.5f);

    auto* cursor = byId<xuiCursor>(doc.get(), 12, u"cur");
    ASSERT_NE(cursor, nullptr);
    // The shape does not name a cursor: it joins the one in the document, as a track joins the
    // music player.
    ASSERT_EQ(cursor->shapes().size(), 1u);
    EXPECT_EQ(cursor->shapes()[0].hotspotX, 2);

    auto* dialog = dynamic_cast<TestDialog*>(xuiNodeSearchTraversal::findById(doc.get(), 150, u"dlg"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->childCount(), 1);
    EXPECT_EQ(dialog->childAt(0)->getId(), u"dlgOk");
    EXPECT_EQ(dialog->fadeControl(), nullptr);
    EXPECT_EQ(byId<xuiNode>(doc.get(), 24, u"dlgtex"), nullptr) << "kept by the document, not in the tree";
    auto* kept = dynamic_cast<xuiXMLDocument*>(doc.get());
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->orphans().size(), 1u);
    EXPECT_EQ(kept->orphans()[0]->getId(), u"dlgtex");
}

TEST_F(ScreenDocument, CheckboxPlaysItsSounds) {
    auto doc = loadScreen();
    ASSERT_NE(doc, nullptr);
    auto* box = byId<xuiCheckbox>(doc.get(), 4, u"box");
    auto* click = byId<xuiSFX>(doc.get(), 23, u"click");
    auto* on = byId<xuiSFX>(doc.get(), 23, u"on");
    ASSERT_TRUE(box && click && on);
    // Without audio the channel numbers below would mean nothing.
    if (click->getSample() == 0 || on->getSample() == 0) GTEST_SKIP() << "the audio library made no samples here";
    xuiEvent press;
    press.type = xuiEventType::MouseButtonDown;
    press.button.button = 1;
    // The point is in the parent's coordinates. With the box at (300,200) it lies 5 by 5 inside,
    // within the 16 by 16 hit area.
    press.button.x = 305;
    press.button.y = 205;
    ASSERT_TRUE(box->handleEvent(press));  // off to on: the on sound, then the click
    EXPECT_EQ(box->getState(), xuiCheckboxState::On);
    EXPECT_NE(on->getLastChannel(), 0u);
    EXPECT_NE(click->getLastChannel(), 0u);
    // Each playing leaves a new channel number, so comparing with these tells which sound played
    // on the second press: the on sound must keep its number and the click must change.
    const auto onChannel = on->getLastChannel();
    const auto clickChannel = click->getLastChannel();
    ASSERT_TRUE(box->handleEvent(press));  // on to off: the click only
    EXPECT_EQ(box->getState(), xuiCheckboxState::Off);
    EXPECT_EQ(on->getLastChannel(), onChannel);
    EXPECT_NE(click->getLastChannel(), clickChannel);
}

TEST_F(ScreenDocument, FontDocumentNamingItselfEnds) {
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    // Loading the font reads the document that names it, which is this one again. The load has to
    // end by itself and still return a tree.
    auto doc = parser.loadDocument(u"loop.xui");
    ASSERT_NE(doc, nullptr);
    auto* font = byId<xuiFont>(doc.get(), 20, u"f");
    ASSERT_NE(font, nullptr);
    // The font keeps the width from its own element even though its uri leads back to the same
    // document.
    EXPECT_EQ(font->getSpaceWidth(), 3);
}

// Music files are read while the rest of the document is: the streams are
// made all the same, and the first missing file in document order is the
// error, even when a later reader fails sooner.
TEST_F(ScreenDocument, MusicFilesReadMeanwhileFailInDocumentOrder) {
    auto doc = loadScreen();
    ASSERT_NE(doc, nullptr);
    auto* theme = byId<xuiAudioStream>(doc.get(), 19, u"theme");
    ASSERT_NE(theme, nullptr);
    // False means there was nothing left to finish, so the caller gets streams that no longer
    // depend on the loader.
    EXPECT_FALSE(theme->finishLoading()) << "taken before the document was handed out";
    if (theme->getStream() == 0) GTEST_SKIP() << "the audio library made no streams here";

    // In the first case the sound's reader may fail while the music file is still being read, yet
    // the error must name gone1.ogg, which stands first. The second case swaps the two. In the
    // third a good file comes first, and the earlier of two missing ones is reported.
    const struct {
        const char* xml;
        const char16_t* missing;
    } cases[] = {
        {"<xui><audiostream uri=\"gone1.ogg\"/><sfx uri=\"gone2.wav\"/></xui>", u"gone1.ogg"},
        {"<xui><sfx uri=\"gone2.wav\"/><audiostream uri=\"gone1.ogg\"/></xui>", u"gone2.wav"},
        {"<xui><audiostream uri=\"theme.wav\"/><audiostream uri=\"gone3.ogg\"/><audiostream uri=\"gone1.ogg\"/></xui>",
         u"gone3.ogg"},
    };
    for (const auto& c : cases) {
        xuiXMLParser parser;
        parser.addExtension(std::make_unique<xuicmnXMLExtension>());
        try {
            parser.loadDocumentFromMemory(c.xml, std::strlen(c.xml));
            // Reached only if the load did not throw. A missing file must end the load, not leave
            // a stream or sound empty.
            ADD_FAILURE() << c.xml;
        } catch (const IOException& e) {
            EXPECT_EQ(e.message(), c.missing) << c.xml;
        }
    }
}

// The sound and music files are read ahead, in document order; every element
// gets its own reading of its file, also when several name the same file or
// name it through the string table.
TEST_F(ScreenDocument, SoundFilesReadAheadReachEveryElementThatNamesThem) {
    // Three elements name click.wav, one of them as a stream, and on.wav is named once directly
    // and once through the key "sound". Files read ahead must therefore be matched to elements,
    // not just to names.
    const char* const xml = R"XML(<xui>
  <sfx id="a" uri="click.wav"/>
  <sfx id="b" uri="click.wav" loop="true"/>
  <audiostream id="s" uri="click.wav"/>
  <sfx id="c" uri="@sound"/>
  <audiostream id="t" uri="theme.wav"/>
  <sfx id="d" uri="on.wav"/>
</xui>)XML";
    xmlStringTable table;
    table.set(u"sound", u"on.wav");
    xuiXMLParser parser;
    parser.setStringTable(&table);
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    auto doc = parser.loadDocumentFromMemory(xml, std::strlen(xml));
    ASSERT_NE(doc, nullptr);
    // In the tree, or (under a container) kept by the document beside it.
    auto* kept = dynamic_cast<xuiXMLDocument*>(doc.get());
    ASSERT_NE(kept, nullptr);
    // Looks in the tree first and then among the nodes the document keeps beside it. The type
    // Resource covers sounds and streams alike, so one search serves both, and an id found nowhere
    // gives null.
    auto resource = [&](std::u16string_view id) -> xuiNode* {
        if (xuiNode* n = xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Resource, id)) return n;
        for (const auto& orphan : kept->orphans())
            if (orphan->getId() == id) return orphan.get();
        return nullptr;
    };
    std::vector<std::uint32_t> samples;
    for (const char16_t* id : {u"a", u"b", u"c", u"d"}) {
        auto* sound = dynamic_cast<xuiSFX*>(resource(id));
        ASSERT_NE(sound, nullptr) << toUtf8(id);
        // The string view makes this compare the text. Two plain pointers would compare addresses.
        // Only "b" asks for looping, which must not spread to "a", although both name the same
        // file.
        EXPECT_EQ(sound->getLoop(), id == std::u16string_view(u"b")) << toUtf8(id);
        samples.push_back(sound->getSample());
    }
    std::vector<xuiAudioStream*> streams;
    for (const char16_t* id : {u"s", u"t"}) {
        streams.push_back(dynamic_cast<xuiAudioStream*>(resource(id)));
        ASSERT_NE(streams.back(), nullptr) << toUtf8(id);
        EXPECT_FALSE(streams.back()->finishLoading()) << toUtf8(id);
    }
    if (samples[0] == 0) GTEST_SKIP() << "the audio library made no samples here";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NE(samples[i], 0u) << i;
        // Every sound must have a sample of its own, also "a" and "b" from one file, and "c" and
        // "d", which reach on.wav by different ways.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(samples[i], samples[j]) << i << " " << j;
    }
    EXPECT_NE(streams[0]->getStream(), 0u);
    EXPECT_NE(streams[1]->getStream(), 0u);
}

TEST_F(ScreenDocument, MissingFileGivesNothing) {
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    // A missing file in a mounted archive ends in an exception, whereas a text that can't be
    // parsed gives null. Callers have to be ready for both.
    EXPECT_THROW(parser.loadDocument(u"nothere.xui"), IOException);  // the archive reports missing entries
}

}  // namespace
