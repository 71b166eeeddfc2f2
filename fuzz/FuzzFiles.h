#pragma once
// What the file readers' targets share. Readers that take a file name get the
// fuzzer's bytes through a file in a temporary folder of this process
// (removed at exit; in /dev/shm unless TMPDIR names another place). That
// folder is the engine's only search path and its writable path, and the
// texture and font caches find files through it as in the running engine.
// The engine's log is dropped (it would bury the fuzzer's own output) unless
// FUZZ_LOG is set.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Creates the folder and points the engine at it, once; ends with '/'.
const std::string& folder();
// Replaces `name` in the folder with the bytes; returns its full path.
std::string writeFile(const std::string& name, const uint8_t* data, size_t size);
// Empties the autorelease pool (objects made during one input).
void endOfInput();

}  // namespace fuzz
