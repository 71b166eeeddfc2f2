/*
 * Defines the run-wide values with their starting defaults, and the locked text whose get returns
 * a copy made under the lock.
 */
#include "shell/HostGlobals.h"

#include <utility>

int g_game_version = 20;
int g_game_id = 1;
int game_store_type = 2;
int game_exit_type = 2;
bool g_is_login_success = false;

SharedText g_notice_text;

void SharedText::set(std::string text) {
    std::lock_guard<std::mutex> lock(_mutex);
    _text = std::move(text);
}

std::string SharedText::get() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _text;
}
