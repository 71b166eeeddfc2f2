/*
 * Keeps one process-wide list of loopers and calls them from the visit of a single registry node.
 * The list stands apart from the node, so purging the node leaves it intact and dropLooper() works
 * without one. Adding, removing and visiting all go through the same lookup by pointer.
 */
#include "shell/CSceneManager.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace {

CSceneManager* g_sceneManager = nullptr;

std::vector<CLooper*>& loopers() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::vector<CLooper*> list;
    return list;
}

bool registered(const CLooper* looper) {
    const auto& list = loopers();
    return std::find(list.begin(), list.end(), looper) != list.end();
}

}  // namespace

CSceneManager* CSceneManager::sharedSceneManager() {
    if (!g_sceneManager) {
        auto* manager = new CSceneManager();
        manager->init();
        g_sceneManager = manager;  // the singleton keeps this first reference
        engine::Director::getInstance()->setNotificationNode(manager);
    }
    return g_sceneManager;
}

CSceneManager* CSceneManager::existingSceneManager() { return g_sceneManager; }

void CSceneManager::purgeSceneManager() {
    CSceneManager* manager = g_sceneManager;
    if (!manager) return;
    // Cleared before the release, so the global cannot point at a node that the release frees.
    g_sceneManager = nullptr;
    engine::Director* director = engine::Director::getInstance();
    if (director->getNotificationNode() == manager) director->setNotificationNode(nullptr);
    manager->release();
}

void CSceneManager::dropLooper(CLooper* looper) {
    auto& list = loopers();
    auto it = std::find(list.begin(), list.end(), looper);
    if (it != list.end()) list.erase(it);
}

void CSceneManager::addLooper(CLooper* looper) {
    if (!looper || registered(looper)) return;
    loopers().push_back(looper);
}

void CSceneManager::removeLooper(CLooper* looper) { dropLooper(looper); }

bool CSceneManager::hasLooper(const CLooper* looper) const { return registered(looper); }

std::size_t CSceneManager::getLooperCount() const { return loopers().size(); }

void CSceneManager::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                          uint32_t parentFlags) {
    // A looper may replace the notification node (this registry) meanwhile.
    engine::RefPtr<CSceneManager> keep(this);
    const std::vector<CLooper*> snapshot = loopers();
    for (CLooper* looper : snapshot) {
        // Checked again just before each call: with A, B, C in the snapshot, if A removes B, B is
        // skipped and C still runs. A looper added meanwhile waits for the next visit.
        if (registered(looper)) looper->loop();
    }
    Node::visit(renderer, parentTransform, parentFlags);
}
