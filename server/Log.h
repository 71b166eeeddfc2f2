#pragma once
// The server's log: one line per event on standard error, with the local time
// in front. Standard output is kept for the one "listening" line that scripts
// read. A line repeated many times a second (a flood of refused connections
// from one host) is collapsed into a count, as the client's log does.
namespace gameserver {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the counts of lines still being collapsed (at the end of the run).
void flushLog();

}  // namespace gameserver
