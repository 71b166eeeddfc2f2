#pragma once
// The bubble shooter's ten built-in layouts (data in BubbleLevelData.cpp).
namespace bubbles {

constexpr int kLayoutCount = 10;
constexpr int kLayoutRows = 10;  // rows 10 and 11 of every layout are empty

// Rows 0 … 9 of each layout as text: '1' … '7' that colour, 'R' a random
// colour, '.' empty; even rows ten characters, odd rows nine.
extern const char* const kLevelLayouts[kLayoutCount][kLayoutRows];

// The layout's value of a cell: 0 empty, −1 a random colour, 1 … 7 that
// colour. 0 for rows 10 and 11, for an odd row's tenth cell and for anything
// outside the table.
constexpr int kRandomColour = -1;
int layoutValue(int layout, int row, int column);

}  // namespace bubbles
