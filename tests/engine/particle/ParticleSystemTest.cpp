// Emitters on a fixed step: emission rate and timing, the pool, angles,
// curves, paths and the emitters a file cannot run.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "tests/engine/particle/ParticleWorld.h"

using Orvik::BaseParticleSystem;
using Orvik::ParticleSystem;
using Orvik::Vector2;
using TestSupport::ParticleWorld;

namespace {

// Long-lived particles from a looping emitter with room for all.
const std::string kSteady = "Loop = 1, ParticlesQuota = 1000, LifeTime = 10000, ";

// Dereferences without a check, so the system must hold at least one emitter. Tests that expect an
// empty prototype ask GetCount() or GetEmitter() instead. The result is a reference, so a later
// call reads the state after the latest step.
BaseParticleSystem& Emitter(ParticleSystem* system) { return *system->GetBaseParticleSystem(0); }
const BaseParticleSystem& Emitter(const Orvik::ParticlePrototype* prototype) { return *prototype->GetEmitter(0); }

// One run of equal frames: perSecond is the emission rate, frame the step in seconds. The product
// of perSecond, frame and frames, rounded down, gives expected: 10 * 0.016 * 63 = 10.08, so 10.
struct RateCase {
  const char* name;
  float perSecond;
  float frame;
  int frames;
  std::size_t expected;
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class EmissionRate : public testing::TestWithParam<RateCase> {};

// The live count can stand for the number of births because kSteady particles live 100 s and the
// longest run here lasts 4 s, with at most 160 of the 1000 places taken.
TEST_P(EmissionRate, CarriesTheFractionAcrossFrames) {
  const RateCase& c = GetParam();
  ParticleWorld world;
  ParticleSystem* fx = world.Play(kSteady + "PerSecond = " + std::to_string(c.perSecond));
  // What is left below one whole particle must survive each step. At 1 per second and 0.3 s frames
  // no single frame earns a particle, but four add up to 1.2, so one is born.
  for (int i = 0; i < c.frames; ++i) world.Step(c.frame);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), c.expected);
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Particles, EmissionRate,
                         testing::ValuesIn(std::vector<RateCase>{
                             {"TenPerSecondAtSixtyHertz", 10, 0.016f, 63, 10},
                             {"TenPerSecondInTenthSeconds", 10, 0.1f, 10, 10},
                             {"OnePerSecondInLongFrames", 1, 0.3f, 4, 1},
                             {"FortyPerSecondAtSixtyHertz", 40, 0.016f, 250, 160},
                             {"ManyInOneFrame", 500, 0.1f, 1, 50},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks even spacing, not just the total. A frame of 0.016 s earns 0.16 of a particle, so a birth
// is due every 6.25 frames, which shows as gaps of 6 or 7.
TEST(Particles, TenPerSecondSpawnsOneEverySixthOrSeventhFrame) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play(kSteady + "PerSecond = 10");
  std::vector<int> births;
  std::size_t live = 0;
  for (int frame = 1; frame <= 200; ++frame) {
    world.Step(0.016f);
    const std::size_t now = Emitter(fx).GetLiveCount();
    ASSERT_LE(now, live + 1) << "at most one a frame";
    if (now > live) births.push_back(frame);
    live = now;
  }
  // 200 frames are 3.2 s, so about 32 births are due. The lower bound keeps the gap loop from
  // passing on an empty or short list.
  ASSERT_GE(births.size(), 30u);
  for (std::size_t i = 1; i < births.size(); ++i) {
    const int gap = births[i] - births[i - 1];
    EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap << " before birth " << i;
  }
}

// At 100 per second and a life of 0.5 s about 50 particles would be alive without the quota. The 2
// s run spans four lifetimes, so a full pool at the end shows that places are used again.
TEST(Particles, QuotaCapsTheLiveCountAndFreedParticlesComeBack) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play("Loop = 1, ParticlesQuota = 5, PerSecond = 100, LifeTime = 50");
  std::size_t most = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step(0.02f);
    // The peak is taken after every step, so going over the quota for a single frame would still
    // be caught.
    most = std::max(most, Emitter(fx).GetLiveCount());
  }
  EXPECT_EQ(most, 5u);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 5u) << "new ones appear as old ones die";
  EXPECT_EQ(Emitter(fx).GetQuota(), 5u);
}

TEST(Particles, NoQuotaMeansNothingIsSpawned) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play("Loop = 1, PerSecond = 100");
  world.Step(1.0f);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 0u);
  EXPECT_EQ(Emitter(fx).mActive, 1) << "a looping emitter stays on";
}

// The count must be bounded before it becomes an integer: 1e12 does not fit in 32 bits, and NaN
// fails every ordered comparison, so a simple range check can let it through.
TEST(Particles, QuotaFromAFileIsBounded) {
  ParticleWorld world;
  const Orvik::ParticlePrototype* huge = world.Prototype("ParticlesQuota = 1e12");
  const Orvik::ParticlePrototype* negative = world.Prototype("ParticlesQuota = -5");
  const Orvik::ParticlePrototype* nan = world.Prototype("ParticlesQuota = 0/0");
  EXPECT_EQ(Emitter(huge).GetQuota(), BaseParticleSystem::kMaxQuota);
  EXPECT_EQ(Emitter(negative).GetQuota(), 0u);
  EXPECT_EQ(Emitter(nan).GetQuota(), 0u);
}

// The expected velocity is 100 * (sin, cos) of the angle, with y growing downwards: 90 degrees
// gives (100, 0) and 180 gives (0, -100).
struct DirectionCase {
  const char* name;
  int degrees;
  Vector2 velocity;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class EmissionAngle : public testing::TestWithParam<DirectionCase> {};

TEST_P(EmissionAngle, ZeroPointsDownAndAQuarterTurnRight) {
  const DirectionCase& c = GetParam();
  ParticleWorld world;
  ParticleSystem* fx = world.Play(kSteady + "PerSecond = 10, RandDirection = 0, Velocity = 100, Direction = " +
                                  std::to_string(c.degrees) + ", Sprite = { Image = 'dot.png', Pos = {500, 400} }");
  // 0.1 s at 10 per second is exactly one particle, so GetLive(0) is known to be the one under
  // test.
  world.Step(0.1f);
  ASSERT_EQ(Emitter(fx).GetLiveCount(), 1u);
  const Orvik::Particle& p = Emitter(fx).GetLive(0);
  EXPECT_NEAR(p.mVelocity.x, c.velocity.x, 1e-3);
  EXPECT_NEAR(p.mVelocity.y, c.velocity.y, 1e-3);
  world.Step(0.5f);
  // p refers into the pool, so it shows the particle after the second step. Only that step's 0.5 s
  // counts: for "Down" y is 400 + 100 * 0.5 = 450, which means a particle does not move in the
  // step of its birth.
  EXPECT_NEAR(p.mPos.x, 500 + c.velocity.x * 0.5f, 1e-2);
  EXPECT_NEAR(p.mPos.y, 400 + c.velocity.y * 0.5f, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Particles, EmissionAngle,
                         testing::ValuesIn(std::vector<DirectionCase>{
                             {"Down", 0, {0, 100}},
                             {"Right", 90, {100, 0}},
                             {"Up", 180, {0, -100}},
                             {"Left", 270, {-100, 0}},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Particles, GravityAcceleratesAlongItsAngleBeforeTheStep) {
  ParticleWorld world;
  // "Gravity" is stored halved: 40 pulls at 20 px/s^2 to the right.
  ParticleSystem* fx = world.Play(kSteady + "PerSecond = 10, RandDirection = 0, Gravity = 40, GravityDirection = 90");
  world.Step(0.1f);
  const Orvik::Particle& p = Emitter(fx).GetLive(0);
  // Copied, because p is a reference and changes with the next step.
  const float x0 = p.mPos.x;
  world.Step(1.0f);
  EXPECT_NEAR(p.mVelocity.x, 20, 1e-3);
  // Velocity has to be updated before position. From rest, 20 px/s^2 over 1 s gives 20 px/s and
  // then a move of 20 px; in the other order the particle would not have moved at all.
  EXPECT_NEAR(p.mPos.x - x0, 20, 1e-3) << "the new velocity moves the particle";
}

// keys are added to the emitter's table, steps are the seconds run after the birth, and width and
// alpha are the values expected then. A size of 100 in the file reads back as 1.0.
struct CurveCase {
  const char* name;
  std::string keys;
  std::vector<float> steps;
  float width;
  float alpha;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class Curves : public testing::TestWithParam<CurveCase> {};

TEST_P(Curves, ReadTheKeysAndHoldTheLastOne) {
  const CurveCase& c = GetParam();
  ParticleWorld world;
  // A quota of one keeps later births out while the particle lives, although a 0.5 s step would
  // earn five more.
  ParticleSystem* fx = world.Play("Loop = 1, ParticlesQuota = 1, PerSecond = 10, " + c.keys);
  world.Step(0.1f);  // the one particle is born
  ASSERT_EQ(Emitter(fx).GetLiveCount(), 1u);
  for (float step : c.steps) world.Step(step);
  ASSERT_EQ(Emitter(fx).GetLiveCount(), 1u);
  const Orvik::Particle& p = Emitter(fx).GetLive(0);
  EXPECT_NEAR(p.mSize.x, c.width, 1e-4);
  EXPECT_NEAR(p.mColour.a, c.alpha, 1e-4);
}

// Both curves fall in a straight line from 1 to 0 over a life of 1 s, so 0.5 s after birth both
// read 0.5.
const std::string kShrinkAndFade =
    "LifeTime = 100, SizeList = { {100, 100, 0}, {0, 0, 100} }, ColourList = { {1, 1, 1, 1, 0}, {1, 1, 1, 0, 100} }";
// Key times are stretched over the 0.5 s life, with 600 at its end. After 0.2 s, 40 per cent of
// it, the place is 240: width 2.4, and alpha 0.25 + 0.4 * (0.75 - 0.25) = 0.45.
const std::string kSevenKeys =
    "LifeTime = 50, SizeList = { {0,0,0}, {100,0,100}, {200,0,200}, {300,0,300}, {400,0,400}, {500,0,500}, "
    "{600,0,600}, {700,0,700} }, ColourList = { {1,1,1,0,0}, {1,1,1,0.5,100}, {1,1,1,0.25,200}, {1,1,1,0.75,300}, "
    "{1,1,1,1,400}, {1,1,1,1,500}, {1,1,1,0.1,600} }";

INSTANTIATE_TEST_SUITE_P(Particles, Curves,
                         testing::ValuesIn(std::vector<CurveCase>{
                             {"DefaultsAreFullSizeAndWhite", "", {0.5f}, 1.0f, 1.0f},
                             {"HalfWayThroughLife", kShrinkAndFade, {0.5f}, 0.5f, 0.5f},
                             {"AtTheLastKey", kShrinkAndFade, {1.0f}, 0.0f, 0.0f},
                             {"ThirdKeyOfSeven", kSevenKeys, {0.2f}, 2.4f, 0.45f},
                             // The eighth size row is ignored; a 0.3 s step from 0.2 s left overshoots key 6.
                             {"OvershootingLastStep", kSevenKeys, {0.3f, 0.3f}, 6.0f, 0.1f},
                             {"NeverAgeingParticle", "LifeTime = -100, " + kShrinkAndFade, {5.0f, 5.0f, 5.0f}, 0.0f,
                              0.0f},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// PartSysLifeTime counts tenths of a second, so 5 is over at the fifth step. An emitter that
// waited for these particles to die would never end, so its own time has to remove them.
TEST(Particles, NeverAgeingParticlesLiveUntilTheirEmittersTimeIsOver) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play("PartSysLifeTime = 5, ParticlesQuota = 10, PerSecond = 10, LifeTime = -100");
  for (int i = 0; i < 4; ++i) world.Step(0.1f);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 4u);
  EXPECT_FLOAT_EQ(Emitter(fx).GetLive(0).mLife, 1.0f) << "never ages";
  world.Step(0.1f);
  EXPECT_EQ(Emitter(fx).mActive, 0) << "the emitter and its particles are gone with its time";
}

// With neither Loop nor PartSysLifeTime there is no time to emit in, so the ten particles earned
// by this step must not appear and the emitter goes off.
TEST(Particles, NonLoopingEmitterWithoutDurationNeverEmits) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play("ParticlesQuota = 10, PerSecond = 100");
  world.Step(0.1f);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 0u);
  EXPECT_EQ(Emitter(fx).mActive, 0);
}

TEST(Particles, NonLoopingEmitterWaitsEmitsForItsDurationAndEndsWithItsLastParticle) {
  ParticleWorld world;
  // Starts after 0.5 s, emits for 1 s, particles live 0.3 s.
  ParticleSystem* fx =
      world.Play("PartSysStartTime = 5, PartSysLifeTime = 10, ParticlesQuota = 100, PerSecond = 10, LifeTime = 30");
  for (int i = 0; i < 4; ++i) world.Step(0.1f);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 0u);
  // This brings the run to 1.5 s, where the emission time is used up but the last particles still
  // keep the emitter active.
  for (int i = 0; i < 11; ++i) world.Step(0.1f);
  EXPECT_GT(Emitter(fx).GetLiveCount(), 0u);
  EXPECT_EQ(Emitter(fx).mActive, 1);
  // The last births are near 1.5 s and live 0.3 s, so by 2.1 s all are gone and the emitter must
  // have switched itself off.
  for (int i = 0; i < 6; ++i) world.Step(0.1f);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 0u);
  EXPECT_EQ(Emitter(fx).mActive, 0);
}

TEST(Particles, SpawnAreaLiesRightOfAndBelowTheEmitterAndASeedRepeatsARun) {
  // Each run builds its own ParticleWorld, whose constructor seeds the generator again; sharing
  // one world would continue the random sequence and the runs would differ.
  auto run = [](std::vector<Vector2>& out) {
    ParticleWorld world;
    ParticleSystem* fx = world.Play(kSteady + "PerSecond = 100, RandPos = {40, 20}, RandDirection = 30, Velocity = 10,"
                                              "Sprite = { Image = 'dot.png', Pos = {100, 100} }");
    // All 50 are born in this single step and have not moved yet, so their positions are the spawn
    // points themselves, within 40 px right of and 20 px below (100, 100).
    world.Step(0.5f);
    for (std::size_t i = 0; i < Emitter(fx).GetLiveCount(); ++i) out.push_back(Emitter(fx).GetLive(i).mPos);
  };
  std::vector<Vector2> first, second;
  run(first);
  run(second);
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(first, second);
  for (const Vector2& p : first) {
    EXPECT_GE(p.x, 100);
    EXPECT_LE(p.x, 140);
    EXPECT_GE(p.y, 100);
    EXPECT_LE(p.y, 120);
  }
}

TEST(Particles, SetPositionDragsLiveParticlesOnlyWhenTheyFollow) {
  for (int follow : {0, 1}) {
    ParticleWorld world;
    ParticleSystem* fx = world.Play(kSteady + "PerSecond = 10, MoveParticles = " + std::to_string(follow) +
                                    ", Sprite = { Image = 'dot.png', Pos = {100, 100} }");
    world.Step(0.1f);
    // The fractions show which way was taken: a following emitter drops them, (150.7, 80.2)
    // becoming (150, 80), and carries its particles along; otherwise the emitter keeps them and
    // the particles stay behind.
    fx->SetPosition({150.7f, 80.2f});
    const Orvik::Particle& p = Emitter(fx).GetLive(0);
    if (follow) {
      EXPECT_EQ(p.mPos, Vector2(150, 80));
      EXPECT_EQ(Emitter(fx).mPos, Vector2(150, 80)) << "truncated";
    } else {
      EXPECT_EQ(p.mPos, Vector2(100, 100));
      EXPECT_EQ(Emitter(fx).mPos, Vector2(150.7f, 80.2f));
    }
  }
}

TEST(Particles, EmitterFollowsItsPathAndStopsEmittingAtItsEnd) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play(
      "Loop = 1, ParticlesQuota = 100, PerSecond = 10, LifeTime = 1000, "
      "Moveable = { Velocity = 100, List2 = { {0, 0}, {100, 0} } }");
  world.Step(0.5f);
  EXPECT_EQ(Emitter(fx).mPos, Vector2(50, 0));
  // The path is 100 px at 100 px/s, so it ends after 1 s and this step, to 1.1 s, passes its end.
  // The next 0.5 s would earn five more particles, and with lives of 10 s no death can hide them.
  world.Step(0.6f);
  const std::size_t born = Emitter(fx).GetLiveCount();
  world.Step(0.5f);
  EXPECT_EQ(Emitter(fx).GetLiveCount(), born) << "the end of the path ends emission";
  EXPECT_EQ(Emitter(fx).mActive, 1) << "until the particles die";
}

TEST(Particles, EmitterWithoutSpriteIsReportedAndLeftOutTheRestRuns) {
  ParticleWorld world;
  const Orvik::ParticlePrototype* fx = world.PrototypeOf(
      "Fx = { { ParticlesQuota = 5, Loop = 1 }, "
      "       { Sprite = { Image = 'dot.png' }, ParticlesQuota = 5, Loop = 1, PerSecond = 10 } }");
  EXPECT_TRUE(world.mWorld.mReports.Saw("Sprite"));
  // The emitter left out takes no place, so index 0 is now the second one in the file.
  ASSERT_EQ(fx->GetCount(), 1u);
  ParticleSystem* copy = world.mManager->AddToQueue(world.mQueue, *fx);
  world.Step(0.5f);
  // Nothing is read back from the drawing; the call only has to get through with an emitter left
  // out.
  copy->Draw({0, 0});
  EXPECT_EQ(Emitter(copy).GetLiveCount(), 5u);
}

TEST(Particles, ZeroLifeIsReportedAndItsEmitterLeftOut) {
  ParticleWorld world;
  // Taken before the prototype is loaded, so that a sprite kept by the rejected emitter would show
  // as a higher count.
  const std::size_t sprites = world.mWorld.Sprites().GetCount();
  const Orvik::ParticlePrototype* fx = world.Prototype("LifeTime = 0, ParticlesQuota = 5, Loop = 1");
  EXPECT_TRUE(world.mWorld.mReports.Saw(" ,LifeTime=0"));
  EXPECT_EQ(fx->GetCount(), 0u);
  EXPECT_EQ(world.mWorld.Sprites().GetCount(), sprites) << "its sprite is given back";
}

TEST(Particles, MissingTableAndBadEmitterIndexAreReported) {
  ParticleWorld world;
  world.mWorld.Write("none.particle", "Other = {}");
  // The file exists but has no table "Fx". The caller still gets a prototype, only an empty one,
  // and asking it for an emitter yields null and a report.
  const Orvik::ParticlePrototype* fx = world.mManager->CreatePrototype("none.particle", "Fx");
  EXPECT_TRUE(world.mWorld.mReports.Saw("none.particle not found: Fx (ParticleSystem::ParticleSystem)"));
  EXPECT_EQ(fx->GetCount(), 0u);
  EXPECT_EQ(fx->GetEmitter(0), nullptr);
  EXPECT_TRUE(world.mWorld.mReports.Saw("index>size (ParticleSystem::GetBaseParticleSystem)"));
}

TEST(Particles, ResetClearsParticlesAndWakesEveryEmitter) {
  ParticleWorld world;
  ParticleSystem* fx = world.Play(kSteady + "PerSecond = 10");
  world.Step(1.0f);
  fx->Stop();
  EXPECT_FALSE(fx->IsActive());
  // Reset has to undo Stop as well as clear the ten particles and the clock, so the effect can
  // start again from zero.
  fx->Reset();
  EXPECT_TRUE(fx->IsActive());
  EXPECT_EQ(Emitter(fx).GetLiveCount(), 0u);
  EXPECT_EQ(fx->GetTime(), 0.0f);
}

}  // namespace
