#pragma once
// What the client's targets share: one harness for the whole run (virtual
// clock, the build's assets, a writable folder of its own, in /dev/shm unless
// TMPDIR is set, the log dropped unless FUZZ_LOG is set), the game connection made before the connection
// keeper as at launch, and the keeper observing the server's replies.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
namespace testing {
class Harness;
}
}  // namespace engine

namespace fuzz {

engine::testing::Harness& client();

// Raises the server event `name` with the body decoded from the bytes (an
// empty body when they do not decode), as the connection does.
void raiseServerEvent(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
