#pragma once
// Where the games plug into the hall. The hall sits below the games and
// includes none of their headers: each game registers here, at launch, the
// scenes the hall's buttons and panels open (by their factory's name), the
// process-wide mode variables a panel sets and the steps a hall build runs
// for it. The names are the constants of hall/GameNames.h, on both sides.
// A name nobody registered means the game is not built: opening it logs
// "game not available: <name>" and changes nothing.
//
//     hall::GameRegistry::getInstance()->registerScene(
//         hall::scenes::kStarGameLayer, [] { return StarGameLayer::createScene(); });
//
// Registration happens at launch (or in a test); use is on the rendering
// thread.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace hall {

class GameRegistry {
public:
    // A scene factory; `argument` is what the opener passes (the mode number
    // for scenes::kLevelScene, else 0).
    using SceneFactory = std::function<engine::Scene*(int argument)>;
    using ModeSetter = std::function<void(int value)>;
    enum class OpenMode { Replace, Push };

    static GameRegistry* getInstance();

    // Registers (or with an empty factory removes) the factory of that name
    // and returns the one it replaced, so a test can put it back.
    SceneFactory registerScene(const std::string& name, SceneFactory factory);
    SceneFactory registerScene(const std::string& name, std::function<engine::Scene*()> factory);
    bool hasScene(const std::string& name) const;
    // The new scene, or null with a log line (not registered, or its factory
    // failed).
    engine::Scene* createScene(const std::string& name, int argument = 0) const;
    // Builds the scene and hands it to the director; false when there was
    // none to hand over.
    bool openScene(const std::string& name, OpenMode mode, int argument = 0) const;

    ModeSetter registerModeVariable(const std::string& name, ModeSetter setter);
    bool hasModeVariable(const std::string& name) const;
    // False, with a log line, when no game registered the variable.
    bool setModeVariable(const std::string& name, int value) const;

    // Steps in registration order; registering a name again replaces its step
    // in place, an empty step removes it.
    void registerHallStep(const std::string& name, std::function<void()> step);
    void runHallSteps() const;

private:
    GameRegistry() = default;

    std::map<std::string, SceneFactory> _scenes;
    std::map<std::string, ModeSetter> _modeVariables;
    std::vector<std::pair<std::string, std::function<void()>>> _hallSteps;
};

}  // namespace hall
