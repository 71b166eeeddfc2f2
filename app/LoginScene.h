#pragma once
// The login splash, the first scene. It shows the splash picture, asks the
// host to log in when the network is up (else goes to the hall after 0.5 s)
// and, on the host's answer "kEventLoginCallBack", keeps the result, opens
// the hall 0.1 s later and runs the connection keeper's initialiser.
#include "engine/scene/Scene.h"

namespace engine {
class Ref;
}

class LoginScene : public engine::Scene {
public:
    static constexpr const char* kSplashPicture = "qarven.jpg";
    static constexpr float kSplashScale = 0.75f;
    static constexpr float kFirstStepDelay = 0.5f;  // before the login request or the hall
    static constexpr float kHallDelay = 0.1f;       // after the login answer
    static constexpr float kHallFadeTime = 0.5f;

    static LoginScene* create();

    bool init() override;
    // Logs in after 0.5 s when the host reports the network, else goes to the hall.
    void login();
    void delayLogin(float dt);
    // Replaces this scene by a new hall behind the tiled fade from the top-right.
    void intoHall(float dt);

    void onEnter() override;
    void onExit() override;
    // The host's login answer: an engine::Bool.
    void onLoginCallBack(engine::Ref* object);
};
