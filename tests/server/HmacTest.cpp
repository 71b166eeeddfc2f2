// The payment MAC against a published test vector (RFC 4231, case 2).
#include <gtest/gtest.h>

#include <cctype>

#include "server/Hmac.h"

namespace {

const std::string kKey = "Jefe";
const std::string kMessage = "what do ya want for nothing?";
const std::string kMac = "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";

TEST(GameServerHmac, MatchesThePublishedVector) { EXPECT_EQ(gameserver::hmacSha256Hex(kKey, kMessage), kMac); }

// The hex digits may be in either case, but there must be exactly 64 of them. The 65-digit case
// begins with the whole right MAC, so a comparison of only the first 64 would let it through.
TEST(GameServerHmac, VerifiesOnlyTheExactMac) {
    struct Case {
        const char* what;
        std::string mac;
        bool accepted;
    };
    std::string upper = kMac, changed = kMac;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The right MAC starts with '5', so this is sure to differ while staying valid hex.
    changed[0] = '6';
    const Case cases[] = {
        {"exact", kMac, true},
        {"upper case", upper, true},
        {"first digit changed", changed, false},
        {"one digit short", kMac.substr(1), false},
        {"one digit more", kMac + "0", false},
        {"not hex", std::string(64, 'g'), false},
        {"empty", "", false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(gameserver::verifyHmacSha256Hex(kKey, kMessage, k.mac), k.accepted) << k.what;
    }
}

}  // namespace
