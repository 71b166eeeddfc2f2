/*
 * Grants a name to its first claimant within a kind and tells later ones where that was.
 */
#include "tools/manifests/ManifestNames.h"

namespace manifests {

bool ManifestNames::add(const std::string& kind, const std::string& name, const std::string& file, int line,
                        std::string& error) {
    // emplace() leaves an existing entry alone, so at->second is still the first place.
    const auto [at, added] = _places.emplace(std::make_pair(kind, name), file + ":" + std::to_string(line));
    if (added) return true;
    error = kind + " \"" + name + "\" is already defined at " + at->second;
    return false;
}

}  // namespace manifests
