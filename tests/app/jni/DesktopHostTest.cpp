// The desktop host classes in host/: what they answer, and that their
// callbacks come back from the host's own thread a moment later.
#include <string>
#include <vector>

#include "shell/HostBridge.h"
#include "shell/HostCallbacks.h"
#include "jni/HostFixture.h"
#include "jni/HostHooks.h"

namespace {

using Lines = std::vector<std::string>;

class DesktopHost : public HostFixture {
protected:
    void SetUp() override { useHost(testjvm::desktopHostLoader(), false); }
    void TearDown() override {
        applyPendingHostState();
        HostFixture::TearDown();
    }
    HostHooks hooks;
};

TEST_F(DesktopHost, AnswersTheRunWideValuesAndDeviceTexts) {
    readHostValues();
    EXPECT_EQ(g_game_version, 20);
    EXPECT_EQ(g_game_id, 1);
    EXPECT_EQ(game_store_type, 1);
    EXPECT_EQ(game_exit_type, 2);
    EXPECT_TRUE(xIsNetworkOk());
    EXPECT_EQ(xGetMAC(), "02:00:00:00:00:00");
    EXPECT_EQ(xGetImei().size(), 15u);
    EXPECT_FALSE(xGetSimInfo().empty());
    EXPECT_EQ(xGetImsi().size(), 15u);
    xGetNotice();
    EXPECT_EQ(g_notice_text.get(), u8"欢迎来到游戏大厅");
    EXPECT_TRUE(log->take().empty());
}

TEST_F(DesktopHost, LoginGivesProfileAndEndpointBeforeItsAnswer) {
    xLogin();
    // The answer comes from the host's thread; the profile and endpoint it gave
    // first are waiting in the slot by then.
    EXPECT_EQ(hooks.waitAndTake(), Lines{"kEventLoginCallBack=true [other thread]"});
    applyPendingHostState();
    EXPECT_EQ(hooks.take(), (Lines{"setEntries 4567 127.0.0.2", u8"setUserInfo 10001 玩家 1 0 1"}));
    EXPECT_EQ(log->take(), Lines{"###UserID:10001"});
}

TEST_F(DesktopHost, TheRewardedVideoCompletesLater) {
    xGetRedioAd();
    EXPECT_EQ(hooks.waitAndTake(), Lines{"kEventVideoCallBack=true [other thread]"});
}

TEST_F(DesktopHost, AdvertisementsAndPaymentAreAccepted) {
    GameJsonConfData::getInstance()->setJsonText(R"({"splashOn":1})");
    xGetSplash();
    xGetBanner();
    xCloseBanner();
    xGetInsert(3);
    payPlatform("order-9", 600, u8"钻石", "", 1);
    EXPECT_EQ(log->take(), Lines{"minLevel 0 levelInterval:1"});
}

}  // namespace
