// The whole game under random play: the real flow on the sample data,
// headless, fed seeded random pointer moves, presses, keys and focus changes
// while its clock runs. Every session of a seed begins at the start of the
// game, splash screens and all, and enters by the menu; quitting starts the
// game again on the same save folder, so every start reads what the last
// one saved.
//
// Random play alone stays near the menu, so a guide walks beside the
// monkey: once a screen has held it a while (and now and then anyway), the
// guide steps the game on by the presses a player makes: a new player's
// name typed, Adventure, a location of the map, a listed object, the
// panel's Skip and Solve, a mini-game's move where it has no Skip, a finale
// part carried to its place, a dialog's way on. So each seed passes through
// every screen of the game (by the application's screen ids): the splash
// screens, the menu and its dialogs, the map, the search scenes, every
// mini-game, the final jigsaw, the balloon's stages, the end dialog,
// unlimited play and the bonus series.
//
// A seed fails on a crash or throw, a fade that never ends, a frame that
// never returns, a screen that answers none of the guide's presses for
// 3,000 frames, a complaint about the save folder, or, over a whole road's
// frames, a screen it never reached; the failure names the seed, and
// MIR_MONKEY_SEEDS=<seed> replays it alone. Each seed is a test of its own,
// and ctest runs them side by side.
//
//   MIR_MONKEY_SEEDS   seeds to run, comma separated (default 1 to 6)
//   MIR_MONKEY_RUNS    or: this many seeds, from 1
//   MIR_MONKEY_FRAMES  frames per seed; 8,000 by default for a quick local
//                      run, which tells what it reached; from 50,000 on,
//                      the count .ci/run sets for the sanitizer build, every
//                      screen is required
//   MIR_MONKEY_TRACE   set: every change of screen is printed as it comes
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
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Exception.h"
#include "engine/Utf.h"
#include "engine/gf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiControl.h"
#include "engine/xuiGroup.h"
#include "engine/xuiTexture.h"
#include "src/kelAllButton.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelEyeSpyImage.h"
#include "src/kelEyeSpyPlaylist.h"
#include "src/kelEyeSpySet.h"
#include "src/kelInteractiveEndItem.h"
#include "src/kelInteractiveStartItem.h"
#include "src/kelFinalJigSawGame.h"
#include "src/kelFinalPuzzle.h"
#include "src/kelFinalPuzzleObject.h"
#include "src/kelFinalPuzzleScrollItemBox.h"
#include "src/kelFinalSilhouettePuzzle.h"
#include "src/kelJigSawGame.h"
#include "src/kelJigSawGamePiece.h"
#include "src/kelLeaveDialog.h"
#include "src/kelListBox.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelPlaceGame.h"
#include "src/kelPlaceGameObject.h"
#include "src/kelSceneButton.h"
#include "src/kelScore.h"
#include "src/kelScreenIds.h"
#include "src/kelSpotDiffGame.h"
#include "src/kelSpotDiffObject.h"
#include "tests/support/GameKit.h"
#include "tests/support/MahjongPlay.h"
#include "tests/support/MatchThreePlay.h"
#include "tests/support/OpaquePoint.h"
#include "tests/support/PointerEvents.h"

using namespace kel;
using kel::test::GameKit;

namespace {

// Each seed is a test of its own; seeds beyond these are shared out, the
// i-th test taking every kShares-th seed from the i-th on.
constexpr std::size_t kShares = 6;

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
    if (seeds.empty())
        for (std::uint32_t s = 1; s <= kShares; ++s) seeds.push_back(s);
    return seeds;
}

int framesPerSeed() {
    const char* frames = std::getenv("MIR_MONKEY_FRAMES");
    return frames ? std::max(1, std::atoi(frames)) : 8000;
}

// Fewer frames than this are a quick look: what they reach is told, not
// required. The sample's road takes some 15,000 to 35,000 frames of guided
// play; the rest is margin for the monkey.
constexpr int kWholeRoadFrames = 50000;

const char* screenName(kelScreenId id) {
    switch (id) {
#define KEL_SCREEN_NAME(name, value) \
    case value: return #name;
        KEL_SCREEN_IDS(KEL_SCREEN_NAME)
#undef KEL_SCREEN_NAME
    }
    return "unknown";
}

// Screens no road of the game enters: the summaries come as dialogs over
// the game's screen, and the finale goes from its jigsaw straight to the
// balloon, not by the silhouettes.
constexpr kelScreenId kOffRoad[] = {Screen::None, Screen::Unused15, Screen::Unused16, Screen::MissionSummary,
                                    Screen::FinalSilhouette};

// What a seed must reach besides every screen on the road: the menu's
// dialogs, the end of the adventure, both modes it unlocks, and the
// finale's stages (by their containers).
const char* const kAlsoReached[] = {
    "dialog newPlayerDlg",  "dialog selectPlayerDlg", "dialog mainOptionsDlg",
    "dialog mainOverlayDlg1", "dialog highScoreDlg",  "dialog finalJigSawGameCompleteDlg",
    "dialog endMissionDlg", "unlimited search scene", "bonus mahjong",
    "dialog nextBonusGameLevelDlg", "finale stage2",  "finale basket view",
};

std::vector<std::string> everythingToReach() {
    std::vector<std::string> all;
    for (kelScreenId id = Screen::None; id <= Screen::Last; ++id)
        if (std::find(std::begin(kOffRoad), std::end(kOffRoad), id) == std::end(kOffRoad))
            all.push_back(std::string("screen ") + screenName(id));
    all.insert(all.end(), std::begin(kAlsoReached), std::end(kAlsoReached));
    return all;
}

bool drawnUp(const xuiNode* node) {
    for (; node; node = node->getParent())
        if (!node->hasFlags(xuiNodeFlags::Render)) return false;
    return true;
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

// The shown nodes of a kind under a node, in tree order.
template <class Node>
std::vector<Node*> shownOf(xuiNode* from) {
    std::vector<xuiControl*> controls, buttons;
    collectControls(from, controls, buttons);
    std::vector<Node*> found;
    for (xuiControl* c : controls)
        if (auto* n = dynamic_cast<Node*>(c)) found.push_back(n);
    return found;
}

bool endsWith(std::u16string_view s, std::u16string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Presses that undo the road (a restart of a mode, another player made or
// chosen, a player deleted): random play makes them seldom, the guide never
// (it types its own player's name before its OK).
bool setsBack(std::u16string_view v) {
    return v == u"restartGameYesBtn" || v == u"restartUnlimitedYesBtn" || v == u"restartBonusGameYesBtn" ||
           v == u"deletePlayerYesBtn" || v == u"selectPlayerDeleteBtn" || v == u"newPlayerOkBtn" ||
           v == u"selectPlayerOkBtn";
}

// The presses that lead on from a dialog or notice: its OK, continue, done
// or close, and the answers that go forward (skip the puzzle, the next
// bonus level) or back to the play (resume, do not leave or restart).
bool leadsOn(std::u16string_view v) {
    static const std::u16string_view named[] = {
        u"skipPuzzleYesBtn",   u"nextBonusGameYesBtn",    u"menuResumeGameBtn",        u"leaveGameNoBtn",
        u"restartGameNoBtn",   u"restartUnlimitedNoBtn",  u"restartBonusGameNoBtn",    u"deletePlayerNoBtn",
        u"selectPlayerCancelBtn", u"endMissionMainMenuBtn", u"finishUnlimitedMainMenuBtn",
        u"finishBonusGameMainMenuBtn", u"finalPuzzleCompleteStage1Btn", u"itemsPickedSolvePuzzleBtn",
    };
    if (std::find(std::begin(named), std::end(named), v) != std::end(named)) return true;
    if (setsBack(v)) return false;
    for (std::u16string_view tail : {u"OkBtn", u"BtnOk", u"ContinueBtn", u"CloseBtn", u"CompleteBtn", u"SolveBtn"})
        if (endsWith(v, tail)) return true;
    return v.find(u"DoneBtn") != std::u16string_view::npos;
}

// The presses that take the game out of play to the menu.
bool leadsOut(std::u16string_view v) {
    return v == u"menuMainMenuBtn" || v == u"leaveGameYesBtn" || v == u"finishUnlimitedMainMenuBtn" ||
           v == u"finishBonusGameMainMenuBtn" || v == u"nextBonusGameNoBtn" || v == u"endMissionMainMenuBtn";
}

bool isOpen(const kelLeaveDialog* d) { return GameKit::dialogState(d) == kelDialogOpenState::Open; }

// One seed's run: sessions of the game from its start, one after another on
// one save folder, each until it quits or the frames are spent.
class Monkey {
public:
    Monkey(std::uint32_t seed, std::function<void(GameKit&)> startGame)
        : seed_(seed), random_(seed), startGame_(std::move(startGame)) {
        playerName_ = "Monkey" + std::string(1, static_cast<char>('a' + seed % 26));
    }

    void run(int frames) {
        Watchdog watchdog(seed_, progress_);
        while (frame_ < frames && !failed() && stuck_.empty()) {
            GameKit::Setup setup;
            setup.seed = seed_ + static_cast<std::uint32_t>(sessions_);
            setup.dataHome = home_.path();
            GameKit game(setup);
            ++sessions_;
            log("session " + std::to_string(sessions_) + " from the start");
            startGame_(game);
            if (failed()) return;
            screen_.clear();
            note(game);
            while (frame_ < frames && !game.app.quit && !failed() && stuck_.empty()) step(game);
            if (game.app.quit) reach("quit");
        }
        if (trace_) std::printf("monkey seed %u, last actions:\n%s", seed_, recentActions().c_str());
    }

    // The screen the guide pressed on for long without an answer, with the
    // last actions; empty when none.
    const std::string& stuck() const { return stuck_; }
    const std::set<std::string>& reached() const { return reached_; }
    // The frame each thing was first reached in.
    const std::map<std::string, int>& firstReached() const { return firstReached_; }
    int sessions() const { return sessions_; }
    int guideSteps() const { return guideSteps_; }
    std::string recentActions() const {
        std::string out;
        for (const std::string& a : recent_) out += "  " + a + "\n";
        return out;
    }

private:
    static bool failed() { return ::testing::Test::HasFatalFailure(); }

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }
    bool reachedAll(std::initializer_list<const char*> what) const {
        for (const char* w : what)
            if (!reached_.count(w)) return false;
        return true;
    }

    void log(const std::string& what) {
        recent_.push_back("frame " + std::to_string(frame_) + ": " + what);
        if (recent_.size() > 32) recent_.pop_front();
    }

    void act(GameKit& game, const xuiEvent& e, const std::string& what) {
        log(what);
        game.app.dispatchEvent(e);
    }

    void pointerAt(GameKit& game, int x, int y) {
        gfMoveMouse(x, y);
        act(game, test::motion(x, y), "move " + std::to_string(x) + "," + std::to_string(y));
    }

    void click(GameKit& game, int x, int y, int button, const std::string& what) {
        pointerAt(game, x, y);
        pointerAt(game, x, y);
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        act(game, test::down(x, y, button), "press " + what + " " + at);
        act(game, test::up(x, y, button), "release " + at);
    }

    void clickCentre(GameKit& game, xuiControl* c, const std::string& what) {
        const xuiRect r = c->getRect(true);
        click(game, std::clamp(r.x + r.w / 2, 0, 1023), std::clamp(r.y + r.h / 2, 0, 767), 1, what);
    }

    // ---- random play -------------------------------------------------------------

    // A shown button most often, else any shown control, at a point inside it.
    void pressShown(GameKit& game) {
        std::vector<xuiControl*> controls, buttons;
        collectControls(&game.app.root, controls, buttons);
        const std::vector<xuiControl*>& pool = !buttons.empty() && chance(75) ? buttons : controls;
        if (pool.empty()) return;
        xuiControl* target = pool[below(static_cast<std::uint32_t>(pool.size()))];
        const auto* button = dynamic_cast<kelAllButton*>(target);
        // Quitting restarts the game from its splash screens, and a few
        // presses undo the road: seldom, so that most frames go further.
        if (target->isA(kelNodeType::QuitButton) && !chance(4)) return;
        if (button && setsBack(button->value) && !chance(3)) return;
        if (button && button->value == u"leaveGameYesBtn" && !chance(15)) return;
        const xuiRect r = target->getRect(true);
        const int x = std::clamp(r.x + r.w / 4 + static_cast<int>(below(static_cast<std::uint32_t>(r.w / 2 + 1))), 0, 1023);
        const int y = std::clamp(r.y + r.h / 4 + static_cast<int>(below(static_cast<std::uint32_t>(r.h / 2 + 1))), 0, 767);
        const std::u16string name = button && !button->value.empty() ? button->value : target->getId();
        click(game, x, y, chance(90) ? gfButtonLeft : gfButtonRight, "'" + toUtf8(name) + "'");
    }

    void key(GameKit& game, std::int32_t sym, std::uint8_t character, int mod, const std::string& name) {
        xuiEvent e;
        e.type = xuiEventType::KeyDown;
        e.key.state = 1;
        e.key.sym = sym;
        e.key.character = character;
        e.key.mod = static_cast<decltype(e.key.mod)>(mod);
        act(game, e, "key " + name);
        e.type = xuiEventType::KeyUp;
        e.key.state = 0;
        act(game, e, "key up " + name);
    }

    void randomKey(GameKit& game) {
        static const struct {
            std::int32_t sym;
            std::uint8_t character;
            const char* name;
        } special[] = {{xuiKey::Return, 13, "Return"},   {27, 27, "Escape"},          {xuiKey::Backspace, 8, "Backspace"},
                       {xuiKey::Up, 0, "Up"},           {xuiKey::Down, 0, "Down"},   {xuiKey::Left, 0, "Left"},
                       {xuiKey::Right, 0, "Right"}};
        if (chance(60)) {
            const bool upper = chance(20);
            const char c = static_cast<char>((upper ? 'A' : 'a') + below(26));
            key(game, c | 0x20, static_cast<std::uint8_t>(c), upper ? 1 : 0, std::string(1, c));
        } else {
            const auto& k = special[below(std::size(special))];
            // Return in the new player's box makes a player of what was typed: seldom.
            if (k.sym == xuiKey::Return && isOpen(game.app.newPlayerDlg) && !chance(3)) return;
            key(game, k.sym, k.character, 0, k.name);
        }
    }

    void randomAct(GameKit& game) {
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
            const int button = chance(70) ? gfButtonLeft : gfButtonRight;
            act(game, chance(50) ? test::down(x, y, button) : test::up(x, y, button),
                "button " + std::to_string(button) + " at " + std::to_string(x) + "," + std::to_string(y));
        } else if (roll < 75) {
            randomKey(game);
        } else if (roll < 77) {
            // What the main loop does when the window loses or regains the focus.
            focused_ = !focused_;
            log(focused_ ? "focus in" : "focus out");
            if (focused_) game.app.resumeGame();
            else game.app.pauseGame();
        }
    }

    void step(GameKit& game) {
        // The guide steps in once a screen has held the monkey a while, and
        // then every few frames until the screen changes; and now and then
        // anyway, since the monkey opens and closes dialogs all the time.
        const int gap = frame_ - lastGuide_;
        if ((frame_ - lastChange_ >= kPatience && gap >= kGuideGap) || gap >= kGuideEvery) guide(game);
        else randomAct(game);
        // Uneven frames, now and then a long stall (the frame time is clamped).
        frame(game, chance(3) ? 250 : 10 + below(40));
    }

    void frame(GameKit& game, std::uint32_t ms) {
        game.advance(1, ms);
        ++frame_;
        progress_.store(frame_);
        note(game);
    }

    // ---- the guide -------------------------------------------------------------

    static constexpr int kPatience = 45;
    static constexpr int kGuideGap = 4;
    static constexpr int kGuideEvery = 15;
    // This long with neither a change of screen nor any answer to the
    // guide's presses is a stuck screen: some 700 presses.
    static constexpr int kStuckFrames = 3000;

    // The shown, enabled game button that sends the value, or null.
    static kelAllButton* shownButton(GameKit& game, std::u16string_view value) {
        for (kelAllButton* b : shownOf<kelAllButton>(&game.app.root))
            if (b->value == value && b->getState() != xuiButtonState::Disabled) return b;
        return nullptr;
    }

    bool pressValue(GameKit& game, std::u16string_view value) {
        kelAllButton* b = shownButton(game, value);
        if (b) clickCentre(game, b, "guide '" + toUtf8(b->value) + "'");
        return b != nullptr;
    }

    // Out to the menu: from unlimited play and the bonus series once they
    // were seen, and from a campaign begun again before they were.
    bool leaving(GameKit& game) const {
        const kelMirelunePlayerProfile* p = game.app.profile;
        if (!p) return false;
        const bool unlimited = reached_.count("unlimited search scene") > 0;
        const bool bonus = reachedAll({"bonus mahjong", "dialog nextBonusGameLevelDlg"});
        if (!p->playingUnlimited) return reached_.count("dialog endMissionDlg") && !(unlimited && bonus);
        return p->unlimitedmode == kelGameModes::BonusGame ? bonus : unlimited;
    }

    void guide(GameKit& game) {
        kelMirelune& app = game.app;
        lastGuide_ = frame_;
        ++guideSteps_;
        ++turn_;
        if (!focused_) {
            focused_ = true;
            log("guide: focus in");
            app.resumeGame();
            return;
        }
        if (app.fadeInProgress) return;
        // A pause is ended by a click on its overlay.
        {
            std::vector<xuiControl*> controls, buttons;
            collectControls(&app.root, controls, buttons);
            for (xuiControl* c : controls)
                if (c->isA(kelNodeType::UnpauseHotSpot)) return clickCentre(game, c, "guide unpause");
        }
        if (isOpen(app.newPlayerDlg)) return typePlayer(game);
        if (isOpen(app.selectPlayerDlg) && !isOpen(app.deleteDlg) && app.listBox) {
            if (!madePlayer_) return newPlayerRow(game);
            if (wantsOwnPlayer(game)) return ownPlayerRow(game);
        }
        bool dialog = false;
        for (const kelDialogSlot& slot : kelDialogSlots()) dialog = dialog || isOpen(app.*slot.member);
        if (app.activeScene == Scene::MainMenu && !dialog) return menu(game);
        if (isOpen(app.startMissionDlg)) {
            if (xuiNode* panel = game.find(u"startmissiondlg"); panel && panel->builtAs(xuiNode::BuiltControl))
                clickCentre(game, static_cast<xuiControl*>(panel), "guide mission panel");
            return;
        }
        // A location entered in another mode plays its picture game, not
        // its search: the menu's normal mode back.
        if (app.locationEntryMode != 0 && app.profile && !app.profile->playingUnlimited) {
            if (isOpen(app.menuDialog)) {
                pressValue(game, u"menuNormalModeBtn");
                return;
            }
            if (!dialog && app.currentScreen == Screen::Map && pressValue(game, u"pdaMenuBtn")) return;
        }
        if (pressOn(game)) return;
        if (leaving(game) && pressValue(game, u"pdaMenuBtn")) return;
        switch (app.currentScreen) {
        case Screen::DistributorSplash: case Screen::PublisherSplash: case Screen::MakerSplash:
        case Screen::TitleBack: case Screen::Title:
            click(game, 512, 384, 1, "guide past the splash");
            return;
        case Screen::Map: return map(game);
        case Screen::SearchScene: return search(game);
        case Screen::FinalJigsaw: return jigsawPiece(game, app.finalJigSawGame);
        case Screen::FinalPuzzle:
            if (app.finalPuzzle) finale(game, app.finalPuzzle->strip, app.finalPuzzle->currentStage);
            return;
        case Screen::FinalSilhouette:
            if (app.finalSilhouettePuzzle) finale(game, app.finalSilhouettePuzzle->strip, app.finalSilhouettePuzzle);
            return;
        default: break;
        }
        if (app.currentScreen >= Screen::SpotDifference && app.currentScreen <= Screen::MemorySequence) {
            if (pressValue(game, u"pdaSkipBtn")) return;
            if (app.currentScreen == Screen::SpotDifference) return spotDifference(game);
            if (app.currentScreen == Screen::Placement) return placeObject(game);
            if (app.currentScreen == Screen::Jigsaw) return jigsawPiece(game, app.jigSawGame);
            if (app.currentScreen == Screen::Mahjong) return mahjongPair(game);
            if (app.currentScreen == Screen::MatchThree) return matchThreeMove(game);
        }
    }

    // A dialog's or notice's way on (or out, when leaving), if one is shown.
    bool pressOn(GameKit& game) {
        std::vector<kelAllButton*> on, out;
        for (kelAllButton* b : shownOf<kelAllButton>(&game.app.root)) {
            if (b->getState() == xuiButtonState::Disabled) continue;
            if (leadsOut(b->value)) out.push_back(b);
            if (leadsOn(b->value)) on.push_back(b);
        }
        const std::vector<kelAllButton*>& pool = leaving(game) && !out.empty() ? out : on;
        if (pool.empty()) return false;
        kelAllButton* b = pool[below(static_cast<std::uint32_t>(pool.size()))];
        clickCentre(game, b, "guide '" + toUtf8(b->value) + "'");
        return true;
    }

    // The box emptied, the guide's player's name typed, and OK.
    void typePlayer(GameKit& game) {
        log("guide types " + playerName_);
        for (int i = 0; i < 20; ++i) key(game, xuiKey::Backspace, 8, 0, "Backspace");
        for (char c : playerName_) key(game, c | 0x20, static_cast<std::uint8_t>(c), c >= 'A' && c <= 'Z' ? 1 : 0, std::string(1, c));
        frame(game, 33);
        if (pressValue(game, u"newPlayerOkBtn")) {
            frame(game, 33);
            madePlayer_ = madePlayer_ || (game.app.profile && toUtf8(game.app.profile->username) == playerName_);
        }
    }

    // Past the adventure's end the unlimited modes are the guide's own
    // player's: a player made or chosen since by random presses is left
    // for the guide's, while it is still in the list.
    bool wantsOwnPlayer(GameKit& game) const {
        const kelApplication& app = game.app;
        return reached_.count("dialog endMissionDlg") && app.listBox &&
               app.listBox->findRow(fromUtf8(playerName_)) > 0 &&
               !(app.profile && toUtf8(app.profile->username) == playerName_);
    }

    // The guide's own row chosen by the list's arrows, and taken.
    void ownPlayerRow(GameKit& game) {
        kelListBox* list = game.app.listBox;
        const std::int32_t row = list->findRow(fromUtf8(playerName_));
        if (list->getSelected() < row) return (void)pressValue(game, u"listBoxDownArrow");
        if (list->getSelected() > row) return (void)pressValue(game, u"listBoxUpArrow");
        pressValue(game, u"selectPlayerOkBtn");
    }

    // The player list's first row, the new player, clicked and taken.
    void newPlayerRow(GameKit& game) {
        kelListBox* list = game.app.listBox;
        if (list->getSelected() != 0 || list->firstVisibleRow() != 0) {
            const xuiRect r = list->getRect(true);
            if (list->firstVisibleRow() != 0) return click(game, r.x + r.w / 2, r.y + r.h / 2, gfButtonLeft, "guide list");
            return click(game, r.x + r.w / 2, r.y + 4, gfButtonLeft, "guide new player row");
        }
        pressValue(game, u"selectPlayerOkBtn");
    }

    // The menu's dialogs each seen once, a new player made, then the
    // adventure; after its end the two unlimited modes.
    void menu(GameKit& game) {
        // A player named through the dialog by the monkey's own keys counts
        // too: a second one would start the road again.
        madePlayer_ = madePlayer_ || game.app.profile != nullptr;
        const char16_t* next = nullptr;
        if (!reached_.count("dialog mainOptionsDlg")) next = u"optionsBtn";
        else if (!reached_.count("dialog mainOverlayDlg1")) next = u"instructionsBtn1";
        else if (!reached_.count("dialog highScoreDlg")) next = u"viewHighScoresBtn";
        else if (!madePlayer_) next = shownButton(game, u"createPlayerBtn") ? u"createPlayerBtn" : u"selectPlayerBtn";
        else if (!reached_.count("dialog selectPlayerDlg")) next = u"selectPlayerBtn";
        else if (!reached_.count("dialog endMissionDlg")) next = u"adventureBtn";
        else if (wantsOwnPlayer(game)) next = u"selectPlayerBtn";
        else if (!reached_.count("unlimited search scene")) next = u"unlimitedBtn";
        else if (!reachedAll({"bonus mahjong", "dialog nextBonusGameLevelDlg"})) next = u"unlimitedBonusBtn";
        else {
            static const char16_t* const modes[] = {u"adventureBtn", u"unlimitedBtn", u"unlimitedBonusBtn"};
            next = modes[below(3)];
        }
        if (!pressValue(game, next)) pressValue(game, u"adventureBtn");
    }

    // The level's puzzle once its objects are picked, else a location of
    // the level with objects left, else any shown.
    void map(GameKit& game) {
        if (pressValue(game, u"pdaSolveBtn")) return;
        std::vector<kelSceneButton*> open, any;
        for (kelSceneButton* b : shownOf<kelSceneButton>(game.app.map)) {
            if (!b->hasFlags(xuiNodeFlags::Events)) continue;
            any.push_back(b);
            if (b->number > 0) open.push_back(b);
        }
        const std::vector<kelSceneButton*>& pool = open.empty() ? any : open;
        if (pool.empty()) {
            pressValue(game, u"unlimitedMapArrowRight");
            return;
        }
        clickCentre(game, pool[below(static_cast<std::uint32_t>(pool.size()))], "guide location");
    }

    // The pieces of a listed object not yet found, else the panel's Solve.
    void search(GameKit& game) {
        kelEyeSpyArea* area = game.app.searchArea;
        if (area && area->objectList && area->sceneState == kelSceneState::Playing) {
            for (kelEyeSpySet* set : area->objectList->slots) {
                if (!set || set->crossedOff) continue;
                bool clicked = false;
                for (kelEyeSpyImage* piece : set->pieces) {
                    if (piece->found || !drawnUp(piece)) continue;
                    // An item is picked up, then dropped on its target; one
                    // flying home is waited for.
                    if (auto* item = dynamic_cast<kelInteractiveStartItem*>(piece)) {
                        if (item->itemState == kelCarryState::Carried && item->target) {
                            clickCentre(game, item->target, "guide drop on " + toUtf8(item->target->getId()));
                            return;
                        }
                        if (item->itemState != kelCarryState::Idle) return;
                    }
                    if (const std::optional<xuiPoint> p = test::opaquePoint(*piece)) {
                        click(game, p->x, p->y, 1, "guide object " + toUtf8(piece->getId()));
                        clicked = true;
                    }
                }
                if (clicked) return;
            }
        }
        pressValue(game, u"pdaSolveBtn");
    }

    void spotDifference(GameKit& game) {
        kelSpotDiffGame* spot = game.app.spotDiffGame;
        if (!spot) return;
        for (kelSpotDiffObject* d : spot->differences) {
            if (d->found) continue;
            if (const std::optional<xuiPoint> p = test::opaquePoint(*d)) {
                click(game, p->x, p->y, 1, "guide difference");
                return;
            }
        }
    }

    // The last copy of the tray carried to where it is missing.
    void placeObject(GameKit& game) {
        kelPlaceGame* place = game.app.placeGame;
        if (!place || place->tray.empty()) return;
        kelPlaceGameObject* copy = place->tray.back();
        const xuiTexture* t = copy->getDerivedTexture() ? copy->getDerivedTexture() : copy->getTexture();
        if (!t) return;
        const xuiRect r = copy->getRect(true);
        std::optional<xuiPoint> from;
        for (int d = 0; d < std::min(t->width(), t->height()) / 2 && !from; ++d)
            if (t->pixelAlpha(t->width() / 2 + d, t->height() / 2 + d) != 0)
                from = xuiPoint(r.x + t->width() / 2 + d, r.y + t->height() / 2 + d);
        if (!from) return;
        const xuiPoint to(copy->target.x + 3, copy->target.y + 3);
        click(game, from->x, from->y, 1, "guide takes a copy");
        for (int i = 1; i <= 4; ++i)
            act(game, test::motion(from->x + (to.x - from->x) * i / 4, from->y + (to.y - from->y) * i / 4, 1), "guide carries");
        click(game, to.x, to.y, 1, "guide drops the copy");
    }

    // A free pair of tiles taken (the bonus series has no Skip); the shuffle
    // when none is free.
    void mahjongPair(GameKit& game) {
        kelMahjongGame* mahjong = game.app.mahjongGame;
        if (!mahjong || mahjong->state != kelMahjongState::Play || game.app.dialogState != 0) return;
        const auto pairs = mahjong->rules.collectPairs();
        if (pairs.empty()) {
            pressValue(game, u"pdaShuffleBtn");
            return;
        }
        const auto& pair = pairs[below(static_cast<std::uint32_t>(pairs.size()))];
        for (kelMahjongTile* tile : {pair.first, pair.second}) {
            const std::optional<xuiPoint> p = test::mahjongPressPoint(*mahjong, *static_cast<kelMahjongGameTilePiece*>(tile));
            if (!p) return;
            click(game, p->x, p->y, gfButtonLeft, "guide tile");
            frame(game, 33);
        }
    }

    // The match-three's tutorial answered, a pick let go, else the best swap.
    void matchThreeMove(GameKit& game) {
        kelMatchThreeGame* m3 = game.app.matchThreeGame;
        if (!m3 || game.app.dialogState != 0 || !test::doorsOpen(game)) return;
        switch (m3->state()) {
        case kelMatchThreeGameState::FirstHelp: return click(game, 512, 300, gfButtonLeft, "guide reads the help");
        case kelMatchThreeGameState::Picked: return click(game, 4, 4, gfButtonLeft, "guide lets the pick go");
        case kelMatchThreeGameState::Idle: break;
        default: return;
        }
        kelMatchThreeGameBoard* board = m3->board();
        if (!board) return;
        const test::MatchThreeMove move = test::bestMatchThreeMove(board->rules());
        if (move.a < 0) return;
        for (std::int32_t cell : {move.a, move.b}) {
            clickCentre(game, board->cellOf(cell), "guide swaps");
            frame(game, 33);
        }
    }

    // The topmost loose piece taken, turned upright and dropped home.
    void jigsawPiece(GameKit& game, kelJigSawGame* jigsaw) {
        kelMirelune& app = game.app;
        if (!jigsaw || jigsaw->state() != kelJigSawGameState::Playing || app.dialogState != 0) return;
        kelJigSawGamePiece* top = jigsaw->draggedPiece();
        if (!top) {
            xuiContainer* loose = jigsaw->loosePieces();
            for (std::int32_t i = loose ? loose->childCount() - 1 : -1; i >= 0 && !top; --i)
                if (auto* p = dynamic_cast<kelJigSawGamePiece*>(loose->childAt(i)); p && p->state() == kelJigSawPieceState::Loose)
                    top = p;
            if (!top) return;
            const xuiRect r = top->getRect(false);
            click(game, r.x + r.w / 2, r.y + r.h / 2, 1, "guide takes a piece");
            if (jigsaw->draggedPiece() != top) return;
        }
        auto home = [&] { return xuiPoint(top->motion.home.x + 5 + top->width() / 2, top->motion.home.y + 5 + top->height() / 2); };
        pointerAt(game, home().x, home().y);
        for (int turns = 0; turns < 4 && top->motion.angle != 0.0f && jigsaw->draggedPiece() == top; ++turns) {
            click(game, home().x, home().y, gfButtonRight, "guide turns the piece");
            for (int i = 0; i < 10; ++i) frame(game, 33);
        }
        if (jigsaw->draggedPiece() == top) click(game, home().x, home().y, 1, "guide lays the piece");
    }

    // A finale stage by its parts: one carried to its place, one taken from
    // the strip, or one of the stage's own clicked (a door, a lid); the
    // stage's close button now and then.
    void finale(GameKit& game, kelFinalPuzzleScrollItemBox* strip, xuiNode* stage) {
        if (!strip || strip->isBusy() || game.app.dialogState != 0) return;
        std::vector<kelFinalPuzzleObject*> own;
        for (kelFinalPuzzleObject* o : shownOf<kelFinalPuzzleObject>(stage)) {
            if (o->state == kelFinalObjectState::Carried) return drop(game, o);
            if (!o->isFitted() && std::find(strip->ring.begin(), strip->ring.end(), o) == strip->ring.end()) own.push_back(o);
        }
        for (kelFinalPuzzleObject* o : strip->ring)
            if (o->state == kelFinalObjectState::Carried) return drop(game, o);
        if (turn_ % 5 == 0 && pressValue(game, u"closeStage3Btn")) return;
        if (turn_ % 3 == 0 && !own.empty()) {
            clickCentre(game, own[below(static_cast<std::uint32_t>(own.size()))], "guide clicks a part of the stage");
            return;
        }
        if (strip->shown.empty() || turn_ % 4 == 1) {
            pressValue(game, u"finalPuzzleArrowRight");
            return;
        }
        kelFinalPuzzleObject* o = strip->shown[below(static_cast<std::uint32_t>(strip->shown.size()))];
        clickCentre(game, o, "guide takes a part");
        if (o->state == kelFinalObjectState::Carried) {
            frame(game, 33);
            drop(game, o);
        }
    }

    void drop(GameKit& game, kelFinalPuzzleObject* o) {
        if (o->placedImage) clickCentre(game, o->placedImage, "guide drops the part");
        else click(game, 512, 300, 1, "guide drops the part");
    }

    // ---- what is reached ---------------------------------------------------------

    // What the application's state says, for a stuck screen's report.
    static std::string describe(kelMirelune& app) {
        std::string out = "scene " + std::to_string(app.activeScene) + ", dialog state " +
                          std::to_string(app.dialogState) + ", fading " + std::to_string(app.fadeInProgress);
        if (app.map)
            out += ", map state " + std::to_string(app.map->state) + (app.map->hasFlags(xuiNodeFlags::Events) ? " taking" : " deaf") +
                   " to events" + (drawnUp(app.map) ? "" : ", not drawn");
        if (const xuiNode* hotspot = kelFindNodeByType(kelNodeType::UnpauseHotSpot, &app.root))
            out += std::string(", pause overlay ") + (drawnUp(hotspot) ? "shown" : "hidden") +
                   (hotspot->hasFlags(xuiNodeFlags::Events) ? "" : " deaf");
        if (app.pda) {
            out += ", panel buttons shown/enabled ";
            for (xuiButton* b : app.pda->buttons)
                out += b ? std::string(drawnUp(b) ? "1" : "0") + (b->getState() == xuiButtonState::Disabled ? "0" : "1") + " " : "- ";
        }
        out += app.gamePaused ? ", paused" : "";
        if (const kelMirelunePlayerProfile* p = app.profile)
            out += ", level " + std::to_string(p->level) + " with " + std::to_string(p->objects) + " objects left" +
                   (app.solveAvailable ? ", solve offered" : "");
        for (kelSceneButton* b : shownOf<kelSceneButton>(app.map))
            out += ", location " + toUtf8(b->getId()) + " " + std::to_string(b->number) +
                   (b->hasFlags(xuiNodeFlags::Events) ? "" : " deaf") + " in state " + std::to_string(b->getState());
        return out;
    }

    void reach(const std::string& what) {
        if (reached_.insert(what).second) firstReached_[what] = frame_;
    }

    void note(GameKit& game) {
        kelMirelune& app = game.app;
        std::string screen = std::string("screen ") + screenName(app.currentScreen);
        reach(screen);
        for (const kelDialogSlot& slot : kelDialogSlots()) {
            if (isOpen(app.*slot.member)) {
                reach(std::string("dialog ") + toUtf8(slot.id));
                screen += std::string(" + ") + toUtf8(slot.id);
            }
        }
        if (const kelMirelunePlayerProfile* p = app.profile; p && p->playingUnlimited) {
            if (p->unlimitedmode == kelGameModes::BonusGame && app.currentScreen == Screen::Mahjong) reach("bonus mahjong");
            if (p->unlimitedmode == kelGameModes::SeekAndFind && app.currentScreen == Screen::SearchScene)
                reach("unlimited search scene");
        }
        std::string answer = screen;
        if (app.currentScreen == Screen::FinalPuzzle && app.finalPuzzle && app.finalPuzzle->currentStage && !app.fadeInProgress) {
            const std::string stage = "finale " + toUtf8(app.finalPuzzle->currentStage->getId());
            reach(stage);
            if (app.finalPuzzle->basketViewOpen) reach("finale basket view");
            answer += " " + stage + " " + std::to_string(app.finalPuzzle->state);
            for (kelFinalPuzzleObject* o : app.finalPuzzle->named) answer += o && o->isFitted() ? "1" : "0";
            answer += app.finalPuzzle->basketViewOpen ? "b" : "";
        }
        if (app.score) answer += " score " + std::to_string(app.score->total);
        if (const kelMirelunePlayerProfile* p = app.profile)
            answer += " level " + std::to_string(p->level) + " objects " + std::to_string(p->objects);
        if (kelJigSawGame* j = app.currentScreen == Screen::FinalJigsaw ? app.finalJigSawGame : app.jigSawGame)
            if (xuiContainer* laid = j->completedPieces()) answer += " laid " + std::to_string(laid->childCount());
        if (screen != screen_) {
            log("now on " + screen);
            if (trace_)
                std::printf("monkey seed %u frame %d: %s (level %d)\n", seed_, frame_, screen.c_str(),
                            app.profile ? app.profile->level : 0);
            screen_ = screen;
            lastChange_ = frame_;
            fadeFrames_ = 0;
        }
        if (answer != answer_) {
            answer_ = answer;
            lastAnswer_ = frame_;
        } else if (frame_ - lastAnswer_ >= kStuckFrames && stuck_.empty()) {
            stuck_ = screen_ + " for " + std::to_string(frame_ - lastAnswer_) + " frames (frame " +
                     std::to_string(frame_) + ")\n" + describe(app) + "\nlast actions:\n" + recentActions();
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
    std::function<void(GameKit&)> startGame_;
    test::TempFolder home_{"monkey"};
    std::string playerName_;
    int frame_ = 0, sessions_ = 0, lastChange_ = 0, lastAnswer_ = 0, fadeFrames_ = 0, lastPress_ = -3;
    int lastGuide_ = 0, guideSteps_ = 0, turn_ = 0;
    bool focused_ = true, madePlayer_ = false;
    // MIR_MONKEY_TRACE=1 prints every change of screen as it happens.
    bool trace_ = std::getenv("MIR_MONKEY_TRACE") != nullptr;
    std::string screen_, answer_, stuck_;
    std::set<std::string> reached_;
    std::map<std::string, int> firstReached_;
    std::deque<std::string> recent_;
};

class MonkeyTest : public kel::test::SampleDisplayTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(MonkeyTest, GuidedRandomPlayReachesEveryScreenWithoutCrashOrStuckScreen) {
    const int frames = framesPerSeed();
    std::vector<std::uint32_t> seeds;
    const std::vector<std::uint32_t> all = seedsToRun();
    for (std::size_t i = GetParam(); i < all.size(); i += kShares) seeds.push_back(all[i]);
    if (seeds.empty()) GTEST_SKIP() << "no seed of this share";
    for (std::uint32_t seed : seeds) {
        const std::string replay = "MIR_MONKEY_SEEDS=" + std::to_string(seed) + " MIR_MONKEY_FRAMES=" +
                                   std::to_string(frames) + " build/bin/game_Monkey_test --gtest_filter='Shares/MonkeyTest.*/0'";
        SCOPED_TRACE("monkey seed " + std::to_string(seed) + "; replay: " + replay);
        Monkey monkey(seed, [](GameKit& game) {
            attachDisplay(game.app);
            game.app.loadOptions();
            ASSERT_TRUE(game.app.start());
        });
        const auto began = std::chrono::steady_clock::now();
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
        if (!monkey.stuck().empty()) ADD_FAILURE() << "monkey seed " << seed << " stuck on " << monkey.stuck();
        std::string list, missing;
        int last = 0;
        for (const std::string& r : monkey.reached()) list += " [" + r + "]";
        for (const std::string& r : everythingToReach()) {
            if (!monkey.reached().count(r)) missing += " [" + r + "]";
            else last = std::max(last, monkey.firstReached().at(r));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("monkey seed %u: %d frames in %.0f s, %d starts, %d guide steps; %s %d; reached%s\n", seed,
                    frames, seconds, monkey.sessions(), monkey.guideSteps(),
                    missing.empty() ? "everything by frame" : "the last so far in frame", last, list.c_str());
        if (frames >= kWholeRoadFrames)
            EXPECT_TRUE(missing.empty()) << "monkey seed " << seed << " never reached" << missing;
        else if (!missing.empty())
            std::printf("monkey seed %u: in %d frames not yet reached%s\n", seed, frames, missing.c_str());
        if (HasFailure()) {
            std::printf("monkey seed %u failed; replay with: %s\nlast actions:\n%s", seed, replay.c_str(),
                        monkey.recentActions().c_str());
            return;
        }
    }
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
