#pragma once
// A level of the game in a test, without the game's shell around it: the
// engine's managers headless (the log, a file system over a temporary
// folder and the demo data, a render system on a recording device or the
// offscreen OpenGL context, sprites, fonts and a string table of one entry,
// particles, skeletons), the characters' sets, the cost records and the
// frame tables; the level built from a grid made in memory or loaded from
// a demo level file, and run on a fixed step. A bare world makes the
// drawables alone, for a test that brings the game's shell (Main makes its
// own cost records) or a string table of its own.
//
//   TestSupport::LevelWorld world;
//   LevelFile file = ...;                         // the case's own layout
//   Level& level = world.Build(file);             // loaded and begun
//   EXPECT_GE(world.RunUntil([&] { ... }, 30.0f), 0.0f);
//
// Every assertion report is recorded while it lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "game/game/Level.h"
#include "game/pers/PersAnimationManager.h"
#include "game/records/TableCost.h"
#include "tests/engine/gui/FontWorld.h"
#include "tests/support/FixedStep.h"
#include "tests/support/LevelBuild.h"

class EntityStorehouse;
class LevelFile;
class PersManager;

namespace TestSupport {

class LevelWorld {
 public:
  struct Options {
    // Pixels drawn on the offscreen OpenGL context, instead of vertices on a
    // recording device.
    bool gl = false;
    // Off: the drawables and the demo data alone, no fonts, strings,
    // particles, skeletons, sets, cost records or frame tables.
    bool managers = true;
    // Simulated seconds per update of Run and RunUntil.
    float step = 1.0f / 60.0f;
    // The seconds a RunUntil waits unless told: two minutes of play,
    // longer than any errand.
    float limit = 120.0f;
  };

  LevelWorld();
  explicit LevelWorld(const Options& options);
  ~LevelWorld();
  LevelWorld(const LevelWorld&) = delete;
  LevelWorld& operator=(const LevelWorld&) = delete;

  // The level built from the file as level `number`, in place of the last.
  Level& Build(const LevelFile& file, uint16_t number = 1, LevelLoads loads = {});
  // The demo data's level `number` in place of the last; null when its
  // file does not load.
  Level* Open(uint16_t number, LevelLoads loads = {});

  Level& TheLevel() { return *mLevel; }
  PersManager& Characters() { return *mLevel->mPersManager; }
  // Units of the good in the storehouse.
  int Stored(uint8_t good) const;
  int32_t Money() const;

  // The level on the fixed step, as FixedStep runs it.
  void Run(float seconds) { mTime.Run(seconds); }
  float RunUntil(const std::function<bool()>& done) { return mTime.RunUntil(done, mLimit); }
  float RunUntil(const std::function<bool()>& done, float limit, const std::function<void(float)>& each = {}) {
    return mTime.RunUntil(done, limit, each);
  }
  float Step() const { return mTime.Step(); }

  DrawableWorld& Drawables() { return mFonts ? mFonts->mWorld : *mBare; }
  const AssertionRecorder& Reports() const { return mFonts ? mFonts->mWorld.mReports : mBare->mReports; }
  // The first report, for a failure's message; empty when there is none.
  std::string FirstReport() const;

  // A bare world has the drawables only.
  std::optional<DrawableWorld> mBare;
  std::optional<FontWorld> mFonts;
  std::optional<Orvik::SkeletonManager> mSkeletons;
  std::optional<Orvik::ParticleManager> mParticles;
  std::optional<PersAnimationManager> mSets;
  std::optional<TableCost> mCosts;
  std::unique_ptr<Level> mLevel;

 private:
  FixedStep mTime;
  float mLimit;
};

}  // namespace TestSupport
