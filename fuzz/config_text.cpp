// Fuzzes the configuration text the server sends (the text of "s745"): it is
// stored as the client stores it, then every advertisement decision that
// reads it is taken (splash, banner, interstitials at a range of levels,
// the negative and extreme ones included).
#include <climits>
#include <cstdint>
#include <string>

#include "fuzz/FuzzClient.h"
#include "shell/GameJsonConfData.h"
#include "shell/HostBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::client();
    GameJsonConfData::getInstance()->setJsonText(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"minLeven", "levelInterval", "splashOn", "bannerOff", ""})
        GameJsonConfData::getInstance()->getIntValue(name);
    xGetSplash();
    xGetBanner();
    xCloseBanner();
    for (int level : {INT_MIN, -1, 0, 1, 2, 3, 5, 6, 7, 12, 75, INT_MAX}) xGetInsert(level);
    return 0;
}
