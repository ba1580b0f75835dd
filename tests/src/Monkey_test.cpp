// The whole game under random play: the real flow on the sample data,
// headless, fed seeded random pointer moves, presses, keys and focus changes
// while its clock runs. Quitting starts the game again on the same save
// folder, so every start reads what the last run saved. A failure names its
// seed; MIR_MONKEY_SEEDS=<seed> replays it alone. The seeds are shared out
// over four tests, which ctest runs side by side.
//
//   MIR_MONKEY_SEEDS   seeds to run, comma separated (default 1,2,3,4)
//   MIR_MONKEY_RUNS    or: this many seeds, from 1
//   MIR_MONKEY_FRAMES  frames per seed (default 5000)
//
// The sessions of a seed begin in turn at the start, in a search scene, on
// the map and in another search scene; the later ones are entered through
// the application's operations, so that their random play is spent there
// rather than on the way from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <utility>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiGroup.h"
#include "src/kelAllButton.h"
#include "src/kelEditBox.h"
#include "src/kelLeaveDialog.h"
#include "src/kelMirelunePda.h"
#include "src/kelNodeTypes.h"
#include "tests/support/GameKit.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/SearchSceneEntry.h"

using namespace kel;
using kel::test::GameKit;

namespace {

std::vector<std::uint32_t> seedsToRun() {
    std::vector<std::uint32_t> seeds;
    if (const char* list = std::getenv("MIR_MONKEY_SEEDS")) {
        std::stringstream in(list);
        std::string item;
        while (std::getline(in, item, ','))
            if (!item.empty()) seeds.push_back(static_cast<std::uint32_t>(std::stoul(item)));
    } else if (const char* runs = std::getenv("MIR_MONKEY_RUNS")) {
        for (std::uint32_t s = 1; s <= std::stoul(runs); ++s) seeds.push_back(s);
    }
    if (seeds.empty()) seeds = {1, 2, 3, 4};
    return seeds;
}

int framesPerSeed() {
    const char* frames = std::getenv("MIR_MONKEY_FRAMES");
    return frames ? std::max(1, std::atoi(frames)) : 5000;
}

void collectControls(xuiNode* node, std::vector<xuiControl*>& controls, std::vector<xuiControl*>& buttons) {
    if (!node || !node->hasFlags(xuiNodeFlags::Render)) return;
    if (node->builtAs(xuiNode::BuiltControl)) {
        auto* control = static_cast<xuiControl*>(node);
        const xuiRect r = control->getRect(true);
        if (r.w > 0 && r.h > 0 && r.x < 1024 && r.y < 768 && r.x + r.w > 0 && r.y + r.h > 0) {
            controls.push_back(control);
            // What a player aims at: buttons, and the things a scene hides.
            if (dynamic_cast<kelAllButton*>(node) || node->isA(xuiNodeType::Button) ||
                node->isA(kelNodeType::EyeSpyImage) || node->isA(kelNodeType::SpecialItem1) ||
                node->isA(kelNodeType::HiddenItem))
                buttons.push_back(control);
        }
    }
    if (xuiGroup* group = xuiGroup::fromNode(node)) {
        for (std::int32_t i = 0; i < group->childCount(); ++i) collectControls(group->childAt(i), controls, buttons);
    } else if (xuiContainer* container = xuiContainer::fromNode(node)) {
        for (std::int32_t i = 0; i < container->childCount(); ++i) collectControls(container->childAt(i), controls, buttons);
    }
}

// How a session of the game begins: from its start, or in a screen entered
// at once through the application's operations.
enum class Entry { Start, Map, Harbor, Library };
constexpr Entry kEntries[] = {Entry::Start, Entry::Harbor, Entry::Map, Entry::Library};

const char* entryName(Entry entry) {
    switch (entry) {
    case Entry::Start: return "start";
    case Entry::Map: return "map";
    case Entry::Harbor: return "search scene harbor";
    case Entry::Library: return "search scene library";
    }
    return "";
}

// One seed's run: sessions of the game, one after another on one save folder,
// each until it quits or its share of the frames is spent.
class Monkey {
public:
    Monkey(std::uint32_t seed, std::function<void(GameKit&, Entry)> startGame)
        : seed_(seed), random_(seed), startGame_(std::move(startGame)) {}

    void run(int frames) {
        Watchdog watchdog(seed_, progress_);
        const int share = std::max(1, frames / static_cast<int>(std::size(kEntries)));
        while (frame_ < frames && !failed()) {
            GameKit::Setup setup;
            setup.seed = seed_ + static_cast<std::uint32_t>(sessions_);
            setup.dataHome = home_.path();
            GameKit game(setup);
            const Entry entry = kEntries[static_cast<std::size_t>(sessions_) % std::size(kEntries)];
            ++sessions_;
            recent_.push_back(std::string("session from ") + entryName(entry));
            entry_ = entry;
            startGame_(game, entry);
            if (failed()) return;
            note(game);
            const int end = std::min(frames, frame_ + share);
            while (frame_ < end && !game.app.quit && !failed()) step(game);
            if (game.app.quit) reach("quit");
            else noteStuck(entry);
        }
    }

    // Screens a session ended on after this many frames without a change.
    const std::vector<std::string>& stuck() const { return stuck_; }
    // Those of the sessions entered through operations: their way on is not
    // wired yet, so they are told, not failed.
    const std::vector<std::string>& stuckEntered() const { return stuckEntered_; }

    // What the sessions from the start reached, and what only the entered ones did.
    const std::set<std::string>& reached() const { return reached_; }
    const std::set<std::string>& reachedEntered() const { return reachedEntered_; }
    int sessions() const { return sessions_; }
    std::string recentActions() const {
        std::string out;
        for (const std::string& a : recent_) out += "  " + a + "\n";
        return out;
    }

private:
    static bool failed() { return ::testing::Test::HasFatalFailure(); }

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

    void act(GameKit& game, const xuiEvent& e, const std::string& what) {
        recent_.push_back("frame " + std::to_string(frame_) + ": " + what);
        if (recent_.size() > 24) recent_.pop_front();
        game.app.dispatchEvent(e);
    }

    void pointerAt(GameKit& game, int x, int y) {
        act(game, test::motion(x, y), "move " + std::to_string(x) + "," + std::to_string(y));
    }

    void click(GameKit& game, int x, int y, int button, const std::string& what) {
        pointerAt(game, x, y);
        pointerAt(game, x, y);
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        act(game, test::down(x, y, button), "press " + what + " " + at);
        act(game, test::up(x, y, button), "release " + at);
    }

    // A shown button most often, else any shown control, at a point inside it.
    void pressShown(GameKit& game) {
        std::vector<xuiControl*> controls, buttons;
        collectControls(&game.app.root, controls, buttons);
        const std::vector<xuiControl*>& pool = !buttons.empty() && chance(75) ? buttons : controls;
        if (pool.empty()) return;
        xuiControl* target = pool[below(static_cast<std::uint32_t>(pool.size()))];
        // Quitting restarts the game from its splash screens: seldom, so
        // that most frames go to the screens behind them.
        if (target->isA(kelNodeType::QuitButton) && !chance(4)) return;
        const xuiRect r = target->getRect(true);
        const int x = std::clamp(r.x + r.w / 4 + static_cast<int>(below(static_cast<std::uint32_t>(r.w / 2 + 1))), 0, 1023);
        const int y = std::clamp(r.y + r.h / 4 + static_cast<int>(below(static_cast<std::uint32_t>(r.h / 2 + 1))), 0, 767);
        const auto* button = dynamic_cast<kelAllButton*>(target);
        const std::u16string name = button && !button->value.empty() ? button->value : target->getId();
        click(game, x, y, chance(90) ? 1 : 3, "'" + toUtf8(name) + "'");
    }

    void key(GameKit& game) {
        static const struct {
            std::int32_t sym;
            std::uint8_t character;
            const char* name;
        } special[] = {{xuiKey::Return, 13, "Return"},   {27, 27, "Escape"},          {xuiKey::Backspace, 8, "Backspace"},
                       {xuiKey::Up, 0, "Up"},           {xuiKey::Down, 0, "Down"},   {xuiKey::Left, 0, "Left"},
                       {xuiKey::Right, 0, "Right"}};
        xuiEvent e;
        e.type = xuiEventType::KeyDown;
        e.key.state = 1;
        std::string name;
        if (chance(60)) {
            const bool upper = chance(20);
            const char c = static_cast<char>((upper ? 'A' : 'a') + below(26));
            e.key.sym = c | 0x20;
            e.key.character = static_cast<std::uint8_t>(c);
            e.key.mod = upper ? 1 : 0;
            name = std::string(1, c);
        } else {
            const auto& k = special[below(std::size(special))];
            e.key.sym = k.sym;
            e.key.character = k.character;
            name = k.name;
        }
        act(game, e, "key " + name);
        e.type = xuiEventType::KeyUp;
        e.key.state = 0;
        act(game, e, "key up " + name);
    }

    void step(GameKit& game) {
        const std::uint32_t roll = below(100);
        if (roll < 30) {
            // No hand clicks two places within a tenth of a second; a button
            // acts on the frame after its release.
            if (frame_ - lastPress_ >= 3) {
                pressShown(game);
                lastPress_ = frame_;
            }
        } else if (roll < 50) {
            const int x = static_cast<int>(below(1024)), y = static_cast<int>(below(768));
            act(game, test::motion(x, y, chance(10) ? 1 : 0), "move " + std::to_string(x) + "," + std::to_string(y));
        } else if (roll < 60) {
            const int x = static_cast<int>(below(1024)), y = static_cast<int>(below(768));
            const int button = chance(70) ? 1 : 3;
            act(game, chance(50) ? test::down(x, y, button) : test::up(x, y, button),
                "button " + std::to_string(button) + " at " + std::to_string(x) + "," + std::to_string(y));
        } else if (roll < 75) {
            key(game);
        } else if (roll < 77) {
            // What the main loop does when the window loses or regains the focus.
            focused_ = !focused_;
            recent_.push_back("frame " + std::to_string(frame_) + (focused_ ? ": focus in" : ": focus out"));
            if (focused_) game.app.resumeGame();
            else game.app.pauseGame();
        }
        // Uneven frames, now and then a long stall (the frame time is clamped).
        game.advance(1, chance(3) ? 250 : 10 + below(40));
        ++frame_;
        progress_.store(frame_);
        note(game);
    }

    // A screen held this long, every input of the monkey notwithstanding,
    // leads nowhere: some 300 presses of its shown buttons.
    static constexpr int kStuckFrames = 1000;

    void noteStuck(Entry entry) {
        const int held = frame_ - lastChange_;
        if (held < kStuckFrames) return;
        const std::string what = screen_ + " for " + std::to_string(held) + " frames, session from " +
                                 entryName(entry) + "\nlast actions:\n" + recentActions();
        (entry == Entry::Start ? stuck_ : stuckEntered_).push_back(what);
    }

    void reach(const std::string& what) {
        if (entry_ == Entry::Start) {
            reached_.insert(what);
            reachedEntered_.erase(what);
        } else if (!reached_.count(what)) {
            reachedEntered_.insert(what);
        }
    }

    void note(GameKit& game) {
        kelApplication& app = game.app;
        std::string screen = "screen " + std::to_string(app.currentScreen);
        for (const kelDialogSlot& slot : kelDialogSlots()) {
            if (GameKit::dialogState(app.*slot.member) == kelDialogOpenState::Open) {
                reach(std::string("dialog ") + toUtf8(slot.id));
                screen += std::string(" + ") + toUtf8(slot.id);
            }
        }
        reach("screen " + std::to_string(app.currentScreen));
        if (screen != screen_) {
            recent_.push_back("frame " + std::to_string(frame_) + ": now on " + screen);
            screen_ = screen;
            lastChange_ = frame_;
            fadeFrames_ = 0;
        }
        // The longest fade with its wait is the title's, some ten seconds.
        fadeFrames_ = app.fadeInProgress ? fadeFrames_ + 1 : 0;
        ASSERT_LT(fadeFrames_, 1500) << "a fade never ends on " << screen_ << "\nlast actions:\n" << recentActions();
    }

    // A frame that never returns: the seed is told before the process ends,
    // since the test itself can no longer say it.
    class Watchdog {
    public:
        Watchdog(std::uint32_t seed, const std::atomic<int>& progress)
            : thread_([this, seed, &progress] {
                  int last = -1;
                  auto since = std::chrono::steady_clock::now();
                  std::unique_lock<std::mutex> lock(mutex_);
                  while (!done_) {
                      woken_.wait_for(lock, std::chrono::milliseconds(200));
                      const int now = progress.load();
                      if (now != last) {
                          last = now;
                          since = std::chrono::steady_clock::now();
                      } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(30)) {
                          std::fprintf(stderr, "monkey seed %u hangs in frame %d; replay with MIR_MONKEY_SEEDS=%u\n",
                                       seed, now, seed);
                          std::abort();
                      }
                  }
              }) {}
        ~Watchdog() {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_ = true;
            }
            woken_.notify_one();
            thread_.join();
        }

    private:
        std::mutex mutex_;
        std::condition_variable woken_;
        bool done_ = false;
        std::thread thread_;
    };

    std::uint32_t seed_;
    std::atomic<int> progress_{0};
    std::mt19937 random_;
    std::function<void(GameKit&, Entry)> startGame_;
    test::TempFolder home_{"monkey"};
    int frame_ = 0, sessions_ = 0, lastChange_ = 0, fadeFrames_ = 0, lastPress_ = -3;
    bool focused_ = true;
    std::string screen_;
    Entry entry_ = Entry::Start;
    std::set<std::string> reached_, reachedEntered_;
    std::vector<std::string> stuck_, stuckEntered_;
    std::deque<std::string> recent_;
};

// Four programs' worth of seeds run side by side: the i-th takes every
// fourth seed from the i-th on.
constexpr std::size_t kShares = 4;

class MonkeyTest : public kel::test::SampleDisplayTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The menu's document and a player of the game's own making, then the
    // map, or a sample scene as the search-scene entry sets it up.
    static void enter(GameKit& game, Entry entry) {
        kelMirelune& app = game.app;
        game.loadMainDocument();
        ASSERT_TRUE(app.nameEditBox && app.pda && app.map);
        if (!app.profile) {
            // A session before may have left its player on the list without choosing it.
            std::u16string name = u"Monkey";
            for (char16_t k = u'a'; !app.isPlayerNameFree(name) && k <= u'z'; ++k) name = u"Monkey" + std::u16string(1, k);
            app.nameEditBox->setText(name);
            app.createPlayer();
        }
        ASSERT_NE(app.profile, nullptr);
        app.setScene(1);
        if (entry == Entry::Map) {
            app.gotoState(7);
            return;
        }
        const std::u16string scene = entry == Entry::Harbor ? u"harbor" : u"library";
        app.enterLocation(scene);
        for (int i = 0; i < 100 && app.fadeInProgress; ++i) game.advance();
        ASSERT_NE(test::enterLoadedScene(app, scene, *app.profile, false), nullptr);
        for (const char16_t* id : {u"eyespyscreen", u"pda"})
            if (xuiNode* n = game.find(id)) n->setFlags(xuiNodeFlags::Visible, true);
        app.pda->setCounterMode(false, true, false);
        app.pda->showTextPanel(kelPdaTextPanel::EyeSpy);
    }
};

TEST_P(MonkeyTest, RandomPlayNeverCrashesHangsOrGetsStuck) {
    const int frames = framesPerSeed();
    std::vector<std::uint32_t> seeds;
    const std::vector<std::uint32_t> all = seedsToRun();
    for (std::size_t i = GetParam(); i < all.size(); i += kShares) seeds.push_back(all[i]);
    if (seeds.empty()) GTEST_SKIP() << "no seed of this share";
    std::set<std::string> reachedByAll;
    for (std::uint32_t seed : seeds) {
        const std::string replay = "MIR_MONKEY_SEEDS=" + std::to_string(seed) + " MIR_MONKEY_FRAMES=" +
                                   std::to_string(frames) + " build/bin/src_Monkey_test";
        SCOPED_TRACE("monkey seed " + std::to_string(seed) + "; replay: " + replay);
        Monkey monkey(seed, [](GameKit& game, Entry entry) {
            attachDisplay(game.app);
            game.app.loadOptions();
            if (entry == Entry::Start) {
                ASSERT_TRUE(game.app.start());
            } else {
                ASSERT_NO_FATAL_FAILURE(enter(game, entry));
            }
        });
        testing::internal::CaptureStderr();
        try {
            monkey.run(frames);
        } catch (const Exception& e) {
            ADD_FAILURE() << "the game raised " << toUtf8(e.toString()) << "\nlast actions:\n" << monkey.recentActions();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the game threw " << e.what() << "\nlast actions:\n" << monkey.recentActions();
        }
        // Play saves and reads only what it wrote: no save fails, no file reads as damaged.
        const std::string told = testing::internal::GetCapturedStderr();
        for (const char* complaint : {"damaged", "could not", "cannot"})
            EXPECT_EQ(told.find(complaint), std::string::npos) << told;
        if (HasFailure()) {
            std::printf("monkey seed %u failed; replay with: %s\nlast actions:\n%s", seed, replay.c_str(),
                        monkey.recentActions().c_str());
            return;
        }
        for (const std::string& stuck : monkey.stuck()) ADD_FAILURE() << "stuck on " << stuck;
        for (const std::string& stuck : monkey.stuckEntered())
            std::printf("monkey seed %u: stuck on %s", seed, stuck.c_str());
        std::string list, entered;
        for (const std::string& r : monkey.reached()) list += " [" + r + "]";
        for (const std::string& r : monkey.reachedEntered()) entered += " [" + r + "]";
        std::printf("monkey seed %u: %d frames, %d starts; from the start reached%s; entered sessions also%s\n", seed,
                    frames, monkey.sessions(), list.c_str(), entered.c_str());
        reachedByAll.insert(monkey.reached().begin(), monkey.reached().end());
    }
    // Random play gets past the splash screens to the menu and into its dialogs.
    EXPECT_TRUE(reachedByAll.count("screen 6"));
    EXPECT_TRUE(reachedByAll.count("dialog selectPlayerDlg") || reachedByAll.count("dialog newPlayerDlg"));
}

INSTANTIATE_TEST_SUITE_P(Shares, MonkeyTest, ::testing::Range<std::size_t>(0, kShares));

}  // namespace

namespace {

// What random play found, kept as plain cases.
class MonkeyFinds : public kel::test::SampleDisplayTest {};

// A dialog of the main menu freezes the menu under it: a press on a menu
// button behind the veil neither opens a second dialog nor quits the game;
// once the dialog is closed the menu answers again.
TEST_F(MonkeyFinds, TheMenuUnderItsDialogsTakesNoPresses) {
    GameKit game;
    kelMirelune& app = game.app;
    attachDisplay(app);
    app.loadOptions();
    ASSERT_TRUE(app.start());
    for (int i = 0; i < 1800 && (app.activeScene != 1 || app.fadeInProgress); ++i) game.advance();
    ASSERT_EQ(app.activeScene, 1);
    app.nameEditBox->setText(u"Ann");
    app.createPlayer();
    auto open = [&](kelLeaveDialog* d) { return GameKit::dialogState(d) == kelDialogOpenState::Open; };
    auto covers = [&](xuiControl* panel, const char16_t* value) {
        xuiRect button{};
        std::vector<xuiControl*> controls, buttons;
        collectControls(game.find(u"mainmenu"), controls, buttons);
        for (xuiControl* b : buttons)
            if (auto* all = dynamic_cast<kelAllButton*>(b); all && all->value == value) button = b->getRect(true);
        const xuiRect r = panel->getRect(true);
        const int x = button.x + button.w / 2, y = button.y + button.h / 2;
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    };
    auto press = [&](const char16_t* value) {
        ASSERT_TRUE(game.pressButton(value)) << toUtf8(value);
        game.advance(12);
    };
    const struct {
        const char16_t* opener;
        kelLeaveDialog* kelApplication::*dialog;
        const char16_t* closer;
    } cases[] = {
        {u"viewHighScoresBtn", &kelApplication::highScoreDlg, u"highScoreCloseBtn"},
        {u"optionsBtn", &kelApplication::mainOptionsDlg, u"optionsCancelBtn"},
        {u"instructionsBtn1", &kelApplication::mainOverlayDlg1, u"mainOverlayDoneBtn1"},
        {u"selectPlayerBtn", &kelApplication::selectPlayerDlg, u"selectPlayerCancelBtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.opener));
        ASSERT_NO_FATAL_FAILURE(press(c.opener));
        ASSERT_TRUE(open(app.*c.dialog));
        for (const auto& other : cases) {
            if (other.opener == c.opener) continue;
            // Only where the veil covers the button: the panel's own buttons take their presses.
            if (covers((app.*c.dialog)->fadeControl(), other.opener)) continue;
            ASSERT_NO_FATAL_FAILURE(press(other.opener));
            EXPECT_FALSE(open(app.*other.dialog)) << toUtf8(other.opener);
            EXPECT_TRUE(open(app.*c.dialog)) << toUtf8(other.opener);
        }
        ASSERT_TRUE(game.press(u"quitbutton"));
        game.advance(12);
        EXPECT_FALSE(app.quit);
        EXPECT_TRUE(open(app.*c.dialog));
        ASSERT_NO_FATAL_FAILURE(press(c.closer));
        EXPECT_FALSE(open(app.*c.dialog));
    }
    // Closed, the menu answers again.
    ASSERT_NO_FATAL_FAILURE(press(u"viewHighScoresBtn"));
    EXPECT_TRUE(open(app.highScoreDlg));
}

}  // namespace
