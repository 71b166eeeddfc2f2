/*
 * Keeps the version function in one atomic pointer, loaded once per query; with none installed,
 * yields 0.
 */
#include "net/codec/GameVersion.h"

#include <atomic>

namespace net {
namespace {

std::atomic<GameVersionSource> source{nullptr};

}  // namespace

void setGameVersionSource(GameVersionSource s) { source.store(s); }

std::uint32_t currentGameVersion() {
    GameVersionSource s = source.load();
    return s ? s() : 0;
}

}  // namespace net
