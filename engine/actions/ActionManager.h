#pragma once
// Runs the actions of every node, once per frame. A node is retained while
// it has actions. Actions added during a frame's step start with the next
// frame. Removing actions (of any target, all of them too) from inside an
// action's call-back is safe: what is removed is released after the step,
// so a node removed by its own action stays alive until the step ends.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. `paused` applies when the target has
    // no actions yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        Action* action;
        uint64_t born;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Slot> actions;
        bool paused = false;
        bool removed = false;
        bool hasHoles = false;  // slots emptied during an update
    };

    Element* find(const Node* target) const;
    // Takes the target's map entry out, keeping it for the next target.
    void forget(std::unordered_map<const Node*, Element*>::iterator entry);
    void removeSlot(Element* e, std::size_t index);
    void removeElement(Element* e);
    void purge();

    std::vector<std::unique_ptr<Element>> _elements;  // in order of first action
    std::unordered_map<const Node*, Element*> _byTarget;
    // Elements and map entries of targets gone, kept for new ones (a screen
    // that starts many short actions at once then allocates nothing).
    static constexpr size_t kSpares = 512;
    std::vector<std::unique_ptr<Element>> _spareElements;
    std::vector<std::unordered_map<const Node*, Element*>::node_type> _spareEntries;
    std::vector<Action*> _releaseAfterUpdate;
    std::vector<Node*> _releaseTargetsAfterUpdate;
    bool _updating = false;
    bool _dirty = false;  // removed elements await purge()
    uint64_t _tick = 0;
};

}  // namespace engine
