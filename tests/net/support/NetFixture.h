#pragma once
// Common ground of the client tests: a harness (virtual clock, log capture),
// fresh server-client singletons, the host hooks wired as at launch, the
// frame tick started, and helpers to bring the connection up against a
// scripted peer and to wait for the network.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/testing/Harness.h"
#include "tests/net/support/Peer.h"

class CGameNetBean;
class IDataX;

namespace nettest {

// Records the events it observes: "name" for events without an object,
// "name:<kind>" otherwise, and for packages the command's name and body.
class EventLog : public engine::Ref {
public:
    struct Entry {
        std::string event;
        std::string kind;  // "none", "package", "Bool", "Integer", "other"
        std::string cmdName;
        std::shared_ptr<IDataX> body;  // a copy, for packages
        bool flag = false;             // Bool value
        int number = 0;                // Integer value
    };

    static engine::RefPtr<EventLog> create(const std::vector<std::string>& names);
    ~EventLog() override;

    const std::vector<Entry>& entries() const { return _entries; }
    std::vector<std::string> events() const;
    void clear() { _entries.clear(); }

private:
    EventLog() = default;
    std::vector<Entry> _entries;
};

void resetServerClient();

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::testing::Harness& h() { return *_harness; }
    CGameNetBean* bean();

    // Aims the connection at the peer and starts the connect (no frames run).
    void startConnect(Peer& peer);
    // startConnect, then accepts and drives until the connection is up.
    void connectTo(Peer& peer);
    // Drives the connection directly (no frame, no virtual time) and pumps
    // the peer until the condition holds; false when it never did.
    bool pumpUntil(Peer& peer, const std::function<bool()>& condition);
    // Runs frames one by one (pumping the peer) until the condition holds,
    // at most `maxFrames`.
    bool stepUntil(Peer& peer, const std::function<bool()>& condition, int maxFrames = 120);
    // Waits until the client's socket has something to read.
    bool waitClientReadable();

    std::unique_ptr<engine::testing::Harness> _harness;
};

}  // namespace nettest
