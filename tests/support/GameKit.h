// The game under test: a fresh application running headless on a data
// archive of the test's choosing, with a frame clock the test advances, a
// fixed seed for the 15-bit generator and a throw-away save folder. The
// scripted driver finds nodes by id in the live documents, presses them
// through the application's event path and runs frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xuiTexture.h"
#include "src/kelMirelune.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/mirpack.h"

namespace kel {
class kelLeaveDialog;
}

namespace kel::test {

class GameKit {
public:
    struct Setup {
        bool sampleData = true;                     // start from the built sample archive
        std::vector<mirpack::Entry> entries;        // added, replacing entries of the same name
        std::vector<std::u16string> removed;        // sample entries left out
        std::uint32_t seed = 1;                     // the generator's seed for every set-up
        std::uint32_t startTicks = 1000;            // the frame clock's first reading
        // The game's data home ($XDG_DATA_HOME); a fresh one of its own when
        // empty. A later game given the same home reads what this one saved.
        std::filesystem::path dataHome;
    };

    explicit GameKit(Setup setup);
    GameKit() : GameKit(Setup{}) {}
    GameKit(const GameKit&) = delete;
    GameKit& operator=(const GameKit&) = delete;
    ~GameKit();

    // Whether the sample archive is built (tests on it skip otherwise).
    static bool sampleDataBuilt();
    // The text of an entry of the built sample archive; empty when absent.
    static std::string sampleEntry(std::u16string_view name);

    // What the maker's splash screen triggers: strings, main document, scoring.
    void loadMainDocument() { app.loadTextsAndScoring(); }

    // Runs frames, the clock moving by ms before each.
    void advance(int frames = 1, std::uint32_t ms = 33);
    std::uint32_t now() const { return ticks_; }

    // The first node with that id in the live documents (root's tree), or null.
    xuiNode* find(std::u16string_view id) const;
    // The pointer moved there, then a left press and release at the centre of the node's screen rectangle
    // through the application's event path, then one frame; false when no
    // control has that id.
    bool press(std::u16string_view id);
    // The same for the shown game button that sends that value.
    bool pressButton(std::u16string_view value);
    // Key presses of the text's characters through the event path, then one frame.
    void type(std::string_view text);

    // The text a label or button of that id shows; empty when there is none.
    std::u16string caption(std::u16string_view id) const;
    // The state of a dialog reference of the application: 0 closed, 1 open;
    // -1 when the reference is null.
    static std::int32_t dialogState(const kelLeaveDialog* dialog);

    // The save folder the game writes to, and a file's bytes there (empty
    // when it does not exist).
    std::filesystem::path saveFolder() const;
    std::string savedFile(const std::string& name) const;

    kelMirelune app;

private:
    bool pressNode(xuiNode* node);

    ScratchDirectory dir_{"mirgame"};
    std::filesystem::path home_;
    std::optional<EnvVar> dataHome_;
    std::uint32_t ticks_ = 0;
};

// Tests on the built sample data; they skip when it is not built.
class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GameKit::sampleDataBuilt()) GTEST_SKIP() << "the sample archive is not built";
    }
};

// The same on a display (SDL's dummy driver), so that the pictures load,
// the buttons take clicks on their shapes and the frames draw as in the game.
class SampleDisplayTest : public SampleDataTest {
protected:
    static void SetUpTestSuite() { display_ = openDisplay(); }
    static void TearDownTestSuite() {
        if (display_) gfSDLCloseDisplay(display_);
        display_ = nullptr;
    }

    // The game's frame draws into the display's own surface.
    static void attachDisplay(kelApplication& app) {
        if (!display_) return;
        app.display = display_;
        app.screenTexture = std::make_unique<xuiTexture>();
        app.screenTexture->setTexture(gfGetRenderTarget());
        gfSetRenderTarget(nullptr);
    }

    // The game started on the display and run until the main menu is the
    // active scene and its fade has ended.
    static void toMainMenu(GameKit& game) {
        attachDisplay(game.app);
        game.app.loadOptions();
        ASSERT_TRUE(game.app.start());
        for (int i = 0; i < 1800 && (game.app.activeScene != 1 || game.app.fadeInProgress); ++i) game.advance();
        ASSERT_EQ(game.app.activeScene, 1);
    }

    static inline gfDisplay* display_ = nullptr;
};

}  // namespace kel::test
