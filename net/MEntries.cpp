/*
 * Holds the one endpoint object, built on the first call.
 */
#include "net/MEntries.h"

MEntries* MEntries::instance() {
    static MEntries entries;
    return &entries;
}
