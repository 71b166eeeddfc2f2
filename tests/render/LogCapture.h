/*
 * Swaps the engine's log sink for one that appends to a public vector, and puts the earlier sink
 * back on destruction, so nested captures must end in reverse order.
 */
#pragma once
// Collects the engine's log lines for the life of the object.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

class LogCapture {
public:
    LogCapture() {
        // The sink keeps this object's address, so the capture must stay where it was made.
        _previous = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(_previous); }
    size_t countContaining(const std::string& text) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    std::vector<std::string> lines;

private:
    engine::LogSink _previous;
};
