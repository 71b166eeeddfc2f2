/*
 * Cuts one level's line out of a file's text by its fixed length and turns it into numbers.
 * readLevelLine() checks the size, the level and the file's framing, then hands the line without
 * its line feed to parseLevelLine(), which checks each field as it reads. The first fault found
 * ends the work and comes back through refused(), without numbers.
 */
#include "games/sliding/HRLevelFile.h"

#include "games/sliding/HRRules.h"

namespace sliding {

namespace {

LevelLine refused(LineFault fault, std::string detail) {
    LevelLine line;
    line.fault = fault;
    line.detail = std::move(detail);
    return line;
}

}  // namespace

std::string levelFileName(int n) { return "leltext/level_set_" + std::to_string(n) + ".txt"; }

const char* lineFaultName(LineFault fault) {
    switch (fault) {
        case LineFault::None: return "sound";
        case LineFault::BadSize: return "no such board size";
        case LineFault::BadLevel: return "no such level";
        case LineFault::MissingFile: return "missing file";
        case LineFault::FileLength: return "wrong file length";
        case LineFault::NoCrLf: return "no CR LF at the line's end";
        case LineFault::NotDecimal: return "a field that is not decimal";
        case LineFault::FieldCount: return "wrong count of numbers";
        case LineFault::OutOfRange: return "a number out of range";
        case LineFault::Repeated: return "a number repeated";
    }
    return "?";
}

LevelLine parseLevelLine(const std::string& line, int n) {
    if (!isSize(n)) return refused(LineFault::BadSize, "size " + std::to_string(n));
    const size_t length = static_cast<size_t>(lineLength(n));
    // The length is tested first, so back() is not reached on an empty line.
    if (line.size() != length || line.back() != '\r')
        return refused(LineFault::NoCrLf, "the line is " + std::to_string(line.size()) + " bytes, not " +
                                              std::to_string(length) + " ending in CR");
    const int cells = n * n;
    LevelLine out;
    out.numbers.reserve(static_cast<size_t>(cells));
    std::vector<bool> seen(static_cast<size_t>(cells), false);
    const size_t end = length - 1;  // the carriage return
    size_t at = 0;
    while (at < end) {
        const size_t start = at;
        int value = 0;
        // At most three digits: no number of a board reaches 100.
        while (at < end && line[at] >= '0' && line[at] <= '9' && at - start < 3) value = value * 10 + (line[at++] - '0');
        // Three cases end here: no digit at all, as in "-1,"; no comma before the carriage return;
        // and a byte other than a comma after the digits, as in "1234,", where 123 is read and the
        // 4 is in the comma's place. Offsets count from 0 in the code and from 1 in the message.
        if (at == start || at >= end || line[at] != ',')
            return refused(LineFault::NotDecimal, "at byte " + std::to_string(at + 1));
        ++at;  // the comma
        // Once N·N different numbers in range are stored, a further one could only be out of range
        // or a repeat; testing the count first reports the surplus itself.
        if (static_cast<int>(out.numbers.size()) == cells)
            return refused(LineFault::FieldCount, "more than " + std::to_string(cells) + " numbers");
        // Must come before the look-up in seen, which has just N·N entries.
        if (value >= cells)
            return refused(LineFault::OutOfRange, std::to_string(value) + " at byte " + std::to_string(start + 1));
        if (seen[static_cast<size_t>(value)])
            return refused(LineFault::Repeated, std::to_string(value) + " at byte " + std::to_string(start + 1));
        seen[static_cast<size_t>(value)] = true;
        out.numbers.push_back(value);
    }
    if (static_cast<int>(out.numbers.size()) != cells)
        return refused(LineFault::FieldCount, std::to_string(out.numbers.size()) + " numbers, not " +
                                                  std::to_string(cells));
    return out;
}

LevelLine readLevelLine(const std::string& fileText, int n, int level) {
    if (!isSize(n)) return refused(LineFault::BadSize, "size " + std::to_string(n));
    if (!isLevel(level)) return refused(LineFault::BadLevel, "level " + std::to_string(level));
    if (fileText.empty()) return refused(LineFault::MissingFile, levelFileName(n));
    const size_t expected = static_cast<size_t>(fileLength(n));
    if (fileText.size() != expected)
        return refused(LineFault::FileLength, std::to_string(fileText.size()) + " bytes, not " +
                                                  std::to_string(expected));
    const size_t length = static_cast<size_t>(lineLength(n));
    // A line takes length + 1 bytes with its line feed. For size 3 it is nine digits, nine commas
    // and a carriage return, 19 bytes, so level 2 starts at 20 · 1 = 20 and its line feed is at
    // 39. The file length checked above keeps that index inside the text.
    const size_t start = (length + 1) * static_cast<size_t>(level - 1);
    if (fileText[start + length] != '\n')
        return refused(LineFault::NoCrLf, "no line feed after byte " + std::to_string(start + length));
    LevelLine line = parseLevelLine(fileText.substr(start, length), n);
    if (!line.ok()) line.detail = "line " + std::to_string(level) + ": " + line.detail;
    return line;
}

}  // namespace sliding
