#pragma once
// How the merge games look and sound: the tile colours, the pictures and
// character maps, where the furniture and the dialogs' parts stand, the
// texts shown, and the sounds. Positions are the screens' own: W x H is the
// visible size; furniture positions are in the play layer, which stands at
// (kBoardX, kBoardY) on the screen; panel positions are in the panel
// picture's own, unscaled coordinates.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace merge {

// A tile's colour square: the table's row of its value; any value without
// a row (every value above 2048) takes the last row's colour.
engine::Color3B tileColour(int value);
// The board square behind the tiles.
inline const engine::Color4F kBoardColour(75 / 255.f, 143 / 255.f, 204 / 255.f, 1);
// The dimming colour layer under the quit prompt and the game-over panel.
inline const engine::Color4B kDimColour(60, 80, 60, 80);
// The quit prompt's text.
inline const engine::Color3B kQuitTextColour(42, 123, 186);

namespace look {

// --- the screen ---------------------------------------------------------------
inline constexpr char kBackground[] = "game_bg.jpg";
inline constexpr char kJewelPanel[] = "zuan_bg.png";
inline constexpr char kJewelIcon[] = "zuan.png";
// Tile numbers, the score and the best: character map, glyphs 22 x 30 from '0'.
inline constexpr char kDigits[] = "1-9.png";
constexpr int kDigitWidth = 22;
constexpr int kDigitHeight = 30;
// The tap game's flying numbers: glyphs 29 x 40 from '0', shown at 0.55.
inline constexpr char kFlyDigits[] = "0-9.png";
constexpr int kFlyDigitWidth = 29;
constexpr int kFlyDigitHeight = 40;
constexpr float kFlyScale = 0.55f;
constexpr float kFlySeconds = 1.0f;
// The game-over panel's numbers: glyphs 37 x 47 from '0'.
inline constexpr char kOverDigits[] = "num1.png";
constexpr int kOverDigitWidth = 37;
constexpr int kOverDigitHeight = 47;
// Header numbers shrink to this once they pass kLongNumber (swipe game).
constexpr float kLongNumberScale = 0.75f;
constexpr int kLongNumber = 9999;

engine::Vec2 scorePosition(engine::Size visible);
engine::Vec2 towBestPosition(engine::Size visible);
engine::Vec2 compoundBestPosition(engine::Size visible);
engine::Vec2 jewelPanelPosition(engine::Size visible);
engine::Vec2 jewelIconPosition(engine::Size visible);
// A flying number's start beside its tile's corner, and its end, in the
// play layer.
engine::Vec2 flyStart(engine::Vec2 tile);
engine::Vec2 flyEnd(engine::Size visible);

// --- the play layer's furniture ------------------------------------------------
inline constexpr char kPause[] = "stop.png";
inline constexpr char kPausePressed[] = "stop_1.png";
inline constexpr char kBombButton[] = "daoju1.png";
inline constexpr char kBombButtonPressed[] = "daoju1_1.png";
inline constexpr char kReorderButton[] = "daoju2.png";
inline constexpr char kReorderButtonPressed[] = "daoju2_1.png";
inline constexpr char kUndoButton[] = "daoju3.png";
inline constexpr char kUndoButtonPressed[] = "daoju3_1.png";
inline constexpr char kCountDot[] = "green_dot.png";
constexpr float kPauseScale = 0.5f;
constexpr float kPropScale = 0.75f;
constexpr float kJewelCountSize = 25;
constexpr float kPropCountSize = 20;

engine::Vec2 jewelCountPosition(engine::Size visible);
engine::Vec2 pausePosition(engine::Size visible);
// The prop kind's button, count dot and count label (kind 1 … 3).
engine::Vec2 propPosition(engine::Size visible, int kind);
engine::Vec2 countDotPosition(engine::Size visible, int kind);
engine::Vec2 countPosition(engine::Size visible, int kind);

// --- the dialogs ---------------------------------------------------------------
inline constexpr char kShade[] = "black_bg.png";
inline constexpr char kPanel[] = "isContinue/tk_bg.png";
inline constexpr char kPropLogo[] = "isContinue/daoju_logo.png";
inline constexpr char kJewelLogo[] = "isContinue/jewel_logo.png";
inline constexpr char kPauseLogo[] = "isContinue/c_logo.png";
inline constexpr char kQuitLogo[] = "isContinue/esc_logo1.png";
inline constexpr char kVideoLogo[] = "need_tips.png";
inline constexpr char kVideoButton[] = "need_but.png";
inline constexpr char kVideoButtonPressed[] = "need_but1.png";
inline constexpr char kVideoClose[] = "isContinue/back.png";
inline constexpr char kVideoClosePressed[] = "isContinue/back1.png";
inline constexpr char kContinue[] = "isContinue/continue.png";
inline constexpr char kContinuePressed[] = "isContinue/continue_1.png";
inline constexpr char kNewGame[] = "isContinue/newGame.png";
inline constexpr char kNewGamePressed[] = "isContinue/newGame_1.png";
inline constexpr char kPauseClose[] = "isContinue/back.png";
inline constexpr char kPauseClosePressed[] = "isContinue/back_1.png";
// The prompts' text font where they name one.
inline constexpr char kMarkerFelt[] = "fonts/Marker Felt.ttf";
constexpr float kPauseTextSize = 35;

// The game-over panel: a new best, or not; its buttons.
inline constexpr char kOverNewBest[] = "over_bg.png";
inline constexpr char kOverPanel[] = "over_bg1.png";
inline constexpr char kOverBack[] = "back.png";
inline constexpr char kOverBackPressed[] = "back_1.png";
inline constexpr char kOverAgain[] = "newgame.png";
inline constexpr char kOverAgainPressed[] = "newgame_1.png";

// The offer's texts by prop kind (1 … 3; "" for any other).
const char* offerText(int kind);
inline constexpr char kTowVideoText[] = "我是道具君，\n您需要一个免费道具吗?";
inline constexpr char kCompoundVideoText[] = "我是提示君，\n你需不需要一个提示呀?";
inline constexpr char kBuyJewelText[] = "是否前往商城购买钻石?";
inline constexpr char kPauseText[] = "是否继续游戏?";
inline constexpr char kQuitText[] = "确定退出本局游戏吗?";

// --- sounds --------------------------------------------------------------------
inline constexpr char kMergeSound[] = "sound/merge.wav";
inline constexpr char kMoveSound[] = "sound/move.wav";
inline constexpr char kGameOverSound[] = "sound/gameover.mp3";
// The music countdown's tick, and its start on a new board.
constexpr float kMusicTick = 0.5f;
constexpr int kMusicCountdown = 5;
// The refill's delay after a tap's merge.
constexpr float kRefillDelay = 0.3f;

}  // namespace look
}  // namespace merge
