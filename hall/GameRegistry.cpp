/*
 * Keeps three tables of callables under string names (scene factories, mode setters and hall
 * steps) and calls them on request. Registration has to come first: a scene or mode variable
 * looked up before that is logged and reported as null or false. Opening a scene goes through
 * createScene, so the director is reached only once a scene really exists. Hall steps differ from
 * the other two in that they are not called by name but run together, in order.
 */
#include "hall/GameRegistry.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace hall {

GameRegistry* GameRegistry::getInstance() {
    // Made on first use: the launch registers the games, tests their fakes.
    static GameRegistry registry;
    return &registry;
}

// The old factory is moved out and its entry erased before the new one goes in, because emplace
// leaves an existing key untouched. With an empty factory the entry is simply gone, so hasScene
// answers true only for names that have something to call.
GameRegistry::SceneFactory GameRegistry::registerScene(const std::string& name, SceneFactory factory) {
    SceneFactory previous;
    auto it = _scenes.find(name);
    if (it != _scenes.end()) {
        previous = std::move(it->second);
        _scenes.erase(it);
    }
    if (factory) _scenes.emplace(name, std::move(factory));
    return previous;
}

GameRegistry::SceneFactory GameRegistry::registerScene(const std::string& name,
                                                       std::function<engine::Scene*()> factory) {
    // An empty function has to be passed on as empty. Wrapped in the lambda below it would count
    // as set, stay registered, and throw std::bad_function_call when the scene is opened.
    if (!factory) return registerScene(name, SceneFactory());
    return registerScene(name, SceneFactory([factory](int) { return factory(); }));
}

bool GameRegistry::hasScene(const std::string& name) const { return _scenes.count(name) != 0; }

engine::Scene* GameRegistry::createScene(const std::string& name, int argument) const {
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        engine::log("game not available: %s", name.c_str());
        return nullptr;
    }
    engine::Scene* scene = it->second(argument);
    if (!scene) engine::log("game scene could not be built: %s", name.c_str());
    return scene;
}

bool GameRegistry::openScene(const std::string& name, OpenMode mode, int argument) const {
    engine::Scene* scene = createScene(name, argument);
    if (!scene) return false;
    auto* director = engine::Director::getInstance();
    if (mode == OpenMode::Push) {
        director->pushScene(scene);
    } else {
        director->replaceScene(scene);
    }
    return true;
}

GameRegistry::ModeSetter GameRegistry::registerModeVariable(const std::string& name, ModeSetter setter) {
    ModeSetter previous;
    auto it = _modeVariables.find(name);
    if (it != _modeVariables.end()) {
        previous = std::move(it->second);
        _modeVariables.erase(it);
    }
    if (setter) _modeVariables.emplace(name, std::move(setter));
    return previous;
}

bool GameRegistry::hasModeVariable(const std::string& name) const { return _modeVariables.count(name) != 0; }

bool GameRegistry::setModeVariable(const std::string& name, int value) const {
    auto it = _modeVariables.find(name);
    if (it == _modeVariables.end()) {
        engine::log("game not available: no mode variable %s", name.c_str());
        return false;
    }
    it->second(value);
    return true;
}

void GameRegistry::registerHallStep(const std::string& name, std::function<void()> step) {
    // The steps sit in a vector and are searched one by one, since a map would run them in name
    // order instead of registration order.
    auto it = std::find_if(_hallSteps.begin(), _hallSteps.end(),
                           [&](const std::pair<std::string, std::function<void()>>& s) { return s.first == name; });
    if (!step) {
        if (it != _hallSteps.end()) _hallSteps.erase(it);
    } else if (it != _hallSteps.end()) {
        it->second = std::move(step);
    } else {
        _hallSteps.emplace_back(name, std::move(step));
    }
}

void GameRegistry::runHallSteps() const {
    // A copy: a step may register further steps.
    auto steps = _hallSteps;
    // A step registered during this loop goes into the member list, not the copy, so it first runs
    // at the next call.
    for (const auto& step : steps) step.second();
}

}  // namespace hall
