#pragma once
// A full-screen node that groups a screen's content; positioned by its
// bottom-left corner.
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
