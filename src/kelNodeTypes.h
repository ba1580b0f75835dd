// The game's elements of the "mir" prefix: the class each makes, the type id
// that class answers to, the toolkit kinds it also answers and the reader
// that takes its own attributes, in which pass.
#pragma once

#include <cstdint>

#include "engine/xuicmnXMLExtension.h"

namespace kel {

// The toolkit kind k (2 control, 3 button, 5 container, 6 container variant,
// 8 image, 10 slider, 18 resource) as a bit of the "also answers" mask.
constexpr std::uint32_t kelKind(std::int32_t k) { return 1u << k; }

// A class with a reader takes its own attributes in its readAttributes,
// which the factory's reader of its element hands the node to in the pass
// its row names.
// Three kinds of row, so that a user can treat them apart:
//   R(element, name, class, type id, also answers, reader, pass): the class
//     reads its own attributes; the factory's reader hands the node over.
//   F(... the same): a reader of the factory itself.
//   N(element, name, class, type id, also answers): no reader.
// Element names are compared exactly. The plain container comes last, as in
// the reading rule: a game container answers 5 too but takes its own reader.
// clang-format off
#define KEL_NODE_TYPES(R, F, N) \
    R(u"allbutton", AllButton, kelAllButton, 101, kelKind(2) | kelKind(3), readAllButtonAttributes, xuiReadPass::Second) \
    R(u"clock", Clock, kelClock, 102, kelKind(2), readClockAttributes, xuiReadPass::Second) \
    R(u"dialogimg", DialogImage, kelDialogImage, 103, kelKind(2), readDialogImageAttributes, xuiReadPass::Second) \
    R(u"editbox", EditBox, kelEditBox, 104, kelKind(2), readEditBoxAttributes, xuiReadPass::Second) \
    N(u"eyespyanimation", EyeSpyAnimation, kelEyeSpyAnimation, 105, kelKind(2) | kelKind(8)) \
    R(u"eyespyarea", EyeSpyArea, kelEyeSpyArea, 106, kelKind(2) | kelKind(5), readEyeSpyAreaAttributes, xuiReadPass::Second) \
    R(u"eyespyimage", EyeSpyImage, kelEyeSpyImage, 107, kelKind(2) | kelKind(8), readEyeSpyImageAttributes, xuiReadPass::First) \
    R(u"eyespyset", EyeSpySet, kelEyeSpySet, 110, kelKind(2), readEyeSpySetAttributes, xuiReadPass::First) \
    R(u"interactiveset", InteractiveSet, kelInteractiveSet, 178, kelKind(2), readInteractiveSetAttributes, xuiReadPass::First) \
    R(u"interactivestart", InteractiveStartItem, kelInteractiveStartItem, 180, kelKind(2) | kelKind(8), readInteractiveStartAttributes, xuiReadPass::Second) \
    R(u"interactiveend", InteractiveEndItem, kelInteractiveEndItem, 181, kelKind(2) | kelKind(8), readInteractiveEndAttributes, xuiReadPass::Second) \
    N(u"eyespyobjects", EyeSpyObjects, kelEyeSpyObjects, 108, kelKind(2) | kelKind(5)) \
    R(u"eyespyplaylist", EyeSpyPlaylist, kelEyeSpyPlaylist, 109, kelKind(2) | kelKind(5), readEyeSpyPlaylistAttributes, xuiReadPass::Second) \
    R(u"spotdiffgame", SpotDiffGame, kelSpotDiffGame, 114, kelKind(2) | kelKind(5), readSpotDiffGameAttributes, xuiReadPass::Second) \
    N(u"spotdiffobjects", SpotDiffObjects, kelSpotDiffObjects, 113, kelKind(2) | kelKind(5)) \
    R(u"spotdiffobject", SpotDiffObject, kelSpotDiffObject, 112, kelKind(2) | kelKind(8), readSpotDiffObjectAttributes, xuiReadPass::Second) \
    R(u"tilegame", TileGame, kelTileGame, 115, kelKind(2) | kelKind(5), readTileGameAttributes, xuiReadPass::Second) \
    R(u"tilegameobjects", TileGameObjects, kelTileGameObjects, 117, kelKind(2) | kelKind(5), readTileGameObjectsAttributes, xuiReadPass::Second) \
    R(u"tilegameobject", TileGameObject, kelTileGameObject, 116, kelKind(2) | kelKind(8), readTileGameObjectAttributes, xuiReadPass::Second) \
    R(u"tilerotgame", TileRotGame, kelTileRotGame, 118, kelKind(2) | kelKind(5), readTileRotGameAttributes, xuiReadPass::Second) \
    R(u"tilerotgameobjects", TileRotGameObjects, kelTileRotGameObjects, 120, kelKind(2) | kelKind(5), readTileRotGameObjectsAttributes, xuiReadPass::Second) \
    R(u"tilerotgameobject", TileRotGameObject, kelTileRotGameObject, 119, kelKind(2) | kelKind(8), readTileRotGameObjectAttributes, xuiReadPass::Second) \
    R(u"wordsearchgame", WordSearchGame, kelWordSearchGame, 125, kelKind(2) | kelKind(5), readWordSearchGameAttributes, xuiReadPass::Second) \
    R(u"wordsearchgametiles", WordSearchGameTiles, kelWordSearchGameTiles, 127, kelKind(2) | kelKind(5), readWordSearchGameTilesAttributes, xuiReadPass::Second) \
    N(u"wordsearchgametile", WordSearchGameTile, kelWordSearchGameTile, 126, kelKind(2)) \
    R(u"mahjonggame", MahjongGame, kelMahjongGame, 140, kelKind(2) | kelKind(5), readMahjongGameAttributes, xuiReadPass::Second) \
    R(u"mahjonggameboard", MahjongGameBoard, kelMahjongGameBoard, 141, kelKind(2) | kelKind(5), readMahjongGameBoardAttributes, xuiReadPass::Second) \
    R(u"mahjonggametilepiece", MahjongGameTilePiece, kelMahjongGameTilePiece, 142, kelKind(2), readMahjongGameTilePieceAttributes, xuiReadPass::Second) \
    R(u"matchtwogame", MatchTwoGame, kelMatchTwoGame, 132, kelKind(2) | kelKind(5), readMatchTwoGameAttributes, xuiReadPass::Second) \
    R(u"matchtwogameboard", MatchTwoGameBoard, kelMatchTwoGameBoard, 134, kelKind(2) | kelKind(5), readMatchTwoGameBoardAttributes, xuiReadPass::Second) \
    R(u"matchtwogametile", MatchTwoGameTile, kelMatchTwoGameTile, 133, kelKind(2), readMatchTwoGameTileAttributes, xuiReadPass::Second) \
    R(u"matchthreegame", MatchThreeGame, kelMatchThreeGame, 135, kelKind(2) | kelKind(5), readMatchThreeGameAttributes, xuiReadPass::Second) \
    R(u"matchthreegameboard", MatchThreeGameBoard, kelMatchThreeGameBoard, 139, kelKind(2) | kelKind(5), readMatchThreeGameBoardAttributes, xuiReadPass::Second) \
    R(u"matchthreegametile", MatchThreeGameTile, kelMatchThreeGameTile, 136, kelKind(2), readMatchThreeGameTileAttributes, xuiReadPass::Second) \
    N(u"matchthreegameitem", MatchThreeGameItem, kelMatchThreeGameItem, 137, kelKind(2) | kelKind(8)) \
    R(u"matchthreegameitemtype", MatchThreeGameItemType, kelMatchThreeGameItemType, 138, kelKind(2), readMatchThreeGameItemTypeAttributes, xuiReadPass::Second) \
    R(u"simonsaysgame", SimonSaysGame, kelSimonSaysGame, 146, kelKind(2) | kelKind(5), readSimonSaysGameAttributes, xuiReadPass::Second) \
    R(u"simonsaysgameobjects", SimonSaysGameObjects, kelSimonSaysGameObjects, 148, kelKind(2) | kelKind(5), readSimonSaysGameObjectsAttributes, xuiReadPass::Second) \
    R(u"simonsaysgameobject", SimonSaysGameObject, kelSimonSaysGameObject, 147, kelKind(2) | kelKind(8), readSimonSaysGameObjectAttributes, xuiReadPass::Second) \
    R(u"blockpuzzlegame", BlockPuzzleGame, kelBlockPuzzleGame, 143, kelKind(2) | kelKind(5), readBlockPuzzleGameAttributes, xuiReadPass::Second) \
    R(u"blockpuzzlegameboard", BlockPuzzleGameBoard, kelBlockPuzzleGameBoard, 145, kelKind(2) | kelKind(5), readBlockPuzzleGameBoardAttributes, xuiReadPass::Second) \
    R(u"blockpuzzlegameblock", BlockPuzzleGameBlock, kelBlockPuzzleGameBlock, 144, kelKind(2), readBlockPuzzleGameBlockAttributes, xuiReadPass::Second) \
    R(u"placegame", PlaceGame, kelPlaceGame, 151, kelKind(2) | kelKind(5), readPlaceGameAttributes, xuiReadPass::Second) \
    N(u"placegameobjects", PlaceGameObjects, kelPlaceGameObjects, 150, kelKind(2) | kelKind(5)) \
    R(u"placegameobject", PlaceGameObject, kelPlaceGameObject, 149, kelKind(2) | kelKind(8), readPlaceGameObjectAttributes, xuiReadPass::Second) \
    R(u"finalblockpuzzlegame", FinalBlockPuzzleGame, kelFinalBlockPuzzleGame, 161, kelKind(2) | kelKind(5), readFinalBlockPuzzleGameAttributes, xuiReadPass::Second) \
    R(u"finalmahjonggame", FinalMahjongGame, kelFinalMahjongGame, 162, kelKind(2) | kelKind(5), readFinalMahjongGameAttributes, xuiReadPass::Second) \
    R(u"finaljswgame", FinalJigSawGame, kelFinalJigSawGame, 167, kelKind(2) | kelKind(5), readFinalJigSawGameAttributes, xuiReadPass::Second) \
    R(u"finaljswgamepiece", FinalJigSawGamePiece, kelFinalJigSawGamePiece, 168, kelKind(2) | kelKind(8), readFinalJigSawGamePieceAttributes, xuiReadPass::Second) \
    R(u"finalpuzzle", FinalPuzzle, kelFinalPuzzle, 155, kelKind(2) | kelKind(5), readFinalPuzzleAttributes, xuiReadPass::Second) \
    R(u"finalpuzzleobject", FinalPuzzleObject, kelFinalPuzzleObject, 156, kelKind(2) | kelKind(8), readFinalPuzzleObjectAttributes, xuiReadPass::Second) \
    R(u"finalsilhouettepuzzle", FinalSilhouettePuzzle, kelFinalSilhouettePuzzle, 158, kelKind(2) | kelKind(5), readFinalSilhouettePuzzleAttributes, xuiReadPass::Second) \
    F(u"finalsilhouettepuzzleobject", FinalSilhouettePuzzleObject, kelFinalSilhouettePuzzleObject, 159, kelKind(2) | kelKind(8), readFinalSilhouettePuzzleObjectAttributes, xuiReadPass::Second) \
    R(u"finalpuzzlescrollitembox", FinalPuzzleScrollItemBox, kelFinalPuzzleScrollItemBox, 160, kelKind(2) | kelKind(5), readFinalPuzzleScrollItemBoxAttributes, xuiReadPass::Second) \
    R(u"floatingpoints", FloatingPoints, kelFloatingPoints, 163, kelKind(2), readFloatingPointsAttributes, xuiReadPass::Second) \
    R(u"hscorerow", HScoreRow, kelHScoreRow, 164, kelKind(2), readHScoreRowAttributes, xuiReadPass::Second) \
    R(u"hscoretable", HScoreTable, kelHScoreTable, 165, kelKind(2) | kelKind(5), readHScoreTableAttributes, xuiReadPass::Second) \
    R(u"imagefader", ImageFader, kelImageFader, 166, kelKind(2), readImageFaderAttributes, xuiReadPass::Second) \
    R(u"jswgame", JigSawGame, kelJigSawGame, 169, kelKind(2) | kelKind(5), readJigSawGameAttributes, xuiReadPass::Second) \
    R(u"jswgamescrollbox", JigSawGameScrollBox, kelJigSawGameScrollBox, 170, kelKind(2) | kelKind(5), readJigSawGameScrollBoxAttributes, xuiReadPass::Second) \
    R(u"jswgamepiece", JigSawGamePiece, kelJigSawGamePiece, 171, kelKind(2) | kelKind(8), readJigSawGamePieceAttributes, xuiReadPass::Second) \
    R(u"jswgamepuzzle", JigSawGamePuzzle, kelJigSawGamePuzzle, 173, kelKind(2) | kelKind(5), readJigSawGamePuzzleAttributes, xuiReadPass::Second) \
    R(u"jswimageinfo", JigSawImageInfo, kelJigSawImageInfo, 174, kelKind(2) | kelKind(18), readJigSawImageInfoAttributes, xuiReadPass::Second) \
    F(u"specialitem1", SpecialItem1, kelSpecialItem1, 184, kelKind(2) | kelKind(8), markSpecialItem1, xuiReadPass::Second) \
    F(u"specialitem2", SpecialItem2, kelSpecialItem2, 183, kelKind(2) | kelKind(8), markSpecialItem2, xuiReadPass::Second) \
    F(u"hiddenitem", HiddenItem, kelHiddenItem, 182, kelKind(2) | kelKind(8), markHiddenItem, xuiReadPass::Second) \
    R(u"level", Level, kelLevel, 186, kelKind(2), readLevelAttributes, xuiReadPass::Second) \
    R(u"levels", Levels, kelLevels, 187, kelKind(5), readLevelsAttributes, xuiReadPass::Second) \
    N(u"mission", Mission, kelMission, 188, kelKind(5)) \
    R(u"missions", Missions, kelMissions, 189, kelKind(5), readMissionsAttributes, xuiReadPass::Second) \
    R(u"listbox", ListBox, kelListBox, 190, kelKind(2), readListBoxAttributes, xuiReadPass::Second) \
    R(u"leavedialog", LeaveDialog, kelLeaveDialog, 185, kelKind(2) | kelKind(6), readLeaveDialogAttributes, xuiReadPass::Second) \
    R(u"mainmenu", MainMenu, kelMainMenu, 191, kelKind(2) | kelKind(5), readMainMenuAttributes, xuiReadPass::Second) \
    R(u"map", MireluneMap, kelMireluneMap, 192, kelKind(2) | kelKind(5), readMapAttributes, xuiReadPass::Second) \
    R(u"missiondialog", MissionDialog, kelMissionDialog, 193, kelKind(2), readMissionDialogAttributes, xuiReadPass::Second) \
    R(u"pausebutton", PauseButton, kelPauseButton, 194, kelKind(2) | kelKind(3), readPauseButtonAttributes, xuiReadPass::Second) \
    R(u"pda", MirelunePda, kelMirelunePda, 195, kelKind(2) | kelKind(5), readPdaAttributes, xuiReadPass::Second) \
    R(u"playeronlist", PlayerOnList, kelPlayerOnList, 196, kelKind(2), readPlayerOnListAttributes, xuiReadPass::Second) \
    R(u"playerprofile", MirelunePlayerProfile, kelMirelunePlayerProfile, 197, kelKind(2), readPlayerProfileAttributes, xuiReadPass::Second) \
    N(u"quitbutton", QuitButton, kelQuitButton, 198, kelKind(2) | kelKind(3)) \
    R(u"radiobutton", RadioButton, kelRadioButton, 199, kelKind(2) | kelKind(5), readRadioButtonAttributes, xuiReadPass::Second) \
    R(u"score", Score, kelScore, 202, kelKind(2), readScoreAttributes, xuiReadPass::Second) \
    R(u"slider", Slider, kelSlider, 203, kelKind(2) | kelKind(10), readSliderAttributes, xuiReadPass::Second) \
    R(u"scenebutton", MireluneSceneButton, kelMireluneSceneButton, 200, kelKind(2) | kelKind(3), readSceneButtonAttributes, xuiReadPass::Second) \
    R(u"unpausehotspot", UnpauseHotSpot, kelUnpauseHotSpot, 205, kelKind(2), readUnpauseHotSpotAttributes, xuiReadPass::Second) \
    R(u"wincontainer", MireluneWinContainer, kelMireluneWinContainer, 206, kelKind(2) | kelKind(5), readWinContainerAttributes, xuiReadPass::Second) \
    R(u"cluesfoundcontainer", CluesFoundContainer, kelCluesFoundContainer, 207, kelKind(2) | kelKind(5), readCluesFoundContainerAttributes, xuiReadPass::Second) \
    R(u"haimage", Image, kelImage, 209, kelKind(2) | kelKind(8), readImageAttributes, xuiReadPass::Second) \
    R(u"hahint", Hint, kelHint, 111, kelKind(2) | kelKind(3), readHintAttributes, xuiReadPass::Second) \
    R(u"minigamedoors", MiniGameDoors, kelMiniGameDoors, 208, kelKind(2) | kelKind(5), readMiniGameDoorsAttributes, xuiReadPass::Second) \
    F(u"container", Container, xuiContainer, 5, kelKind(2), readContainerAttributes, xuiReadPass::Second)
// clang-format on

// kelNodeType::AllButton == 101, ...; also the bases that no element makes.
struct kelNodeType {
// One macro serves all three row kinds: it uses the name and the id, and "..." swallows what
// follows, which is three arguments in an R or F row and one in an N row. The clock row, for
// example, becomes "Clock = 102,". The comma belongs to the macro because the rows of the table
// stand side by side with no separator. The class argument is dropped too, so the enum needs no
// declaration of the game classes.
#define KEL_NODE_TYPE_ENUM(element, name, cls, id, ...) name = id,
    // The enum is unscoped, so its values convert to std::int32_t without a cast and can go
    // straight to the functions below or to a node's constructor. Standing inside a struct keeps
    // short names such as Image, Score or Slider out of the kel namespace; users write
    // kelNodeType::Score. The fixed underlying type is the one those functions take, so no value
    // changes on the way.
    enum : std::int32_t {
        // Every row gives an id, whether or not its element has a reader, hence the same macro
        // three times. The values are explicit, so the order of the rows does not matter here:
        // EyeSpySet is 110 although its row stands before EyeSpyObjects with 108. InteractiveItem
        // is added by hand because no element makes it. Its 179 lies between the rows of 178 and
        // 180, and a new row must not take it. The enum itself would accept a repeated number; the
        // switch in kelNodeTypeKinds would not.
        KEL_NODE_TYPES(KEL_NODE_TYPE_ENUM, KEL_NODE_TYPE_ENUM, KEL_NODE_TYPE_ENUM)
        InteractiveItem = 179,
    };
#undef KEL_NODE_TYPE_ENUM
};

// The toolkit kinds an element's type id also answers; 0 for other ids.
constexpr std::uint32_t kelNodeTypeKinds(std::int32_t type) {
    // The cases come from the same table as the enum, so an id and its mask cannot drift apart
    // when a row is edited. The switch also guards the table: two rows with one id would give two
    // equal case labels, which does not compile. As the function is constexpr, the lookup can be
    // done in constant expressions as well as at run time.
    switch (type) {
// Here the fifth argument matters, the mask, and "..." takes the reader and the pass of R and F
// rows; an N row ends at the mask and leaves it empty. A mask such as kelKind(2) | kelKind(8)
// counts as one macro argument because it has no comma outside parentheses. The eyespyanimation
// row thus becomes a case for 105 that returns 4 | 256, which is 260.
#define KEL_NODE_TYPE_KINDS(element, name, cls, id, kinds, ...) \
    case id:                                                     \
        return kinds;
        // All three row kinds expand alike, since what a node answers to does not depend on who
        // reads its attributes. Some results: 194 (PauseButton) gives 4 | 8 = 12, and 187 (Levels)
        // gives 32 alone, so it does not answer to kind 2. The plain container, id 5, gives 4: its
        // own kind is not in its mask and has to be matched by comparing ids. A new element needs
        // only its row in the table to be covered here.
        KEL_NODE_TYPES(KEL_NODE_TYPE_KINDS, KEL_NODE_TYPE_KINDS, KEL_NODE_TYPE_KINDS)
#undef KEL_NODE_TYPE_KINDS
        case kelNodeType::InteractiveItem:
            // This case is written out because InteractiveItem has no row to make it. The mask, 4
            // | 256 = 260, is the same as in the rows of InteractiveStartItem and
            // InteractiveEndItem. Without the case, a stored 179 would get 0 and answer to nothing
            // but its own id. A change to the kinds of those two rows does not reach this line, so
            // the three have to be kept in step by hand.
            return kelKind(2) | kelKind(8);
    }
    // Ids in the gaps of the table, such as 121 or 172, end up here, and so do the toolkit's own
    // kinds apart from 5. A mask of 0 has no bit to match, so kelNodeTypeAnswers then accepts
    // nothing but the stored id itself. The answer for a toolkit kind is therefore not a statement
    // about what a toolkit node answers to; the table describes only the elements listed in it.
    return 0;
}

// What a game node of the stored type answers to isA: its own id and its
// toolkit kinds, never the id of a game class it derives from.
constexpr bool kelNodeTypeAnswers(std::int32_t stored, std::int32_t type) {
    // The id is compared first because the mask cannot stand in for it. Most game ids are far
    // above 31 and have no bit at all, and the container's mask of 4 leaves out its own 5. With
    // stored 5 and type 5 it is this line that answers true. It also holds for a stored id that
    // the table does not know, whose mask is 0.
    if (type == stored) return true;
    // The range test must stay in front of the shift: kelKind shifts a 32-bit value, and a
    // negative count or one of 32 or more is undefined, or fails to compile in a constant
    // expression. Stored 194 asked for 3 compares 12 with 8 and gives true; asked for 5 it
    // compares 12 with 32 and gives false. Stored 181 asked for 179 stops at the range test with
    // false, so code that looks for InteractiveItem does not find the start and end items this way
    // and has to ask for their ids too.
    return type >= 0 && type < 32 && (kelNodeTypeKinds(stored) & kelKind(type)) != 0;
}

}  // namespace kel
