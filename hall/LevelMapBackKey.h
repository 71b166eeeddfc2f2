#pragma once
// The back key of a level map screen. kNothingOpen: nothing open over the
// map, the back key returns to a new hall. kDialogOpen: a dialog was opened
// over the map; the back key removes the map's dialogs by tag (those still
// there) and goes back to kNothingOpen. A dialog closed by its own buttons
// leaves kDialogOpen, so then the first back key only resets the state and
// the second one leaves.
#include <utility>
#include <vector>

namespace engine {
class Node;
}

class LevelMapBackKey {
public:
    static constexpr int kNothingOpen = 2;
    static constexpr int kDialogOpen = 1;

    explicit LevelMapBackKey(std::vector<int> dialogTags) : _dialogTags(std::move(dialogTags)) {}

    int state() const { return _state; }
    void dialogOpened() { _state = kDialogOpen; }
    // Back on the map screen `screen` (the dialogs' parent).
    void onBack(engine::Node* screen);

private:
    std::vector<int> _dialogTags;
    int _state = kNothingOpen;
};
