/*
 * Builds the server's parts on the first call, aborting if the database cannot be opened, and
 * returns that same object afterwards.
 */
#include "fuzz/FuzzServer.h"

#include <cstdlib>
#include <string>

#include "fuzz/FuzzFiles.h"

namespace fuzz {

ServerParts& server() {
    static ServerParts* parts = [] {
        auto* p = new ServerParts();
        std::string error;
        p->db = gameserver::Database::open(folder() + "server.db", 20, error);
        if (!p->db) std::abort();
        return p;
    }();
    return *parts;
}

}  // namespace fuzz
