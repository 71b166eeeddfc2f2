#pragma once
// Small helpers of the shell.
#include <string>

namespace engine {
class Node;
}

// The wall-clock time in whole seconds (the engine's clock, virtual in tests).
int getCurrentTime();

// The root of the node's tree: the node itself when it has no parent; null for null.
engine::Node* getTopParentNode(engine::Node* node);

// A string of a NUL-terminated UTF-8 text, unchanged ("" for null).
std::string unicode2Utf8(const char* text);
