#pragma once
// The engine's debug log: printf-style lines to one sink. The default sink
// writes to standard error; tests install their own to read the lines.
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Formats one line (without a trailing newline) and hands it to the sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Same, for a line with a tag (the Android log's tag; "main" at start-up).
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink; returns the previous one. An empty sink restores the default.
LogSink setLogSink(LogSink sink);

}  // namespace engine
