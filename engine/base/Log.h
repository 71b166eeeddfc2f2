#pragma once
// The engine's debug log: printf-style lines to one sink. The default sink
// writes to standard error; tests install their own to read the lines.
//
// A flood of one line costs neither disk nor much time: each text is let
// through at most LogRepeatFilter::kRepeatsPerSecond times in a second; the
// rest are counted and summed up in one line "<text> … repeated N times"
// once that second is over. Every line still reaches the sink at least once
// a second for as long as it keeps coming.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Formats one line (without a trailing newline) and hands it to the sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Same, for a line with a tag (the Android log's tag; "main" at start-up).
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink; returns the previous one. An empty sink restores the
// default. Counts of collapsed lines go to the old sink first.
LogSink setLogSink(LogSink sink);

// The collapsing of repeated lines, on a clock the caller gives (seconds).
// Not thread-safe: the log holds its own under its lock.
class LogRepeatFilter {
public:
    static constexpr int kRepeatsPerSecond = 10;
    // Texts counted at once; beyond them, new texts pass uncounted.
    static constexpr std::size_t kMaxTracked = 256;

    // Appends to `out` what to write for `line` at `now`: the summaries of
    // texts whose second has passed, then the line unless it is collapsed.
    void filter(const std::string& line, double now, std::vector<std::string>& out);
    // Appends the summaries of every text still counting and forgets them all.
    void flush(std::vector<std::string>& out);

    static std::string summary(const std::string& line, long count);

private:
    struct Count {
        double since = 0;
        int written = 0;
        long collapsed = 0;
    };
    void expire(double now, std::vector<std::string>& out);

    std::unordered_map<std::string, Count> _counts;
    std::deque<std::string> _order;  // texts by the start of their second
};

}  // namespace engine
