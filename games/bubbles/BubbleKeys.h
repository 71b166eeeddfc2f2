#pragma once
// Every settings key the bubble shooter reads or writes. None is shared with
// another module.
namespace bubbles::keys {

inline constexpr char kBeginner[] = "Beginner";        // bool, default true: before the first save
inline constexpr char kBomb[] = "Bomb";                // int: bomb props
inline constexpr char kColorBubble[] = "ColorBubble";  // int: colour-bubble props
inline constexpr char kHourglass[] = "Hourglass";      // int: hourglass props
inline constexpr char kGold[] = "Gold";                // int: gold shown on the result
inline constexpr char kRebirth[] = "Rebirth";          // int: revives
inline constexpr char kBestScore[] = "BestScore";      // int: best score
inline constexpr char kMaxLevel[] = "MaxLevel";        // int: level number of the last saved game
inline constexpr char kHaveRaffle[] = "HaveRaffle";    // bool: the per-day flag
inline constexpr char kTime[] = "Time";                // int: GetTime() of the last start on a new day

}  // namespace bubbles::keys
