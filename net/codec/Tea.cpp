/*
 * Enciphers and deciphers byte buffers with TEA, each 8-byte block on its own. The public buffer
 * operations check sizes and pointers first, then hand whole blocks to the block loops, which take
 * four at a time and pass the remaining ones to the single-block functions. Both routes must
 * compute the same result, so a change to the cycle has to be made in each. The key words are set
 * at construction and only read afterwards.
 */
#include "net/codec/Tea.h"

#include <cstring>

namespace net {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 32;

inline std::uint32_t loadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void storeLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace

// Key bytes 0 to 3 form k_[0], least significant byte first, and so on up to k_[3].
Tea::Tea(const std::uint8_t key[kKeySize]) {
    for (int i = 0; i < 4; ++i) k_[i] = loadLe32(key + 4 * i);
}

void Tea::encipherBlock(std::uint32_t& v0, std::uint32_t& v1) const {
    std::uint32_t y = v0, z = v1, sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        sum += kDelta;
        // Each half uses the other half's newest value: z is changed with the y just computed, so
        // the two lines cannot be swapped.
        y += ((z << 4) + k_[0]) ^ (z + sum) ^ ((z >> 5) + k_[1]);
        z += ((y << 4) + k_[2]) ^ (y + sum) ^ ((y >> 5) + k_[3]);
    }
    v0 = y;
    v1 = z;
}

void Tea::decipherBlock(std::uint32_t& v0, std::uint32_t& v1) const {
    // Starts from the sum enciphering ended with, 32 times kDelta modulo 2^32, which is
    // 0xC6EF3720. The cycle is then undone backwards: z first, because it was changed last, and
    // the sum reduced at the end.
    std::uint32_t y = v0, z = v1, sum = kDelta * kCycles;
    for (int i = 0; i < kCycles; ++i) {
        z -= ((y << 4) + k_[2]) ^ (y + sum) ^ ((y >> 5) + k_[3]);
        y -= ((z << 4) + k_[0]) ^ (z + sum) ^ ((z >> 5) + k_[1]);
        sum -= kDelta;
    }
    v0 = y;
    v1 = z;
}

// ECB blocks are independent: running several side by side lets the cycles
// of one block overlap with those of the others.
constexpr std::size_t kLanes = 4;

void Tea::encipherBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
    for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlockSize, out += kLanes * kBlockSize) {
        // All four blocks are loaded before any is stored, so out may be the same buffer as in.
        // Six blocks take one pass here and two through the loop below.
        std::uint32_t y[kLanes], z[kLanes];
        for (std::size_t l = 0; l < kLanes; ++l) {
            y[l] = loadLe32(in + 8 * l);
            z[l] = loadLe32(in + 8 * l + 4);
        }
        std::uint32_t sum = 0;
        for (int i = 0; i < kCycles; ++i) {
            sum += kDelta;
            // The sum depends only on the cycle number, so the lanes share it.
            for (std::size_t l = 0; l < kLanes; ++l) y[l] += ((z[l] << 4) + k_[0]) ^ (z[l] + sum) ^ ((z[l] >> 5) + k_[1]);
            for (std::size_t l = 0; l < kLanes; ++l) z[l] += ((y[l] << 4) + k_[2]) ^ (y[l] + sum) ^ ((y[l] >> 5) + k_[3]);
        }
        for (std::size_t l = 0; l < kLanes; ++l) {
            storeLe32(out + 8 * l, y[l]);
            storeLe32(out + 8 * l + 4, z[l]);
        }
    }
    for (; blocks > 0; --blocks, in += kBlockSize, out += kBlockSize) {
        std::uint32_t v0 = loadLe32(in), v1 = loadLe32(in + 4);
        encipherBlock(v0, v1);
        storeLe32(out, v0);
        storeLe32(out + 4, v1);
    }
}

void Tea::decipherBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
    for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlockSize, out += kLanes * kBlockSize) {
        std::uint32_t y[kLanes], z[kLanes];
        for (std::size_t l = 0; l < kLanes; ++l) {
            y[l] = loadLe32(in + 8 * l);
            z[l] = loadLe32(in + 8 * l + 4);
        }
        std::uint32_t sum = kDelta * kCycles;
        for (int i = 0; i < kCycles; ++i) {
            // The same reversed order as in decipherBlock, z before y, for each lane.
            for (std::size_t l = 0; l < kLanes; ++l) z[l] -= ((y[l] << 4) + k_[2]) ^ (y[l] + sum) ^ ((y[l] >> 5) + k_[3]);
            for (std::size_t l = 0; l < kLanes; ++l) y[l] -= ((z[l] << 4) + k_[0]) ^ (z[l] + sum) ^ ((z[l] >> 5) + k_[1]);
            sum -= kDelta;
        }
        for (std::size_t l = 0; l < kLanes; ++l) {
            storeLe32(out + 8 * l, y[l]);
            storeLe32(out + 8 * l + 4, z[l]);
        }
    }
    for (; blocks > 0; --blocks, in += kBlockSize, out += kBlockSize) {
        std::uint32_t v0 = loadLe32(in), v1 = loadLe32(in + 4);
        decipherBlock(v0, v1);
        storeLe32(out, v0);
        storeLe32(out + 4, v1);
    }
}

bool Tea::encipher(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t capacity,
                   std::size_t& outLength) const {
    const std::size_t total = paddedSize(n);
    if (total > capacity || (n > 0 && (!in || !out))) return false;
    // The mask works because the block size is a power of two. For n = 13, total is 16 and full is
    // 8; the last block gets 5 input bytes and 3 fill bytes.
    const std::size_t full = n & ~(kBlockSize - 1);
    encipherBlocks(in, out, full / kBlockSize);
    if (full < n) {
        std::uint8_t last[kBlockSize];
        std::memset(last, kFillByte, sizeof last);
        // In place this still reads plain input, since the call above wrote only the first full
        // bytes.
        std::memcpy(last, in + full, n - full);
        encipherBlocks(last, out + full, 1);
    }
    outLength = total;
    return true;
}

// Fill bytes are not removed: the caller has to know the original length. An n of 0 succeeds, even
// with null pointers.
bool Tea::decipher(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t capacity) const {
    if (n % kBlockSize != 0 || n > capacity || (n > 0 && (!in || !out))) return false;
    decipherBlocks(in, out, n / kBlockSize);
    return true;
}

}  // namespace net
