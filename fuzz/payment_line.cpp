// Fuzzes the payment port's line handling: the input (up to its first
// newline) is one request line. Three open orders exist, and the seeds hold
// correctly signed lines for them, so the fuzzer reaches the crediting
// itself; each is credited once. Every answer is one line, "OK <jewels>" or
// "ERR <reason>".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzServer.h"
#include "server/PaymentDesk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ServerParts& parts = fuzz::server();
    static gameserver::PaymentDesk desk = [&] {
        for (const char* id : {"GS1", "GS2", "GS3"}) {
            std::int64_t number = 0;
            parts.db->createOrder(id, 7, 1, 60, number);
        }
        return gameserver::PaymentDesk(*parts.db, "fuzz-secret");
    }();
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\n'));
    if (line.size() > gameserver::PaymentDesk::kMaxLine) return 0;  // the connection refuses it before

    const gameserver::PaymentDesk::Result r = desk.handle(line);
    if (r.line.empty() || r.line.back() != '\n' || r.line.find('\n') != r.line.size() - 1) std::abort();
    if (r.line.rfind("OK ", 0) != 0 && r.line.rfind("ERR ", 0) != 0) std::abort();
    if (r.credited != (r.line.rfind("OK ", 0) == 0)) std::abort();
    if (r.credited && (r.userId != 7 || r.balance < 60)) std::abort();
    return 0;
}
