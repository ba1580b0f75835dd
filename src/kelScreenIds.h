// The screen states, scenes and dialog states the application moves
// through, by name. The values are the ones saved files and the data rely on.
#pragma once

#include <cstdint>

namespace kel {

using kelScreenId = std::int32_t;
using kelSceneId = std::int32_t;
using kelDialogState = std::int32_t;

// A screen state: what gotoState enters and the container it fades.
#define KEL_SCREEN_IDS(X)                                                                       \
    X(None, 0) X(DistributorSplash, 1) X(PublisherSplash, 2) X(MakerSplash, 3) X(TitleBack, 4)   \
    X(Title, 5) X(MainMenu, 6) X(Map, 7) X(SearchScene, 8) X(SpotDifference, 9) X(TileSwap, 10) \
    X(TileRotation, 11) X(Placement, 12) X(Jigsaw, 13) X(WordSearch, 14) X(Unused15, 15)        \
    X(Unused16, 16) X(Pairs, 17) X(MatchThree, 18) X(Blocks, 19) X(Mahjong, 20)                 \
    X(MemorySequence, 21) X(FinalJigsaw, 22) X(MissionSummary, 23) X(FinalSilhouette, 24)       \
    X(FinalPuzzle, 25)

// A scene: the container setScene shows, and by which hints, skips and
// pauses reach the right game.
#define KEL_SCENE_IDS(X)                                                                          \
    X(None, 0) X(MainMenu, 1) X(Map, 2) X(MissionSummary, 3) X(SearchScene, 4) X(SpotDifference, 5) \
    X(TileSwap, 6) X(TileRotation, 7) X(Placement, 8) X(Jigsaw, 9) X(WordSearch, 10)              \
    X(Unused11, 11) X(Unused12, 12) X(Pairs, 13) X(MatchThree, 14) X(Blocks, 15) X(Mahjong, 16)   \
    X(MemorySequence, 17) X(FinalJigsaw, 18) X(FinalSilhouette, 19) X(FinalPuzzle, 20)

// The application's dialog state: none, shown (also while fading in), its
// fade-in ended, fading out.
#define KEL_DIALOG_STATES(X) X(None, 0) X(Shown, 1) X(FadedIn, 2) X(FadingOut, 3)

#define KEL_ID_ENUMERATOR(name, value) name = value,
namespace Screen {
enum : kelScreenId { KEL_SCREEN_IDS(KEL_ID_ENUMERATOR) };
inline constexpr kelScreenId Last = FinalPuzzle;
}  // namespace Screen
namespace Scene {
enum : kelSceneId { KEL_SCENE_IDS(KEL_ID_ENUMERATOR) };
inline constexpr kelSceneId Last = FinalPuzzle;
}  // namespace Scene
namespace DialogState {
enum : kelDialogState { KEL_DIALOG_STATES(KEL_ID_ENUMERATOR) };
}  // namespace DialogState
#undef KEL_ID_ENUMERATOR

}  // namespace kel
