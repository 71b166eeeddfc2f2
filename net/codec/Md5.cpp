/*
 * Computes MD5 digests, either piecewise through the class or in one call for a single buffer.
 * Input is hashed in 64-byte blocks: whole blocks go straight from the caller's memory to the
 * compression function, and a shorter rest waits in the object's block buffer for the next update.
 * Between calls that buffer holds fewer than 64 bytes. Finishing appends the padding through the
 * same update path, writes the four state words as 16 bytes and resets the object, so it can take
 * a new message.
 */
#include "net/codec/Md5.h"

#include <cstring>

namespace net {
namespace {

// s must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the steps below
// use 4 to 23.
inline std::uint32_t rotl(std::uint32_t v, int s) { return (v << s) | (v >> (32 - s)); }

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: bytes
// 01 02 03 04 give 0x04030201.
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

// The four auxiliary functions, in forms that need fewer operations: F and G
// select bits, H is parity, I mixes with a complement.
#define F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The two halves are masked by z and by its complement, so they share no set bit and the addition
// cannot carry; it equals an OR.
#define G(x, y, z) (((x) & (z)) + ((y) & ~(z)))
#define H(x, y, z) ((x) ^ (y) ^ (z))
#define I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to two statements, so it cannot stand as the body of an unbraced if. The calls below
// rotate the roles of a to d instead of moving values between the variables.
#define STEP(f, a, b, c, d, m, t, s) \
    (a) += f((b), (c), (d)) + (m) + (t); \
    (a) = rotl((a), (s)) + (b)

// Runs the compression function over `blocks` consecutive 64-byte blocks.
void compress(std::uint32_t state[4], const std::uint8_t* data, std::size_t blocks) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t x[16];
    for (; blocks > 0; --blocks, data += 64) {
        for (int i = 0; i < 16; ++i) x[i] = loadLe32(data + 4 * i);
        // Kept because the block's result is added to the state it started from, at the end of the
        // loop body.
        const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
        // Round 1.
        STEP(F, a, b, c, d, x[0], 0xd76aa478u, 7);
        STEP(F, d, a, b, c, x[1], 0xe8c7b756u, 12);
        STEP(F, c, d, a, b, x[2], 0x242070dbu, 17);
        STEP(F, b, c, d, a, x[3], 0xc1bdceeeu, 22);
        STEP(F, a, b, c, d, x[4], 0xf57c0fafu, 7);
        STEP(F, d, a, b, c, x[5], 0x4787c62au, 12);
        STEP(F, c, d, a, b, x[6], 0xa8304613u, 17);
        STEP(F, b, c, d, a, x[7], 0xfd469501u, 22);
        STEP(F, a, b, c, d, x[8], 0x698098d8u, 7);
        STEP(F, d, a, b, c, x[9], 0x8b44f7afu, 12);
        STEP(F, c, d, a, b, x[10], 0xffff5bb1u, 17);
        STEP(F, b, c, d, a, x[11], 0x895cd7beu, 22);
        STEP(F, a, b, c, d, x[12], 0x6b901122u, 7);
        STEP(F, d, a, b, c, x[13], 0xfd987193u, 12);
        STEP(F, c, d, a, b, x[14], 0xa679438eu, 17);
        STEP(F, b, c, d, a, x[15], 0x49b40821u, 22);
        // Round 2.
        STEP(G, a, b, c, d, x[1], 0xf61e2562u, 5);
        // The word index advances by 5 modulo 16 in this round: 1, 6, 11, 0, 5.
        STEP(G, d, a, b, c, x[6], 0xc040b340u, 9);
        STEP(G, c, d, a, b, x[11], 0x265e5a51u, 14);
        STEP(G, b, c, d, a, x[0], 0xe9b6c7aau, 20);
        STEP(G, a, b, c, d, x[5], 0xd62f105du, 5);
        STEP(G, d, a, b, c, x[10], 0x02441453u, 9);
        STEP(G, c, d, a, b, x[15], 0xd8a1e681u, 14);
        STEP(G, b, c, d, a, x[4], 0xe7d3fbc8u, 20);
        STEP(G, a, b, c, d, x[9], 0x21e1cde6u, 5);
        STEP(G, d, a, b, c, x[14], 0xc33707d6u, 9);
        STEP(G, c, d, a, b, x[3], 0xf4d50d87u, 14);
        STEP(G, b, c, d, a, x[8], 0x455a14edu, 20);
        STEP(G, a, b, c, d, x[13], 0xa9e3e905u, 5);
        STEP(G, d, a, b, c, x[2], 0xfcefa3f8u, 9);
        STEP(G, c, d, a, b, x[7], 0x676f02d9u, 14);
        STEP(G, b, c, d, a, x[12], 0x8d2a4c8au, 20);
        // Round 3.
        STEP(H, a, b, c, d, x[5], 0xfffa3942u, 4);
        // Here the index advances by 3 modulo 16: 5, 8, 11, 14, 1.
        STEP(H, d, a, b, c, x[8], 0x8771f681u, 11);
        STEP(H, c, d, a, b, x[11], 0x6d9d6122u, 16);
        STEP(H, b, c, d, a, x[14], 0xfde5380cu, 23);
        STEP(H, a, b, c, d, x[1], 0xa4beea44u, 4);
        STEP(H, d, a, b, c, x[4], 0x4bdecfa9u, 11);
        STEP(H, c, d, a, b, x[7], 0xf6bb4b60u, 16);
        STEP(H, b, c, d, a, x[10], 0xbebfbc70u, 23);
        STEP(H, a, b, c, d, x[13], 0x289b7ec6u, 4);
        STEP(H, d, a, b, c, x[0], 0xeaa127fau, 11);
        STEP(H, c, d, a, b, x[3], 0xd4ef3085u, 16);
        STEP(H, b, c, d, a, x[6], 0x04881d05u, 23);
        STEP(H, a, b, c, d, x[9], 0xd9d4d039u, 4);
        STEP(H, d, a, b, c, x[12], 0xe6db99e5u, 11);
        STEP(H, c, d, a, b, x[15], 0x1fa27cf8u, 16);
        STEP(H, b, c, d, a, x[2], 0xc4ac5665u, 23);
        // Round 4.
        STEP(I, a, b, c, d, x[0], 0xf4292244u, 6);
        // Here the index advances by 7 modulo 16: 0, 7, 14, 5, 12.
        STEP(I, d, a, b, c, x[7], 0x432aff97u, 10);
        STEP(I, c, d, a, b, x[14], 0xab9423a7u, 15);
        STEP(I, b, c, d, a, x[5], 0xfc93a039u, 21);
        STEP(I, a, b, c, d, x[12], 0x655b59c3u, 6);
        STEP(I, d, a, b, c, x[3], 0x8f0ccc92u, 10);
        STEP(I, c, d, a, b, x[10], 0xffeff47du, 15);
        STEP(I, b, c, d, a, x[1], 0x85845dd1u, 21);
        STEP(I, a, b, c, d, x[8], 0x6fa87e4fu, 6);
        STEP(I, d, a, b, c, x[15], 0xfe2ce6e0u, 10);
        STEP(I, c, d, a, b, x[6], 0xa3014314u, 15);
        STEP(I, b, c, d, a, x[13], 0x4e0811a1u, 21);
        STEP(I, a, b, c, d, x[4], 0xf7537e82u, 6);
        STEP(I, d, a, b, c, x[11], 0xbd3af235u, 10);
        STEP(I, c, d, a, b, x[2], 0x2ad7d2bbu, 15);
        STEP(I, b, c, d, a, x[9], 0xeb86d391u, 21);
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

#undef F
#undef G
#undef H
#undef I
#undef STEP

}  // namespace

Md5::Md5() { reset(); }

// The block buffer keeps its old bytes; with used_ at 0 they are not read again.
void Md5::reset() {
    state_[0] = 0x67452301u;
    state_[1] = 0xefcdab89u;
    state_[2] = 0x98badcfeu;
    state_[3] = 0x10325476u;
    length_ = 0;
    used_ = 0;
}

void Md5::update(const void* data, std::size_t length) {
    const std::uint8_t* p = static_cast<const std::uint8_t*>(data);
    length_ += length;
    // Waiting bytes come before the new ones in the message, so they are completed first. With 60
    // waiting and 100 arriving, 4 fill the block, 64 are compressed directly from the input and 32
    // are kept.
    if (used_ > 0) {
        std::size_t take = 64 - used_ < length ? 64 - used_ : length;
        std::memcpy(block_ + used_, p, take);
        used_ += take;
        p += take;
        length -= take;
        // Still short of a block means the input is used up.
        if (used_ < 64) return;
        compress(state_, block_, 1);
        used_ = 0;
    }
    if (length >= 64) {
        compress(state_, p, length / 64);
        p += length & ~static_cast<std::size_t>(63);
        length &= 63;
    }
    // With nothing left over, used_ is already 0 here.
    if (length > 0) {
        std::memcpy(block_, p, length);
        used_ = length;
    }
}

void Md5::finish(std::uint8_t digest[kDigestSize]) {
    // Padding: one 1 bit, zeros up to 56 mod 64, then the bit count (64 bits, little-endian).
    const std::uint64_t bits = length_ * 8;
    // The bit count was taken before the padding goes through update, which adds to length_. The
    // longest tail is 64 bytes of padding plus 8 of count, hence 72.
    std::uint8_t tail[72] = {0x80};
    // With 3 bytes waiting the padding is 53, and 3 + 53 + 8 fills one block. With 56 waiting the
    // count no longer fits, so the padding is 64 and the tail ends a second block.
    std::size_t pad = used_ < 56 ? 56 - used_ : 120 - used_;
    for (int i = 0; i < 8; ++i) tail[pad + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    // Ends exactly on a block boundary, so state_ is final afterwards.
    update(tail, pad + 8);
    for (int i = 0; i < 4; ++i) storeLe32(digest + 4 * i, state_[i]);
    reset();
}

void md5(const void* data, std::size_t length, std::uint8_t digest[Md5::kDigestSize]) {
    Md5 h;
    h.update(data, length);
    h.finish(digest);
}

}  // namespace net
