// Effect files with wrong types and wild numbers load, run and draw without
// a crash, and their pools never grow past what was asked or allowed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/particle/ParticleWorld.h"

using TestSupport::ParticleWorld;

namespace {

struct DamagedCase {
  const char* name;
  // Lua table fields, pasted behind the loop and quota that all cases share.
  std::string keys;
};

// GoogleTest finds this by the argument's type and prints the name on a failure; without it the
// struct would be dumped as bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedEffect : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedEffect, RunsAndDrawsWithinItsPool) {
  ParticleWorld world;
  Orvik::ParticleSystem* fx = world.Play("Loop = 1, ParticlesQuota = 50, " + GetParam().keys);
  for (int i = 0; i < 30; ++i) {
    // Every third step is half a second long, like a hitch, and the others are one frame. The 30
    // steps cover 5.32 seconds.
    world.Step(i % 3 == 0 ? 0.5f : 0.016f);
    world.mWorld.Render().BeginScene(nullptr);
    fx->Draw({0, 0});
    world.mWorld.Render().EndScene();
  }
  // The live count may not pass the quota, and the pool must still have exactly the quota's size,
  // whatever rate the file asked for.
  for (std::size_t e = 0; e < fx->GetCount(); ++e) {
    const Orvik::BaseParticleSystem& emitter = *fx->GetBaseParticleSystem(static_cast<unsigned>(e));
    EXPECT_LE(emitter.GetLiveCount(), emitter.GetQuota());
    EXPECT_EQ(emitter.mStorage.size(), emitter.GetQuota());
  }
}

// In Lua 0/0 gives a NaN and math.huge an infinity. A NaN compares false with every number, so a
// plain "too small" or "too large" test lets it through; that is why it has a case apart from the
// huge values.
INSTANTIATE_TEST_SUITE_P(
    Particles, DamagedEffect,
    testing::ValuesIn(std::vector<DamagedCase>{
        {"KeysOfTheWrongType", "PerSecond = 'many', LifeTime = {}, Direction = true, RandPos = 'x', SizeList = 5"},
        {"RowsOfStrings", "SizeList = { {'a', 'b', 'c'}, 'row' }, ColourList = { {1, 2}, {'r', 'g', 'b', 'a', 't'} }"},
        {"ManyKeyRows", "SizeList = { {1,1,0},{2,2,1},{3,3,2},{4,4,3},{5,5,4},{6,6,5},{7,7,6},{8,8,7},{9,9,8} }"},
        {"HugeRates", "PerSecond = 1e30, RandVelocity = 1e30, Velocity = 1e30, Gravity = math.huge"},
        {"NotANumber", "PerSecond = 0/0, Direction = 0/0, LifeTime = 0/0, SizeList = { {0/0, 0/0, 0/0} }"},
        {"TinyLife", "PerSecond = 100, LifeTime = 1e-30, Spin = 100"},
        {"NegativeLifeAndSpeed", "PerSecond = 100, LifeTime = -50, RandLifeTime = 50, "
                                 "Sprite = { Image = 'dot.png', Animation = { Loop = 1, Speed = -30, FramesCols = 2 } }"},
        {"BrokenPath", "Moveable = { Velocity = 'fast', List2 = { 1, {2}, {'x', 'y'} }, List3 = 7 }"},
        {"PathOfOnePoint", "MoveParticles = 1, Moveable = { Velocity = 1e30, Loop = 1, List3 = { {5, 5, 0} } }"},
        {"SpriteOfTheWrongType", "Sprite = 'dot.png'"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
