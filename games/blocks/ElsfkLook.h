#pragma once
// How the falling-block game looks and sounds around its rules: the cell
// pictures, the well's place on the play screen, the preview slots, the
// layouts, the dialogs' and the level map's pictures, texts and sounds.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace blocks {

// Picture of a locked or falling cell of colour 0 … 4 (any other value shows
// colour 0's).
const char* cellPicture(int colour);

// Where the front preview piece of a kind stands (before it is lowered by
// half its height in cells): the first spawn's slot or the later spawns',
// endless or task mode. Kinds outside 0 … 6 use kind 0's.
engine::Vec2 previewSlot(int kind, bool taskMode, bool firstSpawn);

namespace look {

// Cells: the pictures are drawn larger and scaled to the cell.
constexpr int kCell = 20;
inline constexpr char kGhostCell[] = "gray.png";
inline constexpr char kBlockCell[] = "gameScene/blue.png";     // pre-filled '1'
inline constexpr char kSpecialCell[] = "gameScene/334.png";    // pre-filled '2'
constexpr int kSpecialCellTag = 2;
constexpr int kPieceZ = 20;

// The well: 418 x 839 points with its origin at the bottom-right corner of
// the "bj1" holder, the 10 x 20 cells of 20 points scaled to fill it.
constexpr float kWellX = 418;
constexpr float kWellScaleX = 418.0f / 10 / 20;
constexpr float kWellScaleY = 839.0f / 20 / 20;
constexpr float kFirstInterval = 0.75f;
constexpr float kGameInterval = 1.0f;
constexpr float kFastInterval = 0.005f;

// Side buttons: the repeat tick, the hold before repeats, and the time scale
// while a side button is held (1 + 8 x the tick's delta).
constexpr float kRepeatTick = 0.1f;
constexpr float kRepeatHold = 0.15f;
constexpr float kHeldTimeScale = 8;

// Preview pieces: the box is 100 x 100, the pieces are scaled to a quarter of
// it per cell (1.25), the third one waits off the screen.
constexpr float kPreviewBox = 100;
constexpr float kPreviewScale = kPreviewBox * 0.25f / kCell;
constexpr float kPreviewOffX = 1000;
constexpr float kPreviewLower = 12.5f;  // per row of the piece's height
constexpr int kPreviewZ = 1;
inline const engine::Vec2 kPreviewParked{495, 1000};
inline const engine::Vec2 kPreviewBorn{0, -125};

// Layouts.
inline constexpr char kEndlessLayout[] = "game/game.ExportJson";
inline constexpr char kTaskLayout[] = "TheGame/TheGame.ExportJson";
inline constexpr char kUndoLayout[] = "isUseFH/isUseFH.ExportJson";
inline constexpr char kPauseLayout[] = "Elsfk_isContinue/isContinue.ExportJson";
inline constexpr char kEndlessOverLayout[] = "gameOverSucc/gameOverSucc.ExportJson";
inline constexpr char kOfferLayout[] = "addStep/addStep.ExportJson";
inline constexpr char kTaskFailLayout[] = "gameOver/gameScene_2.ExportJson";
inline constexpr char kTaskWinLayout[] = "gameOverSuccJ/gameOverSuccJ.ExportJson";
inline constexpr char kTaskDialogLayout[] = "task/task.ExportJson";

// The pause dialog's line.
inline constexpr char kPauseText[] = "请选择你的操作~";
inline const engine::Vec2 kPauseTextAt{282, 587};
inline const engine::Color3B kPauseTextColour{30, 144, 255};
constexpr float kPauseTextSize = 30;

// The speed-up notice: shown at x = 40, moved to (200, 780) in 0.5 s with an
// ease-out of rate 0.5, then faded out in 0.5 s.
constexpr float kNoticeStartX = 40;
inline const engine::Vec2 kNoticeTarget{200, 780};

// The end bonus's particle burst: from (462, 639) along a Bézier path to
// (20, 921) in 1 s.
inline const engine::Vec2 kBurstFrom{462, 639};
inline const engine::Vec2 kBurstTo{20, 921};
constexpr int kBurstParticles = 300;
constexpr int kBurstTag = 1;

// Sounds.
inline constexpr char kMoveSound[] = "music/move.mp3";
inline constexpr char kDownSound[] = "music/down.mp3";
inline constexpr char kCleanSound[] = "music/clean.mp3";
inline constexpr char kSpeedSound[] = "music/speed.mp3";
inline constexpr char kBonusTimeSound[] = "music/bonusTime.mp3";
inline constexpr char kAddNumSound[] = "music/addNum.mp3";
inline constexpr char kStarSound[] = "music/xingxing.mp3";
inline constexpr char kVictorySound[] = "music/victory.mp3";
inline constexpr char kFailSound[] = "music/fail.mp3";

// The level map's pictures.
inline constexpr char kMapBackground1[] = "picture/level/level_bg1.jpg";
inline constexpr char kMapBackground2[] = "picture/level/level_bg2.jpg";
inline constexpr char kMapButton[] = "picture/level/button1.png";
inline constexpr char kMapButtonPressed[] = "picture/level/button1_1.png";
inline constexpr char kMapNumbers[] = "picture/level/00-9.png";
inline constexpr char kMapPointer[] = "picture/level/sprite1.png";
inline constexpr char kMapMan[] = "picture/level/man.png";
inline constexpr char kMapWoman[] = "picture/level/wuman.png";
inline constexpr char kMapLogo[] = "picture/level/m_logo.png";
inline constexpr char kMapJewel[] = "picture/level/zuanshi.png";
inline constexpr char kMapStore[] = "picture/level/enter_store1.png";
inline constexpr char kMapStorePressed[] = "picture/level/enter_store2.png";
inline constexpr char kMapJewelDigits[] = "picture/level/A0-9.png";  // glyphs 31 x 43 from '0'
inline constexpr char kMapTitle[] = "picture/level/t_logo.png";
inline constexpr char kMapTrailStar[] = "picture/level/un_star.png";
inline constexpr char kMapTrailDot[] = "picture/level/star.png";
constexpr int kMapLevelButtons = 100;
constexpr int kMapBackgroundPairs = 8;
constexpr int kMapTrailLevels = 75;
constexpr int kMapJewelTag = 253;

// The prompts.
inline constexpr char kBuyJewelArt[] = "goBack/";
inline constexpr char kBuyJewelLogo[] = "goBack/jewel_logo.png";
inline constexpr char kBuyJewelText[] = "是否前往商城购买钻石?";
inline constexpr char kFinishArt[] = "PersonalInformation/";
inline constexpr char kFinishBackdrop[] = "PersonalInformation/black.png";
inline constexpr char kFinishLogo[] = "PersonalInformation/qd_logo.png";
inline constexpr char kFinishText[] = "亲,您已完成所有关卡,更多\n新关卡敬请期待...";

}  // namespace look
}  // namespace blocks
