#include <gtest/gtest.h>

#include <string>

#include "net/codec/Md5.h"
#include "tests/net/Bytes.h"

namespace {

using nettest::toHex;

std::string digestOf(const std::string& message) {
    std::uint8_t d[net::Md5::kDigestSize];
    net::md5(message.data(), message.size(), d);
    return toHex(d, sizeof d);
}

struct Vector {
    std::string message;
    const char* digest;
};

// The test suite of RFC 1321, plus a million 'a' (many blocks in one update).
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
};

TEST(Md5, PublishedVectors) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(digestOf(v.message), v.digest) << "message of " << v.message.size() << " bytes";
    }
}

TEST(Md5, PiecewiseUpdatesGiveTheSameDigest) {
    // Piece sizes around the 64-byte block and the 56-byte padding limit.
    const std::string message = kVectors[6].message + kVectors[5].message + kVectors[6].message;
    for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u}) {
        net::Md5 h;
        for (std::size_t at = 0; at < message.size(); at += piece) {
            h.update(message.data() + at, std::min(piece, message.size() - at));
        }
        std::uint8_t d[net::Md5::kDigestSize];
        h.finish(d);
        EXPECT_EQ(toHex(d, sizeof d), digestOf(message)) << "pieces of " << piece;
        // finish starts over: the next digest is of the empty message.
        h.finish(d);
        EXPECT_EQ(toHex(d, sizeof d), kVectors[0].digest);
    }
}

}  // namespace
