#pragma once
// HMAC-SHA256 for the payment service: the payment side proves that it knows
// the shared secret by signing the order id.
#include <string>

namespace gameserver {

// Lower-case hex of HMAC-SHA256(secret, message).
std::string hmacSha256Hex(const std::string& secret, const std::string& message);

// True when hexMac (64 hex digits, either case) is the MAC of message under
// secret. The comparison takes the same time wherever the first difference is.
bool verifyHmacSha256Hex(const std::string& secret, const std::string& message, const std::string& hexMac);

}  // namespace gameserver
