/*
 * Produces the JSON text handed to clients, from built-in settings or from a file that is parsed,
 * checked and written out again in compact form.
 */
#include "server/ConfigText.h"

#include <nlohmann/json.hpp>

#include "server/JsonFile.h"

namespace gameserver {

namespace {

// The client's body limit for one text.
constexpr std::size_t kMaxTextBytes = 65535;

}  // namespace

ConfigText ConfigText::defaults() {
    ConfigText c;
    // Interstitials from level 3 on, every third level; splash on; banner on.
    c.text_ = nlohmann::json{{"minLeven", 2}, {"levelInterval", 3}, {"splashOn", 1}, {"bannerOff", 0}}.dump();
    return c;
}

bool ConfigText::load(const std::string& path, ConfigText& out, std::string& error) {
    nlohmann::json doc;
    if (!readJsonFile(path, doc, error)) return false;
    if (!doc.is_object()) {
        error = path + ": must be a JSON object";
        return false;
    }
    for (const char* name : {"minLeven", "levelInterval", "splashOn", "bannerOff"}) {
        auto it = doc.find(name);
        // A missing setting passes; one that is present must be a JSON integer, so 3 is accepted
        // while 3.0, "3" and true are refused.
        if (it != doc.end() && !it->is_number_integer()) {
            error = path + ": \"" + name + "\" must be an integer";
            return false;
        }
    }
    // The limit applies to the compact text, so whitespace in the file does not count.
    std::string text = doc.dump();
    if (text.size() > kMaxTextBytes) {
        error = path + ": longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return false;
    }
    out.text_ = std::move(text);
    return true;
}

}  // namespace gameserver
