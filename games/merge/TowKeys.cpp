/*
 * Picks a settings key by board side or prop kind, with one switch for each lookup. A side always
 * gets a usable key, but a prop kind may get null, so callers of propKey() must check.
 */
#include "games/merge/TowKeys.h"

#include "games/merge/TowProps.h"

namespace merge::keys {

const char* bestKey(int side) {
    switch (side) {
        case 5: return kFiveHeightScore;
        case 6: return kSixHeightScore;
        default: return kHeightScore;
    }
}

const char* newGameKey(int side) {
    switch (side) {
        case 5: return kTowFiveIsContinu;
        case 6: return kTowSixIsContinu;
        default: return kTowIsContinu;
    }
}

const char* propKey(int kind) {
    switch (kind) {
        case kBomb: return kBoomPresentation;
        case kReorder: return kExchangePresentation;
        case kUndo: return kBackPresentation;
        default: return nullptr;
    }
}

}  // namespace merge::keys
