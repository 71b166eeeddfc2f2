#pragma once
// The one game server of a benchmark program: started on first use, on free
// ports with a temporary database ("bench.db"), its log discarded (one line
// per connection is not what is measured); stopped when the program ends.
#include <string>
#include <vector>

#include "tests/support/GameServerProcess.h"

namespace testsupport {

// The game-server program: $GAME_SERVER, else ../server/game-server from
// this program's folder (the build tree's layout).
std::string gameServerFromBuild();

// The first call starts the server with these arguments after
// "--port 0 --db <folder>/bench.db"; later calls return the same one.
// Check error() before using it: empty when it listens.
const GameServerProcess& benchServer(const std::string& folderPrefix, const std::vector<std::string>& moreArgs);

}  // namespace testsupport
