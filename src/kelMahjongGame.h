// Mahjong solitaire: the player takes pairs of free tiles of the same set and
// value until the board is empty. The game keeps the tiles in play and drives
// the rules, shows the intro, takes the picks, shuffles, hints and solves,
// and reports the cleared board to the application once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiRect.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelHintTarget.h"
#include "src/kelMahjongRules.h"
#include "src/kelMiniGameLevel.h"
#include "src/kelNode.h"

namespace kel {

class kelClock;
class kelMahjongGameBoard;
class kelMahjongGameTilePiece;
class kelScore;
class kelXMLExtension;
class xuiImage;
class xuiSFX;

namespace kelMahjongState {
enum : std::int32_t { Idle = 0, Intro = 1, Play = 2, NoMoreMoves = 3, Clearing = 4, Cleared = 5 };
}

namespace kelMahjongSound {
enum : std::int32_t { Clicked = 0, Match = 1, NoMatch = 2, Completion = 3, Count = 4 };
}

class kelMahjongGame : public kelNode<xuiContainer>,
                       public kelApplicationLink,
                       public kelMiniGameLevel,
                       public kelHintTarget {
public:
    static constexpr float kIntroSeconds = 0.5f;

    explicit kelMahjongGame(std::int32_t type);
    ~kelMahjongGame() override;

    void update(float dt) override;
    bool handleEvent(const xuiEvent& event) override;

    virtual void clearTileMarks();
    virtual void onLevelReleased() {}
    // The skip: every tile that plays fades out and the level ends as won.
    virtual void solve();
    virtual void onBoardCleared();
    virtual void onNoMoreMoves();

    // Shows the level's picture and builds the board the loader linked.
    void loadLevel(const std::u16string& levelName);
    void startIntro();
    void shuffle();
    void showHint() override;
    // A tile's fade-out has ended.
    void onTileRemoved(kelMahjongGameTilePiece* tile);
    // The moves left, as last counted.
    std::int32_t availablePairs() const { return pairCount; }
    // The last shuffle found no arrangement that passes the end-game test.
    bool shuffleGaveUp() const { return shuffleGaveUp_; }
    kelMahjongGameBoard* board() const;
    const std::vector<kelMahjongTile*>& tiles() const { return rules.tiles; }
    kelMahjongGameTilePiece* tileAt(std::size_t index) const;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    xuiSFX* sounds[kelMahjongSound::Count] = {};
    kelClock* clock = nullptr;
    kelScore* scoreKeeper = nullptr;
    kelMahjongGameTilePiece* selection = nullptr;
    kelMahjongGameTilePiece* hovered = nullptr;
    std::vector<kelMahjongTile*> removed;  // fading out after a match
    std::int32_t pairCount = 0;
    // "numbonuslevels": the levels of the bonus series.
    std::int32_t numBonusLevels = 0;
    float levelImageAlpha = 1.0f;
    std::int32_t state = kelMahjongState::Idle;

    // The pointer on the screen (the display library's by default), the
    // generator and the layout's grid, for the rules.
    std::function<xuiPoint()> pointer;
    kelMahjongRules rules;

protected:
    void playSound(std::int32_t sound);

private:
    void buildBoard();
    void evaluateBoard();
    // A released level takes its tiles with it: the lists are emptied.
    void forgetLevelIfGone();
    void forgetLevel();
    bool handleClick(std::int32_t x, std::int32_t y);
    void hover();
    void disablePda();
    // A point of the game's parent's space (as its events come) in the board's.
    xuiPoint toBoard(std::int32_t x, std::int32_t y);

    xuiNodeGuard board_;
    xuiNodeGuard levelImage_;
    bool levelEnded_ = false;
    bool shuffleGaveUp_ = false;
};

}  // namespace kel
