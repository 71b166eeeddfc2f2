#pragma once
// How the bubble shooter looks and sounds around its rules: the sheet and
// its frames, the layouts and the tags of their nodes, the armatures and
// their movements, the particle file and the sounds.
#include <string>

namespace bubbles {

// The sprite-frame name of a kind: "bubble_%d.png" for 1 … 7, "caihong1.png"
// for the colour bubble, "zhadan1.png" for the bomb, "" for anything else.
std::string bubbleFrame(int type);

namespace look {

inline constexpr char kSheet[] = "bubbles.plist";
inline constexpr char kGuideDot[] = "line.png";
constexpr int kGuideTag = 100;

// Layouts (compact layout files).
inline constexpr char kBackgroundLayout[] = "Background.csb";
inline constexpr char kPropLayout[] = "PropLayer.csb";
inline constexpr char kFailLayout[] = "FailLayer.csb";
inline constexpr char kGameoverLayout[] = "GameoverLayer.csb";
inline constexpr char kPauseLayout[] = "PauseLayer.csb";

// "Background.csb": the dragon that swings after each shot and swap.
constexpr int kBackgroundArmatureTag = 63;

// "PropLayer.csb".
namespace hud {
constexpr int kBombButton = 24, kBombText = 152;
constexpr int kHourglassButton = 23, kHourglassText = 151;
constexpr int kColorBubbleButton = 22, kColorBubbleText = 150;
constexpr int kPauseButton = 36;
constexpr int kCannon = 38;
constexpr int kArmature = 68;
constexpr int kSecondsText = 131;
constexpr int kTimeBar = 29, kTimeBarEnd = 125;
constexpr int kLevelText = 122;
constexpr int kScoreText = 123;
constexpr int kCountdown = 46, kCountdownText = 132, kCountdownHand = 45;
}  // namespace hud

// "FailLayer.csb": the time-out dialog.
namespace fail {
constexpr int kRevive = 86, kGiveUp = 87, kCountHolder = 80, kCountText = 108;
}
// "GameoverLayer.csb": the result dialog.
namespace result {
constexpr int kHall = 77, kAgain = 78, kScoreText = 106, kBestText = 104, kGoldText = 105, kBadge = 71;
}
// "PauseLayer.csb".
namespace pause {
constexpr int kContinue = 36, kHome = 38, kHolder = 133, kHidden = 37;
}

// Armatures.
inline constexpr char kBurstFile[] = "BubbleSpecial/baozha.ExportJson";
inline constexpr char kBurst[] = "baozha";
inline constexpr char kBurstMovement[] = "daojubaozha";
inline constexpr char kDragon[] = "paopaolong";
inline constexpr char kDragonFile[] = "paopaolong/paopaolong.ExportJson";
inline constexpr char kClearMovement[] = "gongxiguoguan";
inline constexpr char kThrowMovement[] = "huanqiu";
inline constexpr char kHandMovement[] = "huanqiushou";

inline constexpr char kLandingParticles[] = "Particle/luoxia_lizi.plist";

// Sounds.
inline constexpr char kMusic[] = "Music/bgm.mp3";
inline constexpr char kHitSound[] = "Music/Hit.mp3";
inline constexpr char kRemoveSound[] = "Music/Remove.mp3";
inline constexpr char kClearSound[] = "Music/Guoguan.mp3";
inline constexpr char kClockSound[] = "Music/Clock.mp3";
inline constexpr char kTimeOutSound[] = "Music/end.mp3";
inline constexpr char kEndingSound[] = "Music/Ending.mp3";
inline constexpr char kReviveSound[] = "Music/Fuhuo.mp3";

}  // namespace look
}  // namespace bubbles
