// Calls into the host: class, method, signature and arguments as the host
// declares them, results copied back, failures and exceptions.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/HostBridge.h"
#include "jni/HostFixture.h"

namespace {

using Calls = std::vector<std::u16string>;
using Lines = std::vector<std::string>;

// One row of the call table. The recorded entries have the form method(arguments), with the
// arguments joined by a bar.
struct CallCase {
    const char* name;
    std::function<std::string()> call;  // the result as text; "" for no result
    std::string result;
    Calls recorded;
};

// Overloads chosen by the bridge function's return type, so a bool result reads "true" and not
// "1".
std::string text(bool v) { return v ? "true" : "false"; }
std::string text(int v) { return std::to_string(v); }

// Adapts a bridge function without a result to the table's signature; its empty string matches the
// "" in the row.
std::function<std::string()> noResult(void (*f)()) {
    return [f] {
        f();
        return std::string();
    };
}

using HostCalls = HostFixture;

// Runs against the recording host, whose answers differ from the empty results wherever a value is
// expected. The "null answer" row is the exception: a null Java string must come back as "".
TEST_F(HostCalls, EachCallReachesItsMethodWithItsArgumentsAndResult) {
    const std::vector<CallCase> cases = {
        {"xIsNetworkOk", [] { return text(xIsNetworkOk()); }, "true", {u"isNetWorkOK()"}},
        {"xGetVersionCode", [] { return text(xGetVersionCode()); }, "31", {u"getGameVerCode()"}},
        {"xGetGameId", [] { return text(xGetGameId()); }, "7", {u"getGameId()"}},
        {"xGetGameStoreType", [] { return text(xGetGameStoreType()); }, "1", {u"getGameStoreType()"}},
        {"xGetGameExitType", [] { return text(xGetGameExitType()); }, "3", {u"getExitType()"}},
        {"xGetNetProvider", [] { return text(xGetNetProvider()); }, "46", {u"getNetworkProvider()"}},
        {"xGetMAC", xGetMAC, "0a:1b:2c:3d:4e:5f", {u"getMAC()"}},
        // Java to UTF-8, a four-byte character included.
        {"xGetImei", xGetImei, u8"imei-设备-😀", {u"getImei()"}},
        {"xGetSimInfo", xGetSimInfo, u8"sim-信息", {u"getSIMInfo()"}},
        {"xGetImsi (null answer)", xGetImsi, "", {u"getImsi()"}},
        {"xGetNotice", noResult(xGetNotice), "", {u"getNotice()"}},
        {"xPressBack", noResult(xPressBack), "", {u"onPressBack()"}},
        {"xLogin", noResult(xLogin), "", {u"login()"}},
        // Java receives (order id, name, extra, fen, mode); UTF-8 to Java intact.
        {"payPlatform",
         [] {
             // The amount moves on the way: 600 is the second argument here but the fourth that
             // Java receives, just before the mode 2.
             payPlatform("order-1", 600, u8"钻石😀", "extra=1", 2);
             return std::string();
         },
         "",
         {u"payPlatform(order-1|钻石😀|extra=1|600|2)"}},
        {"xGetBanner", noResult(xGetBanner), "", {u"showBannerStatic()"}},
        {"xCloseBanner", noResult(xCloseBanner), "", {u"closeBannerStatic()"}},
        {"xGetRedioAd", noResult(xGetRedioAd), "", {u"showRedioAdStatic()"}},
        {"xGetInsert(1)",
         [] {
             // The settings are empty at this point, so the minimum reads 0 and the interval 1.
             // Level 1 is above 0 and divisible by 1, and the request goes out.
             xGetInsert(1);
             return std::string();
         },
         "",
         {u"showInsertStatic()"}},
        {"xGetSplash (splashOn 1)",
         [] {
             // Needed because a missing "splashOn" reads as 0 and nothing would be requested. The
             // setting outlasts this row, and the fixture's TearDown clears it.
             GameJsonConfData::getInstance()->setJsonText(R"({"splashOn":1})");
             xGetSplash();
             return std::string();
         },
         "",
         {u"showSplashStatic()"}},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        // Taking also empties the record, so each row sees only its own call.
        EXPECT_EQ(testjvm::takeCalls(), c.recorded);
        for (const std::string& line : log->take()) {
            // Only the interstitial rule writes a line; nothing may fail.
            EXPECT_EQ(line, "minLevel 0 levelInterval:1");
        }
    }
}

// The recording host's 31, 7, 1 and 3 all differ from the defaults 20, 1, 2 and 2, so a global
// left unread would show.
TEST_F(HostCalls, HostValuesAreReadInOrderAtLaunch) {
    readHostValues();
    EXPECT_EQ(testjvm::takeCalls(), (Calls{u"getGameVerCode()", u"getGameId()", u"getGameStoreType()", u"getExitType()"}));
    EXPECT_EQ(g_game_version, 31);
    EXPECT_EQ(g_game_id, 7);
    EXPECT_EQ(game_store_type, 1);
    EXPECT_EQ(game_exit_type, 3);
}

// The five calls go through the five different call routines (bool, int, text, five arguments, no
// result), so each routine's own exception handling is exercised once.
TEST_F(HostCalls, AJavaExceptionIsLoggedClearedAndGivesTheEmptyResult) {
    testjvm::setThrowing(true);
    EXPECT_FALSE(xIsNetworkOk());
    EXPECT_EQ(xGetGameId(), 0);
    EXPECT_EQ(xGetMAC(), "");
    payPlatform("order-2", 100, "name", "", 1);
    xLogin();
    testjvm::setThrowing(false);
    // One line per throwing call. An exception left pending by one call would disturb the JNI
    // calls of the next.
    EXPECT_EQ(log->take(), Lines(5, "JNI exception: java.lang.IllegalStateException: host failure"));

    // Nothing is left pending: the next call works.
    EXPECT_EQ(xGetGameId(), 7);
    // The throwing calls left no entries of their own, so only the call made after the switch back
    // appears.
    EXPECT_EQ(testjvm::takeCalls(), Calls{u"getGameId()"});
    EXPECT_TRUE(log->take().empty());
}

// The expected line names the call routine and the Java method, not the bridge function that was
// called.
struct MissingCase {
    const char* name;
    std::function<std::string()> call;
    std::string result;
    std::string line;
};

// A method is looked up by name and signature together, so one that exists with another return
// type counts as missing, just like an absent one. A missing class gives the same line as a
// missing method.
TEST_F(HostCalls, AMissingClassOrMethodGivesItsLogLineAndTheEmptyResult) {
    useHost(testjvm::partialHostLoader());
    const std::vector<MissingCase> cases = {
        {"missing method", [] { return text(xGetVersionCode()); }, "0",
         "call_java_return_int can not call function:getGameVerCode"},
        {"method of another type", [] { return text(xGetGameExitType()); }, "0",
         "call_java_return_int can not call function:getExitType"},
        {"missing bool method", [] { return text(xIsNetworkOk()); }, "false",
         "call_java_return_bool can not call function:isNetWorkOK"},
        {"missing text method", xGetMAC, "", "call_java_return_str can not call function:getMAC"},
        {"missing class (PlatformSDK)", noResult(xLogin), "", "call_java can not call function:login"},
        {"missing class (AdManager)", noResult(xGetBanner), "", "call_java can not call function:showBannerStatic"},
        {"missing class, five arguments",
         [] {
             payPlatform("order-3", 600, "name", "extra", 2);
             return std::string();
         },
         "", "call_java_param_str_str_str_int_int can not call function:payPlatform"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(log->take(), Lines{c.line});
    }
    // None of the rows may have reached Java, not even the method whose type differs.
    EXPECT_TRUE(testjvm::takeCalls().empty());
}

// A failed read still assigns its result: version and exit type drop from their defaults 20 and 2
// to 0 instead of keeping them. The failures also don't stop the later reads, so the store type
// still arrives.
TEST_F(HostCalls, AHostWithoutSomeMethodsLeavesThoseValuesAtZero) {
    useHost(testjvm::partialHostLoader());
    readHostValues();
    EXPECT_EQ(g_game_version, 0);
    EXPECT_EQ(g_game_id, 77);
    EXPECT_EQ(game_store_type, 1);
    EXPECT_EQ(game_exit_type, 0);
    EXPECT_EQ(testjvm::takeCalls(), (Calls{u"getGameId(main)", u"getGameStoreType()"}));
}

TEST_F(HostCalls, ANativeThreadIsAttachedFindsTheHostThroughTheCachedLoaderAndIsDetachedAtExit) {
    // The partial host is not on the class path: FindClass on a newly
    // attached thread would reach the recording host's AppHandler instead.
    useHost(testjvm::partialHostLoader());
    // A plain int is enough: the worker alone writes it, and join orders those writes before the
    // read below.
    int gameId = 0;
    std::thread worker([&] {
        gameId = xGetGameId();
        gameId += xGetGameId();  // the second call reuses the attachment
    });
    worker.join();
    // 77 is the partial host's game id, so 154 shows that both calls reached that host. The
    // recording host would have given 7 each time.
    EXPECT_EQ(gameId, 2 * 77);
    // The partial host records the name of the calling thread in the parentheses: "engine-native"
    // here, "main" for a call from the test's own thread.
    EXPECT_EQ(testjvm::takeCalls(), (Calls{u"getGameId(engine-native)", u"getGameId(engine-native)"}));
    // join returns only once the worker has ended, so its detachment must be complete by now and
    // the JVM must no longer list the thread.
    EXPECT_FALSE(testjvm::threadAlive("engine-native"));
    EXPECT_TRUE(log->take().empty());
}

// The line is expected for refused levels too, since the rule logs the values it used before or
// without a request.
struct InsertCase {
    const char* settings;
    int level;
    bool requested;
    const char* line;
};

// With a minimum of 5 and an interval of 3, level 3 is divisible but too low, 5 is not above 5, 7
// is not divisible, and 6, 9 and 12 pass. An interval of 0 is used as 1, which avoids a division
// by zero. Negative intervals stay as they are, since 6 % -3 is also 0.
TEST_F(HostCalls, InterstitialsFollowTheAdvertisementSettings) {
    const std::vector<InsertCase> cases = {
        {"", 1, true, "minLevel 0 levelInterval:1"},
        {"", 0, false, "minLevel 0 levelInterval:1"},
        {R"({"minLeven":5,"levelInterval":3})", 3, false, "minLevel 5 levelInterval:3"},
        {R"({"minLeven":5,"levelInterval":3})", 5, false, "minLevel 5 levelInterval:3"},
        {R"({"minLeven":5,"levelInterval":3})", 6, true, "minLevel 5 levelInterval:3"},
        {R"({"minLeven":5,"levelInterval":3})", 7, false, "minLevel 5 levelInterval:3"},
        {R"({"minLeven":5,"levelInterval":3})", 9, true, "minLevel 5 levelInterval:3"},
        {R"({"minLeven":5,"levelInterval":3})", 12, true, "minLevel 5 levelInterval:3"},
        {R"({"levelInterval":0})", 7, true, "minLevel 0 levelInterval:1"},
        {R"({"levelInterval":-3})", 6, true, "minLevel 0 levelInterval:-3"},
        {R"({"levelInterval":-1})", 5, true, "minLevel 0 levelInterval:-1"},
        // Not an integer, or not JSON at all: the setting reads as 0.
        {R"({"minLeven":"5","levelInterval":2.5})", 1, true, "minLevel 0 levelInterval:1"},
        {"not json", 1, true, "minLevel 0 levelInterval:1"},
        {"[5]", 1, true, "minLevel 0 levelInterval:1"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " level " + std::to_string(c.level));
        // Replaces the previous row's settings as a whole: a key absent from the new text reads as
        // 0, not as its earlier value.
        GameJsonConfData::getInstance()->setJsonText(c.settings);
        xGetInsert(c.level);
        EXPECT_EQ(testjvm::takeCalls(), c.requested ? Calls{u"showInsertStatic()"} : Calls{});
        EXPECT_EQ(log->take(), Lines{c.line});
    }
}

// A single list covers all three calls, so it checks their order as well as which of them were let
// through.
struct AdCase {
    const char* settings;
    Calls recorded;  // after xGetSplash, xGetBanner, xCloseBanner
};

// The splash needs exactly 1, so 2 leaves it off. The banner is on unless switched off, and
// "bannerOff" then suppresses the close request along with the show request.
TEST_F(HostCalls, SplashAndBannerFollowTheAdvertisementSettings) {
    const std::vector<AdCase> cases = {
        {"", {u"showBannerStatic()", u"closeBannerStatic()"}},
        {R"({"splashOn":1})", {u"showSplashStatic()", u"showBannerStatic()", u"closeBannerStatic()"}},
        {R"({"splashOn":2})", {u"showBannerStatic()", u"closeBannerStatic()"}},
        {R"({"bannerOff":1})", {}},
        {R"({"bannerOff":0,"splashOn":1})", {u"showSplashStatic()", u"showBannerStatic()", u"closeBannerStatic()"}},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.settings);
        GameJsonConfData::getInstance()->setJsonText(c.settings);
        xGetSplash();
        xGetBanner();
        xCloseBanner();
        EXPECT_EQ(testjvm::takeCalls(), c.recorded);
        // Unlike the interstitial rule, these checks write no line even when they refuse.
        EXPECT_TRUE(log->take().empty());
    }
}

}  // namespace
