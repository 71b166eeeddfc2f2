// The bridge in a process without a JavaVM: every call fails cleanly with
// its log line and the empty result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/GameJsonConfData.h"
#include "shell/HostBridge.h"
#include "shell/HostCallbacks.h"
#include "shell/HostGlobals.h"
#include "app/JniNatives.h"
#include "engine/platform/JniHelper.h"
#include "support/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;

// One bridge call, its result rendered as text so that bool, int, string and void calls fit one
// table, and the exact log lines it must write, in order.
struct Case {
    const char* name;
    std::function<std::string()> call;
    std::string result;
    Lines lines;
};

// Without the bool overload a bool would be promoted to int and read "1" or "0" instead of "true"
// or "false".
std::string text(bool v) { return v ? "true" : "false"; }
std::string text(int v) { return std::to_string(v); }

// Adapts a call that returns nothing; f is captured by copy because the returned function outlives
// this parameter.
std::function<std::string()> noResult(std::function<void()> f) {
    return [f] {
        f();
        return std::string();
    };
}

TEST(NoJavaVM, EveryHostCallLogsItsLineAndGivesTheEmptyResult) {
    // The settings object is shared by the whole process, so it is set before any row runs; the
    // xGetSplash and xGetInsert rows expect their lines under this setting.
    GameJsonConfData::getInstance()->setJsonText("");
    // Both xGetInsert rows log the level limits first, but only level 1 goes on to the host call;
    // level 0 stops there, so its row has one line instead of two.
    const std::vector<Case> cases = {
        {"xIsNetworkOk", [] { return text(xIsNetworkOk()); }, "false",
         {"call_java_return_bool can not call function:isNetWorkOK"}},
        {"xGetVersionCode", [] { return text(xGetVersionCode()); }, "0",
         {"call_java_return_int can not call function:getGameVerCode"}},
        {"xGetGameId", [] { return text(xGetGameId()); }, "0", {"call_java_return_int can not call function:getGameId"}},
        {"xGetGameStoreType", [] { return text(xGetGameStoreType()); }, "0",
         {"call_java_return_int can not call function:getGameStoreType"}},
        {"xGetGameExitType", [] { return text(xGetGameExitType()); }, "0",
         {"call_java_return_int can not call function:getExitType"}},
        {"xGetNetProvider", [] { return text(xGetNetProvider()); }, "0",
         {"call_java_return_int can not call function:getNetworkProvider"}},
        {"xGetMAC", xGetMAC, "", {"call_java_return_str can not call function:getMAC"}},
        {"xGetImei", xGetImei, "", {"call_java_return_str can not call function:getImei"}},
        {"xGetSimInfo", xGetSimInfo, "", {"call_java_return_str can not call function:getSIMInfo"}},
        {"xGetImsi", xGetImsi, "", {"call_java_return_str can not call function:getImsi"}},
        {"xGetNotice", noResult(xGetNotice), "", {"call_java can not call function:getNotice"}},
        {"xPressBack", noResult(xPressBack), "", {"call_java can not call function:onPressBack"}},
        {"xLogin", noResult(xLogin), "", {"call_java can not call function:login"}},
        {"payPlatform", noResult([] { payPlatform("order-1", 600, "name", "extra", 2); }), "",
         {"call_java_param_str_str_str_int_int can not call function:payPlatform"}},
        // No settings: no splash advertisement is asked for at all.
        {"xGetSplash", noResult(xGetSplash), "", {}},
        {"xGetBanner", noResult(xGetBanner), "", {"call_java can not call function:showBannerStatic"}},
        {"xCloseBanner", noResult(xCloseBanner), "", {"call_java can not call function:closeBannerStatic"}},
        {"xGetInsert(1)", noResult([] { xGetInsert(1); }), "",
         {"minLevel 0 levelInterval:1", "call_java can not call function:showInsertStatic"}},
        {"xGetInsert(0)", noResult([] { xGetInsert(0); }), "", {"minLevel 0 levelInterval:1"}},
        {"xGetRedioAd", noResult(xGetRedioAd), "", {"call_java can not call function:showRedioAdStatic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per row, made before the call, keeps one row's lines out of the next row's
        // comparison.
        LogCapture log;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(log.take(), c.lines);
    }
}

// The starting values must still be untouched here: the getters called in the table above return
// their results without storing them in these globals. This test leaves the four host values at
// zero, so a test that needs the starting values has to run before it in the same process.
TEST(NoJavaVM, HostValuesBecomeZeroAndTheFacilityRefusesQuietly) {
    EXPECT_EQ(g_game_version, 20);
    EXPECT_EQ(g_game_id, 1);
    EXPECT_EQ(game_store_type, 2);
    EXPECT_EQ(game_exit_type, 2);
    EXPECT_FALSE(g_is_login_success);

    LogCapture log;
    // A failed call's 0 is stored like a real answer, so the starting value does not survive as a
    // fallback: g_game_version goes from 20 to 0.
    readHostValues();
    EXPECT_EQ(g_game_version, 0);
    EXPECT_EQ(g_game_id, 0);
    EXPECT_EQ(game_store_type, 0);
    EXPECT_EQ(game_exit_type, 0);
    // One line for each of the four failed calls; taking them also empties the capture, so the
    // last check sees only what the facility itself writes.
    EXPECT_EQ(log.take().size(), 4u);

    engine::JniMethodInfo info;
    EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(engine::JniHelper::getStaticMethodInfo(info, "com/qarven/AppHandler", "getGameId", "()I"));
    // A failed lookup leaves env null, so info offers nothing to call through.
    EXPECT_EQ(info.env, nullptr);
    EXPECT_FALSE(engine::JniHelper::setClassLoaderFrom(nullptr));
    EXPECT_FALSE(registerJniHelperNatives(nullptr));
    // The failed getGameId lookup is silent here, while xGetGameId logs a line for the same
    // method: the "can not call function" lines come from the bridge's callers, not from the
    // facility.
    EXPECT_TRUE(log.take().empty());
}

}  // namespace
