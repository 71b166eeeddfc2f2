#pragma once
// The frame tick: a node outside every scene that drives the game connection
// once in every frame, from the engine's scheduler.
#include "engine/scene/Node.h"

class GlobalSchedule : public engine::Node {
public:
    // Makes the tick node (once; a second call only arms it again). The
    // arguments have no effect.
    static void startSchedule(float interval = 0, float delay = 0);
    // Drives the game connection.
    void globalUpdate(float dt);

    static GlobalSchedule* m_pSchedule;

private:
    GlobalSchedule() = default;
    void arm();
};
