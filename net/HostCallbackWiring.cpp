/*
 * Fills one callback table with lambdas that capture nothing and look up their singletons when
 * they are called, not when they are installed.
 */
#include "net/HostCallbackWiring.h"

#include "shell/HostCallbacks.h"
#include "engine/core/Director.h"
#include "net/CGameNetBean.h"
#include "net/MEntries.h"
#include "net/UserData.h"

void installHostCallbacks() {
    HostCallbacks callbacks;
    callbacks.setEntries = [](int port, const std::string& address) { MEntries::instance()->setEntry(port, address); };
    callbacks.setUserInfo = [](long long userId, const std::string& nickname, int sex, int jewels, int platformType) {
        UserData* user = UserData::getInstance();
        // The reset has to come before the assignments: run after them, it could wipe the profile
        // just stored.
        user->resetData();
        user->nickname = nickname;
        user->sex = sex == 1 ? 'm' : 'f';
        user->gold = jewels;
        user->userId = userId;
        user->platformType = platformType;
    };
    callbacks.handOver = [](const std::string& event, engine::Ref* object) {
        CGameNetBean::postNotificationThreadSafe(event.c_str(), object);
    };
    callbacks.exitGame = [] { engine::Director::getInstance()->end(); };
    setHostCallbacks(std::move(callbacks));
}
