/*
 * Computes an HMAC-SHA256 and writes it as lower-case hex, or checks hex digits received from
 * outside against a MAC computed afresh. Both public functions go through the same helper, so they
 * cannot disagree on key, hash or length. The check turns the digits back into raw bytes before it
 * compares, which is why either letter case passes.
 */
#include "server/Hmac.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>

namespace gameserver {

namespace {

constexpr unsigned kMacSize = 32;

bool mac(const std::string& secret, const std::string& message, unsigned char out[kMacSize]) {
    unsigned int length = 0;
    return HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
                reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length) != nullptr &&
           length == kMacSize;
}

// Gives -1 for a character that is no hex digit, so callers must test the sign before they use the
// value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string hmacSha256Hex(const std::string& secret, const std::string& message) {
    unsigned char digest[kMacSize];
    // An empty text tells the caller that the MAC failed; success gives 64 digits.
    if (!mac(secret, message, digest)) return std::string();
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool verifyHmacSha256Hex(const std::string& secret, const std::string& message, const std::string& hexMac) {
    // With exactly 64 characters the index 2 * i + 1 ends at 63, inside the text.
    if (hexMac.size() != 2 * kMacSize) return false;
    unsigned char given[kMacSize];
    for (unsigned i = 0; i < kMacSize; ++i) {
        int high = hexValue(hexMac[2 * i]);
        int low = hexValue(hexMac[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // "a7" becomes 10 * 16 + 7 = 167.
        given[i] = static_cast<unsigned char>(high * 16 + low);
    }
    unsigned char expected[kMacSize];
    if (!mac(secret, message, expected)) return false;
    return CRYPTO_memcmp(given, expected, kMacSize) == 0;
}

}  // namespace gameserver
