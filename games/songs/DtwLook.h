#pragma once
// How the tiles-to-songs game looks and sounds around its rules: the tile
// colours, the pictures, fonts, sounds and layouts of its screens, and where
// the play layer's pieces stand.
#include <string>

#include "engine/base/Color.h"
#include "games/songs/DtwTiles.h"

namespace songs {

// The colour a tile shows for its rule colour.
engine::Color3B tileColour(TileColour colour);

// The music of a song's first and second pass, and the list's preview.
std::string songMusic(int song);
std::string songPass2Music(int song);

namespace look {

// Play layer.
inline constexpr char kPlayBackground[] = "picture/layerGame/bg.jpg";
inline constexpr char kBonusPicture[] = "picture/layerGame/point.png";
inline constexpr char kHoldBody[] = "picture/layerGame/blockL.png";
inline constexpr char kHoldRound[] = "picture/layerGame/round.png";
inline constexpr char kHoldLine[] = "picture/layerGame/line.png";
inline constexpr char kStartGift[] = "picture/layerGame/gift.png";
inline constexpr char kStartSong[] = "picture/layerGame/qu.png";
inline constexpr char kStartScore[] = "picture/layerGame/22.png";
inline constexpr char kBegin[] = "picture/layerGame/begin.png";
inline constexpr char kBeginPressed[] = "picture/layerGame/begin1.png";
inline constexpr char kStar[] = "picture/layerGame/star.png";
inline constexpr char kBonusSign[] = "picture/layerGame/addPoint.png";
inline constexpr char kHoldPicture[] = "picture/layerGame/1-8.png";  // head (0, 0, 178, 220), trail (0, 220, 178, 100)
inline constexpr char kCountdownDigits[] = "picture/selectQU/0-92.png";  // glyphs 22 x 28 from '0'
constexpr int kCountdownDigitWidth = 22;
constexpr int kCountdownDigitHeight = 28;

inline constexpr char kTileFont[] = "Courier New";
constexpr float kTileFontSize = 25;
inline constexpr char kScoreFont[] = "Courier New";
constexpr float kScoreFontSize = 60;
constexpr float kHeldFontSize = 40;
inline constexpr char kGoFont[] = "NEW Courier";
constexpr float kGoFontSize = 40;
constexpr float kStartLabelSize = 20;
constexpr float kStartLabelScale = 1.8f;

inline constexpr char kCheersSound[] = "audio/cheersSong.mp3";
inline constexpr char kWrongTapSound[] = "audio/touchFail.mp3";
inline constexpr char kVictorySound[] = "audio/victory.mp3";
inline constexpr char kFailSound[] = "audio/fail.mp3";
inline constexpr char kStarSound[] = "audio/xingxing.mp3";

inline constexpr char kContinueLayout[] = "continueGame/continueGame.ExportJson";
inline constexpr char kSuccessLayout[] = "gameOverSucc/gameSucce.ExportJson";
inline constexpr char kFailLayout[] = "gameOverFail/gameFail.ExportJson";
// The price the second offer shows, whatever the server charges.
inline constexpr char kSecondOfferPrice[] = "4";

// Song list.
inline constexpr char kListBackground[] = "picture/selectQU/bj.jpg";
inline constexpr char kListLayout[] = "picture/selectQU/selectSong.ExportJson";
inline constexpr char kRowPicture[] = "picture/selectQU/button.png";
inline constexpr char kStoreRowPicture[] = "picture/selectQU/button1.png";
inline constexpr char kRowButton[] = "picture/selectQU/begin.png";
inline constexpr char kRowButtonPressed[] = "picture/selectQU/begin1.png";
inline constexpr char kStoreRowButton[] = "picture/selectQU/bug.png";
inline constexpr char kStoreRowButtonPressed[] = "picture/selectQU/bug1.png";
inline constexpr char kRowStarDark[] = "picture/selectQU/d_start.png";
inline constexpr char kRowStarLit[] = "picture/selectQU/l_start.png";
inline constexpr char kRowDigits[] = "picture/selectQU/0-9.png";  // glyphs 34 x 51 from '0'
constexpr int kRowDigitWidth = 34;
constexpr int kRowDigitHeight = 51;
inline constexpr char kListFont[] = "NEW Courier";
constexpr float kRowButtonWidth = 265;
constexpr float kRowButtonHeight = 57.5f;

// Prompts: the art folder of the panel and the buttons.
inline constexpr char kPromptArt[] = "goBack/";
inline constexpr char kPromptPanel[] = "goBack/tk_bg.png";
inline constexpr char kJewelLogo[] = "goBack/jewel_logo.png";
inline constexpr char kQuitLogo[] = "goBack/esc_logo1.png";
inline constexpr char kQuitFont[] = "fonts/Marker Felt.ttf";

}  // namespace look
}  // namespace songs
