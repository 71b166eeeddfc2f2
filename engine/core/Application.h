#pragma once
// The application life cycle. The system derives its application object
// from this class; the platform loop (headless or desktop) calls
// initGLContextAttrs, then applicationDidFinishLaunching, then runs frames,
// and reports background and foreground changes.
namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object made last (null once it is destroyed).
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // False stops the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
