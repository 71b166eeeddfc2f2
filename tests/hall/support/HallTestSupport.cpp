/*
 * Taps hall widgets by name and swaps game scenes for recording ones. FakeGames registers one
 * factory per scene name; when the hall opens a game, that factory notes the settings and the mode
 * variable as they stand and returns an empty scene bearing the name. The registered lambdas hold
 * the object's own pointer, so it must live as long as they stay registered; its destructor ends
 * that by putting back what it replaced.
 */
#include "tests/hall/support/HallTestSupport.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace halltest {

bool tapWidget(engine::testing::Harness& h, engine::Node* root, const std::string& name) {
    engine::Node* widget = engine::ui::Helper::seekWidgetByName(root, name);
    if (!widget) return false;
    h.tapNode(widget);
    return true;
}

const std::vector<std::string>& modeKeys() {
    static const std::vector<std::string> keys = {
        "hr_which_game",  "su_WhichGame",       "tow_which_game",    "tow_isContinu",
        "tow_five_isContinu", "tow_six_isContinu", "tow_com_isContinu", "isArchive",
    };
    return keys;
}

const std::vector<std::string>& FakeGames::allSceneNames() {
    static const std::vector<std::string> names = {
        "GameScene::create",       "DtwSelectQU::scene",      "JfczLevel::createScene",
        "levelScene::create",      "ElsfkGamesScence::scene", "ElsfkLevel::createScene",
        "StarGameLayer::createScene", "StarLevel::createScene", "HRLevel::createScene",
        "SuduLevel::createScene",  "TowGameScene::createScene", "CompoundScene::createScene",
    };
    return names;
}

FakeGames::FakeGames(std::vector<std::string> names) : _names(std::move(names)) {
    // An empty list means every known scene, not none.
    if (_names.empty()) _names = allSceneNames();
    auto* games = hall::GameRegistry::getInstance();
    for (const std::string& name : _names) {
        _previous[name] = games->registerScene(name, hall::GameRegistry::SceneFactory([this, name](int argument) {
            auto* store = engine::SettingsStore::getInstance();
            GameOpened record;
            record.scene = name;
            record.argument = argument;
            for (const std::string& key : modeKeys()) {
                // Unknown keys are left out, so a key missing from the record differs from one
                // whose text is empty.
                if (store->isKnownKey(key)) record.keys[key] = store->getStringForKey(key);
            }
            record.pendingWrites = store->hasPendingWrites();
            record.selectGameType = _selectGameType;
            _opened.push_back(record);
            engine::Scene* scene = engine::Scene::create();
            scene->setName(name);
            return scene;
        }));
    }
    // Setting the variable through the registry changes _selectGameType, which the factories above
    // copy into each record.
    _previousSetter = games->registerModeVariable("selectGameType", [this](int v) { _selectGameType = v; });
}

FakeGames::~FakeGames() {
    auto* games = hall::GameRegistry::getInstance();
    for (auto& entry : _previous) games->registerScene(entry.first, entry.second);
    games->registerModeVariable("selectGameType", _previousSetter);
}

}  // namespace halltest
