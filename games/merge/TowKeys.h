#pragma once
// Every settings key the merge games read or write. The mode keys the hall
// writes and the props it gives on the first run are the hall's constants
// (hall/GameNames.h).
#include "hall/GameNames.h"

namespace merge::keys {

// The swipe board the panel chose (int 200, 202, 204) and the new-game keys
// (ints 299, 301, 303 and, for the tap game, 305).
using hall::keys::kTowComIsContinu;
using hall::keys::kTowFiveIsContinu;
using hall::keys::kTowIsContinu;
using hall::keys::kTowSixIsContinu;
using hall::keys::kTowWhichGame;

// The three props' counts (ints): bomb, rearrange, undo.
using hall::keys::kBackPresentation;
using hall::keys::kBoomPresentation;
using hall::keys::kExchangePresentation;

// Best scores (ints): the swipe game's per board size, the tap game's.
inline constexpr char kHeightScore[] = "Height_score";
inline constexpr char kFiveHeightScore[] = "fiveHeight_score";
inline constexpr char kSixHeightScore[] = "sixHeight_score";
inline constexpr char kComHeightScore[] = "comHeight_score";

// Sound effects off when true (read only).
using hall::keys::kYxIsSelect;

// The best-score key of a swipe board of that side (4 x 4's for any other).
const char* bestKey(int side);
// The new-game key of a swipe board of that side (4 x 4's for any other).
const char* newGameKey(int side);
// The count key of a prop kind 1 … 3; null for any other.
const char* propKey(int kind);

}  // namespace merge::keys
