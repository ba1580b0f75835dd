// Every place that throws a user-visible error, with the source name and line
// shown in the message box. These are fixed texts, not __FILE__/__LINE__: the
// player sees them, so they must not move when the code is edited.
#pragma once

namespace kel {

struct ErrorSite {
    const char16_t* file;
    int line;
    const char16_t* message;  // null: the text comes from the system
};

// X(name, file, line, message)
#define MIR_ERROR_SITES(X)                                                                      \
    X(MainVersionInfoSize, u"engine/main.cpp", 106, nullptr)                                    \
    X(MainVersionInfo, u"engine/main.cpp", 110, nullptr)                                        \
    X(MainDisplayDriver, u"engine/main.cpp", 206, u"unable to initialize display driver")       \
    X(MainExePath, u"engine/main.cpp", 88, u"unable to read the executable's path")            \
    X(AppDisplay, u"src/kelApplication.h", 490, u"unable to initialize display")                \
    X(GfMissingEntry, u"engine/gf.cpp", 42, u"unable to obtain function pointer address")       \
    X(GfLoadLibrary, u"engine/gf.cpp", 282, u"unable to load library")                          \
    X(VfsOutOfMemory206, u"engine/gfvfs.cpp", 206, u"Out of memory!")                           \
    X(VfsOutOfMemory221, u"engine/gfvfs.cpp", 221, u"Out of memory!")                           \
    X(VfsNoEntry, u"engine/gfvfs.cpp", 225, nullptr)                                            \
    X(VfsBadArchive, u"engine/gfvfs.cpp", 150, nullptr)                                         \
    X(VfsBadEntry, u"engine/gfvfs.cpp", 240, nullptr)                                           \
    X(XmlUnknownEncoding, u"engine/xmlParser.cpp", 369, u"unknown encoding")                    \
    X(PathChdir, u"engine/nblPath.cpp", 77, nullptr)                                            \
    X(ImageBadTextureWidth, u"engine/xuiImage.cpp", 526, u"bad texture width")                  \
    X(OptionsNoDefaultFolder, u"src/kelOptions.cpp", 43, u"unable to create default folder")    \
    X(OptionsMkdir48, u"src/kelOptions.cpp", 48, nullptr)                                       \
    X(OptionsMkdir54, u"src/kelOptions.cpp", 54, nullptr)                                       \
    X(OptionsWrite, u"src/kelOptions.cpp", 181, nullptr)                                        \
    X(EyeSpyDuplicateId, u"src/kelEyeSpyArea.cpp", 336, u"non unique object id found")         \
    X(MahjongLevelLayers, u"src/kelMahjongGameBoard.cpp", 62, u"mahjong board with too many layers") \
    X(MahjongLevelTilePlace, u"src/kelMahjongGameBoard.cpp", 68, u"mahjong tile outside the board") \
    X(MahjongLevelTileCount, u"src/kelMahjongGameBoard.cpp", 72, u"mahjong board with more than 400 tiles") \
    X(MahjongLevelNoTiles, u"src/kelMahjongGameBoard.cpp", 75, u"mahjong board without a tile to play") \
    X(EyeSpySetWithoutPieces, u"src/kelEyeSpyArea.cpp", 338, u"set without pieces")             \
    X(EyeSpyMissingLine, u"src/kelEyeSpyArea.cpp", 344, u"missing strike-through line")        \
    X(MireluneNoPlayer, u"src/kelMirelune.cpp", 140, u"player is NULL")                         \
    X(MireluneSplash, u"src/kelMirelune.cpp", 269, u"missing or bad splash screens file!")      \
    X(AppDesktopRect, u"src/kelApplication.cpp", 411, nullptr)                                  \
    X(AppStrings, u"src/kelApplication.cpp", 605, u"string parser error")                       \
    X(AppLevelStrings, u"src/kelApplication.cpp", 12603, u"string parser error")                \
    X(AppSceneStrings, u"src/kelApplication.cpp", 13253, u"string parser error")                \
    X(AppSplash, u"src/kelApplication.cpp", 7127, u"missing or bad splash screens file!")       \
    X(AppWriteHighscoreDefault, u"src/kelApplication.cpp", 9107, nullptr)                       \
    X(AppCreatePlayer, u"src/kelApplication.cpp", 9444, u"player is NULL")                      \
    X(AppDeletePlayer, u"src/kelApplication.cpp", 9480, nullptr)                                \
    X(AppWritePlayer, u"src/kelApplication.cpp", 9615, nullptr)                                 \
    X(AppWritePlayers, u"src/kelApplication.cpp", 9754, nullptr)                                \
    X(AppWriteHighscore, u"src/kelApplication.cpp", 10125, nullptr)                             \
    X(BlockBoardBounds, u"src/kelBlockPuzzleGameBoard.h", 36, u"subscript out of bounds")       \
    X(BlockBoardUninit, u"src/kelBlockPuzzleGameBoard.h", 38, u"board has not been initialized") \
    X(Match3BoardBounds119, u"src/kelMatchThreeGameBoard.h", 119, u"subscript out of bounds")   \
    X(Match3BoardBounds264, u"src/kelMatchThreeGameBoard.h", 264, u"subscript out of bounds")   \
    X(Match3BoardUninit121, u"src/kelMatchThreeGameBoard.h", 121, u"board has not been initialized") \
    X(Match3BoardUninit266, u"src/kelMatchThreeGameBoard.h", 266, u"board has not been initialized")

namespace site {
#define MIR_DECLARE_SITE(name, file, line, message) inline constexpr ErrorSite name{file, line, message};
MIR_ERROR_SITES(MIR_DECLARE_SITE)
#undef MIR_DECLARE_SITE
}  // namespace site

}  // namespace kel
