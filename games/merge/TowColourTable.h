#pragma once
// The tiles' colours by value, as data (TowColourTable.cpp); the lookup is
// tileColour() in TowLook.h.
#include <cstddef>

namespace merge {

struct TowColourRow {
    int value;  // a tile's value; the last row holds every value above the one before it
    unsigned char r, g, b;
};

extern const TowColourRow kTowColourTable[];
extern const std::size_t kTowColourTableSize;

}  // namespace merge
