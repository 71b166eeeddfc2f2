// Manifests split over one file per area: a name two files define is
// refused with both places, in the parsers and by the tools themselves (so
// the build fails), and the shipped files define every name once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "games_asset_paths.h"
#include "tools/make_pictures/Manifest.h"
#include "tools/make_sounds/SoundMaker.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder for its manifests and the tools' output. The process id in the
// name keeps test processes that run at the same time apart, and TearDown removes the folder even
// when an ASSERT ended the test early.
class ManifestSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) / ("manifests_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Binary mode keeps the line ends as given, and the temporary stream closes the file at the
    // end of its statement, so a parser or tool can read it at once. The returned path is also the
    // start of the messages the tests look for.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = _dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Runs a tool with the given arguments; its exit status, and what it said.
    int run(const std::string& tool, const std::string& args, std::string& said) {
        const fs::path out = _dir / "said.txt";
        // The order of the redirections matters: standard output goes to the file first, and 2>&1
        // then sends the errors to the same place. The shell splits args into words.
        const int status = std::system((tool + " " + args + " > " + out.string() + " 2>&1").c_str());
        std::ifstream in(out);
        said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // std::system gives a wait status, not the exit code, so the code has to be unpacked. A
        // tool ended by a signal has none and gives -1, which no expected status equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path _dir;
};

TEST_F(ManifestSetTest, ANameDefinedInTwoPictureFilesIsRefusedWithThePlaceOfTheFirst) {
    const std::string a = write("a.txt",
                                "x.png 10x10 rect\n"
                                "s.plist 64x64 sheet\n"
                                "s.plist:f.png 8x8 circle\n");
    const std::string b = write("b.txt",
                                "# another area\n"
                                "x.png 12x12 circle\n"
                                "t.plist 64x64 sheet\n"
                                "t.plist:f.png 8x8 rect\n"
                                "s.png 4x4 rect\n"
                                "u.plist:g.png 8x8 rect\n"
                                "y.png 10x10 rect\n");
    engine::testing::Harness h;
    pictures::Manifest m;
    // The reader returns true although lines were refused; the refusals show only in skippedLines
    // and in the log.
    ASSERT_TRUE(pictures::readManifestFiles({a, b}, m));
    ASSERT_EQ(m.pictures.size(), 2u);
    EXPECT_EQ(m.pictures[0].name, "x.png");
    EXPECT_EQ(m.pictures[0].width, 10);
    EXPECT_EQ(m.pictures[0].source, a);
    EXPECT_EQ(m.pictures[1].name, "y.png");
    ASSERT_EQ(m.sheets.size(), 2u);
    ASSERT_EQ(m.sheets[0].frames.size(), 1u);
    // t.plist stays as a sheet although its one frame was refused.
    EXPECT_TRUE(m.sheets[1].frames.empty());
    EXPECT_EQ(m.skippedLines, 4);
    const struct {
        const char* line;
        std::string message;
    } refused[] = {
        {":2: ", "picture \"x.png\" is already defined at " + a + ":1"},
        {":4: ", "sprite frame \"f.png\" is already defined at " + a + ":3"},
        {":5: ", "picture \"s.png\" is already defined at " + a + ":2"},  // the sheet's own picture
        {":6: ", "no sheet \"u.plist\" above in this file"},
    };
    for (const auto& r : refused) {
        EXPECT_TRUE(h.logContains(b + r.line + r.message)) << r.message;
    }
}

TEST_F(ManifestSetTest, TheToolsFailWhenTwoFilesDefineOneName) {
    const std::string a = write("a.txt", "x.png 10x10 rect\n");
    const std::string b = write("b.txt", "y.png 10x10 rect\nx.png 12x12 circle\n");
    std::string said;
    const std::string out = (_dir / "out").string();
    // The same flags give status 0 for b.txt alone further down, so the 1 comes from the clash of
    // the two files.
    EXPECT_EQ(run(MAKE_PICTURES, "--manifest " + a + " --manifest " + b + " --out " + out + " --strict", said), 1);
    EXPECT_NE(said.find(b + ":2: picture \"x.png\" is already defined at " + a + ":1"), std::string::npos) << said;
    // Apart, each file is fine.
    EXPECT_EQ(run(MAKE_PICTURES, "--manifest " + b + " --out " + out + " --strict", said), 0) << said;

    const std::string c = write("c.txt", "music/a.wav effect\n");
    const std::string d = write("d.txt", "music/b.wav effect\nmusic/a.wav music\n");
    EXPECT_EQ(run(MAKE_SOUNDS, "--manifest " + c + " --manifest " + d + " --out " + out + " --strict", said), 1);
    EXPECT_NE(said.find(d + ":2: sound \"music/a.wav\" is already defined at " + c + ":1"), std::string::npos)
        << said;
    // A refused line fails the run but does not stop the good ones: b.wav stands above the clash
    // in d.txt and is still made.
    EXPECT_TRUE(fs::exists(out + "/music/b.wav"));
}

TEST_F(ManifestSetTest, TheShippedManifestsDefineEveryNameOnce) {
    pictures::Manifest pictureSet;
    const auto pictureFiles = pictures::manifestFilesIn(GAMES_PICTURE_MANIFESTS);
    // Guards against an empty or wrong folder, where there would be no lines to skip and the
    // checks below would pass without testing anything.
    EXPECT_GE(pictureFiles.size(), 3u);
    ASSERT_TRUE(pictures::readManifestFiles(pictureFiles, pictureSet));
    EXPECT_EQ(pictureSet.skippedLines, 0);

    // One set of names goes through every parseManifest call below. A fresh set for each file
    // would find repeats inside that file but not between files.
    manifests::ManifestNames names;
    int sounds = 0, skipped = 0;
    const auto soundFiles = pictures::manifestFilesIn(std::string(GAMES_SOURCE_ASSETS) + "/sounds");
    EXPECT_GE(soundFiles.size(), 3u);
    for (const std::string& file : soundFiles) {
        std::ifstream in(file);
        // The extra parentheses around the first iterator keep the compiler from reading this line
        // as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const sounds::Manifest m = sounds::parseManifest(text, file, names);
        sounds += static_cast<int>(m.sounds.size());
        skipped += m.skippedLines;
    }
    EXPECT_GT(sounds, 0);
    EXPECT_EQ(skipped, 0);
}

}  // namespace
