#pragma once
// The names by which the hall and the games reach each other, each written
// once. The hall includes no game: it opens a game's scene by the name the
// game registered with hall::GameRegistry, and a game reads the settings the
// hall wrote for it. Every opener and every registration uses these
// constants, never the text, so that a misspelt name fails the build instead
// of logging "game not available" at run time.
//
//     // the game, at launch (its REGISTER function in games/CMakeLists.txt):
//     registry->registerScene(hall::scenes::kStarGameLayer,
//                             [] { return StarGameLayer::createScene(); });
//     // the hall's panel:
//     registry->openScene(hall::scenes::kStarGameLayer, hall::GameRegistry::OpenMode::Replace);
namespace hall {

// The scene factories of the games' entry points, by the factory's own name.
namespace scenes {
inline constexpr char kGameScene[] = "GameScene::create";                // bubble shooter, pushed over the hall
inline constexpr char kLevelScene[] = "levelScene::create";              // tile matching, level map of mode 1 … 4
inline constexpr char kElsfkGamesScence[] = "ElsfkGamesScence::scene";  // falling blocks, endless play
inline constexpr char kElsfkLevel[] = "ElsfkLevel::createScene";         // falling blocks, task mode's level map
inline constexpr char kDtwSelectQU[] = "DtwSelectQU::scene";             // tiles to songs, the song list
inline constexpr char kJfczLevel[] = "JfczLevel::createScene";           // wheel and pins, level map
inline constexpr char kStarGameLayer[] = "StarGameLayer::createScene";   // pop the stars, classic play
inline constexpr char kStarLevel[] = "StarLevel::createScene";           // pop the stars, level map
inline constexpr char kHRLevel[] = "HRLevel::createScene";               // sliding puzzle, level map
inline constexpr char kSuduLevel[] = "SuduLevel::createScene";           // sudoku, level map
inline constexpr char kTowGameScene[] = "TowGameScene::createScene";     // swipe merge game
inline constexpr char kCompoundScene[] = "CompoundScene::createScene";   // tap-to-merge game
}  // namespace scenes

// Process-wide mode variables a panel sets (GameRegistry::registerModeVariable).
namespace modes {
inline constexpr char kSelectGameType[] = "selectGameType";  // falling blocks: 0 endless
}  // namespace modes

// Steps every hall build runs for a game (GameRegistry::registerHallStep).
namespace steps {
inline constexpr char kJfczDefine[] = "JfczDefine::getInstance";  // wheel and pins: seeds its stored defaults
}  // namespace steps

// The game-select panels the hall opens (SelectModeLayer's node names).
namespace panels {
inline constexpr char kLianLianKan[] = "LianLianKan";  // tile matching
inline constexpr char kFangKuai[] = "FangKuai";        // falling blocks
inline constexpr char kXingXing[] = "XingXing";        // pop the stars
inline constexpr char kHuaRongDao[] = "HuaRongDao";    // sliding puzzle
inline constexpr char kShuDu[] = "ShuDu";              // sudoku
inline constexpr char kTZFE[] = "TZFE";                // merge-number games
}  // namespace panels

// Settings keys that more than one module writes or reads. A game lists the
// ones it uses in its own keys header by these constants.
namespace keys {
// Mode keys the panels write before they open a game.
inline constexpr char kHrWhichGame[] = "hr_which_game";            // int 3 … 10: sliding board size
inline constexpr char kSuWhichGame[] = "su_WhichGame";             // int 200, 202, 204, 206: sudoku variant
inline constexpr char kTowWhichGame[] = "tow_which_game";          // int 200, 202, 204: swipe board
inline constexpr char kTowIsContinu[] = "tow_isContinu";           // int 299: new 4 x 4 swipe game
inline constexpr char kTowFiveIsContinu[] = "tow_five_isContinu";  // int 301: new 5 x 5 swipe game
inline constexpr char kTowSixIsContinu[] = "tow_six_isContinu";    // int 303: new 6 x 6 swipe game
inline constexpr char kTowComIsContinu[] = "tow_com_isContinu";    // int 305: new tap-to-merge game
inline constexpr char kIsArchive[] = "isArchive";                  // bool: a classic stars save to continue

// Sudoku progress the hall raises to at least 1.
inline constexpr char kSuFourMaxLevel[] = "su_four_max_level";
inline constexpr char kSuSixMaxLevel[] = "su_six_max_level";
inline constexpr char kSuNineMaxLevel[] = "su_nine_max_level";
inline constexpr char kSuXMaxLevel[] = "su_x_max_level";

// Props the hall gives on the first run (ints).
inline constexpr char kBoomPresentation[] = "boom_presentation";          // merge-number games
inline constexpr char kExchangePresentation[] = "exchange_presentation";  // merge-number games
inline constexpr char kBackPresentation[] = "back_presentation";          // merge-number games
inline constexpr char kGivePresent[] = "give_present";                    // sudoku hints
inline constexpr char kBoomProperty[] = "boom_property";                  // pop the stars
inline constexpr char kOneExchProperty[] = "one_exch_property";           // pop the stars
inline constexpr char kAllExchProperty[] = "all_exch_property";           // pop the stars

// Shared by several games.
inline constexpr char kMaxLevel[] = "max_level";              // int: stars level mode and falling-block tasks
inline constexpr char kYxIsSelect[] = "yx_isSelect";          // int, non-zero: sound effects off
inline constexpr char kYyIsSelect[] = "yy_isSelect";          // int, 1: music off
inline constexpr char kRole[] = "role";                       // level maps' picture choice (read only)
inline constexpr char kPlayerSelected[] = "player_selected";  // bool: level maps' avatar (read only)
// printf patterns written by two games under one name.
inline constexpr char kRowColPattern[] = "row%d%d_col";              // stars classic save, 4 x 4 swipe board
inline constexpr char kFourLevelTimePattern[] = "four_%d_level_time";  // sudoku 4 x 4, sliding size 4
inline constexpr char kSixLevelTimePattern[] = "six_%d_level_time";    // sudoku 6 x 6, sliding size 6
inline constexpr char kNineLevelTimePattern[] = "nine_%d_level_time";  // sudoku 9 x 9, sliding size 9
}  // namespace keys

}  // namespace hall
