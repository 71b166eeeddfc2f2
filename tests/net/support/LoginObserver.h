#pragma once
// What the login scene does with the host's answer, for tests that drive the
// server client without the scene: store the flag and start the keeper.
#include "shell/HostGlobals.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "net/NetNode.h"

class LoginObserver : public engine::Ref {
public:
    LoginObserver() {
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [](engine::Ref* object) {
                auto* ok = dynamic_cast<engine::Bool*>(object);
                if (!ok) return;
                g_is_login_success = ok->getValue();
                NetNode::instance()->init();
            },
            "kEventLoginCallBack");
    }
    ~LoginObserver() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
};
