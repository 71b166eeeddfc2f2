#pragma once
// Helpers of the hall tests: taps on widgets found by name (without the
// frame that the shared taps of tests/support run), and stand-in game scenes
// registered under the factory names the hall opens, which record the
// settings as they are when the game's scene is built.
#include <map>
#include <string>
#include <vector>

#include "hall/GameRegistry.h"
#include "tests/support/ScreenSupport.h"

namespace halltest {

// Taps the centre of the named widget below `root` (no frame runs); false
// when there is none.
bool tapWidget(engine::testing::Harness& h, engine::Node* root, const std::string& name);
using testsupport::countLog;

// The mode keys any panel may write.
const std::vector<std::string>& modeKeys();

struct GameOpened {
    std::string scene;  // factory name
    int argument = 0;
    std::map<std::string, std::string> keys;  // known mode keys and their text then
    bool pendingWrites = false;               // something was not flushed yet
    int selectGameType = -1;                  // the mode variable then
};

// Registers stand-ins for every scene the hall and its panels open, and the
// "selectGameType" variable; puts the previous registrations back when it
// goes.
class FakeGames {
public:
    explicit FakeGames(std::vector<std::string> names = {});
    ~FakeGames();
    FakeGames(const FakeGames&) = delete;
    FakeGames& operator=(const FakeGames&) = delete;

    const std::vector<GameOpened>& opened() const { return _opened; }
    int selectGameType() const { return _selectGameType; }
    void setSelectGameType(int v) { _selectGameType = v; }

    static const std::vector<std::string>& allSceneNames();

private:
    std::vector<std::string> _names;
    std::map<std::string, hall::GameRegistry::SceneFactory> _previous;
    hall::GameRegistry::ModeSetter _previousSetter;
    std::vector<GameOpened> _opened;
    int _selectGameType = -1;
};

}  // namespace halltest
