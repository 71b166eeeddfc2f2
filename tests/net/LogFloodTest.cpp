// A flood of frames is no flood of log lines: each repeated line is written
// a few times a second and then counted, while every frame is still raised.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "net/CGameNetBean.h"
#include "net/NetNode.h"
#include "net/UserData.h"
#include "net/codec/XLDataX.h"
#include "tests/net/support/NetFixture.h"

namespace {

using nettest::EventLog;
using nettest::frameBytes;
using nettest::Peer;

class LogFloodTest : public nettest::NetFixture {};

int countLines(engine::testing::Harness& h, const std::string& line) {
    int n = 0;
    for (const std::string& l : h.logLines()) n += l == line;
    return n;
}

TEST_F(LogFloodTest, AThousandFramesInASecondWriteAFewLinesAndACount) {
    constexpr int kFrames = 1000;
    constexpr int kWritten = engine::LogRepeatFilter::kRepeatsPerSecond;
    bean();
    NetNode::instance();
    Peer peer;
    connectTo(peer);
    auto updates = EventLog::create({"updateGameInfo"});
    std::string flood;
    for (int i = 0; i < kFrames; ++i) {
        auto balance = std::make_unique<XLDataX>();
        balance->PutInt(0xFE78, 42);
        flood += frameBytes("n74", std::move(balance));
    }
    h().clearLog();
    peer.post(flood);
    ASSERT_TRUE(stepUntil(peer, [&] { return updates->entries().size() == kFrames; }, 30));
    EXPECT_EQ(UserData::getInstance()->gold, 42);
    EXPECT_EQ(countLines(h(), "####OnMessage: n74"), kWritten);
    EXPECT_EQ(countLines(h(), "after set goldNum:42"), kWritten);

    // A second later the next line brings the counts, and the line itself is
    // written again: a prescribed line still appears every second.
    h().advance(1.0f);
    peer.send(frameBytes("n74", nullptr));
    ASSERT_TRUE(stepUntil(peer, [&] { return updates->entries().size() == kFrames + 1; }));
    const std::string repeated = " \xE2\x80\xA6 repeated " + std::to_string(kFrames - kWritten) + " times";
    EXPECT_EQ(countLines(h(), "####OnMessage: n74" + repeated), 1);
    EXPECT_EQ(countLines(h(), "after set goldNum:42" + repeated), 1);
    EXPECT_EQ(countLines(h(), "####OnMessage: n74"), kWritten + 1);
}

}  // namespace
