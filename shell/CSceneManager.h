#pragma once
// The looper registry: a node that, once made, is the engine's notification
// node, so that its visit runs in every frame after the running scene has
// been drawn; the visit calls loop() of every registered looper in
// registration order. It does not own the loopers.
//
// A looper may register or unregister loopers, or replace the notification
// node, from inside its loop(): the visit works on a snapshot of the list,
// skips loopers that left it meanwhile, and keeps the registry alive.
#include <vector>

#include "shell/CLooper.h"
#include "engine/scene/Node.h"

class CSceneManager : public engine::Node {
public:
    // The registry, made on first use; making it installs it as the
    // notification node.
    static CSceneManager* sharedSceneManager();
    // Forgets the registry (taking it out of the notification node slot when
    // it is still there); the next sharedSceneManager() makes and installs a
    // new one. The registered loopers stay registered: the list lives for the
    // whole run, like the loopers themselves.
    static void purgeSceneManager();
    // The registry when one exists, else null (makes nothing).
    static CSceneManager* existingSceneManager();
    // Unregisters a looper that is going away, whether or not a registry exists.
    static void dropLooper(CLooper* looper);

    // Appends the looper unless it is registered already.
    void addLooper(CLooper* looper);
    // Removes the first entry equal to it.
    void removeLooper(CLooper* looper);
    bool hasLooper(const CLooper* looper) const;
    std::size_t getLooperCount() const;

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

private:
    CSceneManager() = default;
};
