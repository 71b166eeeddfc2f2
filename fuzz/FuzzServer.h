#pragma once
// What the server's targets share: the server's store in a database file of
// the fuzz folder, opened once, with the built-in catalogue, props and
// configuration text around it.
#include "server/Catalogue.h"
#include "server/ConfigText.h"
#include "server/Database.h"
#include "server/ItemTable.h"

namespace fuzz {

struct ServerParts {
    gameserver::Catalogue catalogue = gameserver::Catalogue::defaults();
    gameserver::ItemTable items = gameserver::ItemTable::defaults();
    gameserver::ConfigText config = gameserver::ConfigText::defaults();
    std::unique_ptr<gameserver::Database> db;
};

ServerParts& server();

}  // namespace fuzz
