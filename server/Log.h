#pragma once
// The server's log: one line per event on standard error, with the local time
// in front. Standard output is kept for the one "listening" line that scripts
// read.
namespace gameserver {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace gameserver
