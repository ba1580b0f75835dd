#include "src/kelEditBox.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/gf.h"
#include "engine/xuiEvent.h"
#include "engine/xuiFont.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelLeaveDialog.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/RecordingApplication.h"
#include "tests/support/TestSupport.h"

extern char** environ;

using namespace kel;

namespace {

xuiEvent keyDown(std::int32_t sym, std::uint8_t character = 0, std::int32_t mod = 0) {
    xuiEvent e;
    e.type = xuiEventType::KeyDown;
    e.key.state = 1;
    e.key.sym = sym;
    e.key.mod = mod;
    e.key.character = character;
    return e;
}

xuiEvent typed(char c) { return keyDown(static_cast<unsigned char>(c), static_cast<std::uint8_t>(c)); }

// A box at (10, 20), 200 by 30, in a font whose every character is 10 pixels
// wide: 19 characters fit in its 198 usable pixels.
class EditBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startDisplayLibrary(); }

    void SetUp() override {
        glyphs = std::make_unique<xuiTexture>(gfCreateTexture(10, 12));
        screen = std::make_unique<xuiTexture>(gfCreateTexture(320, 80));
        font.setTexture(glyphs.get());
        font.setSpaceWidth(10);
        for (char16_t c = 33; c < 127; ++c) {
            xuiCharInfo info;
            info.character = c;
            info.width = 10;
            font.addCharInfo(info);
        }
        box.font = &font;
        box.setRect(10, 20, 200, 30, false);
        box.setApplication(&app);
    }

    void type(const std::string& text) {
        for (char c : text) EXPECT_TRUE(box.handleEvent(typed(c)));
    }
    void draw() {
        xuiRenderContext context(screen.get());
        box.render(context);
    }

    std::unique_ptr<xuiTexture> glyphs, screen;
    xuiFont font;
    kelEditBox box;
    test::RecordingApplication app;
};

TEST_F(EditBoxTest, AcceptsPrintableCharactersUpToTwelve) {
    type("a-b !");
    for (char c : std::string("{|}~\xc8")) EXPECT_FALSE(box.handleEvent(typed(c))) << int(c);
    EXPECT_EQ(box.getText(), u"a-b !");  // braces, bar, tilde and above never go in
    EXPECT_TRUE(box.handleEvent(keyDown(xuiKey::Keypad0 + 7, 0)));  // keypad digits whatever the character
    EXPECT_EQ(box.getText(), u"a-b !7");
    type("Zz09Yy.,xq");  // only six more fit
    EXPECT_EQ(box.getText(), u"a-b !7Zz09Yy");
    EXPECT_EQ(box.caret, 12);
}

TEST_F(EditBoxTest, SelectionsWithShift) {
    type("abcdef");
    draw();
    box.handleEvent(keyDown(xuiKey::Home, 0, 1));  // Shift+Home
    draw();
    EXPECT_EQ(box.anchor, 6);
    EXPECT_EQ(box.caret, 0);
    box.handleEvent(keyDown(xuiKey::Right, 0, 2));  // Shift+Right, either shift
    box.handleEvent(keyDown(xuiKey::Right, 0, 2));
    draw();
    EXPECT_EQ(box.caret, 1);  // two moves before a draw count as one

    box.handleEvent(keyDown(xuiKey::Backspace, 8));  // nothing with a selection
    EXPECT_EQ(box.getText(), u"abcdef");
    type("X");  // replaces the selection
    EXPECT_EQ(box.getText(), u"aX");
    EXPECT_EQ(box.caret, 2);

    box.handleEvent(keyDown(xuiKey::End));
    box.handleEvent(keyDown(xuiKey::Left, 0, 1));  // Shift+Left
    draw();
    box.handleEvent(keyDown(xuiKey::Delete, 127));  // deletes the selection at the draw
    EXPECT_EQ(box.getText(), u"aX");
    draw();
    EXPECT_EQ(box.getText(), u"a");
    EXPECT_FALSE(box.hasSelection());
}

TEST_F(EditBoxTest, ShiftHomeThenALetterReplacesWhatWasBeforeTheCaret) {
    type("abcd");
    box.handleEvent(keyDown(xuiKey::Left));
    draw();
    box.handleEvent(keyDown(xuiKey::Home, 0, 1));
    draw();
    type("q");
    EXPECT_EQ(box.getText(), u"qd");
}

TEST_F(EditBoxTest, AFullBoxIgnoresTypingOverASelection) {
    type("abcdefghijkl");
    box.handleEvent(keyDown(xuiKey::Left, 0, 1));
    draw();
    EXPECT_TRUE(box.handleEvent(typed('z')));
    EXPECT_EQ(box.getText(), u"abcdefghijkl");
    draw();
    EXPECT_FALSE(box.hasSelection());  // the typed key still ends the selection
}

TEST_F(EditBoxTest, RefusesACharacterThatWouldNotFit) {
    box.setRect(10, 20, 60, 30, false);  // 58 usable pixels: five characters
    type("abde");
    for (int i = 0; i < 2; ++i) {
        box.handleEvent(keyDown(xuiKey::Left));
        draw();
    }
    type("c");
    EXPECT_EQ(box.getText(), u"abcde");
    type("f");
    EXPECT_EQ(box.getText(), u"abcde");  // the last character is kept, the new one refused
    EXPECT_EQ(box.caret, 3);
    draw();
    EXPECT_EQ(box.shownText, u"abcde");
}

TEST_F(EditBoxTest, ReturnSendsTheOkButtonEvenWhenEmpty) {
    EXPECT_FALSE(box.handleEvent(keyDown(xuiKey::Return, 13)));
    EXPECT_FALSE(box.handleEvent(keyDown(xuiKey::KeypadEnter, 13)));
    EXPECT_EQ(app.clicks, (std::vector<std::u16string>{u"newPlayerOkBtn", u"newPlayerOkBtn"}));
    box.focus = kelEditFocus::None;
    box.handleEvent(keyDown(xuiKey::Return, 13));
    EXPECT_EQ(app.clicks.size(), 2u);
}

TEST_F(EditBoxTest, TheMousePlacesTheCaretBeforeTheCharacterUnderIt) {
    type("abcde");  // drawn from x 12; measured from the box's x 10 to 60
    const struct {
        int x;
        std::int32_t caret;
    } cases[] = {{5, 0}, {10, 0}, {15, 0}, {20, 0}, {21, 1}, {35, 2}, {60, 4}, {61, 5}, {300, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(box.handleEvent(test::down(c.x < 10 ? 10 : c.x, 30)));
        box.pointerX = c.x;  // the press itself must fall inside the box
        draw();
        EXPECT_EQ(box.caret, c.caret);
        box.handleEvent(test::up(c.x, 30));
    }
}

TEST_F(EditBoxTest, DraggingSelectsAndFocusFollowsPresses) {
    type("abcdef");
    box.handleEvent(test::down(65, 30));
    draw();
    EXPECT_EQ(box.caret, 5);
    EXPECT_TRUE(box.handleEvent(test::motion(45, 30, 1)));
    EXPECT_EQ(box.focus, kelEditFocus::Selecting);
    draw();
    EXPECT_EQ(box.anchor, 3);  // the selection starts where the drag is first seen
    box.handleEvent(test::motion(25, 30, 1));
    draw();
    EXPECT_EQ(box.caret, 1);
    EXPECT_TRUE(box.handleEvent(test::up(25, 30)));
    EXPECT_EQ(box.focus, kelEditFocus::Focused);
    type("Q");
    EXPECT_EQ(box.getText(), u"aQdef");

    EXPECT_TRUE(box.handleEvent(test::down(300, 30)));  // outside: the focus goes
    EXPECT_EQ(box.focus, kelEditFocus::None);
    EXPECT_FALSE(box.handleEvent(typed('x')));
    EXPECT_FALSE(box.handleEvent(test::motion(30, 30, 1)));
    EXPECT_TRUE(box.handleEvent(test::down(30, 30)));
    EXPECT_EQ(box.focus, kelEditFocus::Focused);
    EXPECT_FALSE(box.handleEvent(test::up(100, 30)));  // a release on the box keeps it
    EXPECT_TRUE(box.handleEvent(test::up(5, 30)));     // one beside it, to the left, takes it
    EXPECT_EQ(box.focus, kelEditFocus::None);
}

TEST_F(EditBoxTest, TheCaretBlinksEveryHalfPeriod) {
    box.update(0.5f);
    EXPECT_FALSE(box.caretOn);
    box.update(0.06f);
    EXPECT_TRUE(box.caretOn);
    box.update(0.55f);
    EXPECT_FALSE(box.caretOn);
}

TEST_F(EditBoxTest, ShowsTheIBeam) {
    EXPECT_TRUE(box.onMouseOver(nullptr));
}

// The new-player dialog of the sample game: keys pushed into the display
// library's queue go the main loop's way (conversion, the application's
// event path) into the name box, and the next frame draws the name.
TEST(EditBoxGame, ANameTypedOnTheKeyboardReachesTheBox) {
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "sample data not built";
    test::startDisplayLibrary();
    test::GameKit kit;
    kit.loadMainDocument();
    kit.app.screenTexture = std::make_unique<xuiTexture>(gfCreateTexture(1024, 768));
    kelEditBox* box = kit.app.nameEditBox;
    kelLeaveDialog* dialog = kit.app.findDialog(u"newPlayerDlg");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->open();
    kit.advance();

    const struct {
        SDL_Keycode sym;
        const char* text;
        Uint16 mod;
    } keys[] = {{SDLK_m, "M", KMOD_LSHIFT}, {SDLK_i, "i", 0}, {SDLK_r, "r", 0}, {SDLK_a, "a", 0},
                {SDLK_KP_7, "7", 0},        {SDLK_x, "x", 0}, {SDLK_BACKSPACE, nullptr, 0}};
    for (const auto& k : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k.sym;
        e.key.keysym.mod = k.mod;
        SDL_PushEvent(&e);
        if (k.text) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            SDL_strlcpy(t.text.text, k.text, sizeof t.text.text);
            SDL_PushEvent(&t);
        }
    }
    gfEvent event;
    while (gfSDLPollEvents(&event, 1, gfPollGet, 0) > 0) {
        xuiEvent converted(event);
        if (converted.type != xuiEventType::None) kit.app.dispatchEvent(converted);
    }
    kit.advance();
    EXPECT_EQ(box->getText(), u"Mira7");
    EXPECT_EQ(box->shownText, u"Mira7");
}

// ---- the real keyboard under Xvfb ----
//
// The test starts an X server of its own and runs itself again on it with
// SDL's X11 driver; that second run opens the game's window and types with
// the X test extension's fake key presses, which reach the game as a user's
// keys do: X, SDL, the display library's queue, the main loop's conversion.

// The few X calls the typing needs, taken from the system's libraries at run time.
class FakeKeyboard {
public:
    FakeKeyboard() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
        sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
        key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
        motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst_, "XTestFakeMotionEvent"));
        if (open_ && close_ && keycode_ && sync_ && key_ && motion_) display_ = open_(nullptr);
    }
    ~FakeKeyboard() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool ready() const { return display_ != nullptr; }
    void pointTo(int x, int y) {
        motion_(display_, 0, x, y, 0);
        sync_(display_, 0);
    }
    // A key by its X key symbol, with the left Shift held when asked.
    void press(unsigned long keysym, bool shift = false) {
        const unsigned shiftKey = keycode_(display_, 0xffe1);
        if (shift) key_(display_, shiftKey, 1, 0);
        key_(display_, keycode_(display_, keysym), 1, 0);
        key_(display_, keycode_(display_, keysym), 0, 0);
        if (shift) key_(display_, shiftKey, 0, 0);
        sync_(display_, 0);
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    int (*sync_)(void*, int) = nullptr;
    int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
};

pid_t spawn(const std::vector<std::string>& args, char** env) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env) == 0 ? pid : -1;
}

// The run on the X server: the sample game's window, its new-player dialog
// open, a name typed on the keyboard.
void typeAName(FakeKeyboard& keyboard) {
    test::GameKit kit;
    kit.loadMainDocument();
    kit.app.screenTexture = std::make_unique<xuiTexture>(gfCreateTexture(1024, 768));
    kelEditBox* box = kit.app.nameEditBox;
    kelLeaveDialog* dialog = kit.app.findDialog(u"newPlayerDlg");
    ASSERT_TRUE(box && dialog);
    dialog->open();
    kit.advance();

    keyboard.pointTo(512, 384);  // no window manager: the keys go where the pointer is
    keyboard.press('m', true);
    for (unsigned long keysym : {'i', 'r', 'a'}) keyboard.press(keysym);
    keyboard.press(0xffb7);  // keypad 7
    keyboard.press('x');
    keyboard.press(0xff08);  // BackSpace
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (box->getText() != u"Mira7" && std::chrono::steady_clock::now() < deadline) {
        gfEvent event;
        while (gfSDLPollEvents(&event, 1, gfPollGet, 0) > 0) {
            xuiEvent converted(event);
            if (converted.type != xuiEventType::None) kit.app.dispatchEvent(converted);
        }
        kit.advance();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(box->getText(), u"Mira7");
    EXPECT_EQ(box->shownText, u"Mira7");
}

void typeANameOnTheServer() {
    FakeKeyboard keyboard;
    ASSERT_TRUE(keyboard.ready());
    gfDisplay* display = test::openDisplay();
    ASSERT_NE(display, nullptr);
    gfShowDisplay(display, 1);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    typeAName(keyboard);
    gfSDLCloseDisplay(display);
    gfUnloadLibrary();
}

TEST(EditBoxXvfb, ANameTypedOnTheKeyboardShowsInTheBox) {
    if (std::getenv("MIR_XVFB_RUN")) return typeANameOnTheServer();
    if (!test::GameKit::sampleDataBuilt()) GTEST_SKIP() << "sample data not built";
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb";
    int number = 90 + static_cast<int>(getpid() % 500);
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string name = ":" + std::to_string(number);
    const pid_t server = spawn({"/usr/bin/Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, environ);
    ASSERT_GT(server, 0);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(socket)) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        FAIL() << "Xvfb did not start on " << name;
    }

    // The X and D-Bus client libraries under SDL's X11 driver keep a few
    // blocks to the end; the game's own leaks are checked by the headless run.
    std::vector<std::string> env{"MIR_XVFB_RUN=1", "DISPLAY=" + name, "SDL_VIDEODRIVER=x11",
                                 "LSAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            entry.rfind("LSAN_OPTIONS=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = spawn({std::filesystem::read_symlink("/proc/self/exe").string(),
                               "--gtest_filter=EditBoxXvfb.ANameTypedOnTheKeyboardShowsInTheBox"},
                              envp.data());
    int status = -1;
    if (child > 0) waitpid(child, &status, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run on the X server failed";
}

}  // namespace
