#pragma once
// The end bonus's effects: the particle burst of each bonus tick, flying from
// the steps to the score along the parabola of ElsfkParabola.
namespace engine {
class ActionInterval;
class Node;
}  // namespace engine

class ElsfkParabola {
public:
    // A Bézier flight of `seconds` to (20, 921) with the control points
    // (height + 241, height + 780) and (20, height + 780), eased out (sine).
    static engine::ActionInterval* createUp(float seconds, float height);
};

class ElsfkEffect {
public:
    // A flower burst of 300 additive particles at (462, 639) that flies to
    // the score in 1 s; added to `layer` at z-order 1 with tag 1. The burst
    // stops emitting when it arrives and leaves when its last particle dies.
    static void gameSuc(engine::Node* layer);
};
