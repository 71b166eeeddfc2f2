// The start hook, the launch and the login flow, with the recording host
// in the JavaVM: every host answer comes through the natives from a thread
// of the host's own and reaches the login scene through the hand-over queue
// on the rendering thread, in frames on the virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GlobalSchedule.h"
#include "app/LoginScene.h"
#include "shell/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/AppHook.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"
#include "hall/HallScene.h"
#include "jni/JvmEnvironment.h"
#include "net/CGameNetBean.h"
#include "net/NetNode.h"
#include "net/UserData.h"
#include "net/codec/GameVersion.h"
#include "tests/net/support/NetFixture.h"
#include "tests/net/support/Peer.h"

namespace {

using Calls = std::vector<std::u16string>;
constexpr const char* kNotLoggedIn = "温馨提示：当前没有登录哦！";

// Static methods of com.qarven.test.HostAnswers.
void hostAnswers(const char* method, const char* signature, jint a, jint b = 0) {
    JNIEnv* env = testjvm::env();
    jclass answers = env->FindClass("com/qarven/test/HostAnswers");
    ASSERT_NE(answers, nullptr);
    jmethodID m = env->GetStaticMethodID(answers, method, signature);
    ASSERT_NE(m, nullptr) << method;
    if (std::string(signature) == "(II)V") {
        env->CallStaticVoidMethod(answers, m, a, b);
    } else {
        env->CallStaticVoidMethod(answers, m, a);
    }
    EXPECT_FALSE(env->ExceptionCheck());
    env->ExceptionClear();
    env->DeleteLocalRef(answers);
}
void hostLogsIn(int port, int success) { hostAnswers("login", "(II)V", port, success); }
void hostReportsNetworkChanges(int count) { hostAnswers("networkChanges", "(I)V", count); }

// Records the host events it hears, with the thread they were raised on.
class HostEventLog : public engine::Ref {
public:
    struct Entry {
        std::string event;
        std::string value;  // "true"/"false" for a Bool, the number for an Integer
        bool onTestThread;
    };

    HostEventLog() {
        for (const char* name : {"kEventLoginCallBack", "EVENT_NETWORK_CHANGE"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, name](engine::Ref* object) {
                    std::string value = "?";
                    if (auto* b = engine::dynamicCast<engine::Bool>(object)) value = b->getValue() ? "true" : "false";
                    if (auto* i = engine::dynamicCast<engine::Integer>(object)) value = std::to_string(i->getValue());
                    entries.push_back({name, value, std::this_thread::get_id() == _testThread});
                },
                name);
        }
    }
    ~HostEventLog() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

    std::vector<Entry> entries;

private:
    std::thread::id _testThread = std::this_thread::get_id();
};

class LaunchAndLogin : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::resetServerClient();
        testjvm::useLoader(testjvm::testHostLoader());
        testjvm::takeCalls();
        h = std::make_unique<engine::testing::Harness>();
    }

    void TearDown() override {
        nettest::resetServerClient();
        h.reset();
        testjvm::useLoader(testjvm::partialHostLoader());
        testjvm::takeCalls();
        testjvm::useLoader(testjvm::testHostLoader());
        testjvm::takeCalls();
        net::setGameVersionSource(nullptr);
        g_game_version = 20;
        g_game_id = 1;
        game_store_type = 2;
        game_exit_type = 2;
    }

    // One harness at a time: a harness going away resets the engine.
    void freshHarness() {
        nettest::resetServerClient();
        h.reset();
        h = std::make_unique<engine::testing::Harness>();
    }

    // What the platform does when the host starts the engine.
    engine::Application* startEngine() {
        engine_main(testjvm::env());
        engine::Application* app = engine::Application::getInstance();
        if (!app) return nullptr;
        app->initGLContextAttrs();
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app;
    }

    engine::Scene* running() const { return h->director()->getRunningScene(); }
    bool loginShown() const { return dynamic_cast<LoginScene*>(running()) != nullptr; }
    bool hallFading() const {
        auto* fade = dynamic_cast<engine::TransitionFadeTR*>(running());
        return fade && dynamic_cast<HallScene*>(fade->getInScene()) != nullptr;
    }
    bool hallShown() const { return dynamic_cast<HallScene*>(running()) != nullptr; }

    // Steps frames one by one until the condition holds; the frames it took
    // (-1 when it never held within `maxFrames`).
    int framesUntil(const std::function<bool()>& condition, int maxFrames = 240) {
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (condition()) return frames;
            h->step(1);
        }
        return -1;
    }

    bool toastShown() const {
        return !h->findAll([](engine::Node* n) {
                      auto* label = dynamic_cast<engine::Label*>(n);
                      return label && label->getString() == kNotLoggedIn;
                  }).empty();
    }

    std::unique_ptr<engine::testing::Harness> h;
};

// The hook logs its line with the tag "main" and makes a new application
// object; the next start makes another and destroys the first, which takes
// the connection keeper down with it.
TEST_F(LaunchAndLogin, EachStartMakesANewApplicationObjectAndDestroysThePreviousOne) {
    engine_main(testjvm::env());
    auto* first = dynamic_cast<AppDelegate*>(engine::Application::getInstance());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(h->logLines(), std::vector<std::string>{"main: engine_main: making the application object"});

    NetNode::instance();
    engine_main(testjvm::env());
    auto* second = dynamic_cast<AppDelegate*>(engine::Application::getInstance());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(NetNode::existing(), nullptr);
    EXPECT_EQ(h->director()->getNotificationNode(), nullptr);
}

struct LaunchCase {
    const char* name;
    bool hostGivesView;
};

// The launch in its order: view, statistics, frame interval, design
// resolution, the login scene run with the frame tick started, then the
// four host values; the splash asks for the network and the notice first.
TEST_F(LaunchAndLogin, TheLaunchSetsUpTheViewAndTheLoopRunsTheSplashAndReadsTheHostValues) {
    const std::vector<LaunchCase> cases = {{"no view yet", false}, {"the host's view", true}};
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshHarness();
        engine::GLView::setGLContextAttrs({1, 2, 3, 4, 5, 6});
        engine::Director* director = h->director();
        engine::RefPtr<engine::GLView> hostView(c.hostGivesView ? engine::GLView::create("host") : nullptr);
        if (hostView) hostView->setFrameSize(1080, 1920);
        director->setOpenGLView(hostView.get());
        director->setDisplayStats(true);
        director->setAnimationInterval(0.5);
        g_game_version = 20;

        ASSERT_NE(startEngine(), nullptr);
        const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
        EXPECT_EQ(std::vector<int>({attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
                  std::vector<int>({8, 8, 8, 8, 24, 8}));
        engine::GLView* view = director->getOpenGLView();
        ASSERT_NE(view, nullptr);
        if (c.hostGivesView) {
            EXPECT_EQ(view, hostView.get());
            EXPECT_EQ(view->getFrameSize(), engine::Size(1080, 1920));
        } else {
            EXPECT_EQ(view->getViewName(), "Star");
        }
        EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(540, 960));
        EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
        EXPECT_FALSE(director->isDisplayStats());
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);

        EXPECT_EQ(testjvm::takeCalls(), (Calls{u"isNetWorkOK()", u"getNotice()", u"getGameVerCode()", u"getGameId()",
                                               u"getGameStoreType()", u"getExitType()"}));
        EXPECT_EQ(std::vector<int>({g_game_version, g_game_id, game_store_type, game_exit_type}),
                  std::vector<int>({31, 7, 1, 3}));
        EXPECT_EQ(net::currentGameVersion(), 31u);  // what every request's header carries
        ASSERT_NE(GlobalSchedule::m_pSchedule, nullptr);
        EXPECT_TRUE(GlobalSchedule::m_pSchedule->isScheduled(&GlobalSchedule::globalUpdate));

        h->step(1);
        ASSERT_TRUE(loginShown());
        ASSERT_EQ(running()->getChildrenCount(), 1u);
        auto* splash = dynamic_cast<engine::Sprite*>(running()->getChildren().at(0));
        ASSERT_NE(splash, nullptr);
        EXPECT_FLOAT_EQ(splash->getScale(), 0.75f);
        EXPECT_EQ(splash->getPosition(), engine::Vec2(270, 480));
        // The splash advertisement is asked for on entering; with no settings
        // from the server it is not requested.
        EXPECT_TRUE(testjvm::takeCalls().empty());
        // The frame tick made the game connection, which made the looper registry.
        EXPECT_NE(director->getNotificationNode(), nullptr);
    }
}

// A host without isNetWorkOK and getGameVerCode: the network reads as down,
// so the hall comes 0.5 s after the splash with no login request, and the
// game version is 0 in every request.
TEST_F(LaunchAndLogin, WithoutNetworkTheHallFollowsAfterHalfASecondWithoutALogin) {
    testjvm::useLoader(testjvm::partialHostLoader());
    testjvm::takeCalls();
    ASSERT_NE(startEngine(), nullptr);
    EXPECT_EQ(g_game_version, 0);
    EXPECT_EQ(net::currentGameVersion(), 0u);
    EXPECT_TRUE(h->logContains("call_java_return_bool can not call function:isNetWorkOK"));

    const int toFade = framesUntil([&] { return hallFading(); });
    EXPECT_GE(toFade, 30);
    EXPECT_LE(toFade, 32);
    const int toHall = framesUntil([&] { return hallShown(); });
    EXPECT_GE(toHall, 30);
    EXPECT_LE(toHall, 32);

    h->advance(2);
    EXPECT_FALSE(h->logContains("can not call function:login"));
    EXPECT_EQ(testjvm::takeCalls(), (Calls{u"getGameId(main)", u"getGameStoreType()"}));
    EXPECT_EQ(NetNode::existing(), nullptr);
    EXPECT_EQ(CGameNetBean::sharedNetBean()->getStatus(), NET_IDLE);
}

struct AnswerCase {
    const char* name;
    int success;  // as the host passes it
    bool loggedIn;
};

// Network up: the login request goes out 0.5 s after the splash. The host's
// answer (from its own thread, after the endpoint and the profile) is raised
// in a later frame on the rendering thread; the hall comes 0.1 s after it.
// A successful login connects to the host's endpoint and sends "c74" with
// the profile's user id; a failed one shows the not-logged-in toast over the
// hall and connects nowhere.
TEST_F(LaunchAndLogin, TheLoginAnswerLeadsToTheHallAndStartsTheConnectionKeeper) {
    const std::vector<AnswerCase> cases = {{"answer 5", 5, true}, {"answer 0", 0, false}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshHarness();
        nettest::Peer server;
        ASSERT_NE(startEngine(), nullptr);
        testjvm::takeCalls();

        const int toLogin = framesUntil([&] { return !testjvm::takeCalls().empty(); });
        EXPECT_GE(toLogin, 30);
        EXPECT_LE(toLogin, 32);
        h->advance(1);  // the host takes its time; the splash stays
        EXPECT_TRUE(loginShown());
        EXPECT_TRUE(testjvm::takeCalls().empty());  // one login request

        engine::RefPtr<HostEventLog> events(new HostEventLog());
        events->release();
        hostLogsIn(server.port(), c.success);
        EXPECT_TRUE(events->entries.empty());  // nothing is raised on the host's thread
        EXPECT_FALSE(g_is_login_success);
        h->step(1);
        ASSERT_EQ(events->entries.size(), 1u);
        EXPECT_EQ(events->entries[0].event, "kEventLoginCallBack");
        EXPECT_EQ(events->entries[0].value, c.loggedIn ? "true" : "false");
        EXPECT_TRUE(events->entries[0].onTestThread);
        EXPECT_EQ(g_is_login_success, c.loggedIn);
        EXPECT_EQ(UserData::getInstance()->userId, 4242);
        ASSERT_NE(NetNode::existing(), nullptr);
        EXPECT_EQ(h->director()->getNotificationNode(), NetNode::existing());

        const int toFade = framesUntil([&] { return hallFading(); });
        EXPECT_GE(toFade, 6);
        EXPECT_LE(toFade, 8);
        EXPECT_EQ(framesUntil([&] { return hallShown(); }, 40), 30);

        if (c.loggedIn) {
            EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
            ASSERT_TRUE(nettest::waitFor([&] { return server.acceptOne(); }));
            for (int i = 0; i < 200 && server.frameNames().empty(); ++i) {
                h->step(1);
                server.pump();
                usleep(1000);
            }
            ASSERT_EQ(server.frameNames(), std::vector<std::string>{"c74"});
            EXPECT_EQ(server.frames()[0].userId, 4242);
            EXPECT_EQ(server.frames()[0].gameVersion, 31u);
            EXPECT_FALSE(toastShown());
        } else {
            EXPECT_TRUE(toastShown());
            EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
            h->advance(2.25f);
            EXPECT_FALSE(toastShown());
            EXPECT_FALSE(server.acceptOne());
            EXPECT_NE(CGameNetBean::sharedNetBean()->getStatus(), NET_CONNECTING);
            EXPECT_NE(CGameNetBean::sharedNetBean()->getStatus(), NET_CONNECTED);
        }

        // The login scene has gone: a late answer is heard by nobody.
        const std::size_t heard = events->entries.size();
        hostLogsIn(server.port(), 1);
        h->step(2);
        EXPECT_EQ(events->entries.size(), heard + 1);
        EXPECT_EQ(g_is_login_success, c.loggedIn);
        EXPECT_TRUE(hallShown());
    }
}

// Until the login answer the connection is driven twice per frame (frame
// tick and looper registry), so two handed-over events are raised per
// frame; the answer puts the connection keeper in the registry's place and
// from then on one is raised per frame.
TEST_F(LaunchAndLogin, TwoHostEventsPerFrameBeforeTheLoginAnswerAndOneAfterIt) {
    nettest::Peer server;
    ASSERT_NE(startEngine(), nullptr);
    h->step(1);
    engine::RefPtr<HostEventLog> events(new HostEventLog());
    events->release();

    hostReportsNetworkChanges(3);
    h->step(1);
    EXPECT_EQ(events->entries.size(), 2u);
    h->step(1);
    EXPECT_EQ(events->entries.size(), 3u);

    h->advance(0.5f);  // the login request is out
    hostLogsIn(server.port(), 1);
    h->step(1);
    ASSERT_EQ(events->entries.size(), 4u);
    EXPECT_EQ(events->entries[3].event, "kEventLoginCallBack");

    hostReportsNetworkChanges(3);
    for (std::size_t expected : {5u, 6u, 7u}) {
        h->step(1);
        EXPECT_EQ(events->entries.size(), expected);
    }
    std::vector<std::string> states;
    for (const HostEventLog::Entry& e : events->entries) {
        EXPECT_TRUE(e.onTestThread);
        if (e.event == "EVENT_NETWORK_CHANGE") states.push_back(e.value);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"1", "2", "3", "1", "2", "3"}));
}

// Going to the background stops the frames, and with them the splash's
// timer; coming back resumes where it was.
TEST_F(LaunchAndLogin, TheBackgroundStopsTheFrameLoopOnly) {
    engine::Application* app = startEngine();
    ASSERT_NE(app, nullptr);
    testjvm::takeCalls();
    h->advance(0.25f);
    app->applicationDidEnterBackground();
    EXPECT_FALSE(h->director()->isAnimating());
    h->advance(2);
    EXPECT_TRUE(testjvm::takeCalls().empty());
    EXPECT_TRUE(loginShown());

    app->applicationWillEnterForeground();
    EXPECT_TRUE(h->director()->isAnimating());
    const int toLogin = framesUntil([&] { return !testjvm::takeCalls().empty(); });
    EXPECT_GE(toLogin, 14);
    EXPECT_LE(toLogin, 17);
}

// The login observer reads only a Bool: anything else under the event's
// name changes nothing.
TEST_F(LaunchAndLogin, ALoginEventWithoutABoolIsIgnored) {
    ASSERT_NE(startEngine(), nullptr);
    h->step(1);
    engine::NotificationCenter::getInstance()->postNotification("kEventLoginCallBack", engine::Integer::create(1));
    engine::NotificationCenter::getInstance()->postNotification("kEventLoginCallBack");
    EXPECT_EQ(NetNode::existing(), nullptr);
    EXPECT_FALSE(g_is_login_success);
    EXPECT_TRUE(h->logContains("LoginScene: kEventLoginCallBack without a Bool ignored"));
}

// The launch registers every game games/CMakeLists.txt declares, before the
// hall can open one.
TEST_F(LaunchAndLogin, TheLaunchRegistersTheDeclaredGames) {
    auto* games = hall::GameRegistry::getInstance();
    const char* const scenes[] = {hall::scenes::kStarGameLayer, hall::scenes::kStarLevel};
    for (const char* name : scenes) games->registerScene(name, hall::GameRegistry::SceneFactory());
    ASSERT_FALSE(games->hasScene(hall::scenes::kStarGameLayer));
    ASSERT_NE(startEngine(), nullptr);
    for (const char* name : scenes) EXPECT_TRUE(games->hasScene(name)) << name;
}

}  // namespace
