#pragma once
// Helpers of the wheel screen tests: a level opened on the harness, the
// screens found in the tree, taps timed to the wheel's ticks, a widget's
// text (taps on nodes and widgets, the stored numbers and the server's
// answers are the shared ones of tests/support).
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "games/wheel/HelloWorld.h"
#include "games/wheel/JfczDefine.h"
#include "games/wheel/JfczGame.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLevel.h"
#include "tests/support/ScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace wheel_test {

using testsupport::backKey;
using testsupport::getInt;
using testsupport::setInt;
using testsupport::tapNode;
using testsupport::tapWidget;

// The sound and music switches for the test (the holder loads them once
// per process).
inline void setSound(int sound, int music) {
    wheel::Jfcz_getsound = sound;
    wheel::Jfcz_getmusic = music;
}

inline HelloWorld* findPlay(engine::testing::Harness& h) { return dynamic_cast<HelloWorld*>(h.runningScene()); }

inline JfczLevel* findMap(engine::testing::Harness& h) {
    engine::Scene* scene = h.runningScene();
    return scene ? testsupport::childOf<JfczLevel>(scene) : nullptr;
}

// The play scene of a level, as the map opens it.
inline HelloWorld* openLevel(engine::testing::Harness& h, int level) {
    registerJfczGame();
    JfczDefine::getInstance()->load();
    setSound(1, 1);
    setInt(h, wheel::keys::kPresentLevel, level);
    h.run(HelloWorld::createScene());
    return findPlay(h);
}

// Steps until the wheel has ticked `n` times (at the frame of that tick).
inline void stepToTick(engine::testing::Harness& h, HelloWorld* play, int n) {
    for (int guard = 0; play->getPlay().ticks() < n && guard < 100000; ++guard) h.step();
}

// A tap that makes the front pin stick at tick n (n above the ticks so far):
// two frames after tick n − 1, so the attachment 0.1 s later comes two
// frames after tick n.
inline void launchFor(engine::testing::Harness& h, HelloWorld* play, int n) {
    stepToTick(h, play, n - 1);
    h.step(2);
    h.tap(270, 600);
}

inline std::string widgetText(engine::Node* root, const char* name) {
    return engine::ui::Helper::getString(testsupport::widgetIn(root, name));
}

}  // namespace wheel_test
