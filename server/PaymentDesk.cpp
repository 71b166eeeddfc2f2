/*
 * Checks one line from the payment side and, if its signature holds, has the database complete the
 * order. The checks run from cheap to costly: form, configured secret, MAC, and only then storage,
 * so an unsigned request learns nothing about which orders exist. The result carries both the
 * answer line and the credited player's new balance, for the caller to pass on to that player.
 */
#include "server/PaymentDesk.h"

#include <sys/stat.h>

#include <cinttypes>
#include <fstream>

#include "server/Database.h"
#include "server/Hmac.h"
#include "server/Log.h"

namespace gameserver {

namespace {

constexpr std::size_t kMaxOrderId = 64;
constexpr std::size_t kMaxSecret = 4096;

bool isOrderIdChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

// Limits the id to plain ASCII letters, digits, '-' and '_', at most 64 of them, so it can go into
// a log line without breaking it.
bool plausibleOrderId(const std::string& id) {
    if (id.empty() || id.size() > kMaxOrderId) return false;
    for (char c : id) {
        if (!isOrderIdChar(c)) return false;
    }
    return true;
}

// Leaves credited at false, so the caller announces no balance.
PaymentDesk::Result refusal(const char* reason) { return {std::string("ERR ") + reason + "\n"}; }

}  // namespace

PaymentDesk::PaymentDesk(Database& db, std::string secret) : db_(db), secret_(std::move(secret)) {}

PaymentDesk::Result PaymentDesk::handle(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    // Exactly three words separated by single spaces.
    const std::size_t a = line.find(' ');
    const std::size_t b = a == std::string::npos ? std::string::npos : line.find(' ', a + 1);
    // In "COMPLETE ab12 ff" the spaces are at 8 and 13, which makes the id the 4 characters from 9
    // on. A doubled space after the command gives an empty id, refused just below.
    if (b == std::string::npos || line.find(' ', b + 1) != std::string::npos || line.compare(0, a, "COMPLETE") != 0) {
        return refusal("syntax");
    }
    const std::string orderId = line.substr(a + 1, b - a - 1);
    const std::string mac = line.substr(b + 1);
    if (!plausibleOrderId(orderId)) return refusal("syntax");

    if (secret_.empty()) return refusal("disabled");  // said once at start-up
    if (!verifyHmacSha256Hex(secret_, orderId, mac)) {
        logLine("payment: order %s: wrong MAC, refused", orderId.c_str());
        return refusal("bad-mac");
    }
    Database::CompletedOrder done;
    switch (db_.completeOrder(orderId, done)) {
        case Database::Outcome::Done: {
            logLine("payment: order %s completed: %d jewels for user %" PRId64, orderId.c_str(), done.jewels,
                    done.userId);
            Result r{"OK " + std::to_string(done.jewels) + "\n", true, done.userId, done.balance};
            return r;
        }
        case Database::Outcome::Unknown:
            logLine("payment: order %s unknown", orderId.c_str());
            return refusal("unknown-order");
        case Database::Outcome::AlreadyDone:
            logLine("payment: order %s completed before, refused", orderId.c_str());
            return refusal("already-completed");
        default:
            return refusal("storage");
    }
}

// Sets secret only on success; the file's permissions lead to a warning, not to a failure.
bool readSecretFile(const std::string& path, std::string& secret, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    char c;
    while (text.size() <= kMaxSecret && in.get(c)) text += c;
    // The loop stops at 4097 bytes, enough to tell that the file is too long without reading the
    // rest. Trailing whitespace counts here because it is cut off later.
    if (text.size() > kMaxSecret) {
        error = path + ": longer than " + std::to_string(kMaxSecret) + " bytes, not a secret file";
        return false;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    if (text.empty()) {
        error = path + ": empty";
        return false;
    }
    struct stat st {};
    // 077 masks the permission bits of group and others: mode 0640 leaves 040 and warns, 0600
    // leaves 0.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        logLine("payment: warning: %s can be read by other users", path.c_str());
    }
    secret = std::move(text);
    return true;
}

}  // namespace gameserver
