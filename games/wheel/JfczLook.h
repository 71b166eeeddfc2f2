#pragma once
// The wheel game's pictures, layouts, sounds, texts and fixed placements.
// Positions are in design points (540 x 960); where they follow the visible
// size W x H the screens compute them as noted.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace wheel {
namespace look {

constexpr float kDesignWidth = 540;
constexpr float kDesignHeight = 960;

// --- play scene ---
constexpr const char* kPlayLayout = "room/HelloWordScene.ExportJson";
// The wheel "main" of the layout: kWheelSize, centred at (W/2, H/2 + 60),
// so the pins' circle of radius H/2 − H/3 passes through (W/2, H/3 + 60),
// where a launched pin sticks.
constexpr engine::Size kWheelSize{344, 344};
constexpr engine::Vec2 kWheelCentre{172, 172};
constexpr const char* kPin = "room/ball.png";
constexpr const char* kCentreDisk = "room/ballB.png";
constexpr float kCentreDiskScale = 0.55f;
constexpr float kCentreRise = 60;                // the disk and its number stand at (W/2, H/2 + 60)
constexpr const char* kDigits = "room/123.png";  // 22 x 30 cells from '0'
constexpr int kDigitWidth = 22;
constexpr int kDigitHeight = 30;
constexpr float kCentreNumberScale = 0.7f;

// z-orders and tags in the scene.
constexpr int kPinZ = 5;
constexpr int kLineZ = 1;
constexpr int kNumberZ = 10;
constexpr int kFanZ = 2;
constexpr int kKeyLayerZ = 15;
constexpr int kKeyLayerTag = 55;
constexpr int kQuitPromptZ = 30;
constexpr int kQuitPromptTag = 50;
constexpr int kHeartPanelZ = 15;
constexpr int kSuccessZ = 20;
constexpr int kFailZ = 30;
constexpr int kRevivePromptZ = 30;
// Above the revive prompt that a purchase comes from.
constexpr int kBuyJewelZ = 40;

// The queue: pin i at (W/2, H/10 − 35 i + 60); a launched pin flies to
// (W/2, H/3).
constexpr float kQueueStep = 35;
constexpr float kQueueRise = 60;
constexpr float kFlightSeconds = 0.1f;
constexpr float kAttachDelay = 0.1f;
engine::Vec2 queuePosition(int i, const engine::Size& visible);
engine::Vec2 flightTarget(const engine::Size& visible);
// The screen point where a launched pin sticks: (W/2, H/3 + 60).
engine::Vec2 stickPoint(const engine::Size& visible);

// A pin's number: a label of kDigits, white, z-order 10 on the pin, its
// lower-left corner at (pin w/2 − 13, pin h/2 − 17) scaled 1.15 up to 9,
// else at (pin w/2 − 20, pin h/2 − 17) scaled 1.1.
struct NumberPlace {
    engine::Vec2 position;
    float scale;
};
NumberPlace numberPlace(int number, const engine::Size& pin);

// The named colour of colour number 1 … 7; white for any other.
engine::Color3B pinColour(int number);
constexpr float kLineWidth = 1.0f;

// The hit: the wheel scales by 1.8 over 1 s and back.
constexpr float kHitScale = 1.8f;
constexpr float kHitSeconds = 1.0f;
constexpr float kWinSeconds = 1.3f;

// The masking fan: centre (W/2, H/2), radius R + 20, opaque green.
constexpr float kFanRadiusExtra = 20;
constexpr int kFanSegments = 100;
constexpr engine::Color4F kFanColour{0, 1, 0, 1};

// Sounds.
constexpr const char* kReadySound = "music/readygo.mp3";
constexpr const char* kTapSound = "music/addNum.mp3";
constexpr const char* kWinSound = "music/win.mp3";
constexpr const char* kVictorySound = "music/victory.mp3";
constexpr const char* kFailSound = "music/fail.mp3";
constexpr float kReadySeconds = 1.3f;
constexpr float kResultSoundDelay = 0.3f;
constexpr float kResultMusicDelay = 5.8f;

// --- result screens and the heart panel ---
constexpr const char* kSuccessLayout = "gameOverSuccJFCZ/gameOverSuccJFCZ.ExportJson";
constexpr const char* kFailLayout = "gameSceneFail/gameSceneFail.ExportJson";
constexpr const char* kHeartLayout = "heartButton/heartButton.ExportJson";

// --- level map ---
constexpr int kMapBackgroundPairs = 30;
constexpr const char* kTrailStar = "level/un_star.png";
constexpr const char* kTrailDot = "level/star.png";

// --- prompts (art folder "goBack/") ---
constexpr const char* kPromptArt = "goBack/";
constexpr const char* kPromptPanel = "goBack/tk_bg.png";
constexpr const char* kPromptShade = "goBack/black.png";
constexpr const char* kJewelLogo = "goBack/jewel_logo.png";
constexpr const char* kPropLogo = "goBack/daoju_logo.png";
constexpr const char* kQuitLogo = "goBack/esc_logo1.png";
constexpr const char* kTipsLogo = "goBack/tips_logo.png";
constexpr const char* kBuyJewelText = "是否前往商城购买钻石?";
constexpr const char* kBuyRevivesText = "是否用5钻石购买5个'复活'道具?";
constexpr const char* kQuitText = "确定退出本局游戏吗?";
constexpr const char* kQuitFont = "fonts/Marker Felt.ttf";
constexpr const char* kReviveText = "是否使用复活道具\n    原地复活";

}  // namespace look
}  // namespace wheel
