/*
 * Reads one cell of a built-in layout's text as a number, and treats a row shorter than expected
 * as empty beyond its last character.
 */
#include <cstring>

#include "games/bubbles/BubbleLevelData.h"
#include "games/bubbles/BubbleRules.h"

namespace bubbles {

int layoutValue(int layout, int row, int column) {
    if (layout < 0 || layout >= kLayoutCount || row < 0 || row >= kLayoutRows || !isUsableCell(row, column))
        return 0;
    const char* text = kLevelLayouts[layout][row];
    if (static_cast<size_t>(column) >= std::strlen(text)) return 0;
    const char ch = text[column];
    if (ch == 'R') return kRandomColour;
    if (ch >= '1' && ch <= '7') return ch - '0';
    return 0;
}

}  // namespace bubbles
