#pragma once
// Replacing a file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder, are synced to
// disk, and the temporary file is then renamed over the target.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// Called after the temporary file is complete and synced, just before the
// rename; returning false abandons the write (the target stays as it was).
using BeforeRenameHook = std::function<bool()>;

// True when `path` now holds exactly `data`. On failure the target is
// untouched, the temporary file is removed and `error` (when given) says why.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error = nullptr, const BeforeRenameHook& beforeRename = nullptr);

// The prefix of the temporary files writeFileAtomically makes for `path`
// (path + ".tmp-"), for cleaning up after a crash.
std::string atomicTempPrefix(const std::string& path);

}  // namespace engine
