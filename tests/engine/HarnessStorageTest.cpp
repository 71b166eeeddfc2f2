/*
 * Checks that a harness's settings store keeps only flushed values across a reload, and that its
 * folder disappears when the harness is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"

namespace {

using engine::testing::Harness;

TEST(HarnessStorage, EachHarnessStartsWithAnEmptyStoreInItsOwnFolder) {
    std::string first;
    {
        Harness h;
        first = h.writablePath();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), first);
        h.settings()->setIntegerForKey("max_level", 7);
        ASSERT_TRUE(h.settings()->flush());
        h.reloadSettings();
        EXPECT_EQ(h.settings()->getIntegerForKey("max_level"), 7) << "flushed values survive a reload";
        h.settings()->setIntegerForKey("max_level", 9);
        h.reloadSettings();
        EXPECT_EQ(h.settings()->getIntegerForKey("max_level"), 7) << "unflushed writes do not";
    }
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(first)) << "the folder is removed";
    // This harness is built after the first has been destroyed, so getting the default of 1 back
    // shows that the flushed 7 did not carry over.
    Harness h;
    EXPECT_NE(h.writablePath(), first);
    EXPECT_EQ(h.settings()->getIntegerForKey("max_level", 1), 1);
}

}  // namespace
