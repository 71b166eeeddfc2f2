#pragma once
// The player's profile: filled from the host's profile callback, the jewel
// count also by the server's push "n74". Rendering thread only (the host's
// callback reaches it through the shell's pending-state slot).
#include <cstdint>
#include <string>

class UserData {
public:
    static UserData* getInstance();

    // Every field back to its default.
    void resetData();

    std::int64_t userId = 0;
    int gold = 0;           // the jewel count every jewel label shows
    int platformType = -1;  // the login platform's kind
    std::string nickname;   // UTF-8
    char sex = 'm';         // 'm' or 'f'
};
