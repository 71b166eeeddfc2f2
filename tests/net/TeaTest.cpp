/*
 * Checks the TEA codec at two levels: the block function, which works on a pair of 32-bit words,
 * and the buffer functions, which work on bytes. Published vectors pin the key and byte order,
 * which a round trip alone could not, since an error made in both directions cancels out. The
 * remaining tests cover the filling of a partial last block, agreement between buffers and single
 * blocks, and the refusal of sizes that do not fit.
 */
#include <gtest/gtest.h>

#include "net/codec/Tea.h"
#include "tests/net/Bytes.h"

namespace {

using nettest::Bytes;
using nettest::hex;
using nettest::toHex;

// Published vectors, as bytes: words are little-endian, so the all-zero
// vector's result words 0x41ea3a0a 0x94baa940 appear byte-reversed.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};
const Vector kVectors[] = {
    {"00000000000000000000000000000000", "0000000000000000", "0a3aea4140a9ba94"},
    {"0965431166443925513a16100a08126e", "6c6f6e6765725f746573745f76656374",  // "longer_test_vect"
     "be7abb81952d1f1edd89a1250421df95"},
};

TEST(Tea, PublishedVectors) {
    for (const Vector& v : kVectors) {
        const Bytes key = hex(v.key), plain = hex(v.plain);
        net::Tea tea(key.data());
        Bytes out(plain.size());
        std::size_t n = 0;
        ASSERT_TRUE(tea.encipher(plain.data(), plain.size(), out.data(), out.size(), n));
        EXPECT_EQ(n, plain.size());
        EXPECT_EQ(toHex(out), nettest::norm(v.cipher));
        Bytes back(out.size());
        ASSERT_TRUE(tea.decipher(out.data(), out.size(), back.data(), back.size()));
        EXPECT_EQ(back, plain);
    }
}

TEST(Tea, TheBlockFunctionWorksOnWords) {
    const Bytes zero(16, 0);
    net::Tea tea(zero.data());
    std::uint32_t v0 = 0, v1 = 0;
    tea.encipherBlock(v0, v1);
    EXPECT_EQ(v0, 0x41ea3a0au);
    EXPECT_EQ(v1, 0x94baa940u);
    tea.decipherBlock(v0, v1);
    EXPECT_EQ(v0, 0u);
    EXPECT_EQ(v1, 0u);
}

TEST(Tea, APartialLastBlockIsFilledWithSixes) {
    const Bytes key = hex("00112233445566778899aabbccddeeff");
    net::Tea tea(key.data());
    // The sizes fall on and around block borders. 13 bytes, for example, become (13 + 7) / 8 * 8 =
    // 16, the last three being 0x36, the character '6'. Deciphering returns this filling too, so
    // the plain length has to be known from elsewhere.
    for (std::size_t n : {0u, 1u, 7u, 8u, 13u, 16u, 21u}) {
        Bytes plain(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 1);
        Bytes out(net::Tea::paddedSize(n));
        // Starts at a value no size here produces, so the empty message must really set it to 0.
        std::size_t written = 99;
        ASSERT_TRUE(tea.encipher(plain.data(), n, out.data(), out.size(), written));
        ASSERT_EQ(written, (n + 7) / 8 * 8);
        Bytes back(written);
        ASSERT_TRUE(tea.decipher(out.data(), written, back.data(), back.size()));
        Bytes expected = plain;
        expected.resize(written, 0x36);
        EXPECT_EQ(back, expected) << n << " plain bytes";
    }
}

TEST(Tea, BuffersOfManyBlocksMatchTheBlockFunction) {
    const Bytes key = hex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    net::Tea tea(key.data());
    for (std::size_t blocks = 0; blocks <= 9; ++blocks) {
        Bytes plain(blocks * 8);
        for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 91 + blocks);
        Bytes out(plain.size());
        std::size_t written = 0;
        ASSERT_TRUE(tea.encipher(plain.data(), plain.size(), out.data(), out.size(), written));
        // Each block is enciphered alone from its plain words, so a match for every block shows
        // that no block depends on the one before it.
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::uint8_t* p = plain.data() + 8 * b;
            // The top byte is made unsigned before the shift; as an int, a byte of 0x80 or more
            // shifted by 24 would reach the sign bit.
            std::uint32_t v0 = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
            std::uint32_t v1 = p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24;
            tea.encipherBlock(v0, v1);
            const std::uint8_t* c = out.data() + 8 * b;
            EXPECT_EQ(v0, c[0] | c[1] << 8 | c[2] << 16 | static_cast<std::uint32_t>(c[3]) << 24) << blocks << "/" << b;
            EXPECT_EQ(v1, c[4] | c[5] << 8 | c[6] << 16 | static_cast<std::uint32_t>(c[7]) << 24) << blocks << "/" << b;
        }
        Bytes back(out.size());
        ASSERT_TRUE(tea.decipher(out.data(), out.size(), back.data(), back.size()));
        EXPECT_EQ(back, plain) << blocks << " blocks";
    }
}

TEST(Tea, RefusesWhatDoesNotFit) {
    const Bytes key(16, 7);
    net::Tea tea(key.data());
    Bytes buf(32, 1);
    std::size_t written = 0;
    // Input and output are the same buffer, so the next line can tell that a refusal leaves the
    // data as it was.
    EXPECT_FALSE(tea.encipher(buf.data(), 9, buf.data(), 15, written)) << "9 bytes need 16";
    EXPECT_EQ(buf, Bytes(32, 1)) << "nothing written";
    EXPECT_FALSE(tea.decipher(buf.data(), 20, buf.data(), 32)) << "not a multiple of 8";
    EXPECT_FALSE(tea.decipher(buf.data(), 16, buf.data(), 8)) << "larger than the output";
    // 9 bytes fill exactly 16 once padded. This call overwrites buf, so it has to follow the check
    // for untouched contents.
    EXPECT_TRUE(tea.encipher(buf.data(), 9, buf.data(), 16, written)) << "in place";
}

}  // namespace
