#pragma once
// The application object. At launch it sets up the view and the frame loop,
// runs the login scene, starts the frame tick and reads the four run-wide
// host values; going to the background or back only stops or restarts the
// frame loop; its destruction takes the connection keeper down.
#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 540;
    static constexpr float kDesignHeight = 960;

    AppDelegate() = default;
    ~AppDelegate() override;

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
