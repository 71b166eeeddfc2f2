// The tools' shared command line: options with a value, the seed, whole
// numbers, the output written to a file (or refused), a file read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/command_line/CommandLine.h"

namespace {

// argv as a program gets it.
struct Args {
    // The words are moved in before their addresses are taken, so each pointer in _argv points
    // into a string that _words owns. A copied Args would still point at the first one's strings,
    // so the tests build it in place.
    explicit Args(std::vector<std::string> words) : _words(std::move(words)) {
        for (std::string& w : _words) _argv.push_back(w.data());
    }
    int argc() const { return static_cast<int>(_argv.size()); }
    char** argv() { return _argv.data(); }

private:
    std::vector<std::string> _words;
    std::vector<char*> _argv;
};

TEST(ToolCommandLine, AnOptionTakesTheWordAfterItOnly) {
    Args a({"tool", "--out", "file.cpp", "--out"});
    // The index stands on the option. A match moves it to the value, here from 1 to 2, and a
    // mismatch leaves it where it was.
    int i = 1;
    EXPECT_EQ(tools::optionValue(a.argc(), a.argv(), &i, "--seed"), nullptr);
    EXPECT_EQ(i, 1);
    EXPECT_STREQ(tools::optionValue(a.argc(), a.argv(), &i, "--out"), "file.cpp");
    EXPECT_EQ(i, 2);
    i = 3;  // the last word: no value follows
    EXPECT_EQ(tools::optionValue(a.argc(), a.argv(), &i, "--out"), nullptr);
    EXPECT_EQ(i, 3);
}

TEST(ToolCommandLine, SeedsAndWholeNumbers) {
    Args a({"tool", "--seed", "4000000000", "--seed", "-1", "--seeds", "12", "--seeds", "x"});
    std::uint32_t seed = 0;
    int i = 1;
    // 4000000000 is above the largest int, 2147483647, so the seed has to be read as 32 unsigned
    // bits.
    ASSERT_TRUE(tools::seedOption(a.argc(), a.argv(), &i, &seed));
    EXPECT_EQ(seed, 4000000000u);
    i = 3;
    ASSERT_TRUE(tools::seedOption(a.argc(), a.argv(), &i, &seed));
    EXPECT_EQ(seed, 4294967295u);  // as a negative number wraps
    int seeds = 0;
    i = 5;
    EXPECT_FALSE(tools::seedOption(a.argc(), a.argv(), &i, &seed));  // "--seeds" is another option
    ASSERT_TRUE(tools::intOption(a.argc(), a.argv(), &i, "--seeds", &seeds));
    EXPECT_EQ(seeds, 12);
    i = 7;
    // A value that is no number still counts as taken: "x" gives true and writes 0 over the 12.
    ASSERT_TRUE(tools::intOption(a.argc(), a.argv(), &i, "--seeds", &seeds));
    EXPECT_EQ(seeds, 0);
}

TEST(ToolCommandLine, OutputIsWrittenWholeAndAnUnwritablePathIsRefused) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tool-command-line-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "out.txt").string();
    // The explicit length keeps the zero byte in the text. Built from the literal alone, the
    // string would end after "two\nlines", its first 9 characters.
    const std::string text("two\nlines\0with a zero", 20);
    ASSERT_TRUE(tools::writeOutput("tool", text, path.c_str()));
    std::string back;
    ASSERT_TRUE(tools::readFile(path, back));
    EXPECT_EQ(back, text);

    testing::internal::CaptureStderr();
    // The parent folder does not exist and writeOutput does not make it, so opening the file
    // fails.
    const std::string missing = (folder / "no-such-folder" / "out.txt").string();
    EXPECT_FALSE(tools::writeOutput("tool", text, missing.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: cannot write " + missing + "\n");
    EXPECT_FALSE(tools::readFile(missing, back));
    std::filesystem::remove_all(folder);
}

}  // namespace
