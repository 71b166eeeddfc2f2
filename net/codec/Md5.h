#pragma once
// MD5 message digest (RFC 1321). The protocol derives each frame's cipher key
// from it; it is not used for anything that needs collision resistance.
#include <cstddef>
#include <cstdint>

namespace net {

class Md5 {
public:
    static constexpr std::size_t kDigestSize = 16;

    Md5();
    void update(const void* data, std::size_t length);
    // Writes the digest of everything given so far and starts over.
    void finish(std::uint8_t digest[kDigestSize]);

private:
    void reset();

    std::uint32_t state_[4];
    std::uint64_t length_;
    std::uint8_t block_[64];
    std::size_t used_;
};

// The digest of one buffer.
void md5(const void* data, std::size_t length, std::uint8_t digest[Md5::kDigestSize]);

}  // namespace net
