#pragma once
// Collects the engine's log lines while it lives (from any thread).
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

class LogCapture {
public:
    LogCapture() {
        _previous = engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
    }
    ~LogCapture() { engine::setLogSink(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far; the capture starts empty again.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> lines;
        lines.swap(_lines);
        return lines;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    engine::LogSink _previous;
};
