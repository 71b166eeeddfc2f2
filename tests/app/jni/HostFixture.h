#pragma once
// Common state of the JVM tests: the recording host behind the facility's
// loader, a clean recorder, log capture, default host values and settings.
#include <gtest/gtest.h>

#include <memory>

#include "shell/GameJsonConfData.h"
#include "shell/HostGlobals.h"
#include "jni/JvmEnvironment.h"
#include "support/LogCapture.h"

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override { useHost(testjvm::testHostLoader()); }

    void TearDown() override {
        testjvm::useLoader(testjvm::testHostLoader());
        GameJsonConfData::getInstance()->setJsonText("");
        g_game_version = 20;
        g_game_id = 1;
        game_store_type = 2;
        game_exit_type = 2;
    }

    // Switches to a class set and starts from an empty log (and an empty
    // record, for the sets that record).
    void useHost(jobject loader, bool records = true) {
        testjvm::useLoader(loader);
        if (records) testjvm::takeCalls();
        log.reset();  // the old capture gives the sink back first
        log = std::make_unique<LogCapture>();
    }

    std::unique_ptr<LogCapture> log;
};
