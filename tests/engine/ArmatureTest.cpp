/*
 * Plays armature movements in a stepped harness and checks the events, bone poses and log lines
 * that result. The fixture writes a small armature file to a temporary folder, loads it through
 * the shared ArmatureDataManager and runs an empty scene. Tests of motion then create an armature
 * from that data, add it to the scene, start a movement and step frames, while callbacks note
 * events against a frame counter. The expected numbers rest on one step being 1/60 second. Other
 * tests load damaged files, change the armature from inside its own callbacks, or check the
 * shipped files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Armature;
using engine::ArmatureDataManager;
using engine::Bone;
using engine::MovementEventType;
using engine::RefPtr;
using engine::Scene;
using engine::Vec2;
using engine::testing::Harness;

// Movements of every timing the tests need, on a parent bone and a child bone.
const char* const kTimingFile = R"({
  "kind": "armature",
  "armatures": [{
    "name": "timer",
    "bones": [
      {"name": "body", "picture": "body.png"},
      {"name": "arm", "parent": "body", "picture": "arm.png", "position": [10, 0], "z": 2}
    ],
    "movements": [
      {"name": "m30at60", "duration": 30},
      {"name": "m15at30", "duration": 15, "frameRate": 30},
      {"name": "m24at24", "duration": 24, "frameRate": 24},
      {"name": "loop10", "duration": 10, "loop": true,
       "events": [{"frame": 0, "name": "begin"}, {"frame": 5, "name": "half", "bone": "arm"}]},
      {"name": "tween", "duration": 20, "bones": {
        "body": [
          {"frame": 20, "position": [100, 50], "scaleX": 2, "scaleY": 3, "rotation": 90, "opacity": 55},
          {"frame": 0, "position": [0, 0], "scale": 1, "rotation": 0, "opacity": 255}
        ],
        "arm": [{"frame": 10, "picture": "arm2.png"}]}}
    ]
  }]
})";

// Gives each test its own folder, harness, running scene and loaded "timer" armature. The data
// manager is a singleton, so it is destroyed after each test to keep loaded files from reaching
// the next one.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place with a unique suffix, so the path has to be a writable
        // string that ends in them.
        std::string templ = (std::filesystem::temp_directory_path() / "armature-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ + "/";
        h = std::make_unique<Harness>();
        scene = Scene::create();
        h->run(scene);
        // The harness searches the generated and the source assets.
        engine::FileUtils::getInstance()->addSearchPath(dir, true);
        write("anim/timer.ExportJson", kTimingFile);
        // A failed assertion here keeps the test body from running, so the tests can count on
        // "timer" being loaded.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/timer.ExportJson"));
    }
    void TearDown() override {
        h.reset();
        ArmatureDataManager::destroyInstance();
        // With an error_code, remove_all reports a failure instead of throwing, so a leftover
        // folder cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Takes a name relative to the temporary folder and creates its parent folders first, since
    // ofstream does not create them. An existing file of that name is overwritten.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        std::ofstream(dir + name, std::ios::binary) << text;
    }
    // Both parts must stand in the same log line, in either order. Two separate lines with one
    // part each do not count, which is how the tests tie a message to its file or bone.
    bool logged(const std::string& a, const std::string& b = "") const {
        for (const auto& line : h->logLines()) {
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir;
    std::unique_ptr<Harness> h;
    Scene* scene = nullptr;
};

// One movement played under one speed and loop setting, with the events it has to report.
struct TimingCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* movement;
    float speed;
    // Passed to play(): -1 keeps the movement's own loop setting, 0 forces a single run and 1
    // forces looping.
    int loop;
    // Steps to run. Each case runs past its last expected event, so a surplus or late event would
    // show up as a mismatch.
    int frames;
    std::vector<std::string> expected;  // "<frame>:<event>", frames counted from play
};

// The case's name where a test prints its parameter (failures, the test list).
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class ArmatureTiming : public ArmatureTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ArmatureTiming, EventsComeOnTheFramesTheDurationGives) {
    const TimingCase& c = GetParam();
    Armature* a = Armature::create("timer");
    ASSERT_NE(a, nullptr);
    scene->addChild(a);
    // The callback captures this counter by reference and the stepping loop below advances the
    // same variable, so an event is stamped with the step that raised it.
    int frame = 0;
    std::vector<std::string> events;
    // The callback is installed after play() and still receives START, because START is reported
    // by the first update and not by play() itself. The speed set after play() applies to the
    // running movement too.
    a->getAnimation()->play(c.movement, -1, c.loop);
    a->getAnimation()->setSpeedScale(c.speed);
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* who, MovementEventType type, const std::string& id) {
            EXPECT_EQ(who, a);
            EXPECT_EQ(id, c.movement);
            const char* kind = type == MovementEventType::START      ? "start"
                               : type == MovementEventType::COMPLETE ? "complete"
                                                                     : "loop";
            events.push_back(std::to_string(frame) + ":" + kind);
        });
    for (frame = 1; frame <= c.frames; ++frame) h->step();
    EXPECT_EQ(events, c.expected);
    // A looping movement ends its list with "loop" and must still be playing; one that ran out
    // must report itself complete and stopped, yet keep its movement ID.
    const bool completed = !events.empty() && events.back().find("complete") != std::string::npos;
    EXPECT_EQ(a->getAnimation()->isPlaying(), !completed);
    EXPECT_EQ(a->getAnimation()->isComplete(), completed);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), c.movement);
}

// The last frame is duration / frameRate * 60 / speed, with a rate of 60 where the file gives
// none. So m15at30 takes 15 / 30 * 60 = 30 steps, m24at24 takes 24 / 24 * 60 = 60, and m30at60
// takes 15 at double speed and 60 at half speed. Loops come at multiples of that length, as in 10,
// 20 and 30 for loop10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArmatureTiming,
    ::testing::Values(
        TimingCase{"ThirtyFramesAtSixty", "m30at60", 1, -1, 45, {"1:start", "30:complete"}},
        TimingCase{"FifteenFramesAtThirty", "m15at30", 1, -1, 45, {"1:start", "30:complete"}},
        TimingCase{"TwentyFourAtTwentyFour", "m24at24", 1, -1, 75, {"1:start", "60:complete"}},
        TimingCase{"DoubleSpeed", "m30at60", 2, -1, 45, {"1:start", "15:complete"}},
        TimingCase{"HalfSpeed", "m30at60", 0.5f, -1, 75, {"1:start", "60:complete"}},
        TimingCase{"OwnLoopSetting", "loop10", 1, -1, 35, {"1:start", "10:loop", "20:loop", "30:loop"}},
        TimingCase{"ForcedOnce", "loop10", 1, 0, 35, {"1:start", "10:complete"}},
        TimingCase{"ForcedLoop", "m30at60", 1, 1, 65, {"1:start", "30:loop", "60:loop"}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// Sixteen steps cover one ten-frame loop and the middle of the second, so both events are seen
// twice. The "half" event on frame 5 comes at step 5 and again at 10 + 5 = 15.
TEST_F(ArmatureTest, FrameEventsFireWhenThePlayHeadReachesThem) {
    Armature* a = Armature::create("timer");
    scene->addChild(a);
    int frame = 0;
    std::vector<std::string> events;
    // origin is the frame the event is defined on and current is the play head's frame when it is
    // reported; they differ for the first "begin", which gives 0/1. An event that names no bone
    // arrives with the first bone, "body".
    a->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string& name, int origin, int current) {
        events.push_back(std::to_string(frame) + ":" + name + "@" + std::to_string(origin) + "/" +
                         std::to_string(current) + ":" + (bone ? bone->getName() : "null"));
    });
    a->getAnimation()->play("loop10");
    for (frame = 1; frame <= 16; ++frame) h->step();
    // Frame 0 of the first loop is reported with the first update; the
    // play head is back on frame 0 on the update that completes a loop.
    EXPECT_EQ(events, (std::vector<std::string>{"1:begin@0/1:body", "5:half@5/5:arm", "10:begin@0/0:body",
                                               "15:half@5/5:arm"}));
}

// The pose expected at a frame counted from play(). The test steps by the difference between
// neighbouring cases, so their frames must not decrease.
struct PoseCase {
    int frame;
    Vec2 position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
    const char* armPicture;
};

// The body's keyframes are on frames 0 and 20, listed in the file in reverse, so the loader has to
// order them. At frame 5 a quarter of the way is done: x is 100 * 0.25 = 25, scaleY is 1 + 2 *
// 0.25 = 1.5 and opacity is 255 - 200 * 0.25 = 205. Pictures do not blend: the arm keeps its rest
// picture until its keyframe on frame 10 switches it.
TEST_F(ArmatureTest, BonesInterpolateLinearlyBetweenKeyframes) {
    Armature* a = Armature::create("timer");
    scene->addChild(a);
    Bone* body = a->getBone("body");
    Bone* arm = a->getBone("arm");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getParentBone(), body);
    EXPECT_EQ(arm->getLocalZOrder(), 2);

    a->getAnimation()->play("tween");
    const std::vector<PoseCase> cases = {
        {0, {0, 0}, 1, 1, 0, 255, "arm.png"},  // at play
        {5, {25, 12.5f}, 1.25f, 1.5f, 22.5f, 205, "arm.png"},
        {10, {50, 25}, 1.5f, 2, 45, 155, "arm2.png"},
        {15, {75, 37.5f}, 1.75f, 2.5f, 67.5f, 105, "arm2.png"},
        {25, {100, 50}, 2, 3, 90, 55, "arm2.png"},  // held after the end
    };
    int frame = 0;
    for (const auto& c : cases) {
        // The first case steps 0 - 0 = 0 frames, so it checks the pose right after play().
        h->step(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(body->getPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(body->getPosition().y, c.position.y, 1e-3);
        EXPECT_NEAR(body->getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(body->getScaleY(), c.scaleY, 1e-4);
        EXPECT_NEAR(body->getRotation(), c.rotation, 1e-3);
        EXPECT_EQ(body->getOpacity(), c.opacity);
        EXPECT_EQ(arm->getDisplayName(), c.armPicture);
        EXPECT_EQ(arm->getPosition(), Vec2(10, 0)) << "a picture-only keyframe keeps the rest pose";
    }
    // The displayed opacity cascades from the body to the arm.
    EXPECT_EQ(arm->getDisplayedOpacity(), 55);
    // The pictures of this armature do not exist: the bones move without them.
    EXPECT_EQ(body->getDisplay(), nullptr);
    // The missing picture is reported on one line that names both the bone and the file.
    EXPECT_TRUE(logged("\"body\"", "body.png"));
}

TEST_F(ArmatureTest, UnknownNamesGiveNullOrNothingWithALogLine) {
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(logged("nobody"));
    Armature* a = Armature::create("timer");
    // A valid movement has to be current first, so that the failed play() after it can be shown to
    // leave it in place.
    a->getAnimation()->play("m30at60");
    a->getAnimation()->play("no-such-move");
    EXPECT_TRUE(logged("timer", "no-such-move"));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "m30at60") << "an unknown movement changes nothing";
    a->getAnimation()->playWithIndex(99);
    EXPECT_TRUE(logged("no movement 99"));
    // Indices count from zero in file order, so 1 is m15at30, the second movement; 99 above is
    // past the end of the list.
    a->getAnimation()->playWithIndex(1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "m15at30");
    EXPECT_EQ(a->getBone("no-bone"), nullptr);
}

// A file that must be refused as a whole, with a piece of the message that explains why.
struct BadFileCase {
    const char* name;
    const char* file;
    const char* text;  // null: not written
    const char* logged;
};

// Each case fails at a different stage: finding the file, parsing it, checking its kind, finding
// the list, and checking the frame rate. The last one has a valid but empty list, so the zero rate
// alone is what gets it refused.
TEST_F(ArmatureTest, BadFilesAreRefusedWithALogLineNamingThem) {
    const std::vector<BadFileCase> cases = {
        {"missing", "anim/none.ExportJson", nullptr, "not found"},
        {"not json", "anim/text.ExportJson", "{\"kind\": \"armature\", ", "not JSON"},
        {"a layout", "anim/layout.ExportJson", R"({"kind": "layout", "root": {}})", "not an armature file"},
        {"no list", "anim/nolist.ExportJson", R"({"kind": "armature"})", "no \"armatures\""},
        {"bad rate", "anim/rate.ExportJson", R"({"kind": "armature", "frameRate": 0, "armatures": []})",
         "frameRate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) write(c.file, c.text);
        // Cleared for each case, so a line logged for an earlier file cannot satisfy the check.
        h->clearLog();
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(c.file));
        EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileLoaded(c.file));
        EXPECT_TRUE(logged(c.file, c.logged)) << "a log line with the file and \"" << c.logged << "\"";
    }
}

// Faults inside an otherwise valid file cost just the faulty part. Of four bones, the second "a"
// and "c" with its text position are dropped, while "b" stays without its unknown parent. Of four
// movements, the zero and huge durations and the repeated "good" are dropped.
TEST_F(ArmatureTest, BadPartsOfAFileAreSkippedAndTheRestLoads) {
    write("anim/mixed.ExportJson", R"({
      "kind": "armature",
      "armatures": [
        {"name": "nobones", "bones": []},
        {"name": "mixed",
         "bones": [{"name": "a"}, {"name": "b", "parent": "later"}, {"name": "a"}, {"name": "c", "position": "x"}],
         "movements": [
           {"name": "good", "duration": 10,
            "bones": {"a": [{"frame": 4, "rotation": 1e300}, {"frame": 99}, {"frame": 2, "rotation": 30}],
                      "ghost": [{"frame": 0}]},
            "events": [{"frame": 50, "name": "late"}, {"frame": 3, "name": "ok"}]},
           {"name": "zero", "duration": 0},
           {"name": "huge", "duration": 100000000},
           {"name": "good", "duration": 5}
         ]}
      ]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/mixed.ExportJson"));
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("nobones"), nullptr);
    auto data = ArmatureDataManager::getInstance()->getArmatureData("mixed");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones.size(), 2u);
    EXPECT_EQ(data->bones[1].parent, "") << "an unknown parent makes a root bone";
    ASSERT_EQ(data->movements.size(), 1u);
    const auto& good = data->movements[0];
    EXPECT_EQ(good.duration, 10);
    // boneFrames follows the order of the bones, so entry 0 belongs to "a". Of its three
    // keyframes, 1e300 does not fit a float rotation and frame 99 lies outside the duration of 10,
    // which leaves frame 2.
    ASSERT_EQ(good.boneFrames[0].size(), 1u);
    EXPECT_EQ(good.boneFrames[0][0].frame, 2);
    ASSERT_EQ(good.events.size(), 1u);
    EXPECT_EQ(good.events[0].name, "ok");
    // Every dropped or altered part must be named on a line that also names the file, so whoever
    // edits the file can find it.
    for (const char* part : {"nobones", "\"later\"", "second bone", "\"position\"", "\"rotation\"", "outside",
                             "ghost", "\"late\"", "\"zero\"", "\"huge\"", "defined twice"}) {
        EXPECT_TRUE(logged("mixed.ExportJson", part)) << part;
    }
}

// Callbacks run in the middle of an animation update, so removing the armature or starting another
// movement there must not upset the update in progress.
TEST_F(ArmatureTest, CallbacksMayRemoveTheArmatureOrPlayOn) {
    // As a level-clear banner does: on COMPLETE, take the armature out.
    RefPtr<Armature> banner(Armature::create("timer"));
    // The RefPtr keeps the armature alive after it leaves the scene, so its parent can still be
    // read below.
    scene->addChild(banner.get());
    banner->getAnimation()->play("m30at60");
    int completes = 0;
    banner->getAnimation()->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string&) {
        if (type != MovementEventType::COMPLETE) return;
        ++completes;
        a->removeFromParentAndCleanup(true);
    });
    // The movement completes at step 30; the ten extra steps would expose a second COMPLETE.
    h->step(40);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(banner->getParent(), nullptr);

    // Chaining: the first movement's COMPLETE plays the next one.
    Armature* chain = Armature::create("timer");
    scene->addChild(chain);
    std::vector<std::string> seen;
    chain->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType type, const std::string& id) {
            seen.push_back(id + (type == MovementEventType::START ? "+" : "."));
            // The ID check stops the chain after one link; without it the end of m30at60 would
            // start m30at60 again.
            if (type == MovementEventType::COMPLETE && id == "m15at30") a->getAnimation()->play("m30at60");
        });
    chain->getAnimation()->play("m15at30");
    // Thirty steps for m15at30 at its half rate, then thirty for m30at60. The second COMPLETE
    // falls on the very last step, so a frame lost at the hand-over would fail the test.
    h->step(30 + 30);
    EXPECT_EQ(seen, (std::vector<std::string>{"m15at30+", "m15at30.", "m30at60+", "m30at60."}));
}

// Of the 35 steps only the first five and the five after the second resume move the play head, so
// it ends on 5 + 5 = 10. Pausing the node and pausing the animation are separate switches, each
// undone by its own resume().
TEST_F(ArmatureTest, PausingTheNodeOrTheAnimationHoldsTime) {
    Armature* a = Armature::create("timer");
    scene->addChild(a);
    a->getAnimation()->play("tween");
    h->step(5);
    a->pause();
    h->step(10);
    EXPECT_NEAR(a->getAnimation()->getCurrentFrame(), 5, 1e-3);
    a->resume();
    a->getAnimation()->pause();
    h->step(10);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_NEAR(a->getAnimation()->getCurrentFrame(), 5, 1e-3);
    a->getAnimation()->resume();
    h->step(5);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 10);
    // stop() leaves the play head where it is rather than rewinding, and later steps do not move
    // it.
    a->getAnimation()->stop();
    h->step(5);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 10);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
}

// Guards the armature and movement names that are looked up as strings, where a renamed movement
// would otherwise surface only at run time.
TEST_F(ArmatureTest, TheShippedArmaturesHaveTheMovementsTheGamesPlay) {
    auto* m = ArmatureDataManager::getInstance();
    ASSERT_TRUE(m->addArmatureFileInfo("BubbleSpecial/baozha.ExportJson"));
    EXPECT_TRUE(m->addArmatureFileInfo("BubbleSpecial/baozha.ExportJson")) << "loading again is a no-op";
    ASSERT_TRUE(m->addArmatureFileInfo("paopaolong/paopaolong.ExportJson"));
    struct Want {
        const char* armature;
        const char* movement;
        bool loop;
    };
    for (const Want& w : {Want{"baozha", "daojubaozha", false}, Want{"paopaolong", "gongxiguoguan", false},
                          Want{"paopaolong", "huanqiu", false}, Want{"paopaolong", "huanqiushou", false}}) {
        SCOPED_TRACE(w.movement);
        auto data = m->getArmatureData(w.armature);
        ASSERT_NE(data, nullptr);
        const auto* mv = data->findMovement(w.movement);
        ASSERT_NE(mv, nullptr);
        EXPECT_EQ(mv->loop, w.loop);
    }
    // Checked before any armature is created, so it covers the loading and lookups done so far,
    // including the fixture's own file.
    EXPECT_FALSE(h->logContains("ArmatureDataManager")) << "no warnings about the shipped files";

    // Displays: each bone shows its picture; a keyframe switches the banner's in.
    Armature* dragon = Armature::create("paopaolong");
    ASSERT_NE(dragon, nullptr);
    scene->addChild(dragon);
    ASSERT_NE(dragon->getBone("body")->getDisplay(), nullptr);
    EXPECT_EQ(dragon->getBone("body")->getDisplay()->getContentSize(), engine::Size(120, 120));
    Bone* banner = dragon->getBone("banner");
    // Before its movement runs the banner may have no display at all or a hidden one; either
    // counts as not shown.
    EXPECT_TRUE(banner->getDisplay() == nullptr || !banner->getDisplay()->isVisible());
    dragon->getAnimation()->play("gongxiguoguan");
    // The keyframe that brings in the banner's picture must be reached within these twenty steps.
    h->step(20);
    ASSERT_NE(banner->getDisplay(), nullptr);
    EXPECT_TRUE(banner->getDisplay()->isVisible());
    EXPECT_EQ(banner->getDisplay()->getContentSize(), engine::Size(320, 96));
    EXPECT_EQ(banner->getDisplay()->getParent(), banner);
    EXPECT_FALSE(h->logContains("no picture"));
    // Removing a file takes away the armatures it defined and leaves those of other files loaded.
    m->removeArmatureFileInfo("BubbleSpecial/baozha.ExportJson");
    EXPECT_EQ(m->getArmatureData("baozha"), nullptr);
    EXPECT_NE(m->getArmatureData("paopaolong"), nullptr);
}

}  // namespace
