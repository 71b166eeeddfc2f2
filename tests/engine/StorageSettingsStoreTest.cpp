/*
 * Exercises the settings store from typed reads in memory to the file on disk and back. A set call
 * changes the store in memory, flush hands the values on for writing, and waitForWrites tells how
 * the write ended, so a test that reads the file itself waits first. A restart is played by
 * dropping the shared instance and fetching a new one over the same folder. The tests for damage
 * put bytes in place before the new instance loads, then check the values, the renamed file and
 * the log. The fixture's base class supplies the empty folder and captured log lines.
 */
#include <filesystem>
#include <limits>
#include <string>

#include "StorageTestSupport.h"

namespace {

using engine::SettingsStore;
using storage_test::readFile;
using storage_test::writeFile;
namespace fs = std::filesystem;

class SettingsStoreTest : public storage_test::TempFolderTest {
protected:
    SettingsStore* store() { return SettingsStore::getInstance(); }
    std::string file() const { return dir + "UserDefault.xml"; }
    // A new instance over the same folder, as at the next start of the program.
    SettingsStore* reopen() {
        // The drop must come first, since getInstance hands back the shared instance while there
        // is one. A pointer fetched before this call belongs to the old instance, so tests go on
        // with the returned pointer or call store() again.
        SettingsStore::resetInstance();
        return SettingsStore::getInstance();
    }
};

// Reads without a second argument fall back to false, 0, 0.0 or the empty string. A read must not
// create the key either: max_level is read first and is still unknown afterwards.
TEST_F(SettingsStoreTest, AbsentKeysReadAsTheDefaults) {
    auto* s = store();
    EXPECT_FALSE(s->getBoolForKey("newPlayer"));
    EXPECT_TRUE(s->getBoolForKey("Beginner", true));
    EXPECT_EQ(s->getIntegerForKey("max_level"), 0);
    EXPECT_EQ(s->getIntegerForKey("Elsfk_at_present_level", 1), 1);
    EXPECT_EQ(s->getFloatForKey("f"), 0.0f);
    EXPECT_EQ(s->getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(s->getDoubleForKey("d"), 0.0);
    EXPECT_EQ(s->getDoubleForKey("d", -1.25), -1.25);
    EXPECT_EQ(s->getStringForKey("history_max_point"), "");
    EXPECT_EQ(s->getStringForKey("history_max_point", "1"), "1");
    EXPECT_FALSE(s->isKnownKey("max_level"));
    EXPECT_FALSE(fs::exists(file())) << "reading creates no file";
}

// What each write reads back as through each typed read; the defaults given
// to the reads are 77, 7.5 and true so that "gives the default" shows.
TEST_F(SettingsStoreTest, ReadsAcrossTypesFollowTheStoredText) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // store and key come in as arguments.
        void (*write)(SettingsStore*, const std::string&);
        std::string asString;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // The expected values come from the stored text, whatever type wrote it. A fraction is cut
    // toward zero for an int, so 0.5 gives 0 and -3.7 gives -3. Blanks around a number and a plus
    // sign are accepted, but the whole text must be a number: "12abc" gives 77 and 7.5, not 12.
    // The texts "true" and "false" count as 1 and 0. Because the bool default is true, only the
    // rows that expect false prove that the stored text decided the answer.
    const Case cases[] = {
        {"int", [](SettingsStore* s, const std::string& k) { s->setIntegerForKey(k, 42); }, "42", 42, 42.0, true},
        {"negative int", [](SettingsStore* s, const std::string& k) { s->setIntegerForKey(k, -3); }, "-3", -3, -3.0,
         true},
        {"zero", [](SettingsStore* s, const std::string& k) { s->setIntegerForKey(k, 0); }, "0", 0, 0.0, false},
        {"int max", [](SettingsStore* s, const std::string& k) {
             s->setIntegerForKey(k, std::numeric_limits<int>::max()); },
         "2147483647", 2147483647, 2147483647.0, true},
        {"bool true", [](SettingsStore* s, const std::string& k) { s->setBoolForKey(k, true); }, "true", 1, 1.0,
         true},
        {"bool false", [](SettingsStore* s, const std::string& k) { s->setBoolForKey(k, false); }, "false", 0, 0.0,
         false},
        {"float", [](SettingsStore* s, const std::string& k) { s->setFloatForKey(k, 0.5f); }, "0.5", 0, 0.5, true},
        {"double", [](SettingsStore* s, const std::string& k) { s->setDoubleForKey(k, 3.75); }, "3.75", 3, 3.75,
         true},
        {"numeric string", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, "3"); }, "3", 3, 3.0,
         true},
        {"string with blanks and sign", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, " +12 "); },
         " +12 ", 12, 12.0, true},
        {"negative decimal string", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, "-3.7"); },
         "-3.7", -3, -3.7, true},
        {"string beyond int range", [](SettingsStore* s, const std::string& k) {
             // 99999999999 is above the int maximum of 2147483647, so the int read gives its
             // default 77 instead of a clamped or wrapped number, while the double read still gets
             // the value.
             s->setStringForKey(k, "99999999999"); },
         "99999999999", 77, 99999999999.0, true},
        {"non-numeric string", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, "abc"); }, "abc",
         77, 7.5, true},
        {"number then text", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, "12abc"); }, "12abc",
         77, 7.5, true},
        {"empty string", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, ""); }, "", 77, 7.5,
         true},
        {"hex is not a number", [](SettingsStore* s, const std::string& k) { s->setStringForKey(k, "0x10"); },
         "0x10", 77, 7.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = store();
        c.write(s, "k");
        // For the empty string row this must give "" and not "default": a stored empty text is a
        // value, even though the numeric reads of it fall back.
        EXPECT_EQ(s->getStringForKey("k", "default"), c.asString);
        EXPECT_EQ(s->getIntegerForKey("k", 77), c.asInt);
        EXPECT_DOUBLE_EQ(s->getDoubleForKey("k", 7.5), c.asDouble);
        // The expected number is narrowed the same way as the read. For the int max row both sides
        // become the nearest float, 2147483648.
        EXPECT_FLOAT_EQ(s->getFloatForKey("k", 7.5f), static_cast<float>(c.asDouble));
        EXPECT_EQ(s->getBoolForKey("k", true), c.asBool);
        // The rows share one instance and one key, so the key has to go before the next row
        // writes. It also shows that a deleted key is unknown again.
        s->deleteValueForKey("k");
        EXPECT_FALSE(s->isKnownKey("k"));
        EXPECT_EQ(s->getIntegerForKey("k", 5), 5) << "deleted keys read as the default";
    }
}

TEST_F(SettingsStoreTest, WritesAreSeenAtOnceButReachTheFileOnlyOnFlush) {
    auto* s = store();
    s->setIntegerForKey("give_present", 3);
    s->setStringForKey("Dtw_props", "3");
    EXPECT_EQ(s->getIntegerForKey("give_present"), 3);
    EXPECT_TRUE(s->hasPendingWrites());
    EXPECT_FALSE(fs::exists(file()));

    // The pending flag already clears when flush has taken the values over, before the write is
    // known to be done. The file may only be read after waitForWrites.
    ASSERT_TRUE(s->flush());
    EXPECT_FALSE(s->hasPendingWrites());
    ASSERT_TRUE(s->waitForWrites());
    const std::string first = readFile(file());
    EXPECT_NE(first.find("give_present"), std::string::npos);

    s->setIntegerForKey("give_present", 2);
    EXPECT_EQ(readFile(file()), first) << "the file holds the last flush only";
    s->deleteValueForKey("Dtw_props");
    // Both changes since the flush vanish: the 2 is gone and 3 comes back, and the deleted
    // Dtw_props is known again. From here on s is stale, so the next line fetches the instance
    // anew.
    EXPECT_EQ(reopen()->getIntegerForKey("give_present"), 3) << "unflushed writes are lost with the instance";
    EXPECT_TRUE(store()->isKnownKey("Dtw_props"));
}

TEST_F(SettingsStoreTest, FlushedValuesReadBackInANewInstance) {
    // The samples are texts that plain XML would alter or reject: markup characters, blanks at the
    // ends, line breaks and tabs, control and non-UTF-8 bytes, a NUL, and the end mark of a CDATA
    // section. The explicit length and the appended one-character string keep the NUL from cutting
    // the bytes row short. An empty key is valid too.
    const std::pair<std::string, std::string> texts[] = {
        {"名字", "星星消除 — 第一关"},
        {"a key with spaces <and> & \"quotes\"", "value <b>&amp; 'x'</b>"},
        {"  leading and trailing  ", " padded "},
        {"line\nbreak\tand tab\r", "multi\nline\r\nvalue"},
        {"blank value", " "},
        {"empty value", ""},
        {"", "empty key"},
        {"bytes", std::string("\x01\xff\xfe", 3) + std::string(1, '\0') + "z"},
        {"]]>", "<![CDATA[x]]>"},
    };
    auto* s = store();
    for (const auto& [k, v] : texts) s->setStringForKey(k, v);
    s->setIntegerForKey("row00_col", -1);
    s->setBoolForKey("isArchive", true);
    s->setFloatForKey("volume", 0.1f);
    s->setDoubleForKey("elapsed", 1.0 / 3.0);
    // There is no waitForWrites before the reopen, so dropping the instance must not lose a write
    // that flush has already accepted.
    ASSERT_TRUE(s->flush());

    auto* again = reopen();
    for (const auto& [k, v] : texts) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(again->isKnownKey(k));
        EXPECT_EQ(again->getStringForKey(k, "missing"), v);
    }
    EXPECT_EQ(again->getIntegerForKey("row00_col", 5), -1);
    EXPECT_TRUE(again->getBoolForKey("isArchive"));
    // Exact equality is meant here and for 1.0 / 3.0 below: the text must carry enough digits to
    // restore the same bits. Six digits would do for 0.1f but not for the double.
    EXPECT_EQ(again->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(again->getDoubleForKey("elapsed"), 1.0 / 3.0);
    // The streamed front() is evaluated only when the check fails, which means there is a line to
    // show, so it is not called on an empty vector.
    EXPECT_TRUE(logLines.empty()) << logLines.front();

    const std::string xml = readFile(file());
    EXPECT_NE(xml.find("名字"), std::string::npos) << "readable UTF-8 is stored as it is";
    EXPECT_NE(xml.find("&lt;and&gt;"), std::string::npos);
}

TEST_F(SettingsStoreTest, InterruptedFlushLeavesTheOldFileIntact) {
    auto* s = store();
    s->setIntegerForKey("max_level", 4);
    ASSERT_TRUE(s->flush());
    ASSERT_TRUE(s->waitForWrites());
    const std::string before = readFile(file());

    bool reachedRename = false;
    // Returning false stops the write just before the new file would replace the old one. The
    // lambda refers to a local of this test, so the hook must be cleared before anything can call
    // it after the test ends.
    SettingsStore::setBeforeRenameHook([&] {
        reachedRename = true;
        return false;
    });
    s->setIntegerForKey("max_level", 9);
    // The result is not checked here, as the failure of this write is reported by waitForWrites.
    s->flush();
    EXPECT_FALSE(s->waitForWrites());
    EXPECT_TRUE(reachedRename);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(s->getIntegerForKey("max_level"), 9) << "the values stay in memory";
    EXPECT_TRUE(s->hasPendingWrites());
    EXPECT_TRUE(logged("flush"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // The hook still refuses, so the 9 that was pending does not reach the disk when the instance
    // is dropped, and the new one loads the old 4.
    EXPECT_EQ(reopen()->getIntegerForKey("max_level"), 4);

    // The hook is static and outlives the instance. Without this line the next flush would be
    // stopped as well.
    SettingsStore::setBeforeRenameHook(nullptr);
    store()->setIntegerForKey("max_level", 9);
    store()->flush();
    ASSERT_TRUE(store()->waitForWrites());
    EXPECT_EQ(reopen()->getIntegerForKey("max_level"), 9);
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    // In the truncated row the cut falls inside the first entry, so no complete entry precedes the
    // damage. The binary row gives its length, 8 bytes and 3 NULs, because a plain literal would
    // end at the first NUL.
    const std::pair<const char*, std::string> damages[] = {
        {"truncated", "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n<entry key=\"max_level\">4</en"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"empty", ""},
        {"foreign root", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"mismatched tags", "<userDefaultRoot><entry key=\"max_level\">4</userDefaultRoot>"},
    };
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        // The folder goes too, so the .damaged file of the previous row cannot push this one to a
        // numbered name. writeFile creates the folder again.
        fs::remove_all(dir);
        writeFile(file(), bytes);
        // Otherwise the line logged for an earlier row would satisfy the check below.
        logLines.clear();

        auto* s = reopen();
        EXPECT_FALSE(s->isKnownKey("max_level"));
        EXPECT_EQ(s->getIntegerForKey("max_level", 1), 1);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(readFile(file() + ".damaged"), bytes) << "the set-aside file keeps the old bytes";
        EXPECT_TRUE(logged("UserDefault.xml.damaged")) << "the log line names the set-aside file";

        // With the damaged file moved away its name is free again, and the store can be written
        // and reloaded normally.
        s->setIntegerForKey("max_level", 2);
        ASSERT_TRUE(s->flush());
        EXPECT_EQ(reopen()->getIntegerForKey("max_level"), 2);
    }
}

TEST_F(SettingsStoreTest, UnreadableFileIsSetAsideToo) {
    fs::create_directories(file() + "/inside");  // a folder where the file should be
    auto* s = reopen();
    EXPECT_FALSE(s->isKnownKey("x"));
    // The rename moves the folder with its contents, so the inner folder turns up under the new
    // name.
    EXPECT_TRUE(fs::is_directory(file() + ".damaged/inside"));
    EXPECT_TRUE(logged("cannot be read"));
    s->setBoolForKey("newPlayer", true);
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(reopen()->getBoolForKey("newPlayer"));
}

TEST_F(SettingsStoreTest, SecondDamagedFileGetsANumberedName) {
    writeFile(file(), "first damage");
    reopen()->isKnownKey("x");
    // The first load moved the file away, so this creates a new one. Its set-aside name is already
    // taken, which leads to .damaged.1 and keeps the earlier copy.
    writeFile(file(), "second damage");
    reopen()->isKnownKey("x");
    EXPECT_EQ(readFile(file() + ".damaged"), "first damage");
    EXPECT_EQ(readFile(file() + ".damaged.1"), "second damage");
    EXPECT_TRUE(logged("UserDefault.xml.damaged.1"));
}

TEST_F(SettingsStoreTest, MalformedEntriesAreSkippedAndTheRestKept) {
    // The document is well formed, so this is no damage. Three children are skipped: an entry
    // without a key, one whose hexKey "zz" is not hex, and an element that is not an entry.
    writeFile(file(),
              "<userDefaultRoot><entry key=\"good\">1</entry><entry>no key</entry>"
              "<entry hexKey=\"zz\">bad hex</entry><other key=\"x\"/></userDefaultRoot>");
    auto* s = reopen();
    EXPECT_EQ(s->getIntegerForKey("good"), 1);
    EXPECT_FALSE(s->isKnownKey("x"));
    EXPECT_TRUE(logged("skipped 3"));
    EXPECT_TRUE(fs::exists(file())) << "a readable file is not set aside";
}

TEST_F(SettingsStoreTest, MissingWritableFolderFailsTheFlushAndKeepsTheValues) {
    const std::string missing = dir + "not/there/";
    // The path is changed before reopen so that the new instance works on the folder that does not
    // exist.
    engine::FileUtils::getInstance()->setWritablePath(missing);
    auto* s = reopen();
    EXPECT_EQ(s->getIntegerForKey("max_level", 1), 1);
    s->setIntegerForKey("max_level", 3);
    s->flush();
    EXPECT_FALSE(s->waitForWrites());
    EXPECT_TRUE(logged("flush"));
    EXPECT_EQ(s->getIntegerForKey("max_level"), 3);
    EXPECT_TRUE(s->hasPendingWrites()) << "the failed write is still to be done";
    EXPECT_FALSE(s->flush()) << "a flush after a failed write says so";

    fs::create_directories(missing);
    // No value is set again: the 3 kept from the failed write is what gets written. The outcome is
    // taken from waitForWrites, since flush may still report the earlier failure.
    s->flush();
    EXPECT_TRUE(s->waitForWrites()) << "a later flush writes what was kept";
    EXPECT_FALSE(s->hasPendingWrites());
    EXPECT_EQ(reopen()->getIntegerForKey("max_level"), 3);
}

TEST_F(SettingsStoreTest, LeftoverTemporaryFilesAreRemovedAtLoad) {
    writeFile(file() + ".tmp-AbC123", "half written");
    // The set is not flushed, so the leftover goes away on loading and not through a later write.
    store()->setIntegerForKey("k", 1);
    EXPECT_FALSE(fs::exists(file() + ".tmp-AbC123"));
}

}  // namespace
