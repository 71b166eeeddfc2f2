#pragma once
// Values the host gives once at launch and keeps for the whole run, and the
// host's notice text.
#include <mutex>
#include <string>

extern int g_game_version;      // frame header of every request; 20 until the host answers
extern int g_game_id;           // requests that carry the game id; 1
extern int game_store_type;     // 1: props bought with jewels, 2: given after a rewarded video
extern int game_exit_type;      // read by the games' back-key handlers; 2
extern bool g_is_login_success; // the login answer

// A text written on the host's thread and read on the rendering thread.
class SharedText {
public:
    void set(std::string text);
    std::string get() const;

private:
    mutable std::mutex _mutex;
    std::string _text;
};

// The host's notice text (showNotice); nothing displays it.
extern SharedText g_notice_text;
