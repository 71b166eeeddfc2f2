// The level files' reader: every level of the committed files reads; a
// damaged line or file is refused with what was wrong (each damage a row).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"
#include "games/sliding/HRLevelFile.h"
#include "games/sliding/HRRules.h"
#include "tests/sliding/HRScreenSupport.h"
#include "tools/sliding_levels/HRLevelCheck.h"

namespace {

using sliding::LineFault;

// Line 1 of a sound 3 x 3 file and a 4 x 4 one.
constexpr char kThree[] = "4,5,1,7,6,2,8,3,0,";
// The 22 digits and 16 commas here make 38 bytes, so with CR LF a 4 x 4 line takes 40 and its file
// 4000. The 3 x 3 line takes 20 and its file 2000.
constexpr char kFour[] = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,15,14,";

// Appends lines - 1 copies of `others` to the first line. When `firstLine` already holds two
// lines, passing 99 gives 2 + 98 = 100 lines again.
std::string fileOf(const std::string& firstLine, const std::string& others, int lines = 100) {
    std::string text = firstLine;
    for (int k = 1; k < lines; ++k) text += others;
    return text;
}

// `level` counts from 1. A row whose `fault` is None is a sound one and must yield numbers instead
// of a refusal.
struct Damage {
    const char* name;
    int n;
    std::string file;
    int level;
    LineFault fault;
};

// Rows aimed at a fault inside a line keep the file's total size, because a wrong size is reported
// as FileLength instead. The pair of 21 and 19 bytes adds up to the 40 of two sound lines, and in
// empty_field two extra commas take the place of the digits of 10.
std::vector<Damage> damages() {
    const std::string three = std::string(kThree) + "\r\n";
    const std::string four = std::string(kFour) + "\r\n";
    return {
        {"sound_3", 3, fileOf(three, three), 1, LineFault::None},
        {"sound_4_last_line", 4, fileOf(four, four), 100, LineFault::None},
        {"missing_file", 3, "", 1, LineFault::MissingFile},
        {"short_file", 3, fileOf(three, three, 99), 1, LineFault::FileLength},
        {"one_byte_short", 3, fileOf(three, three).substr(0, 1999), 1, LineFault::FileLength},
        {"one_byte_over", 3, fileOf(three, three) + "\n", 1, LineFault::FileLength},
        {"line_one_longer_next_shorter", 3, fileOf("4,5,1,7,6,2,8,3,0,,\r\n" "4,5,1,7,6,2,8,3,0\r\n", three, 99), 1,
         LineFault::NoCrLf},
        {"line_shorter_found_by_its_length", 3, fileOf("4,5,1,7,6,2,8,3,0\r\n" "4,5,1,7,6,2,8,3,0,,\r\n", three, 99), 1,
         LineFault::NoCrLf},
        {"lf_without_cr", 3, fileOf("4,5,1,7,6,2,8,3,0,,\n", three), 1, LineFault::NoCrLf},
        {"not_decimal", 3, fileOf("4,5,x,7,6,2,8,3,0,\r\n", three), 1, LineFault::NotDecimal},
        {"blank_before_a_number", 4, fileOf("0,1,2,3,4,5,6,7,8,9, 1,11,12,13,15,14,\r\n", four), 1,
         LineFault::NotDecimal},
        {"sign_before_a_number", 4, fileOf("0,1,2,3,4,5,6,7,8,9,-1,11,12,13,15,14,\r\n", four), 1,
         LineFault::NotDecimal},
        {"empty_field", 4, fileOf("0,1,2,3,4,5,6,7,8,9,,,,11,12,13,15,14,\r\n", four), 1, LineFault::NotDecimal},
        {"number_past_the_board", 3, fileOf("4,5,1,7,6,2,8,3,9,\r\n", three), 1, LineFault::OutOfRange},
        {"number_repeated", 3, fileOf("4,5,1,7,6,2,8,3,3,\r\n", three), 1, LineFault::Repeated},
        {"level_0", 3, fileOf(three, three), 0, LineFault::BadLevel},
        {"level_101", 3, fileOf(three, three), 101, LineFault::BadLevel},
        {"size_2", 2, fileOf(three, three), 1, LineFault::BadSize},
        {"size_11", 11, fileOf(three, three), 1, LineFault::BadSize},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, not
// the struct's bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class HRLevelFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(HRLevelFileDamage, IsRefusedWithItsFault) {
    const Damage& d = GetParam();
    const sliding::LevelLine line = sliding::readLevelLine(d.file, d.n, d.level);
    EXPECT_STREQ(sliding::lineFaultName(line.fault), sliding::lineFaultName(d.fault)) << line.detail;
    if (d.fault == LineFault::None) {
        EXPECT_EQ(static_cast<int>(line.numbers.size()), d.n * d.n);
    } else {
        // A refused line hands back no numbers at all, not even those in front of the damage, and
        // has to say what was wrong.
        EXPECT_TRUE(line.numbers.empty());
        EXPECT_FALSE(line.detail.empty());
    }
}

// Row names become test names, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HRLevelFileDamage, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(HRLevelFile, DamageElsewhereInTheFileLeavesALevelReadable) {
    std::string text = fileOf(std::string(kThree) + "\r\n", std::string(kThree) + "\r\n");
    text[20 * 50] = 'x';  // in line 51
    EXPECT_TRUE(sliding::readLevelLine(text, 3, 1).ok());
    EXPECT_EQ(sliding::readLevelLine(text, 3, 51).fault, LineFault::NotDecimal);
}

TEST(HRLevelFile, EveryCommittedLevelReadsAsTheCheckerReadsIt) {
    engine::testing::Harness h;
    for (int n = 3; n <= 10; ++n) {
        const std::string text = sliding_test::committedFile(n);
        ASSERT_EQ(static_cast<int>(text.size()), sliding::fileLength(n)) << n;
        // This length counts the CR but not the LF, hence the + 1 wherever a line's start is
        // computed: level 2 of size 3 starts at byte 20.
        const size_t length = static_cast<size_t>(sliding::lineLength(n));
        for (int level = 1; level <= 100; ++level) {
            const sliding::LevelLine line = sliding::readLevelLine(text, n, level);
            ASSERT_TRUE(line.ok()) << n << " level " << level << ": " << line.detail;
            // The numbers in decimal with their commas are the line's bytes.
            std::string again;
            for (int v : line.numbers) again += std::to_string(v) + ",";
            // Writing the numbers out again shows what parsing alone would hide, such as a leading
            // zero: 07 would come back as 7.
            EXPECT_EQ(again + "\r", text.substr((length + 1) * static_cast<size_t>(level - 1), length));
        }
    }
}

}  // namespace
