// Every place of the game that throws a user-visible error, with the source
// name and line shown in the message box: fixed texts that the player sees,
// so they do not move when the code is edited.
#pragma once

#include "engine/ErrorSites.h"

namespace kel {

// X(name, file, line, message)
#define KEL_ERROR_SITES(X)                                                                           \
    X(AppDisplay, u"src/kelApplication.h", 490, u"unable to initialize display")                      \
    X(OptionsNoDefaultFolder, u"src/kelOptions.cpp", 43, u"unable to create default folder")          \
    X(OptionsMkdir48, u"src/kelOptions.cpp", 48, nullptr)                                             \
    X(OptionsMkdir54, u"src/kelOptions.cpp", 54, nullptr)                                             \
    X(OptionsWrite, u"src/kelOptions.cpp", 181, nullptr)                                              \
    X(EyeSpyDuplicateId, u"src/kelEyeSpyArea.cpp", 336, u"non unique object id found")                \
    X(EyeSpySetWithoutPieces, u"src/kelEyeSpyArea.cpp", 338, u"set without pieces")                   \
    X(EyeSpyMissingLine, u"src/kelEyeSpyArea.cpp", 344, u"missing strike-through line")               \
    X(SimonSaysNoLevel, u"src/kelSimonSaysGameObjects.cpp", 27, u"memory level without its objects")    \
    X(SimonSaysFewButtons, u"src/kelSimonSaysGameObjects.cpp", 31, u"memory level with fewer than two buttons") \
    X(SimonSaysFirstSequence, u"src/kelSimonSaysGameObjects.cpp", 41, u"memory level whose first sequence is longer than 1000 steps") \
    X(MatchTwoNoBoard, u"src/kelMatchTwoGameBoard.cpp", 58, u"pairs level without its board")          \
    X(MatchTwoUnwinnable, u"src/kelMatchTwoGameBoard.cpp", 66, u"pairs level asks for more pairs than its cards make") \
    X(MahjongLevelLayers, u"src/kelMahjongGameBoard.cpp", 62, u"mahjong board with too many layers")  \
    X(MahjongLevelTilePlace, u"src/kelMahjongGameBoard.cpp", 68, u"mahjong tile outside the board")   \
    X(MahjongLevelTileCount, u"src/kelMahjongGameBoard.cpp", 72, u"mahjong board with more than 400 tiles") \
    X(MahjongLevelNoTiles, u"src/kelMahjongGameBoard.cpp", 75, u"mahjong board without a tile to play") \
    X(MireluneNoPlayer, u"src/kelMirelune.cpp", 140, u"player is NULL")                               \
    X(MireluneSplash, u"src/kelMirelune.cpp", 269, u"missing or bad splash screens file!")            \
    X(AppDesktopRect, u"src/kelApplication.cpp", 411, nullptr)                                        \
    X(AppStrings, u"src/kelApplication.cpp", 605, u"string parser error")                             \
    X(AppLevelStrings, u"src/kelApplication.cpp", 12603, u"string parser error")                      \
    X(AppSceneStrings, u"src/kelApplication.cpp", 13253, u"string parser error")                      \
    X(AppSplash, u"src/kelApplication.cpp", 7127, u"missing or bad splash screens file!")             \
    X(AppWriteHighscoreDefault, u"src/kelApplication.cpp", 9107, nullptr)                             \
    X(AppCreatePlayer, u"src/kelApplication.cpp", 9444, u"player is NULL")                            \
    X(AppDeletePlayer, u"src/kelApplication.cpp", 9480, nullptr)                                      \
    X(AppWritePlayer, u"src/kelApplication.cpp", 9615, nullptr)                                       \
    X(AppWritePlayers, u"src/kelApplication.cpp", 9754, nullptr)                                      \
    X(AppWriteHighscore, u"src/kelApplication.cpp", 10125, nullptr)                                   \
    X(BlockBoardBounds, u"src/kelBlockPuzzleGameBoard.h", 36, u"subscript out of bounds")             \
    X(BlockBoardUninit, u"src/kelBlockPuzzleGameBoard.h", 38, u"board has not been initialized")      \
    X(BlockLevelBadData, u"src/kelBlockPuzzleGameBoard.cpp", 60, u"bad block data")                   \
    X(WordSearchGridTooLarge, u"src/kelWordSearchGameTiles.cpp", 24, u"word-search grid too large")   \
    X(Match3BoardBounds119, u"src/kelMatchThreeGameBoard.h", 119, u"subscript out of bounds")         \
    X(Match3BoardBounds264, u"src/kelMatchThreeGameBoard.h", 264, u"subscript out of bounds")         \
    X(Match3BoardUninit121, u"src/kelMatchThreeGameBoard.h", 121, u"board has not been initialized")  \
    X(Match3BoardUninit266, u"src/kelMatchThreeGameBoard.h", 266, u"board has not been initialized")  \
    X(TileGridSize, u"src/kelTileGameObjects.cpp", 21, u"bad tile grid size")                         \
    X(TileRotGridSize, u"src/kelTileRotGameObjects.cpp", 32, u"bad tile grid size")                   \
    X(TileRotMissingMask, u"src/kelTileRotGameObjects.cpp", 34, u"missing tile mask") \
    X(Match3BoardTooLarge, u"src/kelMatchThreeGameBoard.cpp", 60, u"board too large") \
    X(Match3BoardPlace, u"src/kelMatchThreeGameBoard.cpp", 64, u"match-three board outside the screen or tiles too large") \
    X(Match3ItemPlace, u"src/kelMatchThreeGameBoard.cpp", 86, u"match-three item off the screen or larger than 4096 pixels")

namespace site {
#define KEL_DECLARE_SITE(name, file, line, message) inline constexpr ErrorSite name{file, line, message};
// Expands the whole list, so a new error needs one new row and no other declaration. Names must
// differ, because two rows with one name would define the same constant twice; messages may
// repeat, as in AppStrings, AppLevelStrings and AppSceneStrings, which share a text and differ by
// line. Throwing code passes the constant, such as site::EyeSpyDuplicateId, and may add a text of
// its own, as the search area does to name the set that has no pieces. Each row but the last must
// end in a backslash, or the list stops there.
KEL_ERROR_SITES(KEL_DECLARE_SITE)
#undef KEL_DECLARE_SITE
}  // namespace site

}  // namespace kel
