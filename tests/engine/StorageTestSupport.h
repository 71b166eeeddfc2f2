/*
 * Gives each storage test its own writable folder and collects log lines, so tests share neither
 * files nor engine instances. SetUp points the file utilities at the folder before the settings
 * store is used, and TearDown detaches the log and hook before deleting it.
 */
#pragma once
// Shared by the storage tests: a fresh temporary folder as the writable path,
// the log lines written meanwhile, and small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace storage_test {

// A file that is missing or cannot be opened reads as an empty string, so check existence
// separately where that matters.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "games-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it gets the string's own
        // buffer.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ + "/";
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir);
        engine::SettingsStore::resetInstance();
        engine::SettingsStore::setBeforeRenameHook(nullptr);
        // The sink holds this fixture's address, so TearDown must remove it before the fixture is
        // destroyed.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::SettingsStore::setBeforeRenameHook(nullptr);
        engine::SettingsStore::resetInstance();
        engine::FileUtils::resetInstance();
        // With an error code the removal does not throw on failure.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string dir;  // ends with '/'
    std::vector<std::string> logLines;
};

}  // namespace storage_test
