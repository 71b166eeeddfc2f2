/*
 * Makes the event object for a decoded command, and lets an observer recover it only when both
 * type and name match.
 */
#include "net/PokerInputPackage.h"

#include <new>

PokerInputPackage* PokerInputPackage::create() { return new (std::nothrow) PokerInputPackage(); }

PokerInputPackage* PokerInputPackage::from(engine::Ref* object, const char* name) {
    auto* package = dynamic_cast<PokerInputPackage*>(object);
    if (!package || !name || package->cmd.get_cmd_name() != name) return nullptr;
    return package;
}
