#pragma once
// The sudoku game's pictures, sounds, fonts and fixed placements. Positions
// are in design points; where they depend on the visible size the screens
// compute them from W × H as noted.
namespace engine {
class Label;
}

namespace sudoku {
namespace look {

// --- Play screen ---
constexpr const char* kBackground = "game/bg.jpg";
constexpr const char* kHintButton = "game/tishi.png";
constexpr const char* kHintButtonPressed = "game/tishi_1.png";
constexpr const char* kHintBadge = "red_dot.png";
constexpr const char* kRuleButton = "game/rule.png";
constexpr const char* kRuleButtonPressed = "game/rule_1.png";
constexpr const char* kYesButton = "game/yes.png";
constexpr const char* kYesButtonPressed = "game/yes_1.png";
constexpr const char* kCancelButton = "game/esc.png";
constexpr const char* kCancelButtonPressed = "game/esc_1.png";
constexpr const char* kSignButton = "game/sign.png";
constexpr const char* kSignButtonPressed = "game/sign_1.png";
constexpr const char* kLevelCaption = "game/lel_log.png";
constexpr const char* kTimeDigits = "game/0-9time.png";  // 44 × 58 glyphs from '0'
constexpr int kTimeDigitWidth = 44;
constexpr int kTimeDigitHeight = 58;
constexpr const char* kCellDigits = "game/9gong.png";  // 22 × 30 glyphs from '0'
constexpr int kCellDigitWidth = 22;
constexpr int kCellDigitHeight = 30;
constexpr const char* kEraseButton = "game/click.png";
constexpr const char* kEraseButtonPressed = "game/click_1.png";
constexpr const char* kPadDigitPattern = "game/%d.png";
constexpr const char* kClockFont = "Marker Felt.ttf";
constexpr int kClockColonSize = 30;
// The ':' between minutes and seconds (the clock, the result's times): dark,
// so that it reads on the light background and panel.
constexpr unsigned char kClockColonColour[3] = {106, 64, 16};

// Cell backgrounds, by what the repaint decides.
constexpr const char* kGivenCell = "game/numBg.png";
constexpr const char* kOpenCell = "game/select.png";
constexpr const char* kDiagonalCell = "game/bg_1.png";
constexpr const char* kConflictCell = "game/red.png";
constexpr const char* kSelectedCell = "game/select1.png";
constexpr const char* kPencil = "game/red_falg.png";
constexpr float kPencilScale = 0.75f;

constexpr const char* kSignTip = "game/sign_logo.png";
constexpr const char* kSignTipClose = "game/close.png";
constexpr int kSignTipsPerScreen = 3;

// The variant logos, by variant: 4×4, 6×6, 9×9, X.
constexpr const char* kVariantLogos[] = {"game/four_logo.png", "game/six_logo.png", "game/nine_logo.png",
                                         "game/x_logo.png"};

// Hint counter on the badge.
constexpr int kHintCounterSize = 20;
constexpr unsigned char kHintCounterColour[3] = {246, 3, 82};

// Rules page.
constexpr const char* kRuleBackground = "rule_bg.png";
constexpr const char* kRulePage = "rule.png";
constexpr const char* kRuleClose = "but.png";
constexpr const char* kRuleClosePressed = "but_1.png";

// --- Level map ---
constexpr const char* kMapTimeDigits = "level/00-9.png";  // 27 × 36 glyphs from '0', ':' after '9'
constexpr const char* kContinueLogo = "isContinue/cont_logo.png";
constexpr const char* kContinueText = "是否继续上次游戏?";
constexpr const char* kContinueClose = "close.png";
constexpr const char* kContinueClosePressed = "close_1.png";
constexpr const char* kNewGameButton = "isContinue/newGame.png";
constexpr const char* kNewGameButtonPressed = "isContinue/newGame_1.png";
constexpr const char* kContinueButton = "isContinue/continue.png";
constexpr const char* kContinueButtonPressed = "isContinue/continue_1.png";

// --- Result screen ---
constexpr const char* kResultShade = "over/black.png";
constexpr const char* kResultPanel = "over/win_bg1.png";
constexpr const char* kResultBack = "over/back.png";
constexpr const char* kResultBackPressed = "over/back_1.png";
constexpr const char* kResultAgain = "over/again.png";
constexpr const char* kResultAgainPressed = "over/again_1.png";
constexpr const char* kResultNext = "over/next.png";
constexpr const char* kResultNextPressed = "over/next_1.png";
constexpr const char* kResultTimeTips = "over/time_tips2.png";
constexpr const char* kSlowerLogo = "over/new_logo.png";
constexpr const char* kNewBestLogo = "over/new_logo1.png";

// --- Prompts (no art folder) ---
constexpr const char* kJewelLogo = "daoju/jewel_logo.png";
constexpr const char* kBuyJewelText = "是否前往商城购买钻石?";
constexpr const char* kPromptShade = "black.png";
constexpr const char* kPropLogo = "daoju/daoju_logo.png";
constexpr const char* kBuyHintsText = "是否用5钻石购买5个'提示'道具?";
constexpr const char* kVideoHintLogo = "need_tips.png";
constexpr const char* kVideoHintText = "我是提示君，\n你需不需要一个提示呀?";
constexpr const char* kVideoHintButton = "need_but.png";
constexpr const char* kVideoHintButtonPressed = "need_but1.png";
constexpr const char* kPromptClose = "close.png";
constexpr const char* kPromptClosePressed = "close1.png";
constexpr const char* kQuitLogo = "esc_logo1.png";
constexpr const char* kQuitText = "确定退出本局游戏吗?";
constexpr const char* kLockedShade = "black_bg.png";
constexpr const char* kLockedLogo = "tips_logo.png";
constexpr const char* kLockedText = "您需要完成前面关卡\n才能玩本关哦";
constexpr const char* kAllDoneLogo = "qd_logo.png";
constexpr const char* kAllDoneText = "亲,您已完成所有关卡,更多\n新关卡敬请期待...";

// The clock's and the result's labels: a number of "game/0-9time.png", and
// the ':' between minutes and seconds. Null when the picture is missing.
engine::Label* timeDigits(int value);
engine::Label* timeColon();

}  // namespace look
}  // namespace sudoku
