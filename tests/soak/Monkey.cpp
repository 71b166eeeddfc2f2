/*
 * Plays the whole application with seeded random input until the asked number of frames has run or
 * a check fails. run() launches the program and then loops: act() gives the frame's input, the
 * harness steps one frame, and check() compares the program's state with the bounds. A swipe or a
 * stay in the background lasts over several frames, in counters that act() serves before it draws
 * anything new. Server frames and host answers are handed directly to the program's entry points.
 * When the director reports the program ended, launch() tears it down and builds it again while
 * the report goes on counting.
 */
#include "tests/soak/Monkey.h"

#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <set>
#include <typeinfo>

#include "app/AppDelegate.h"
#include "app/LoginScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "games/Games.h"
#include "hall/GameRegistry.h"
#include "hall/HallButtons.h"
#include "hall/HallScene.h"
#include "hall/SelectPanels.h"
#include "net/CGameNetBean.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"
#include "shell/HostCallbacks.h"
#include "tests/net/support/NetFixture.h"
#include "tests/net/support/Peer.h"

namespace soak {
namespace {

// Made with plain new and init; callers pass the object straight to handOverHostEvent() and keep
// no pointer to it.
engine::Bool* newBool(bool value) {
    auto* b = new engine::Bool();
    b->init(value);
    return b;
}

engine::Integer* newInteger(int value) {
    auto* i = new engine::Integer();
    i->init(value);
    return i;
}

// Half the content size is a point in the node's own space, (50, 20) for a 100 by 40 node, which
// is then converted to the world point a tap needs.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

std::size_t countNodes(const engine::Node* node) {
    std::size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// Reads the node's own flags, not those of its parents. A widget must be both touchable and
// enabled, a menu item just enabled, and other kinds of node are no targets.
bool shownAndTouchable(engine::Node* node) {
    if (!node->isVisible()) return false;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) return widget->isTouchEnabled() && widget->isEnabled();
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) return item->isEnabled();
    return false;
}

// The hall's buttons and panels resolved through the registry.
std::vector<Game> gamesOfTheHall() {
    auto* registry = hall::GameRegistry::getInstance();
    // The lobby's empty button name is what tells act() to stay in the hall and open no game.
    std::vector<Game> games{{"hall", "", {}}};
    std::set<std::string> seen;
    for (const hall::HallButton& button : hall::hallButtons()) {
        Game game{button.target, button.button, {}};
        if (button.action == hall::HallButton::Action::OpenPanel) {
            const hall::SelectPanel* panel = hall::findSelectPanel(button.target);
            if (!panel) continue;
            for (const hall::ModeButton& mode : panel->buttons)
                if (registry->hasScene(mode.scene)) game.modes.push_back(mode.button);
            // A panel none of whose modes has a registered scene is left out; with one of three
            // registered, the game is kept with that one mode.
            if (game.modes.empty()) continue;
        } else if (!registry->hasScene(button.target)) {
            continue;
        }
        // Two hall buttons may share a target; the first one stands for the game.
        if (seen.insert(game.name).second) games.push_back(game);
    }
    return games;
}

void putText(XLDataX& body, std::uint16_t key, const std::string& text) {
    body.PutUTF8String(key, text.data(), static_cast<int>(text.size()));
}

}  // namespace

void PrintTo(const Game& game, std::ostream* out) { *out << game.name; }

// The second number in statm is the resident page count: 1000 pages of 4096 bytes give 4000 KiB. A
// file that can't be opened or parsed gives 0.
std::size_t residentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

std::size_t heapInUseKiB() { return mallinfo2().uordblks / 1024; }

std::vector<Game> builtGames() {
    registerGames();  // as the launch does
    return gamesOfTheHall();
}

// One generator feeds every random choice, so any added or removed draw changes all that follows
// for the same seed.
Monkey::Monkey(const Game& game, std::uint32_t seed) : _game(game), _random(seed) {}

// The application goes first and the harness it runs on last. The members' own destructors would
// keep that order but would not reset the server client in between.
Monkey::~Monkey() {
    _app.reset();
    nettest::resetServerClient();
    _harness.reset();
}

void Monkey::launch() {
    _app.reset();
    nettest::resetServerClient();
    _harness.reset();
    _harness = std::make_unique<engine::testing::Harness>();
    // The harness would keep every line for the whole soak.
    if (std::getenv("SOAK_LOG")) {
        engine::setLogSink(nullptr);
    } else {
        engine::setLogSink([](const std::string&) {});
    }
    _app = std::make_unique<AppDelegate>();
    _app->applicationDidFinishLaunching();
    // A logged-in player whose server refuses connections: the keeper keeps
    // trying, and every server frame below is the monkey's.
    setPendingEntries(nettest::refusedPort(), "127.0.0.1");
    setPendingUserInfo(between(1, 1000000), "猴子", between(0, 2), between(0, 500), between(0, 5));
    handOverHostEvent("kEventLoginCallBack", newBool(chance(0.8)));
    // A swipe or background stay cut off by the program's end must not carry over, or the new
    // application would get a touch up or a return to the foreground that nothing began.
    _swipeFrames = _backgroundFrames = _framesInHall = 0;
    ++_report.launches;
}

Report Monkey::run(long frames, const Bounds& bounds) {
    _report = Report();
    launch();
    _harness->advance(2.0f);  // the splash, the login answer, the hall
    _report.rssStartKiB = residentKiB();
    for (long frame = 0; frame < frames; ++frame) {
        act();
        _harness->step(1);
        ++_report.frames;
        // The frame in which the program ended is counted, but it is neither checked nor sampled
        // for memory.
        if (engine::Director::getInstance()->isEnded()) {
            launch();  // the player left the program and starts it again
            continue;
        }
        _report.failure = check(bounds, frame);
        if (!_report.failure.empty()) break;
        // With 10000 frames a sample is taken after each 1000. Below 10 frames the division would
        // give 0 and the remainder would divide by zero, hence the guard.
        if (frames >= 10 && (frame + 1) % (frames / 10) == 0) {
            _report.rssTenthsKiB.push_back(residentKiB());
            _report.heapTenthsKiB.push_back(heapInUseKiB());
        }
        engine::Scene* scene = _harness->runningScene();
        if (scene && !dynamic_cast<HallScene*>(scene) && !dynamic_cast<LoginScene*>(scene)) ++_report.framesInGame;
        // Screens are mostly a plain scene holding the screen's layer.
        if (scene) {
            const engine::Node* screen = scene->getChildren().empty() ? scene : scene->getChildren().front();
            // The layer's type is part of the key because two screens that are both plain scenes
            // would otherwise count as one kind.
            _sceneKinds.insert(std::string(typeid(*scene).name()) + typeid(*screen).name());
        }
    }
    _report.rssEndKiB = residentKiB();
    _report.scenesSeen = _sceneKinds.size();
    return _report;
}

void Monkey::act() {
    engine::testing::Harness& h = *_harness;
    if (_backgroundFrames > 0) {
        if (--_backgroundFrames == 0) _app->applicationWillEnterForeground();
        return;
    }
    if (_swipeFrames > 0) {
        _swipeX += _swipeDx;
        _swipeY += _swipeDy;
        if (--_swipeFrames == 0) {
            h.touchUp(_swipeX, _swipeY);
        } else {
            h.touchMove(_swipeX, _swipeY);
        }
        return;
    }
    if (!_game.button.empty() && dynamic_cast<HallScene*>(h.runningScene())) {
        // Random input has the hall to itself for 30 counted frames; from the 31st on, enterGame()
        // tries each time until it resets the count or the hall is left.
        if (++_framesInHall > 30) enterGame();
    } else {
        _framesInHall = 0;
    }
    const double roll = std::uniform_real_distribution<double>(0, 1)(_random);
    if (roll < 0.08) {
        tapSomething();
    } else if (roll < 0.10) {
        swipe();
    } else if (roll < 0.105) {
        h.keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
        h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    } else if (roll < 0.107) {
        _app->applicationDidEnterBackground();
        _backgroundFrames = between(1, 120);
    } else if (roll < 0.13) {
        serverAnswer();
    } else if (roll < 0.133) {
        hostAnswer();
    }
}

// Six in ten taps aim at a live control, up to 8 points off its centre; the others, and those that
// find no control, land anywhere on the screen.
void Monkey::tapSomething() {
    engine::testing::Harness& h = *_harness;
    if (chance(0.6)) {
        std::vector<engine::Node*> targets = h.findAll(shownAndTouchable);
        if (!targets.empty()) {
            const engine::Vec2 at = centreOf(targets[static_cast<std::size_t>(between(0, static_cast<int>(targets.size()) - 1))]);
            h.tap(at.x + static_cast<float>(between(-8, 8)), at.y + static_cast<float>(between(-8, 8)));
            return;
        }
    }
    h.tap(static_cast<float>(between(0, 540)), static_cast<float>(between(0, 960)));
}

void Monkey::swipe() {
    _swipeX = static_cast<float>(between(0, 540));
    _swipeY = static_cast<float>(between(0, 960));
    // The finger goes down now and act() finishes the swipe: a count of 2 gives one move and then
    // the touch up. The end point may lie off the screen.
    _swipeFrames = between(2, 20);
    _swipeDx = static_cast<float>(between(-40, 40));
    _swipeDy = static_cast<float>(between(-40, 40));
    _harness->touchDown(_swipeX, _swipeY);
}

// A game with modes takes two calls. The first finds no panel and taps the hall button, leaving
// _framesInHall as it is so that the next call follows soon; that one finds the panel by the
// game's name, taps a random mode and counts the entry. A game without modes is counted at its
// first tap.
void Monkey::enterGame() {
    engine::testing::Harness& h = *_harness;
    engine::Scene* hallScene = h.runningScene();
    engine::Node* panel = _game.modes.empty() ? nullptr : hallScene->getChildByName(_game.name);
    const std::string& button =
        panel ? _game.modes[static_cast<std::size_t>(between(0, static_cast<int>(_game.modes.size()) - 1))]
              : _game.button;
    engine::Node* widget = engine::ui::Helper::seekWidgetByName(panel ? panel : hallScene, button);
    if (!widget) return;
    const engine::Vec2 at = centreOf(widget);
    h.tap(at.x, at.y);
    if (panel) {
        ++_report.enteredGame;
        _framesInHall = 0;
    } else if (_game.modes.empty()) {
        ++_report.enteredGame;
        _framesInHall = 0;
    }
}

void Monkey::serverAnswer() {
    ++_report.serverFrames;
    auto body = std::make_unique<XLDataX>();
    const int values[] = {0, 1, 3, -1, 7, 100, INT_MAX, INT_MIN, between(-1000, 1000000)};
    // Draws afresh at each use, so the fields of one frame can mix ordinary numbers with the
    // limits of int.
    auto value = [&] { return values[between(0, static_cast<int>(sizeof values / sizeof values[0]) - 1)]; };
    std::string name;
    switch (between(0, 10)) {
        case 0:
            name = "n74";
            if (chance(0.8)) body->PutInt(0xFE78, value());
            break;
        case 1:
            name = "n75";
            if (chance(0.9)) body->PutInt(0xFD49, value());
            if (chance(0.9)) body->PutInt(0xFDB2, between(-1, 5));
            break;
        case 2:
            name = "n76";
            body->PutInt(0xFDB2, between(-1, 5));
            break;
        case 3: {
            name = "s744";
            std::vector<IDataX*> goods;
            for (int i = between(0, 40); i > 0; --i) {
                auto* g = new XLDataX();
                g->PutInt(0xFE3F, between(0, 8));
                putText(*g, 0xFE40, chance(0.5) ? "钻石" : std::string(static_cast<std::size_t>(between(0, 300)), 'x'));
                g->PutInt(0xFE43, value());
                g->PutFloat(0xFE44, chance(0.1) ? -1.0f : static_cast<float>(between(0, 20000)) / 100.0f);
                g->PutShort(0xFE49, static_cast<std::int16_t>(between(-5, 5)));
                goods.push_back(g);
            }
            body->PutDataXArray(0xFF39, goods.data(), static_cast<int>(goods.size()), true);
            break;
        }
        case 4: {
            name = "s745";
            const char* texts[] = {R"({"minLeven":2,"levelInterval":3,"splashOn":1,"bannerOff":0})",
                                   R"({"levelInterval":0})", R"({"levelInterval":-1,"minLeven":-5})", "[1,2", "",
                                   R"({"bannerOff":"yes"})"};
            // The range must match the six texts above, which include a cut-off array, an empty
            // text and a string where other texts have a number.
            putText(*body, 0xFF39, texts[between(0, 5)]);
            break;
        }
        case 5:
            name = "s75";
            body->PutInt(0xFF3A, chance(0.7) ? 0 : value());
            body->PutInt(0xFE50, chance(0.5) ? 1 : between(0, 8));
            body->PutInt(0xFE68, between(0, 8));
            putText(*body, 0xFD4E, "GS-monkey");
            body->PutInt64(0xFDE4, value());
            break;
        case 6:
            name = "s77";
            break;
        case 7:
            name = chance(0.5) ? "s78" : "s79";
            body->PutInt(0xFDF9, value());
            break;
        case 8:
            name = chance(0.5) ? "updateGameInfo" : "kEventVideoCallBack";  // names the server may not raise
            break;
        default: {
            // Bytes that do not decode, sometimes a run long enough to break the stream.
            for (int n = chance(0.2) ? CGameNetBean::kMaxUndecodableRun : 1; n > 0; --n) {
                std::vector<std::uint8_t> junk(static_cast<std::size_t>(between(0, 80)));
                for (std::uint8_t& b : junk) b = static_cast<std::uint8_t>(between(0, 255));
                // The size test keeps these four writes inside a buffer that may be as short as 0
                // bytes.
                if (junk.size() >= 4 && chance(0.5)) junk[0] = 0x3C, junk[1] = 0x67, junk[2] = 0x2E, junk[3] = 0x94;
                CGameNetBean::sharedNetBean()->onMessage(junk.data(), static_cast<int>(junk.size()));
            }
            // The junk has already been delivered raw, so there is no command to encode.
            return;
        }
    }
    DataXCmd command(name, chance(0.5) ? 1 : 0, 20);
    command.set_datax(std::move(body));
    // Asked after the body is set, since the buffer must hold the header and the whole body; a
    // length of 0 or less drops the frame.
    const int wire = command.body_length();
    if (wire <= 0) return;
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(DataXCmd::kHeaderLength + wire));
    if (command.encode(frame.data(), static_cast<int>(frame.size())))
        CGameNetBean::sharedNetBean()->onMessage(frame.data(), static_cast<int>(frame.size()));
}

void Monkey::hostAnswer() {
    switch (between(0, 3)) {
        case 0:
            handOverHostEvent("kEventVideoCallBack", newBool(chance(0.5)));
            break;
        case 1:
            handOverHostEvent("EVENT_NETWORK_CHANGE", newInteger(between(-1, 3)));
            break;
        case 2:
            // Unlike the launch, this can hand over a negative fourth value, and it raises no
            // event of its own.
            setPendingUserInfo(between(1, 1000000), "猴子", between(0, 2), between(-5, 100000), between(0, 5));
            break;
        default:
            handOverHostEvent("kEventLoginCallBack", newBool(chance(0.5)));
            break;
    }
}

// Returns the first broken bound as text, or an empty string. The running scene and the stack
// depth are looked at on each call, the costlier counts and the settings file on frames 0, 60, 120
// and so on. A value equal to its bound still passes.
std::string Monkey::check(const Bounds& bounds, long frame) {
    engine::testing::Harness& h = *_harness;
    engine::Director* director = engine::Director::getInstance();
    const std::string at = " at frame " + std::to_string(frame);
    engine::Scene* scene = h.runningScene();
    if (!scene) return "no running scene" + at;
    if (director->getSceneStackDepth() > bounds.sceneStack)
        return std::to_string(director->getSceneStackDepth()) + " scenes on the stack" + at;
    if (frame % 60 != 0) return std::string();
    // The harness's audio back end records every sound; the soak reads none.
    if (engine::RecordingAudioBackend* audio = engine::AudioEngine::getInstance()->getRecordingBackend())
        audio->clearCalls();
    if (countNodes(scene) > bounds.nodesOnScreen) return std::to_string(countNodes(scene)) + " nodes on screen" + at;
    if (engine::Node* over = director->getNotificationNode()) {
        if (over->getChildrenCount() > bounds.notificationChildren)
            return std::to_string(over->getChildrenCount()) + " nodes over every scene" + at;
    }
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(engine::SettingsStore::getFilePath(), ec);
    // A file that does not exist yet sets ec and is no failure; the size returned with an error is
    // the largest possible number, so ec has to be tested first.
    if (!ec && bytes > bounds.settingsFileBytes) return "a settings file of " + std::to_string(bytes) + " bytes" + at;
    return std::string();
}

}  // namespace soak
