#pragma once
// The timed message bubble: a label on a nine-slice background that fades
// in over 0.5 s, stays `seconds`, fades out over 0.5 s and removes itself.
// Every bubble is an ordinary node owned by its parent; several may stand at
// once.
#include <string>

namespace engine {
class Node;
}

class GameToast {
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr int kZOrder = 9999;

    static GameToast* getInstance();

    // Adds one bubble with the text to `parent` at (x, y); returns it (null
    // when the parent is null or the bubble cannot be made).
    engine::Node* toast(engine::Node* parent, const std::string& text, float seconds, float x, float y);
};
