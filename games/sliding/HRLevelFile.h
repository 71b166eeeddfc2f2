#pragma once
// The level files' reader. "leltext/level_set_<N>.txt" holds the 100 start
// boards of size N, one line per level: the N·N numbers column by column
// from the left, each column from the bottom, each number in decimal and
// followed by a comma, then a carriage return and a line feed. Every line
// has the same length (lineLength, HRRules.h), so line k starts at byte
// (lineLength + 1)·(k − 1).
//
// A level is read only from a sound file and a sound line: a file of any
// other length is refused, and so is a line that does not end in CR LF
// where its length says, a field that is not a plain decimal number, a
// number outside 0 … N·N − 1 or given twice, or a line with too few or too
// many numbers. A refusal says what was wrong and where.
#include <string>
#include <vector>

namespace sliding {

// "leltext/level_set_<n>.txt".
std::string levelFileName(int n);

enum class LineFault {
    None,
    BadSize,       // the board size is not 3 … 10
    BadLevel,      // the level is not 1 … 100
    MissingFile,   // no file, or an empty one
    FileLength,    // not exactly 100 lines of the fixed length
    NoCrLf,        // the line does not end in CR LF at its fixed length
    NotDecimal,    // a field that is not a decimal number and a comma
    FieldCount,    // fewer or more than N·N numbers
    OutOfRange,    // a number outside 0 … N·N − 1
    Repeated,      // a number given twice
};
const char* lineFaultName(LineFault fault);

struct LevelLine {
    LineFault fault = LineFault::None;
    std::string detail;        // what was wrong, for the log
    std::vector<int> numbers;  // N·N numbers in line order when sound
    bool ok() const { return fault == LineFault::None; }
};

// Level `level` (1 … 100) of size n from the whole text of its file.
LevelLine readLevelLine(const std::string& fileText, int n, int level);

// One line's bytes (without its line feed) for a size: the fields and the
// carriage return. The same checks as readLevelLine after the file's
// framing.
LevelLine parseLevelLine(const std::string& line, int n);

}  // namespace sliding
