// The particle manager's prototypes and the owners' queues of running copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "engine/app/TimerManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/script/ScriptFileCache.h"
#include "tests/engine/particle/ParticleWorld.h"

using Orvik::ParticlePrototype;
using Orvik::ParticleSystem;
using TestSupport::ParticleWorld;

namespace {

// A prototype cannot be run: it has no Update or Draw, and what it shows
// of its emitters is read-only. What runs is made from a prototype alone.
template <class T>
concept Runs = requires(T& effect) {
  effect.Update(0.0f);
  effect.Draw(Orvik::Vector2());
};
// T is the pointer type a getter returns. A call that is private, or not const on a pointer to
// const, makes the concept false instead of stopping the build, and that lets the tests below ask
// about it.
template <class T>
concept EmitterRuns = requires(T emitter) { emitter->Update(0.0f, 0.0f); };
template <class T>
concept EmitterDraws = requires(T emitter) { emitter->Draw(Orvik::Vector2()); };
// True only if all three calls compile.
template <class T>
concept EmitterRefills = requires(T emitter) {
  emitter->CopyFrom(*emitter);
  emitter->SetQuota(1u);
  emitter->ClearParticles();
};
// The counterpart to the refusals below: it shows that the concept can be met at all.
static_assert(Runs<ParticleSystem>);
static_assert(!Runs<ParticlePrototype>);
static_assert(!EmitterRuns<decltype(std::declval<const ParticlePrototype&>().GetEmitter(0))>);
// An effect that runs cannot be made empty, from a file and table name, or by copying another.
static_assert(!std::is_default_constructible_v<ParticleSystem>);
static_assert(!std::is_constructible_v<ParticleSystem, const std::string&, const std::string&>);
static_assert(!std::is_copy_constructible_v<ParticleSystem> && !std::is_copy_constructible_v<ParticlePrototype>);

// One burst of two particles that live 0.3 s.
const std::string kBurst = "PartSysLifeTime = 1, ParticlesQuota = 10, PerSecond = 20, LifeTime = 30";

TEST(ParticleQueue, OneShotCopyLeavesTheUpdateAfterItsEmitterEnds) {
  ParticleWorld world;
  world.mManager->AddToQueue(world.mQueue, *world.Prototype(kBurst));
  // The queue owns its copies, so this pointer and the emitter below are good only while the copy
  // is in it.
  ParticleSystem* copy = world.mQueue.front().get();
  Orvik::BaseParticleSystem& emitter = *copy->GetBaseParticleSystem(0);

  int frame = 0;
  // The emitter is read right after the step in which it ends, which is allowed because the copy
  // leaves the queue one update later. The limit of 100 stops a burst that never ends.
  while (emitter.mActive && frame < 100) {
    world.Step(0.05f);
    ++frame;
    if (emitter.mActive) {
      ASSERT_EQ(world.mQueue.size(), 1u);
    }
  }
  ASSERT_EQ(emitter.mActive, 0) << "the burst ends";
  EXPECT_EQ(emitter.GetLiveCount(), 0u) << "only after its last particle";
  // A life of 0.3 seconds is six steps of 0.05, so the burst cannot be over before the seventh.
  EXPECT_GT(frame, 6) << "particles lived their 0.3 s";
  EXPECT_EQ(world.mQueue.size(), 1u) << "still there in the frame it ended";
  world.Step(0.05f);
  EXPECT_TRUE(world.mQueue.empty());
}

TEST(ParticleQueue, StoppedCopyGoesAtTheNextUpdateAndLoopingOnesStay) {
  ParticleWorld world;
  const ParticlePrototype* looping = world.Prototype("Loop = 1, ParticlesQuota = 10");
  ParticleSystem* first = world.mManager->AddToQueue(world.mQueue, *looping);
  world.mManager->AddToQueue(world.mQueue, *looping);
  for (int i = 0; i < 50; ++i) world.Step(0.1f);
  ASSERT_EQ(world.mQueue.size(), 2u);
  // Stop does not take the copy out of the queue; the next update does.
  first->Stop();
  world.Step(0.1f);
  ASSERT_EQ(world.mQueue.size(), 1u);
  // Only the address is compared. The stopped copy is gone, so the pointer must not be followed
  // any more.
  EXPECT_NE(world.mQueue.front().get(), first);
}

TEST(ParticleQueue, CopiesOutliveTheirPrototypeAndShareNothingWithIt) {
  ParticleWorld world;
  // The long life keeps any particle from dying during the test, so the live count at the end is
  // simply the number emitted.
  const ParticlePrototype* prototype =
      world.Prototype("Loop = 1, ParticlesQuota = 10, PerSecond = 10, LifeTime = 1000");
  const std::size_t prototypeSprites = world.mWorld.Sprites().GetCount();
  ParticleSystem* copy = world.mManager->AddToQueue(world.mQueue, *prototype);
  EXPECT_EQ(world.mWorld.Sprites().GetCount(), prototypeSprites + 1) << "a sprite of its own";
  EXPECT_NE(copy->GetBaseParticleSystem(0)->mSprite, prototype->GetEmitter(0)->mSprite);
  EXPECT_TRUE(prototype->GetEmitter(0)->mStorage.empty()) << "a prototype never runs: no pool";
  EXPECT_EQ(copy->GetBaseParticleSystem(0)->mStorage.size(), 10u);

  // The prototype goes before the copy is first stepped, so anything the copy still borrowed from
  // it would be missing in the steps and the drawing. Five steps of 0.1 seconds at 10 a second
  // then give 5 particles.
  EXPECT_TRUE(world.mManager->DeletePrototype(prototype));
  EXPECT_EQ(world.mManager->GetPrototypeCount(), 0u);
  for (int i = 0; i < 5; ++i) world.Step(0.1f);
  world.mManager->DrawQueue(world.mQueue);
  EXPECT_EQ(copy->GetBaseParticleSystem(0)->GetLiveCount(), 5u);
}

// An emitter made by hand has settings and nothing else: neither it nor one
// reached through its effect runs, draws or gets a pool by itself; only its
// ParticleSystem, which made its pool, does that.
TEST(ParticleManager, AnEmitterMadeByHandCannotRunWithoutItsPool) {
  using Emitter = Orvik::BaseParticleSystem*;
  using Running = decltype(std::declval<ParticleSystem&>().GetBaseParticleSystem(0));
  // Both are pointers to emitters that may be changed, so here the calls are refused by access and
  // not by const.
  EXPECT_FALSE(EmitterRuns<Emitter>);
  EXPECT_FALSE(EmitterDraws<Emitter>);
  EXPECT_FALSE(EmitterRefills<Emitter>);
  EXPECT_FALSE(EmitterRuns<Running>);
  EXPECT_FALSE(EmitterDraws<Running>);
  EXPECT_FALSE(EmitterRefills<Running>);
}

TEST(ParticleManager, UnknownPrototypeIsNotDeleted) {
  ParticleWorld world;
  world.Prototype("Loop = 1");
  // Prototypes are known by their address. This one lives on the stack and was never handed over,
  // so the manager must refuse it and not free it.
  const ParticlePrototype stranger;
  EXPECT_FALSE(world.mManager->DeletePrototype(&stranger));
  EXPECT_FALSE(world.mManager->DeletePrototype(nullptr));
  EXPECT_EQ(world.mManager->GetPrototypeCount(), 1u);
}

TEST(ParticleManager, TakesPrototypesBuiltByCodeAndCopiesThem) {
  ParticleWorld world;
  auto built = std::make_unique<ParticlePrototype>();
  auto emitter = std::make_unique<Orvik::BaseParticleSystem>();
  emitter->mSprite = world.mWorld.Sprites().CreateAnimatedSprite("dot.png");
  emitter->mQuota = 3;  // noted, the pool made by each copy
  emitter->mLoop = 1;
  emitter->mPerSecond = 100;
  // Ownership moves twice, the emitter into the prototype and the prototype into the manager.
  // After that only the pointer AddPrototype returns may be used.
  built->AddEmitter(std::move(emitter));
  const ParticlePrototype* prototype = world.mManager->AddPrototype(std::move(built));
  ASSERT_EQ(world.mManager->GetPrototypeCount(), 1u);

  ParticleSystem* copy = world.mManager->AddToQueue(world.mQueue, *prototype);
  // One second at 100 a second asks for far more than the pool's 3 places, so it ends up full.
  world.Step(1.0f);
  EXPECT_EQ(copy->GetLiveCount(), 3u);
  EXPECT_TRUE(prototype->GetEmitter(0)->mStorage.empty()) << "prototypes never run";

  // This destroys the copy, so the pointer to it is dead from here on.
  world.mManager->ClearQueue(world.mQueue);
  EXPECT_TRUE(world.mQueue.empty());
  world.mManager->ClearPrototypes();
  EXPECT_EQ(world.mManager->GetPrototypeCount(), 0u);
}

TEST(ParticleManager, QueueRunsOnTheTimersStep) {
  ParticleWorld world;
  // The counter stands still, so the only step there is comes from mDeltaTime, set by hand below.
  // The timer is not passed to the queue; UpdateQueue finds the one that is alive.
  struct FixedTimer : Orvik::TimerManager {
    int64_t ReadCounter() const override { return 0; }
  } timer;
  timer.mDeltaTime = 0.25f;
  ParticleSystem* copy = world.mManager->AddToQueue(world.mQueue, *world.Prototype("Loop = 1"));
  world.mManager->UpdateQueue(world.mQueue);
  EXPECT_FLOAT_EQ(copy->GetTime(), 0.25f);
}

TEST(ParticleManager, AnEffectReadToRunAloneKeepsNoPrototypeAndPlays) {
  ParticleWorld world;
  world.mWorld.Write("alone.particle",
                     "Fx = { { Sprite = { Image = \"dot.png\" }, Loop = 1, ParticlesQuota = 4, PerSecond = 10 } }");
  // The caller owns this effect and steps it itself, as it is in no queue.
  std::unique_ptr<ParticleSystem> alone = Orvik::ParticleManager::CreateRunning("alone.particle", "Fx");
  EXPECT_EQ(world.mManager->GetPrototypeCount(), 0u);
  // One second at 10 a second would make 10 particles; the pool stops at 4.
  for (int i = 0; i < 10; ++i) alone->Update(0.1f);
  EXPECT_EQ(alone->GetLiveCount(), 4u) << "its pool, full";
}

// Effects made to run alone while a loading phase is open (a level's
// characters each make theirs) share one reading of the file's table;
// outside a phase it is read for each.
TEST(ParticleManager, EffectsMadeInALoadingPhaseShareOneReadingOfTheirTable) {
  ParticleWorld world;
  world.mWorld.Write("shared.particle",
                     "Fx = { { Sprite = { Image = \"dot.png\" }, Loop = 1, ParticlesQuota = 4, PerSecond = 10 } }");
  std::shared_ptr<const ParticlePrototype> first;
  {
    // The phase lasts as long as this object, so the end of the block closes it.
    Orvik::ScriptFileCache::Phase phase;
    first = ParticlePrototype::Shared("shared.particle", "Fx");
    EXPECT_EQ(ParticlePrototype::Shared("shared.particle", "Fx"), first);
    std::unique_ptr<ParticleSystem> a = Orvik::ParticleManager::CreateRunning("shared.particle", "Fx");
    std::unique_ptr<ParticleSystem> b = Orvik::ParticleManager::CreateRunning("shared.particle", "Fx");
    EXPECT_NE(a->GetBaseParticleSystem(0), b->GetBaseParticleSystem(0)) << "each runs its own emitters";
    // One holder is this test and the other the phase's cache. The two running effects keep no
    // hold on the prototype, or the count would be 4.
    EXPECT_EQ(first.use_count(), 2) << "no reading but the phase's";
  }
  ASSERT_EQ(first->GetCount(), 1u);
  // The old reading is still held here, so a new one cannot land at its address and look equal by
  // chance.
  EXPECT_NE(ParticlePrototype::Shared("shared.particle", "Fx"), first);
}

TEST(ParticleManager, MissingManagerIsReported) {
  TestSupport::AssertionRecorder reports;
  // No world is built in this test, so there is no manager. The getter reports that and returns
  // null.
  EXPECT_EQ(Orvik::_GetParticleManager(), nullptr);
  EXPECT_TRUE(reports.Saw("ParticleManager::mSingleton==NULL"));
}

}  // namespace
