#pragma once
// The monkey soak: the whole application on the harness's virtual clock,
// played by seeded random input (taps, most on buttons; swipes; the back
// key; going to the background and back), random host answers (login,
// video, network) and random server frames, hostile ones included (values
// out of range, keys missing, orders never made, bytes that do not decode).
// After every frame it checks that the program still runs a scene and that
// what it keeps stays bounded: the scene stack, the nodes on screen, the
// settings file.
//
// The games it plays are the ones the hall opens: each hall button whose
// scene (or whose panel's scenes) a game registered through the launch's
// registrations (registerGames), so a game joins the soak by its one
// declaration in games/CMakeLists.txt. "hall" is the lobby itself.
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

class AppDelegate;

namespace engine {
class Node;
namespace testing {
class Harness;
}
}  // namespace engine

namespace soak {

struct Game {
    std::string name;          // the hall button's target, or "hall"
    std::string button;        // the hall button that opens it ("" for the hall)
    std::vector<std::string> modes;  // the panel's buttons that open a built scene
};

// gtest prints a game by its name.
void PrintTo(const Game& game, std::ostream* out);

// The built games, "hall" first, from the registrations the launch runs.
std::vector<Game> builtGames();

// Bounds the soak holds the program to.
struct Bounds {
    std::size_t sceneStack = 8;
    std::size_t nodesOnScreen = 20000;
    std::size_t notificationChildren = 64;
    std::uintmax_t settingsFileBytes = 1u << 20;
};

struct Report {
    long frames = 0;
    long launches = 0;       // the application was started again after it ended
    long enteredGame = 0;    // times the game was opened from the hall
    long framesInGame = 0;   // frames with a scene other than the hall and the splash
    std::size_t scenesSeen = 0;  // kinds of scene that ran
    long serverFrames = 0;
    std::size_t rssStartKiB = 0;
    std::size_t rssEndKiB = 0;
    std::vector<std::size_t> rssTenthsKiB;   // after each tenth of the frames
    std::vector<std::size_t> heapTenthsKiB;  // the heap in use then (0 under a sanitizer's allocator)
    std::string failure;     // empty while every check held
};

class Monkey {
public:
    Monkey(const Game& game, std::uint32_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Runs `frames` frames (ticks of the clock), stopping at the first
    // failed check.
    Report run(long frames, const Bounds& bounds = Bounds());

private:
    void launch();
    void act();
    void tapSomething();
    void swipe();
    void serverAnswer();
    void hostAnswer();
    void enterGame();
    std::string check(const Bounds& bounds, long frame);
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

    Game _game;
    std::mt19937 _random;
    std::unique_ptr<engine::testing::Harness> _harness;
    std::unique_ptr<AppDelegate> _app;
    Report _report;
    // A swipe in progress: frames left and its step.
    int _swipeFrames = 0;
    float _swipeX = 0, _swipeY = 0, _swipeDx = 0, _swipeDy = 0;
    int _backgroundFrames = 0;
    int _framesInHall = 0;
    std::set<std::string> _sceneKinds;
};

// Resident memory of the process; the bytes its heap has handed out.
std::size_t residentKiB();
std::size_t heapInUseKiB();

}  // namespace soak
