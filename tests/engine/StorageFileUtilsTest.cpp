/*
 * Resolving names to full paths, caching the results and reading and writing whole files are
 * checked here on a small tree of real files. The fixture builds that tree below a temporary
 * folder and makes it the resource root of the shared FileUtils instance. A lookup goes through
 * the search paths in order and then the root, and an empty string means not found. Several tests
 * first resolve a name so that it is cached, and then change the paths or the files to see whether
 * the cache follows.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StorageTestSupport.h"

namespace {

using engine::FileUtils;
using storage_test::readFile;
using storage_test::writeFile;
namespace fs = std::filesystem;

// a.png exists in two folders with different contents, so the resolved path shows which folder
// won.
class FileUtilsTest : public storage_test::TempFolderTest {
protected:
    void SetUp() override {
        // The base class goes first because the lines below build on its folder `dir`.
        TempFolderTest::SetUp();
        // Keeps its trailing slash, since names are appended to it directly.
        root = dir + "assets/";
        writeFile(root + "res/a.png", "res a");
        writeFile(root + "hallscene/a.png", "hall a");
        writeFile(root + "hallscene/only_hall.png", "hall only");
        writeFile(root + "root_only.txt", "root");
        // Differs from a looked-up name only in its capital letter.
        writeFile(root + "res/Case.png", "upper");
        fs::create_directories(root + "res/sub");
        fu()->setDefaultResourceRootPath(root);
    }
    FileUtils* fu() { return FileUtils::getInstance(); }
    std::string root;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    fu()->addSearchPath("res");
    fu()->addSearchPath("hallscene");
    // Paths are stored with a trailing slash even when added without one.
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"res/", "hallscene/"}));

    struct Case {
        const char* name;
        // Empty when the name must not be found; the expected result of isFileExist is derived
        // from it.
        std::string expected;
    };
    const Case cases[] = {
        {"a.png", root + "res/a.png"},                // first search path wins
        {"only_hall.png", root + "hallscene/only_hall.png"},
        {"root_only.txt", root + "root_only.txt"},   // then the root
        {"res/a.png", root + "res/a.png"},            // a relative path below the root
        {"Case.png", root + "res/Case.png"},
        {"case.png", ""},                              // names are case-sensitive
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fu()->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(fu()->isFileExist(c.name), !c.expected.empty());
    }
    EXPECT_TRUE(logged("missing.png")) << "a name that is not found is logged";
}

TEST_F(FileUtilsTest, FrontInsertionAndDuplicatesChangeTheOrderAsDocumented) {
    fu()->addSearchPath("res");
    fu()->addSearchPath("hallscene");
    fu()->addSearchPath("res");        // already there: nothing changes
    fu()->addSearchPath("res/");       // the same path with its slash
    fu()->addSearchPath("hallscene", true);
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"res/", "hallscene/"}))
        << "a present path is not moved to the front either";
    // Also puts a.png into the cache, which the next step relies on.
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root + "res/a.png");

    // The same folder as "hallscene/" but written in full, and so treated as a different path.
    fu()->addSearchPath(root + "hallscene", true);  // absolute, new: goes first
    EXPECT_EQ(fu()->getSearchPaths().front(), root + "hallscene/");
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root + "hallscene/a.png") << "the cache follows the new order";

    // Replaces the whole list; of the two equal entries the first keeps its place.
    fu()->setSearchPaths({"hallscene", "res", "hallscene"});
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{"hallscene/", "res/"}));
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root + "hallscene/a.png");
}

TEST_F(FileUtilsTest, AbsolutePathsAndDirectoriesResolveAsGiven) {
    EXPECT_EQ(fu()->fullPathForFilename(root + "res/a.png"), root + "res/a.png");
    EXPECT_EQ(fu()->fullPathForFilename(root + "res/nope.png"), "");
    EXPECT_TRUE(fu()->isDirectoryExist(root + "res/sub"));
    EXPECT_FALSE(fu()->isDirectoryExist(root + "res/a.png"));
    fu()->addSearchPath("res");
    EXPECT_TRUE(fu()->isDirectoryExist("sub")) << "directories are searched too";
    EXPECT_FALSE(fu()->isFileExist("sub")) << "a directory is no file";
}

TEST_F(FileUtilsTest, CachedNamesArePurgedOnRequestAndOnRemove) {
    fu()->addSearchPath("res");
    fu()->addSearchPath("hallscene");
    // Fills the cache; the deletion below has to come after it.
    ASSERT_EQ(fu()->fullPathForFilename("a.png"), root + "res/a.png");
    fs::remove(root + "res/a.png");  // behind the cache's back
    // A cached path can outlive its file: code that deletes files by other means has to purge the
    // entries itself.
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root + "res/a.png") << "still cached";
    fu()->purgeCachedEntries();
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root + "hallscene/a.png");

    EXPECT_TRUE(fu()->removeFile(root + "hallscene/a.png"));
    // The copy in res was deleted above, so with this one gone no folder has the name any more.
    EXPECT_FALSE(fu()->isFileExist("a.png")) << "removing through FileUtils forgets the entry";
    EXPECT_FALSE(fu()->removeFile(root + "hallscene/a.png"));
}

TEST_F(FileUtilsTest, WholeFileReadsAndAtomicWrites) {
    fu()->addSearchPath("res");
    EXPECT_EQ(fu()->getStringFromFile("a.png"), "res a");
    EXPECT_EQ(fu()->getStringFromFile("missing.txt"), "");

    const std::string path = fu()->getWritablePath() + "song.xml";
    const std::string text = "<songs>\n<s name=\"小星星\"/>\n</songs>\n";
    ASSERT_TRUE(fu()->writeStringToFile(text, path));
    EXPECT_EQ(fu()->getStringFromFile(path), text);
    // Shorter than the text before it, so leftover bytes of the old contents would show.
    ASSERT_TRUE(fu()->writeStringToFile("short", path));
    EXPECT_EQ(readFile(path), "short") << "a rewrite replaces the whole file";

    // Zero bytes at the start and in the middle would cut the data short if it were handled as a C
    // string.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xff, 0, 0x80};
    ASSERT_TRUE(fu()->writeDataToFile(bytes, path));
    EXPECT_EQ(fu()->getDataFromFile(path), bytes);
    EXPECT_TRUE(fu()->getDataFromFile("missing.bin").empty());

    // Writing does not create missing folders; createDirectory below does, several levels at once.
    EXPECT_FALSE(fu()->writeStringToFile("x", dir + "no/such/folder/f.txt"));
    EXPECT_TRUE(logged("cannot write"));

    ASSERT_TRUE(fu()->createDirectory(dir + "x/y/z"));
    EXPECT_TRUE(fu()->isDirectoryExist(dir + "x/y/z"));
    // This form takes a folder and two names inside it; the one with two arguments takes full
    // paths.
    ASSERT_TRUE(fu()->renameFile(fu()->getWritablePath(), "song.xml", "song2.xml"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fu()->getDataFromFile(dir + "song2.xml"), bytes);
    EXPECT_FALSE(fu()->renameFile(dir + "gone.xml", dir + "other.xml"));
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndDefaultsToTheUserDataFolder) {
    fu()->setWritablePath(dir + "w");
    EXPECT_EQ(fu()->getWritablePath(), dir + "w/");

    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, because changing the variable may invalidate the pointer from
    // getenv.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (dir + "xdg").c_str(), 1);
    fu()->setWritablePath("");
    EXPECT_EQ(fu()->getWritablePath(), dir + "xdg/games/");
    EXPECT_TRUE(fs::is_directory(dir + "xdg/games")) << "the default folder is made on first use";
    // A variable that was not set before is removed again and not left behind empty, so later
    // tests see the same environment.
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(FileUtilsExtension, IsTheLowerCaseSuffixOfTheLastPathElement) {
    // Only the last dot of the last path element counts: song1.1.mp3 gives .mp3, and the dot in
    // dir.d/file belongs to the folder, so the result is empty. The dot is part of the extension.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.PNG", ".png"}, {"Node_1.csb", ".csb"}, {"game/game.ExportJson", ".exportjson"},
        {"audio/song1.1.mp3", ".mp3"}, {"dir.d/file", ""}, {"noext", ""}, {"", ""},
    };
    for (const auto& [path, ext] : cases) EXPECT_EQ(FileUtils::getFileExtension(path), ext) << path;
}

}  // namespace
