#pragma once
// TEA, the Tiny Encryption Algorithm: 64-bit blocks, 128-bit key, 32 cycles,
// used here in ECB mode. Key words and block words are read from their bytes
// little-endian and written back the same way.
#include <cstddef>
#include <cstdint>

namespace net {

class Tea {
public:
    static constexpr std::size_t kKeySize = 16;
    static constexpr std::size_t kBlockSize = 8;
    // A partial last block is completed with this byte before enciphering.
    static constexpr std::uint8_t kFillByte = 0x36;

    explicit Tea(const std::uint8_t key[kKeySize]);

    void encipherBlock(std::uint32_t& v0, std::uint32_t& v1) const;
    void decipherBlock(std::uint32_t& v0, std::uint32_t& v1) const;

    // Enciphers n bytes into out (which may be in): n rounded up to a multiple
    // of 8, the last partial block filled. False, writing nothing, when
    // capacity is smaller than that. outLength receives the enciphered size.
    bool encipher(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t capacity,
                  std::size_t& outLength) const;
    // Deciphers n bytes into out (which may be in). False when n is not a
    // multiple of 8 or does not fit the capacity.
    bool decipher(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t capacity) const;

    static std::size_t paddedSize(std::size_t n) { return (n + kBlockSize - 1) & ~(kBlockSize - 1); }

private:
    // Whole blocks, in place or from in to out.
    void encipherBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;
    void decipherBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;

    std::uint32_t k_[4];
};

}  // namespace net
