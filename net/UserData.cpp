/*
 * Keeps one shared profile; a reset assigns defaults in place, so held pointers stay valid.
 */
#include "net/UserData.h"

UserData* UserData::getInstance() {
    static UserData data;
    return &data;
}

void UserData::resetData() { *this = UserData(); }
