#pragma once
// Requests as a client puts them on the wire, for the benchmarks that talk
// to the game-server program over a socket of their own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace testsupport {

// An encoded "c82" of `userId` buying one of item 1 (empty when it could
// not be encoded).
inline std::vector<std::uint8_t> useItemFrame(std::int64_t userId) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFED5, 1);
    body->PutInt(0xFDB2, 1);
    DataXCmd cmd("c82", 1, 20);
    cmd.set_user_id(userId);
    cmd.set_datax(std::move(body));
    std::vector<std::uint8_t> bytes(DataXCmd::kHeaderLength + static_cast<std::size_t>(cmd.body_length()));
    if (!cmd.encode(bytes.data(), static_cast<int>(bytes.size()))) bytes.clear();
    return bytes;
}

}  // namespace testsupport
