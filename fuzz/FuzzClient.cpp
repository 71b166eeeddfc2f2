#include "fuzz/FuzzClient.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <memory>

#include "engine/base/Log.h"
#include "engine/testing/Harness.h"
#include "net/CGameNetBean.h"
#include "net/NetNode.h"
#include "net/SocketEvent.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace fuzz {

engine::testing::Harness& client() {
    // Never destroyed: the engine's singletons outlive the targets' inputs.
    static engine::testing::Harness* harness = [] {
        // The harness's writable folder in memory (see FuzzFiles.cpp).
        if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 0);
        auto* h = new engine::testing::Harness();
        // The harness lives to the end; its folder goes then.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(client().writablePath(), ec);
        });
        // The harness keeps every line; here they are dropped, or written with FUZZ_LOG.
        if (std::getenv("FUZZ_LOG")) {
            engine::setLogSink(nullptr);
        } else {
            engine::setLogSink([](const std::string&) {});
        }
        CGameNetBean::sharedNetBean();
        NetNode::instance();
        return h;
    }();
    return *harness;
}

void raiseServerEvent(const char* name, const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<XLDataX> body;
    if (size <= INT_MAX) {
        int length = static_cast<int>(size);
        body = XLDataX::DecodeFrom(data, length);
    }
    DataXCmd command(name, 0, 0);
    command.set_datax(body ? std::move(body) : std::make_unique<XLDataX>());
    SocketEvent::instance()->parsePacket(command);
}

}  // namespace fuzz
