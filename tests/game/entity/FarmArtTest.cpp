// What the farm objects show: the buyers' arrow, mirrored to point away
// from the middle and framed by the background; the entity manager's
// building effects placed where they belong; and the demo data they load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "game/entity/EntityBuyersArrow.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityTaskManager.h"
#include "game/game/GameParticleManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"
#include "tests/engine/gui/FontWorld.h"

namespace {

// Exercises what the farm objects put on the screen, from the buyers' arrow to the building
// effects. The arrow tests check its mirroring by type and position, then draw it from a small
// generated sheet and compare the quad. The effect tests build prototypes in code, hand them to
// the entity manager and read the emitter positions of the copy that lands in the game's particle
// queue. The last test loads the demo data through the same classes and expects no reports.
struct MirrorCase {
  std::string name;
  uint8_t type;
  float x;
  bool mirrored;
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.name; }

class ArrowMirror : public testing::TestWithParam<MirrorCase> {};

// Type 2 mirrors right of 512 and type 3 left of it. At exactly 512 neither does, so both
// comparisons are strict.
TEST_P(ArrowMirror, PointsAwayFromTheMiddle) {
  SaveLoadManager registry;
  EntityBuyersArrow arrow(GetParam().type);
  arrow.mPos = Orvik::Vector2(GetParam().x, 280.0f);
  EXPECT_EQ(arrow.IsMirrored(), GetParam().mirrored);
}

INSTANTIATE_TEST_SUITE_P(Entity, ArrowMirror,
                         testing::ValuesIn(std::vector<MirrorCase>{
                             {"EntryLeft", 2, 0, false},
                             {"EntryAtTheMiddle", 2, 512, false},
                             {"EntryRight", 2, 960, true},
                             {"ExitLeft", 3, 0, true},
                             {"ExitAtTheMiddle", 3, 512, false},
                             {"ExitRight", 3, 960, false},
                         }),
                         [](const auto& info) { return info.param.name; });

// A sheet of two 16 x 8 frames for the arrow.
class ArrowWorld : public testing::Test {
 protected:
  // The files must exist before a test calls Load. The 32 by 8 image split into two columns gives
  // the 16 by 8 frames that the expected quad is measured from.
  ArrowWorld() {
    mFonts.mWorld.Write("arrow.png", TestSupport::EncodePng(32, 8, TestSupport::SolidPixels(32, 8, {255, 255, 255, 255})));
    mFonts.mWorld.Write("buyersarrow.lua",
                        "BuyersArrow = { Image = \"arrow.png\", Animation = { FramesCols = 2, FramesRows = 1, NumFrames = 2 } }\n");
  }
  TestSupport::FontWorld mFonts;
  SaveLoadManager mRegistry;
  LevelTaskInfo mTask;
};

TEST_F(ArrowWorld, DrawsTheBackgroundsFrameAboveItsCellClampedToTheLast) {
  EntityBuyersArrow arrow(3);
  arrow.mPos = Orvik::Vector2(64.0f, 280.0f);
  arrow.Load();
  ASSERT_NE(arrow.mSprite, nullptr);
  // Backgrounds 0 and 1 pick frames 0 and 1, whose source starts at 0 and 16. Background 3 has no
  // frame in this sheet and falls back to the last one, again 16.
  for (uint32_t background : {0u, 1u, 3u}) {
    mTask.mBackgroundType = background;
    const auto quads = mFonts.Drawn([&] { arrow.Draw(); });
    ASSERT_EQ(quads.size(), 1u);
    // The frame keeps its size, 64 to 80 across and 231 to 239 down: its top edge sits 49 above
    // the arrow's position.
    EXPECT_EQ(quads[0].box, Orvik::Rect(64, 280 - 49, 80, 280 - 41));
    EXPECT_EQ(arrow.mSprite->mSrcRect.left, background == 0 ? 0.0f : 16.0f) << "background " << background;
  }
  // A type 3 arrow at x 64 is mirrored, so the flag is in use during the draw and has to be put
  // back afterwards.
  EXPECT_EQ(arrow.mSprite->mMirrorH, 0) << "cleared after the draw";
  TargetCell cell;
  arrow.mCol = 1;
  arrow.mRow = 10;
  // The arrow offers its own column and row as the target and names itself as the entity there.
  EXPECT_TRUE(arrow.GetTargetCell(&cell, 7));
  EXPECT_EQ(cell.i, 1);
  EXPECT_EQ(cell.j, 10);
  EXPECT_EQ(cell.entity, &arrow);
}

// The entity manager's effects, made by code and started through the game's
// particle queue.
class BuildingEffects : public testing::Test {
 protected:
  // Builds a prototype with one emitter per place, in the given order, which matters because the
  // first emitter anchors the upgrade layout. The particle manager takes ownership, and the
  // returned pointer is only borrowed.
  static const Orvik::ParticlePrototype* Effect(Orvik::ParticleManager& particles, std::vector<Orvik::Vector2> places) {
    auto effect = std::make_unique<Orvik::ParticlePrototype>();
    for (const Orvik::Vector2& place : places) {
      auto emitter = std::make_unique<Orvik::BaseParticleSystem>();
      emitter->SetPosition(place);
      effect->AddEmitter(std::move(emitter));
    }
    return particles.AddPrototype(std::move(effect));
  }
  // Works on a prototype and on a started effect alike. The two name their emitter accessor
  // differently, and the Emitter overloads below hide that.
  template <class Effect>
  std::vector<Orvik::Vector2> Places(const Effect& effect) const {
    std::vector<Orvik::Vector2> places;
    for (unsigned k = 0; k < effect.GetCount(); ++k) places.push_back(Emitter(effect, k).mPos);
    return places;
  }
  static const Orvik::BaseParticleSystem& Emitter(const Orvik::ParticlePrototype& effect, unsigned k) {
    return *effect.GetEmitter(k);
  }
  static const Orvik::BaseParticleSystem& Emitter(const Orvik::ParticleSystem& effect, unsigned k) {
    return *effect.GetBaseParticleSystem(k);
  }

  TestSupport::FontWorld mFonts;
  // Members are destroyed in reverse order, so the entity manager goes first, while the particle
  // manager that it returns its prototypes to still exists. Keep mManager last.
  Orvik::ParticleManager mParticles;
  GameParticleManager mGameParticles;
  EntityManager mManager;
};

TEST_F(BuildingEffects, UpgradeKeepsTheFiveEmittersLayoutAroundTheFirst) {
  mManager.mBuildingUpgradePS =
      Effect(mParticles, {{10, 10}, {50, -10}, {-30, -10}, {90, -40}, {-70, -40}, {0, 0}});
  mManager.AddUpgradePS(300, 200);
  // The first emitter moves to the point and the next four keep their offset from it: (50, -10)
  // lies (40, -20) from (10, 10) and so lands on (340, 180). The sixth stays where it was.
  const std::vector<Orvik::Vector2> moved = {{300, 200}, {340, 180}, {260, 180}, {380, 150}, {220, 150}, {0, 0}};
  ASSERT_EQ(mGameParticles.mQueue.size(), 1u);
  EXPECT_EQ(Places(*mGameParticles.mQueue.front()), moved) << "a sixth emitter is not one of the layout";
  EXPECT_EQ(Places(*mManager.mBuildingUpgradePS),
            (std::vector<Orvik::Vector2>{{10, 10}, {50, -10}, {-30, -10}, {90, -40}, {-70, -40}, {0, 0}}))
      << "the prototype is read, never moved";
}

TEST_F(BuildingEffects, UpgradeWithFewerEmittersMovesThoseItHasAndSaysSo) {
  mManager.mBuildingUpgradePS = Effect(mParticles, {{10, 10}, {50, -10}});
  mManager.AddUpgradePS(300, 200);
  ASSERT_EQ(mGameParticles.mQueue.size(), 1u);
  EXPECT_EQ(Places(*mGameParticles.mQueue.front()), (std::vector<Orvik::Vector2>{{300, 200}, {340, 180}}));
  // A short effect is still queued. The shortage is logged once and raises no report.
  EXPECT_EQ(mFonts.LogCount("AddUpgradePS: the effect has 2 emitters"), 1);
  EXPECT_EQ(mFonts.mWorld.mReports.Count(), 0u);
}

TEST_F(BuildingEffects, BoughtPlotEffectStartsLeftOfAndBelowThePoint) {
  mManager.mBuildingUpPS = Effect(mParticles, {{0, 0}, {30, 30}});
  mManager.AddBuildingUpPS(500, 300);
  ASSERT_EQ(mGameParticles.mQueue.size(), 1u);
  // The point is shifted by -196 and +20, so (500, 300) becomes (304, 320). Every emitter goes to
  // that same place; unlike in the upgrade, the spacing of 30 between them is dropped.
  EXPECT_EQ(Places(*mGameParticles.mQueue.front()), (std::vector<Orvik::Vector2>{{304, 320}, {304, 320}}));
}

TEST_F(BuildingEffects, WithoutPrototypesNothingStartsAndTheLogSays) {
  mManager.AddUpgradePS(300, 200);
  mManager.AddBuildingUpPS(500, 300);
  EXPECT_TRUE(mGameParticles.mQueue.empty());
  // The two calls stop at different depths: the upgrade gives up in the entity manager itself,
  // while the bought plot's effect is turned away by the particle queue.
  EXPECT_EQ(mFonts.LogCount("! Error in EntityManager::AddUpgradePS"), 1);
  EXPECT_EQ(mFonts.LogCount("! Error in GameParticleManager::AddParticleToDQ"), 1);
}

// The demo data set: the manager's three effects, the queue icons and the
// arrow load without a report, with the frames and emitters they need.
TEST(FarmDemoData, LoadsWithoutReports) {
  TestSupport::FontWorld fonts;
  fonts.mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  Orvik::ParticleManager particles;
  SaveLoadManager registry;
  EntityTaskManager tasks;
  tasks.Load();
  ASSERT_NE(tasks.mSprite, nullptr);
  EXPECT_EQ(tasks.mSprite->mFrames.size(), 43u);
  {
    EntityManager manager;
    auto* arrow = new EntityBuyersArrow(TE_BUYERS_ENTRY);
    // The arrow has to be added before Load, since it is the manager's Load that gives it its
    // sprite.
    manager.Add(TE_BUYERS_ENTRY, arrow);
    manager.Load();
    ASSERT_NE(arrow->mSprite, nullptr);
    EXPECT_EQ(arrow->mSprite->mFrames.size(), 4u) << "a frame per background";
    ASSERT_NE(manager.mStealingPS, nullptr);
    EXPECT_GE(manager.mStealingPS->GetCount(), 1u);
    ASSERT_NE(manager.mBuildingUpPS, nullptr);
    EXPECT_GE(manager.mBuildingUpPS->GetCount(), 1u);
    ASSERT_NE(manager.mBuildingUpgradePS, nullptr);
    // An exact count, unlike the two above: with fewer emitters AddUpgradePS logs a shortage, and
    // any beyond the layout would not be moved.
    EXPECT_EQ(manager.mBuildingUpgradePS->GetCount(), EntityManager::kUpgradeEmitters);
  }
  EXPECT_EQ(particles.GetPrototypeCount(), 0u) << "the manager gives its prototypes back";
  // The first report becomes the failure message, and it is read only when there is one.
  EXPECT_EQ(fonts.mWorld.mReports.Count(), 0u) << (fonts.mWorld.mReports.Count() ? fonts.mWorld.mReports.Reports()[0] : "");
}

}  // namespace
