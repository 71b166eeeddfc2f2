#pragma once
// The configuration text every client receives after its first request: a
// JSON object whose advertisement settings ("minLeven", "levelInterval",
// "splashOn", "bannerOff") the client reads; other keys pass through.
#include <string>

namespace gameserver {

class ConfigText {
public:
    static ConfigText defaults();
    // A JSON object; the four settings, where present, must be integers.
    // False with an error naming the file.
    static bool load(const std::string& path, ConfigText& out, std::string& error);

    // The compact JSON text sent to clients.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace gameserver
