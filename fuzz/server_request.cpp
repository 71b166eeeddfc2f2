// Fuzzes the server's request handling: the first byte picks the request
// (c74 to c82, or a name no client sends), the second the player (0 is not
// logged in), the rest is the typed body as the client sent it. Every reply
// must encode into a frame; a balance the server reports is never negative.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzServer.h"
#include "net/codec/XLDataX.h"
#include "server/Framing.h"
#include "server/GameService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"c74", "c75", "c76", "c77", "c78", "c79", "c80", "c81", "c82", "c99"};
    if (size < 2 || size > INT_MAX) return 0;
    fuzz::ServerParts& parts = fuzz::server();
    static gameserver::GameService game(*parts.db, parts.catalogue, parts.items, parts.config);

    const char* name = names[data[0] % (sizeof names / sizeof names[0])];
    const std::int64_t user = data[1] % 4;
    int length = static_cast<int>(size - 2);
    std::unique_ptr<XLDataX> body = XLDataX::DecodeFrom(data + 2, length);
    if (!body) body = std::make_unique<XLDataX>();

    gameserver::Answer answer;
    game.handle(user, name, *body, answer);
    gameserver::OutputQueue out;
    for (gameserver::Reply& reply : answer.replies) {
        if (!gameserver::appendFrame(out, reply.name, user, 20, std::move(reply.body))) std::abort();
    }
    if (answer.balanceChanged && answer.balance < 0) std::abort();
    return 0;
}
