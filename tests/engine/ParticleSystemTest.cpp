/*
 * Checks particle systems from their settings and files through to the particles they emit. The
 * fixture runs a scene on a virtual clock of 1/60 s a frame, so counts, lives and positions can be
 * worked out by hand and compared by frame. Tests set up a system, add it to the scene, step the
 * clock, and then read quads (what would be drawn, in the emitter's space) or particles (the raw
 * state). Random draws come from fixed seeds. Tests of particle files write them into a temporary
 * folder on the search path, and failures are recognised by a null result or by the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/ParticleRandom.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"

namespace {

using engine::BlendFunc;
using engine::Node;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::RefPtr;
using engine::Scene;
using engine::Vec2;
using engine::testing::Harness;

// A harness with a running scene, and a temporary folder that is the only
// search path (plus the source assets).
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "particle-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so templ holds the real folder name only
        // after this call.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ + "/";
        // Created for each test, so the log, the scene and the clock start afresh.
        h = std::make_unique<Harness>();
        scene = Scene::create();
        h->run(scene);
        // The harness searches the generated and the source assets.
        engine::FileUtils::getInstance()->addSearchPath(dir, true);
    }
    void TearDown() override {
        // The engine goes down before its files are deleted. The error_code form of remove_all
        // does not throw, so a folder that cannot be deleted does not fail the test.
        h.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Takes a name relative to the temporary folder and creates the folders in between. Binary
    // mode keeps the bytes exactly as given.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        std::ofstream(dir + name, std::ios::binary) << text;
    }
    // A system with the given rate, size and life that never stops by itself.
    ParticleSystem* plain(int total, float rate, float life) {
        auto* s = ParticleSystemQuad::createWithTotalParticles(total);
        s->setRandomSeed(7);
        s->setDuration(ParticleSystem::DURATION_INFINITY);
        s->setEmissionRate(rate);
        s->setLife(life);
        // With no variance, particles live equally long, so the frame on which each dies can be
        // computed.
        s->setLifeVar(0);
        return s;
    }

    // Ends in a slash, so file names are simply appended.
    std::string dir;
    std::unique_ptr<Harness> h;
    // Holds no reference; it is good for as long as the harness runs this scene.
    Scene* scene = nullptr;
};

// --- presets ------------------------------------------------------------------

struct PresetCase {
    const char* name;
    // Builds the system when the case runs, not when the table is filled.
    std::function<ParticleSystem*()> make;
    int total;
    // The rate follows from the other numbers. A burst emits its total within its duration, 700 /
    // 0.1 = 7000 a second; the endless flower, with duration -1, replaces its total once per life,
    // 250 / 4 = 62.5.
    float duration, life, lifeVar, speed, speedVar, angleVar, emissionRate;
    bool additive;
};

TEST_F(ParticleTest, PresetsCarryTheirClassicParameters) {
    const std::vector<PresetCase> cases = {
        {"explosion", [] { return engine::ParticleExplosion::create(); }, 700, 0.1f, 5, 2, 70, 40, 360, 7000, false},
        {"explosion of 30", [] { return engine::ParticleExplosion::createWithTotalParticles(30); }, 30, 0.1f, 5, 2,
         70, 40, 360, 300, false},
        {"flower", [] { return engine::ParticleFlower::create(); }, 250, -1, 4, 1, 80, 10, 360, 62.5f, true},
        {"flower of 300", [] { return engine::ParticleFlower::createWithTotalParticles(300); }, 300, -1, 4, 1, 80,
         10, 360, 75, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* s = c.make();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTotalParticles(), c.total);
        EXPECT_FLOAT_EQ(s->getDuration(), c.duration);
        EXPECT_FLOAT_EQ(s->getLife(), c.life);
        EXPECT_FLOAT_EQ(s->getLifeVar(), c.lifeVar);
        EXPECT_FLOAT_EQ(s->getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(s->getSpeedVar(), c.speedVar);
        EXPECT_FLOAT_EQ(s->getAngle(), 90);
        EXPECT_FLOAT_EQ(s->getAngleVar(), c.angleVar);
        EXPECT_FLOAT_EQ(s->getEmissionRate(), c.emissionRate);
        EXPECT_EQ(s->isBlendAdditive(), c.additive);
        EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
        EXPECT_EQ(s->getPosition(), Vec2(270, 480)) << "centre of the screen";
        EXPECT_FLOAT_EQ(s->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        EXPECT_NE(s->getTexture(), nullptr);
        EXPECT_TRUE(s->isActive());
        // The system is active at once, but nothing is emitted before the clock moves.
        EXPECT_EQ(s->getParticleCount(), 0);
    }
    auto* flower = engine::ParticleFlower::create();
    EXPECT_FLOAT_EQ(flower->getRadialAccel(), -60);
    EXPECT_FLOAT_EQ(flower->getTangentialAccel(), 15);
}

TEST_F(ParticleTest, BlendAdditiveTogglesAndNormalBlendFollowsTheTexture) {
    auto* s = engine::ParticleExplosion::create();
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED) << "the dot texture is straight alpha";
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);
    s->setBlendAdditive(false);
    EXPECT_FALSE(s->isBlendAdditive());
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);

    engine::Image* img = engine::Image::createBlank(4, 4, engine::Color4B(255, 255, 255, 128));
    // Done before the texture is made from the image, so the texture counts as premultiplied and
    // the system picks the matching blend.
    img->premultiplyAlpha();
    s->setTexture(engine::TextureCache::getInstance()->addImage(img, "premultiplied"));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    s->setBlendAdditive(true);
    // Goes back to a straight-alpha texture while additive is on; choosing the normal blend again
    // here would undo the caller's setting.
    s->setTexture(engine::ParticleSystem::getDefaultTexture());
    EXPECT_TRUE(s->isBlendAdditive()) << "a texture change keeps additive blending";
}

// --- emission and life on the virtual clock --------------------------------------

struct CountCase {
    // The expected count is rate x frames / 60, rounded down and capped at the total.
    const char* name;
    int total;
    float rate;
    int frames;
    int expected;
};

TEST_F(ParticleTest, CountIsRateTimesElapsedCappedAtTotal) {
    const std::vector<CountCase> cases = {
        {"half a second at 30/s", 100, 30, 30, 15},
        {"one second at 30/s", 100, 30, 60, 30},
        {"7.5/s rounds down", 100, 7.5f, 60, 7},
        {"capped", 50, 600, 60, 50},
        {"no rate", 50, 0, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A life of 100 s outlasts the 60 frames by far, so no death lowers the count.
        ParticleSystem* s = plain(c.total, c.rate, 100);
        scene->addChild(s);
        // 7.5 a second for 60 frames gives 7 particles; the remaining half is not emitted. 600 a
        // second would give 600, but the total stops it at 50.
        h->step(c.frames);
        EXPECT_EQ(s->getParticleCount(), c.expected);
        EXPECT_EQ(s->isFull(), c.expected == c.total);
        // Taken out before the next case, so one system at a time is in the scene.
        scene->removeChild(s);
    }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndTheSystemStopsAfterItsDuration) {
    // 60 per second for 0.25 s: one particle on each of frames 1..15, each
    // living 0.51 s, so the one born on frame k dies on frame k + 31.
    ParticleSystem* s = plain(1000, 60, 0.51f);
    s->setDuration(0.25f);
    scene->addChild(s);
    struct Check {
        int frame, count;
        bool active;
    };
    // Frame 15 reaches 0.25 s, so emission stops with 15 alive. The first dies on frame 1 + 31 =
    // 32. By frame 40 those born on frames 1 to 9 are gone, leaving 6, and the last goes on frame
    // 46.
    const std::vector<Check> checks = {{14, 14, true}, {15, 15, false}, {31, 15, false},
                                       {32, 14, false}, {40, 6, false}, {46, 0, false}};
    int frame = 0;
    for (const auto& c : checks) {
        // The table holds absolute frames, so the clock advances by the difference.
        h->step(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(s->getParticleCount(), c.count);
        EXPECT_EQ(s->isActive(), c.active);
    }
    EXPECT_EQ(s->getParent(), scene) << "auto-remove is off by default";
    // Starts the emission over on a system that has finished, with its settings kept: six frames
    // give six particles again.
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    h->step(6);
    EXPECT_EQ(s->getParticleCount(), 6);
}

TEST_F(ParticleTest, AutoRemoveTakesTheSystemOutAfterItsLastParticle) {
    // The reference held here keeps the system valid after it takes itself out of the scene.
    RefPtr<ParticleSystem> s(plain(10, 600, 0.31f));
    s->setDuration(0.05f);
    s->setAutoRemoveOnFinish(true);
    scene->addChild(s.get());
    // 600 a second is 10 a frame, so frame 1 fills the system, and three frames use up the
    // duration of 0.05 s. Finishing the emission must not remove it while particles live.
    h->step(3);
    EXPECT_EQ(s->getParticleCount(), 10);
    EXPECT_FALSE(s->isActive());
    h->step(15);  // frame 18: the burst (frame 1) lives until frame 20
    EXPECT_EQ(s->getParent(), scene);
    // Frame 23, past the death of the burst on frame 20.
    h->step(5);
    EXPECT_EQ(s->getParticleCount(), 0);
    EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(ParticleTest, APausedSystemStandsStill) {
    ParticleSystem* s = plain(100, 60, 10);
    s->setSpeed(50);
    scene->addChild(s);
    h->step(10);
    ASSERT_EQ(s->getParticleCount(), 10);
    std::vector<ParticleSystem::Quad> before, after;
    s->getQuads(before);
    s->pause();
    h->step(10);
    s->getQuads(after);
    EXPECT_EQ(s->getParticleCount(), 10);
    ASSERT_EQ(after.size(), before.size());
    // Compared exactly: at a speed of 50, even one frame of movement would show.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position);
    s->resume();
    h->step(10);
    // Ten more frames give ten more particles; the paused time is not caught up.
    EXPECT_EQ(s->getParticleCount(), 20);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    std::vector<ParticleSystem::Quad> runs[2];
    for (auto& quads : runs) {
        auto* s = engine::ParticleExplosion::createWithTotalParticles(40);
        // Seeded before the first step, since each emission draws from the generator.
        s->setRandomSeed(1234);
        scene->addChild(s);
        h->step(20);
        s->getQuads(quads);
        scene->removeChild(s);
    }
    // The burst has put out its 40 particles within 0.1 s, and lives of 5 s give or take 2 keep
    // them alive at frame 20, so both runs compare the full set.
    ASSERT_EQ(runs[0].size(), 40u);
    ASSERT_EQ(runs[1].size(), runs[0].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].position, runs[1][i].position);
        EXPECT_EQ(runs[0][i].size, runs[1][i].size);
    }
}

// Emission works eight particles a step where the machine has AVX2 and four
// elsewhere (and its draws four rows at a time or one by one): every way
// must give the very same particles, to the bit.
struct WidthCase {
    const char* name;
    // Applied on top of the explosion preset, so what a case leaves alone keeps the preset's value
    // and variance.
    std::function<void(ParticleSystem*)> setUp;
    int total, frames;
};

TEST_F(ParticleTest, EightAndFourAtATimeGiveTheSameParticles) {
    if (!ParticleSystem::wideEmission() || !engine::ParticleRandom::wideFill()) {
        GTEST_SKIP() << "no AVX2 here: one way only";
    }
    const std::vector<WidthCase> cases = {
        {"a star burst",
         [](ParticleSystem* s) {
             // Only alpha varies; the other channels have a variance of 0 and must come out the
             // same in both ways too.
             s->setStartColor(engine::Color4F(0.2f, 0.6f, 1, 1));
             s->setEndColor(engine::Color4F(0.2f, 0.6f, 1, 1));
             s->setStartColorVar(engine::Color4F(0, 0, 0, 1));
             s->setEndColorVar(engine::Color4F(0, 0, 0, 1));
             s->setLife(1.5f);
             s->setStartSize(20);
             s->setGravity(Vec2(0, -300));
             s->setSpeed(200);
             s->setSpeedVar(10);
         },
         300, 8},
        {"everything varies, accelerated",
         [](ParticleSystem* s) {
             // Variances around zero bases, such as the tangential acceleration, give values of
             // either sign.
             s->setRadialAccel(-20);
             s->setRadialAccelVar(10);
             s->setTangentialAccelVar(30);
             s->setStartSpinVar(90);
             s->setEndSize(3);
             s->setEndSizeVar(2);
             s->setPosVar(Vec2(7, 9));
             s->setEndColorVar(engine::Color4F(0.1f, 0.2f, 0.3f, 0.4f));
         },
         500, 5},
        {"radius mode",
         [](ParticleSystem* s) {
             // Radius mode fills other quantities than gravity mode, so it is compared on its own.
             s->setEmitterMode(ParticleSystem::Mode::RADIUS);
             s->setStartRadius(100);
             s->setStartRadiusVar(30);
             s->setEndRadius(10);
             s->setEndRadiusVar(5);
             s->setRotatePerSecond(90);
             s->setRotatePerSecondVar(45);
             s->setEndSpin(30);
         },
         500, 5},
        {"spin along the travel", [](ParticleSystem* s) { s->setRotationIsDir(true); }, 200, 5},
        {"angles beyond a million radians", [](ParticleSystem* s) { s->setAngle(1e8f); }, 100, 6},
        {"variances too small to scale",
         [](ParticleSystem* s) {
             // 1e-38 and 1e-40 lie below the smallest normal float, about 1.18e-38. A path that
             // rounded such values to zero would differ from one that kept them.
             s->setSpeed(1e-38f);
             s->setSpeedVar(1e-35f);
             s->setLifeVar(1e-40f);
         },
         100, 6},
    };
    std::vector<ParticleSystem::Particle> runs[2];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int wide = 0; wide < 2; ++wide) {
            // Both switches are static and must be set before the system emits, so that a run goes
            // one way throughout.
            ParticleSystem::setWideEmission(wide == 1);
            engine::ParticleRandom::setWideFill(wide == 1);
            ParticleSystem* s = engine::ParticleExplosion::createWithTotalParticles(c.total);
            s->setRandomSeed(99);
            c.setUp(s);
            scene->addChild(s);
            h->step(c.frames);
            // Takes a copy, as the system leaves the scene on the next line.
            runs[wide] = s->getParticles();
            scene->removeChild(s);
        }
        // The switches are shared by the whole process, so they are put back before the ASSERTs
        // below, which can leave the function early.
        ParticleSystem::setWideEmission(true);
        engine::ParticleRandom::setWideFill(true);
        ASSERT_GT(runs[0].size(), 64u) << "more than one batch";
        ASSERT_EQ(runs[1].size(), runs[0].size());
        size_t differ = 0, first = 0;
        // Runs from the last particle to the first, so that the value left in first is the lowest
        // index that differs.
        for (size_t i = runs[0].size(); i-- > 0;) {
            // Compares bits and not values: 0 and -0 count as different here, although == would
            // call them equal.
            if (std::memcmp(&runs[0][i], &runs[1][i], sizeof(ParticleSystem::Particle)) == 0) continue;
            ++differ;
            first = i;
        }
        EXPECT_EQ(differ, 0u) << "the first that differs: particle " << first;
    }
}

TEST_F(ParticleTest, GravityAndVelocityMoveParticles) {
    // One particle straight up at 100 points/s under gravity (0, -200): after
    // t seconds (Euler steps of 1/60 s) it is near 100t - 100t^2.
    ParticleSystem* s = plain(1, 1000, 10);
    s->setSpeed(100);
    s->setAngle(90);
    s->setGravity(Vec2(0, -200));
    s->setStartSize(8);
    s->setEndSize(4);
    // Positions are then read relative to the emitter, so the start is (0, 0).
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    scene->addChild(s);
    h->step(61);  // emitted on frame 1, then 60 steps
    std::vector<ParticleSystem::Quad> q;
    s->getQuads(q);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].position.x, 0, 1e-3);
    // Sixty steps add up to about 1.67 points off the exact 0, below or above it depending on
    // whether speed or position is updated first, so a tolerance of 2 covers either order.
    EXPECT_NEAR(q[0].position.y, 0, 2.0f);  // 100 - 100 = 0, give or take the stepping
    // One of ten seconds has passed, so a tenth of the way from 8 to 4 is done: 7.6.
    EXPECT_NEAR(q[0].size, 8 - 4 * (1.0f / 10), 1e-3) << "size shrinks toward the end size over the life";
}

// A system writes only the quantities its particles use: those of the
// other mode, and accelerations never given, read 0. They must, also where
// the store held another system's particles and when the mode or the
// acceleration changes while particles live.
TEST_F(ParticleTest, QuantitiesNeverGivenReadZeroAcrossModeAndAccelerationChanges) {
    // A radius system of the same size leaves its store, full of radii.
    ParticleSystem* circling = plain(128, 1200, 10);
    circling->setEmitterMode(ParticleSystem::Mode::RADIUS);
    circling->setStartRadius(40);
    circling->setEndRadius(80);
    circling->setRotatePerSecond(90);
    scene->addChild(circling);
    h->step(3);
    ASSERT_EQ(circling->getParticleCount(), 60);
    // Gives the store back before the next system is made, so that it can be handed on with the
    // old radii still in it.
    scene->removeChild(circling);

    ParticleSystem* s = plain(128, 1200, 10);  // 20 a frame
    s->setSpeed(50);
    s->setGravity(Vec2(0, -10));
    // Has no effect yet in gravity mode; it is there for the particles emitted after the switch.
    s->setStartRadius(40);
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    scene->addChild(s);
    h->step();
    s->setRadialAccel(30);  // the first 20 stay unaccelerated
    h->step();
    s->setEmitterMode(ParticleSystem::Mode::RADIUS);  // the gravity ones circle nothing
    h->step();
    const std::vector<ParticleSystem::Particle> ps = s->getParticles();
    ASSERT_EQ(ps.size(), 60u);
    // Particles stand in order of emission, as none dies within three frames: 0 to 19 plain
    // gravity, 20 to 39 with radial acceleration, 40 to 59 in radius mode.
    for (size_t i = 0; i < ps.size(); ++i) {
        SCOPED_TRACE(i);
        const ParticleSystem::Particle& p = ps[i];
        const bool gravity = i < 40;
        // The acceleration of 30 is still set on the system for the last 20, but radius mode does
        // not give it to them.
        EXPECT_EQ(p.radialAccel, i >= 20 && i < 40 ? 30.0f : 0.0f);
        EXPECT_EQ(p.tangentialAccel, 0.0f);
        EXPECT_EQ(p.center, Vec2::ZERO);
        EXPECT_EQ(p.degreesPerSecond, 0.0f);
        if (gravity) {
            EXPECT_EQ(p.radius, 0.0f);
            EXPECT_EQ(p.deltaRadius, 0.0f);
            // The gravity particles had moved before the switch. From then on positions come from
            // angle and radius, and a radius of 0 puts them on the source.
            EXPECT_EQ(p.pos, Vec2::ZERO) << "a radius of 0 around the source";
            // Their velocity is still stored; the mode change does not wipe it.
            EXPECT_GT(p.dir.length(), 0.0f);
        } else {
            EXPECT_EQ(p.radius, 40.0f);
            EXPECT_EQ(p.dir, Vec2::ZERO);
        }
    }
}

// Sizes, spins and tints that stay as they start take no change; one given
// later changes only the particles emitted from then on.
TEST_F(ParticleTest, ChangesGivenMidLifeLeaveEarlierParticlesAsTheyStarted) {
    const engine::Color4F grey(0.5f, 0.5f, 0.5f, 1);
    ParticleSystem* s = plain(64, 1200, 10);  // 20 a frame
    s->setStartSize(10);
    // Start and end agree for size, spin and colour, so the first 20 particles have nothing to
    // change over their life.
    s->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    s->setStartSpin(5);
    s->setEndSpin(5);
    s->setStartColor(grey);
    s->setEndColor(grey);
    s->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    s->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    scene->addChild(s);
    h->step();
    // Set after the first frame, so particles 20 and up are the first to see the new end values.
    s->setEndSize(20);
    s->setEndSpin(15);
    s->setEndColor(engine::Color4F(1, 0.5f, 0.5f, 1));
    h->step(2);
    const std::vector<ParticleSystem::Particle> ps = s->getParticles();
    ASSERT_EQ(ps.size(), 60u);
    for (size_t i = 0; i < ps.size(); ++i) {
        SCOPED_TRACE(i);
        const ParticleSystem::Particle& p = ps[i];
        if (i < 20) {
            EXPECT_EQ(p.deltaSize, 0.0f);
            EXPECT_EQ(p.deltaRotation, 0.0f);
            EXPECT_EQ(p.deltaColor.r, 0.0f);
            EXPECT_EQ(p.size, 10.0f);
            EXPECT_EQ(p.rotation, 5.0f);
            EXPECT_EQ(p.color.r, 0.5f);
        } else {
            // The change per second is the difference over the life of 10 s: size (20 - 10) / 10 =
            // 1, spin (15 - 5) / 10 = 1, red (1 - 0.5) / 10 = 0.05.
            EXPECT_FLOAT_EQ(p.deltaSize, 1.0f);
            EXPECT_FLOAT_EQ(p.deltaRotation, 1.0f);
            EXPECT_FLOAT_EQ(p.deltaColor.r, 0.05f);
            // Particles emitted on the last frame may still be exactly 10, so the bound lies just
            // below it.
            EXPECT_GT(p.size, 10.0f - 1e-6f);
        }
        // Green ends where it starts, so it takes no change in either group.
        EXPECT_EQ(p.deltaColor.g, 0.0f);
    }
}

struct PositionCase {
    ParticleSystem::PositionType type;
    const char* name;
    float afterEmitterMoves;  // particle x in the emitter's space
    // Measured with the emitter's move still in place, so it adds to the value before.
    float afterParentMoves;
};

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
    const std::vector<PositionCase> cases = {
        {ParticleSystem::PositionType::FREE, "free", -100, -150},
        {ParticleSystem::PositionType::RELATIVE, "relative", -100, -100},
        {ParticleSystem::PositionType::GROUPED, "grouped", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystem* s = plain(1, 1000, 10);  // one resting particle at the origin
        s->setPositionType(c.type);
        s->setPosition(Vec2(200, 300));
        parent->addChild(s);
        h->step(2);
        std::vector<ParticleSystem::Quad> q;
        s->getQuads(q);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_NEAR(q[0].position.x, 0, 1e-3);
        // The emitter goes 100 to the right. A particle that stays where it was is then at -100 as
        // the emitter sees it; a grouped one comes along and stays at 0.
        s->setPosition(Vec2(300, 300));
        // Read without a step in between: the quads must follow the current positions of emitter
        // and parent, not those of the last frame.
        s->getQuads(q);
        EXPECT_NEAR(q[0].position.x, c.afterEmitterMoves, 1e-3);
        // Moving the parent by 50 leaves a free particle behind, at -150. A relative one moves
        // with the parent, so its distance to the emitter stays -100.
        parent->setPosition(Vec2(50, 0));
        s->getQuads(q);
        EXPECT_NEAR(q[0].position.x, c.afterParentMoves, 1e-3);
        scene->removeChild(parent);
    }
}

// --- particle files -------------------------------------------------------------

std::string plist(const std::string& body) {
    // The body goes in as it is, without escaping, so tests can pass broken content too.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

TEST_F(ParticleTest, APlistSystemLoadsItsParameters) {
    std::filesystem::create_directories(dir + "fx");
    // Lies in the same folder as the plist, which names it without a path.
    engine::Image::createBlank(8, 8, engine::Color4B(255, 255, 255, 255))->saveToPNG(dir + "fx/spark.png");
    write("fx/ring.plist",
          plist("<key>maxParticles</key><real>120</real>"
                "<key>duration</key><real>-1</real>"
                "<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>"
                "<key>angle</key><real>45</real><key>angleVariance</key><real>10</real>"
                "<key>startParticleSize</key><real>32</real><key>finishParticleSize</key><real>8</real>"
                "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
                "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>"
                "<key>finishColorAlpha</key><real>0</real>"
                "<key>emitterType</key><integer>1</integer>"
                "<key>maxRadius</key><real>100</real><key>minRadius</key><real>10</real>"
                "<key>rotatePerSecond</key><real>90</real>"
                "<key>sourcePositionx</key><real>160</real><key>sourcePositiony</key><real>240</real>"
                "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
                "<key>textureFileName</key><string>spark.png</string>"
                "<key>textureImageData</key><string>ignored</string>"));
    ParticleSystemQuad* s = ParticleSystemQuad::create("fx/ring.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTotalParticles(), 120);
    EXPECT_FLOAT_EQ(s->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_FLOAT_EQ(s->getLife(), 2);
    EXPECT_FLOAT_EQ(s->getLifeVar(), 0.5f);
    // The file gives no rate, so it is derived: 120 / 2 = 60 a second.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 60) << "maxParticles / particleLifespan";
    EXPECT_FLOAT_EQ(s->getAngle(), 45);
    EXPECT_FLOAT_EQ(s->getStartSize(), 32);
    EXPECT_FLOAT_EQ(s->getEndSize(), 8);
    EXPECT_FLOAT_EQ(s->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(s->getStartColor().b, 0.25f);
    EXPECT_FLOAT_EQ(s->getEndColor().a, 0);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    // The names cross over: maxRadius is where a particle starts and minRadius where it ends.
    EXPECT_FLOAT_EQ(s->getStartRadius(), 100);
    EXPECT_FLOAT_EQ(s->getEndRadius(), 10);
    EXPECT_FLOAT_EQ(s->getRotatePerSecond(), 90);
    EXPECT_EQ(s->getPosition(), Vec2(160, 240));
    // The blend pair in the file, 770 and 1, must be recognised as additive.
    EXPECT_TRUE(s->isBlendAdditive());
    ASSERT_NE(s->getTexture(), nullptr) << "found beside the file";
    // The width of 8 shows that the texture is the picture written above.
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 8);

    // Radius mode: a particle stays on its shrinking circle.
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    // Replaces the 0.5 s variance from the file, so that particles shrink at the same rate and the
    // oldest has the smallest radius.
    s->setLifeVar(0);
    scene->addChild(s);
    // The first particle comes on frame 1, so after 31 frames it is 30 frames, or 0.5 s, old.
    h->step(31);
    std::vector<ParticleSystem::Quad> q;
    s->getQuads(q);
    ASSERT_FALSE(q.empty());
    float smallest = 100;
    const std::vector<ParticleSystem::Particle> particles = s->getParticles();
    for (size_t i = 0; i < particles.size(); ++i) {
        const auto& p = particles[i];
        // Quads and particles are read without a step in between and share their order, so index i
        // is the same particle in both.
        EXPECT_NEAR(std::hypot(q[i].position.x, q[i].position.y), p.radius, 1e-2);
        EXPECT_LE(p.radius, 100);
        smallest = std::min(smallest, p.radius);
    }
    // (10 - 100) / 2 is -45 a second, so after half a second the radius is 100 - 22.5 = 77.5.
    EXPECT_NEAR(smallest, 100 - 45 * 0.5f, 1e-2f) << "the oldest shrank at (10 - 100) / 2 points per second";
}

TEST_F(ParticleTest, TheShippedSparkleFileLoads) {
    ParticleSystemQuad* s = ParticleSystemQuad::create("Particle/luoxia_lizi.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->getTotalParticles(), 0);
    // An endless system has a duration of -1, so a positive value rules that out.
    EXPECT_GT(s->getDuration(), 0) << "a short burst, so it ends with the bubble";
    EXPECT_LT(s->getGravity().y, 0) << "sparks fall";
    ASSERT_NE(s->getTexture(), nullptr) << "Particle/luoxia_lizi.png, beside the file";
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 24);
}

// Builds arrays inside each other, depth levels deep and otherwise empty, to go past the nesting
// the reader accepts.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return open + close;
}

struct BadFileCase {
    const char* name;
    const char* file;
    std::string text;  // not written when empty
    // A part of the expected message, enough to tell the reasons for refusal apart.
    const char* logged;
};

TEST_F(ParticleTest, BadParticleFilesGiveNullAndALogLine) {
    const std::vector<BadFileCase> cases = {
        {"missing", "fx/none.plist", "", "no such file"},
        {"not xml", "fx/text.plist", "maxParticles = 10", "not well-formed XML"},
        {"other root", "fx/root.plist", "<dict><key>maxParticles</key><real>1</real></dict>", "no <plist>"},
        {"key without value", "fx/key.plist", plist("<key>maxParticles</key>"), "no value for the key"},
        {"no count", "fx/nocount.plist", plist("<key>duration</key><real>1</real>"), "no maxParticles"},
        {"negative count", "fx/neg.plist", plist("<key>maxParticles</key><integer>-5</integer>"), "0 or more"},
        {"not a number", "fx/nan.plist",
         plist("<key>maxParticles</key><integer>5</integer><key>speed</key><real>nan</real>"), "not a number"},
        {"out of range", "fx/huge.plist",
         plist("<key>maxParticles</key><integer>5</integer><key>speed</key><real>1e300</real>"), "\"speed\""},
        {"bad real", "fx/bad.plist", plist("<key>maxParticles</key><real>5 particles</real>"), "not a number"},
        {"deep", "fx/deep.plist", plist("<key>a</key>" + nested(40)), "nested too deeply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case has no text, so its file does not exist.
        if (!c.text.empty()) write(c.file, c.text);
        // Without this, a line logged for an earlier case could satisfy the search below.
        h->clearLog();
        EXPECT_EQ(ParticleSystemQuad::create(c.file), nullptr);
        bool named = false;
        for (const auto& line : h->logLines()) {
            // Both parts must be in the same line, so the message names the file it is about.
            if (line.find(c.file) != std::string::npos && line.find(c.logged) != std::string::npos) named = true;
        }
        EXPECT_TRUE(named) << "a log line with the file and \"" << c.logged << "\"";
    }
}

TEST_F(ParticleTest, HugeCountsAreClampedAndMissingTexturesLeaveItUntextured) {
    write("fx/huge.plist", plist("<key>maxParticles</key><integer>5000000</integer>"
                                 "<key>particleLifespan</key><real>1</real>"
                                 "<key>textureFileName</key><string>nowhere.png</string>"));
    ParticleSystemQuad* s = ParticleSystemQuad::create("fx/huge.plist");
    ASSERT_NE(s, nullptr);
    // A count above the limit is cut down to it and the file still loads, unlike a negative one,
    // which is refused.
    EXPECT_EQ(s->getTotalParticles(), ParticleSystem::kMaxTotalParticles);
    // A texture that cannot be found costs the system its picture, not its life: it is returned
    // without one, and the log names the file.
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_TRUE(h->logContains("clamped"));
    EXPECT_TRUE(h->logContains("nowhere.png"));
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(-1), nullptr);
}

TEST_F(ParticleTest, TexturesNamedOutsideTheGameFoldersAreNotRead) {
    // Real pictures, reachable by the names below were they followed.
    std::filesystem::create_directories(dir + "fx");
    // Asserted, because if the pictures were not there the textures would be null for the wrong
    // reason.
    ASSERT_TRUE(engine::Image::createBlank(4, 4, engine::Color4B::WHITE)->saveToPNG(dir + "dot.png"));
    ASSERT_TRUE(engine::Image::createBlank(4, 4, engine::Color4B::WHITE)->saveToPNG(dir + "fx/dot.png"));
    // An absolute path, then three that climb with dots. The last one leads back to the plist's
    // own folder and is refused all the same.
    const std::string names[] = {dir + "dot.png", "../dot.png", "fx/../dot.png", "../fx/dot.png"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        write("fx/outside.plist", plist("<key>maxParticles</key><integer>5</integer>"
                                        "<key>textureFileName</key><string>" + name + "</string>"));
        h->clearLog();
        // A picture cached under one of these names could otherwise be returned without touching
        // the file.
        engine::TextureCache::getInstance()->removeAllTextures();
        ParticleSystemQuad* s = ParticleSystemQuad::create("fx/outside.plist");
        // Refusing the texture does not refuse the system.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTexture(), nullptr);
        EXPECT_TRUE(h->logContains("outside the game's folders"));
    }
    // Beside the file, the same picture is used.
    write("fx/inside.plist", plist("<key>maxParticles</key><integer>5</integer>"
                                   "<key>textureFileName</key><string>dot.png</string>"));
    ParticleSystemQuad* s = ParticleSystemQuad::create("fx/inside.plist");
    ASSERT_NE(s, nullptr);
    // The counterpart to the loop: the same picture loads by its plain name, so it was the path
    // that was refused and not the image.
    EXPECT_NE(s->getTexture(), nullptr);
}

}  // namespace
