#pragma once
// One decoded command from the server, as the object of its event. The
// package owns the command and its body; observers check the object's type
// and `cmd.get_cmd_name()` before reading the body, and keep nothing of it
// after they return unless they retain the package.
#include "engine/base/Ref.h"
#include "net/codec/DataXCmd.h"

class PokerInputPackage : public engine::Ref {
public:
    // A new package with one reference (not autoreleased); null when out of memory.
    static PokerInputPackage* create();

    DataXCmd cmd;

    // The package when the object is one named `name`, else null.
    static PokerInputPackage* from(engine::Ref* object, const char* name);

private:
    PokerInputPackage() = default;
};
