#include "shell/Helpers.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/scene/Node.h"

int getCurrentTime() {
    // The seconds field of the time of day; an int holds it until 2038.
    return static_cast<int>(std::floor(engine::wallTimeSeconds()));
}

engine::Node* getTopParentNode(engine::Node* node) {
    if (!node) return nullptr;
    while (node->getParent()) node = node->getParent();
    return node;
}

std::string unicode2Utf8(const char* text) { return text ? std::string(text) : std::string(); }
