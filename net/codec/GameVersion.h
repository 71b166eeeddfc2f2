#pragma once
// Where new requests take the game version of their frame header from. The
// application shell owns that value (the host tells it at start-up) and plugs
// in a function that returns it; until then requests carry 0.
#include <cstdint>

namespace net {

using GameVersionSource = std::uint32_t (*)();

// Installs the source; null restores the default (always 0). Call it once at
// start-up, before the first request is built.
void setGameVersionSource(GameVersionSource source);

// The game version a request built now carries.
std::uint32_t currentGameVersion();

}  // namespace net
