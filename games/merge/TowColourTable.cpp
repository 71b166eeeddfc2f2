// The colour square of a tile by its value (0: an empty cell). The last row
// is every value above 2048.
#include "games/merge/TowColourTable.h"

namespace merge {

const TowColourRow kTowColourTable[] = {
    {0, 46, 88, 147},      {2, 244, 198, 31},    {4, 232, 155, 40},    {8, 233, 126, 41},
    {16, 233, 95, 41},     {32, 232, 57, 41},    {64, 233, 41, 48},    {128, 232, 40, 115},
    {256, 233, 41, 144},   {512, 233, 41, 175},  {1024, 216, 50, 223}, {2048, 194, 41, 233},
    {4096, 130, 41, 233},
};
const std::size_t kTowColourTableSize = sizeof kTowColourTable / sizeof kTowColourTable[0];

}  // namespace merge
