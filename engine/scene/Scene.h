#pragma once
// The root of a screen: as large as the window, positioned by its
// bottom-left corner.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
