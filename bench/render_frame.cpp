// Drawing one 540 x 960 frame of the busiest engine scene we have, on one
// core: a full-screen picture scaled from 720 x 1280, a 10 x 10 board of
// turned and scaled sprites, a nine-slice dialog with a text, a row of
// texts in the bundled Chinese font, character-map and bitmap-font scores,
// a clipped strip of sprites, draw-node shapes, a progress timer and
// additive particles (about 400 alive). The target is 240 frames a second,
// four times real time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/DrawFrames.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

Scene* busiestScene() {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("qarven.jpg");
    background->setScale(0.75f);
    background->setPosition(Vec2(270, 480));
    scene->addChild(background);

    // The board: 100 buttons, every other one turned, with their numbers.
    for (int i = 0; i < 100; ++i) {
        const float x = 45 + static_cast<float>(i % 10) * 50, y = 260 + static_cast<float>(i / 10) * 50;
        Sprite* cell = Sprite::create(i % 2 ? "level/button1.png" : "level/button1_1.png");
        cell->setPosition(Vec2(x, y));
        cell->setScale(0.46f);
        if (i % 2) cell->setRotation(static_cast<float>(i * 7 % 40) - 20);
        scene->addChild(cell);
        Label* number = Label::createWithCharMap("level/00-9.png", 27, 36, '0');
        number->setString(std::to_string(i + 1));
        number->setScale(0.5f);
        number->setPosition(Vec2(x, y));
        scene->addChild(number);
    }

    // A dialog over the board.
    Scale9Sprite* panel = Scale9Sprite::create("tk_bg.png", Rect::ZERO, Rect(40, 40, 480, 320));
    panel->setPreferredSize(Size(420, 300));
    panel->setPosition(Vec2(270, 480));
    scene->addChild(panel, 5);
    Label* question = Label::createWithSystemFont("确定要退出当前游戏吗？", "", 30);
    question->setTextColor(Color4B(90, 50, 20, 255));
    question->setPosition(Vec2(210, 170));
    panel->addChild(question);

    // A header of texts and scores.
    for (int i = 0; i < 6; ++i) {
        Label* text = Label::createWithSystemFont("关卡 " + std::to_string(i + 1) + " 最佳时间 01:2" + std::to_string(i),
                                                  "", 22);
        text->setPosition(Vec2(270, 900 - static_cast<float>(i) * 30));
        scene->addChild(text, 2);
    }
    Label* score = Label::createWithBMFont("fonts/score.fnt", "得分: 123456");
    score->setPosition(Vec2(270, 80));
    scene->addChild(score, 2);

    // A strip of sprites seen through a rounded window.
    DrawNode* window = DrawNode::create();
    window->drawSolidRect(Vec2(40, 165), Vec2(500, 205), Color4F(1, 1, 1, 1));
    window->drawDot(Vec2(40, 185), 20, Color4F(1, 1, 1, 1));
    window->drawDot(Vec2(500, 185), 20, Color4F(1, 1, 1, 1));
    ClippingNode* strip = ClippingNode::create(window);
    for (int i = 0; i < 12; ++i) {
        Sprite* s = Sprite::create("level/man.png");
        s->setPosition(Vec2(10 + static_cast<float>(i) * 50, 185));
        s->setScale(0.8f);
        strip->addChild(s);
    }
    scene->addChild(strip, 3);

    DrawNode* shapes = DrawNode::create();
    shapes->drawSegment(Vec2(40, 120), Vec2(500, 120), 4, Color4F(1, 1, 1, 0.8f));
    shapes->drawCircle(Vec2(480, 60), 30, 0, 40, false, Color4F(1, 0.8f, 0.2f, 1));
    scene->addChild(shapes, 3);

    ProgressTimer* timer = ProgressTimer::create(Sprite::create("level/button1.png"));
    timer->setPercentage(70);
    timer->setPosition(Vec2(60, 60));
    timer->setScale(0.8f);
    scene->addChild(timer, 3);

    ParticleSystem* sparks = ParticleSun::createWithTotalParticles(400);
    sparks->setRandomSeed(1);
    sparks->setPosition(Vec2(270, 600));
    sparks->setEmissionRate(400);
    scene->addChild(sparks, 6);
    return scene;
}

void BM_RenderBusiestFrame(benchmark::State& state) {
    testing::Harness h;
    h.run(busiestScene());
    h.advance(1.5f);  // the particles fill up
    // RENDER_FRAME_PNG=<file> writes the frame, to see what is measured.
    if (const char* p = std::getenv("RENDER_FRAME_PNG")) h.snapshot()->saveToPNG(p);
    bench::drawFrames(state, h);
    state.counters["fills"] = h.renderer()->getDrawCount();
}
BENCHMARK(BM_RenderBusiestFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene as the desktop runs it: update and draw, frame after frame.
void BM_WholeFrameWithRendering(benchmark::State& state) {
    testing::Harness h;
    h.run(busiestScene());
    h.enableRendering();
    h.advance(1.5f);
    for (auto _ : state) h.step();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeFrameWithRendering)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
