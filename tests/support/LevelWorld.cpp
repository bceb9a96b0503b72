/*
 * Sets up the managers a level needs, holds one level at a time and answers questions about it.
 * The constructor makes either the bare drawables or the full set of managers; Build and Open then
 * put a level in place, which the fixed step updates.
 */
#include "tests/support/LevelWorld.h"

#include <gtest/gtest.h>

#include "game/entity/EntityStorehouse.h"
#include "game/game/FrameSequences.h"
#include "game/game/LevelTaskInfo.h"

namespace TestSupport {

LevelWorld::LevelWorld() : LevelWorld(Options{}) {}

// The step reads mLevel afresh each time, so it follows a replaced level; running time before one
// exists would dereference null.
LevelWorld::LevelWorld(const Options& options)
    : mTime(options.step, [this](float step) { mLevel->Update(step); }), mLimit(options.limit) {
  if (!options.managers) {
    mBare.emplace(options.gl);
    mBare->mFiles.AddSearchPath(MEDIA_DIR);
    return;
  }
  mFonts.emplace(options.gl);
  mFonts->mWorld.mFiles.AddSearchPath(MEDIA_DIR);
  mSkeletons.emplace();
  mParticles.emplace();
  mSets.emplace();
  mCosts.emplace();
  InitFrameSequences();
}

LevelWorld::~LevelWorld() {
  // The level lets go of its sets, effects and pictures before the
  // managers that hold them, and plays with the frame tables to its end.
  mLevel.reset();
  // mFonts is set only where the constructor also ran InitFrameSequences, so a bare world frees
  // nothing.
  if (mFonts) FreeFrameSequences();
}

Level& LevelWorld::Build(const LevelFile& file, uint16_t number, LevelLoads loads) {
  // Destroyed first, so that the old level and the new one never exist together.
  mLevel.reset();
  mLevel = BuildLevel(file, number, loads);
  return *mLevel;
}

Level* LevelWorld::Open(uint16_t number, LevelLoads loads) {
  mLevel.reset();
  mLevel = std::make_unique<Level>();
  if (!mLevel->Load(number)) {
    ADD_FAILURE() << "level " << number << " did not load";
    mLevel.reset();
    return nullptr;
  }
  StartLevel(*mLevel, loads);
  return mLevel.get();
}

int LevelWorld::Stored(uint8_t good) const {
  const EntityStorehouse* house = mLevel ? mLevel->GetStorehouse() : nullptr;
  if (!house) return 0;
  const auto counts = house->mCells.GetItemCounts();
  const auto found = counts.find(good);
  return found == counts.end() ? 0 : found->second;
}

int32_t LevelWorld::Money() const { return LevelTaskInfo::Instance()->mMoney; }

std::string LevelWorld::FirstReport() const {
  return Reports().Count() ? Reports().Reports()[0] : std::string();
}

}  // namespace TestSupport
