#pragma once
// The wheel game's settings holder: the level table's six functions (the
// numbers are in JfczRules), and on creation the seeds of its three stored
// strings and the three process-wide values read from them (JfczGame.h).
// The hall gets it on every build (its step "JfczDefine::getInstance").
#include <string>

#include "engine/base/Ref.h"

class JfczDefine : public engine::Ref {
public:
    static JfczDefine* getInstance();

    int launchBlackNum(int level) const;
    int speed(int level) const;
    int direction(int level) const;
    int startNums(int level) const;
    int BallType(int level) const;
    float blackScale(int level) const;

    // Sets the stored string `key` to `text` when it is "" (absent), then
    // flushes.
    static void setUserDefault(const std::string& key, const std::string& text);
    // Seeds "Jfcz_props", "Jfcz_setsound" and "Jfcz_setmusic", then loads
    // wheel::Jfcz_props, Jfcz_getsound and Jfcz_getmusic from the store.
    // Creation runs it; a test may run it again on a fresh store.
    void load();

private:
    JfczDefine() = default;
};
