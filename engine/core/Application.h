#pragma once
// The application life cycle. The system derives its application object
// from this class; the platform loop (headless or desktop) calls
// initGLContextAttrs, then applicationDidFinishLaunching, then runs frames,
// and reports background and foreground changes through enterBackground and
// enterForeground.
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

    // The platform's calls. Going to the background runs the application's
    // hook, then writes what the settings store was asked to flush and waits
    // for it: a process in the background may be ended without a word.
    void enterBackground();
    void enterForeground();
};

}  // namespace engine
