#pragma once
// The command line of game-server.
#include <cstdint>
#include <string>

namespace gameserver {

struct Options {
    int port = -1;  // required; 0 picks a free port
    std::string db;  // required
    std::string bind = "127.0.0.1";
    std::string catalogue, config, items;  // empty: the built-in ones
    int payPort = 0;  // 0 picks a free port
    std::string paySecretFile;  // empty: payments cannot be completed
    int startJewels = 20;
    // Seconds a connection may hold an unfinished frame after its last byte.
    int frameTimeout = 10;
    // Game connections one remote address may hold at once.
    int perAddress = 64;
};

enum class ParseResult { Run, Help, Error };

// Reads "--name value" and "--name=value" forms. Error sets error to a text
// for the user.
ParseResult parseOptions(int argc, char** argv, Options& out, std::string& error);

const char* helpText();

}  // namespace gameserver
