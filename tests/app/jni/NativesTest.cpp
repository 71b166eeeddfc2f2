// The natives of com.qarven.util.JNIHelper, called from Java.
#include <string>
#include <vector>

#include "shell/HostCallbacks.h"
#include "jni/HostFixture.h"
#include "jni/HostHooks.h"

namespace {

using Lines = std::vector<std::string>;

// The natives are driven from Java through testjvm::drive; hooks records what reaches the
// receivers, and its take() hands over the record and empties it.
class Natives : public HostFixture {
protected:
    void TearDown() override {
        // Runs while hooks, a member, still exists, so late deliveries end up in this test's own
        // recorder.
        applyPendingHostState();  // nothing stays pending for the next test
        HostFixture::TearDown();
    }
    HostHooks hooks;
};

struct EventCase {
    const char* method;
    int arg;
    // Event name, "=", then the value, with " [other thread]" added when the event was raised away
    // from the test thread.
    std::string received;
};

// Login and video answers become a Bool that is true for any nonzero number, so -1 gives "true"; a
// network state keeps its number, so 3 stays "3".
TEST_F(Natives, EventCallbacksAreHandedOverWithTheirValueObject) {
    const std::vector<EventCase> cases = {
        {"login", 5, "kEventLoginCallBack=true"},
        {"login", 1, "kEventLoginCallBack=true"},
        {"login", 0, "kEventLoginCallBack=false"},
        {"video", 1, "kEventVideoCallBack=true"},
        {"video", -1, "kEventVideoCallBack=true"},
        {"video", 0, "kEventVideoCallBack=false"},
        {"network", 3, "EVENT_NETWORK_CHANGE=3"},
        {"network", 0, "EVENT_NETWORK_CHANGE=0"},
        {"loginOnHostThread", 1, "kEventLoginCallBack=true [other thread]"},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.arg));
        testjvm::drive(c.method, c.arg);
        EXPECT_EQ(hooks.take(), Lines{c.received});
    }
    EXPECT_TRUE(log->take().empty());
}

TEST_F(Natives, AnEventWithoutAReceiverIsDroppedWithALogLine) {
    setHostCallbacks({});
    testjvm::drive("video", 1);
    EXPECT_EQ(log->take(), Lines{"host event kEventVideoCallBack dropped: nothing receives it"});
}

TEST_F(Natives, EndpointProfileAndExitReachTheRenderingThreadOnlyWhenApplied) {
    testjvm::drive("entries", 9000);
    testjvm::drive("profile", 2);
    testjvm::drive("profile", 1);  // the latest profile wins
    testjvm::drive("exit");
    EXPECT_TRUE(hooks.take().empty());

    // Delivery order is endpoint, profile, exit, and the two profiles driven above yield a single
    // setUserInfo.
    applyPendingHostState();
    EXPECT_EQ(hooks.take(), (Lines{"setEntries 9000 10.0.0.7", u8"setUserInfo 1234567890123 玩家😀 1 150 3", "exitGame"}));
    EXPECT_EQ(log->take(), Lines{"###UserID:1234567890123"});

    applyPendingHostState();  // each is delivered once
    EXPECT_TRUE(hooks.take().empty());
    EXPECT_TRUE(log->take().empty());
}

TEST_F(Natives, TheNoticeTextIsStoredAsUtf8) {
    testjvm::drive("notice");
    // The emoji is a surrogate pair in Java (D83D DE00) and must come out as the four bytes F0 9F
    // 98 80, not as the six of JNI's modified UTF-8.
    EXPECT_EQ(g_notice_text.get(), u8"公告😀");
    // Runs after a real notice, so the empty text shows that null replaces the old one.
    testjvm::drive("nullNotice");
    EXPECT_EQ(g_notice_text.get(), "");
    EXPECT_TRUE(hooks.take().empty());
}

}  // namespace
