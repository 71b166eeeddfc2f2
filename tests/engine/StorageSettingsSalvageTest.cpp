// A damaged settings file keeps what can still be read: the entries before
// the damage stay and go to a new file at once, the damaged file is kept
// aside. A file too large to be ours is set aside without being read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using storage_test::readFile;
using storage_test::writeFile;

class SettingsSalvageTest : public storage_test::TempFolderTest {
protected:
    std::string file() const { return dir + SettingsStore::kFileName; }
    SettingsStore* reopen() {
        SettingsStore::resetInstance();
        return SettingsStore::getInstance();
    }
    static std::string key(int i) { return "level_" + std::to_string(100 + i); }  // sorted as written
};

TEST_F(SettingsSalvageTest, AFileCutInTheMiddleKeepsTheEntriesBeforeTheCut) {
    SettingsStore* s = reopen();
    for (int i = 0; i < 40; ++i) s->setStringForKey(key(i), i % 2 ? std::to_string(i * 7) : "text & <" + std::to_string(i));
    s->setStringForKey("level_zz blank ", " a value with blanks ");  // written as hex
    ASSERT_TRUE(s->flush());
    ASSERT_TRUE(s->waitForWrites());
    const std::string whole = readFile(file());
    const std::size_t cut = whole.find(key(25));
    ASSERT_NE(cut, std::string::npos);
    const std::string damaged = whole.substr(0, cut + 4);  // in the middle of entry 25
    writeFile(file(), damaged);

    s = reopen();
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->getStringForKey(key(i)), i % 2 ? std::to_string(i * 7) : "text & <" + std::to_string(i));
    }
    for (int i = 25; i < 40; ++i) EXPECT_FALSE(s->isKnownKey(key(i))) << i;
    EXPECT_FALSE(s->isKnownKey("level_zz blank "));
    EXPECT_TRUE(logged("25 entries before the damage kept"));
    EXPECT_EQ(readFile(file() + ".damaged"), damaged) << "the damaged file is kept aside as it was";

    // What was kept is on disk again before anything else is written.
    ASSERT_TRUE(s->waitForWrites());
    s = reopen();
    EXPECT_EQ(s->getStringForKey(key(24)), "text & <24");
    EXPECT_EQ(s->getStringForKey(key(1)), "7");
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(SettingsSalvageTest, AFileOverTheBoundIsSetAsideUnread) {
    writeFile(file(), "<userDefaultRoot><entry key=\"max_level\">9</entry></userDefaultRoot>");
    fs::resize_file(file(), SettingsStore::kMaxFileBytes + 1);  // a sparse tail of zeros
    SettingsStore* s = reopen();
    EXPECT_FALSE(s->isKnownKey("max_level"));
    EXPECT_TRUE(logged("larger than 16 MiB, not read"));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(fs::file_size(file() + ".damaged"), SettingsStore::kMaxFileBytes + 1);
    s->setIntegerForKey("max_level", 2);
    ASSERT_TRUE(s->flush());
    ASSERT_TRUE(s->waitForWrites());
    EXPECT_EQ(reopen()->getIntegerForKey("max_level"), 2);
}

}  // namespace
