#pragma once
// The names a set of manifest files defines, across all of them: the first
// definition of a name holds; a later one, in the same file or another, is
// refused with the place of the first, so that a name two areas both claim
// fails the build instead of one silently winning.
#include <map>
#include <string>
#include <utility>

namespace manifests {

class ManifestNames {
public:
    // True when `name` is new among the names of its kind ("picture",
    // "sprite frame", "sound") and records where it is defined. False with
    // `error` set to "<kind> \"<name>\" is already defined at <file>:<line>".
    bool add(const std::string& kind, const std::string& name, const std::string& file, int line,
             std::string& error);

private:
    std::map<std::pair<std::string, std::string>, std::string> _places;  // (kind, name) -> "file:line"
};

}  // namespace manifests
