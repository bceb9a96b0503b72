// A demo level with walking characters: level 2's juice press worker,
// sent down the rope for a carrot, is saved on the rope and the level
// continued; the saves differ only where an animation starts again, and
// the worker gets to the storehouse. Its gardener walks a carrot from seed
// to the storehouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBoy.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/pers/PersWorld.h"
#include "tests/support/LevelWorld.h"

namespace {

using Bytes = std::vector<unsigned char>;
// The good both tests follow: it is put into the storehouse's cells, compared with the worker's
// mCarriedGood and looked for again among the stored items.
constexpr uint8_t kCarrot = 84;

// A test calls Open first, since the helpers all go through mLevel. Press and Worker look their
// object up on each call, so after Continue they answer for the level just opened.
class PersLevel : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  // Level 2 as the game loads it.
  void Open() { ASSERT_NE(LevelWorld::Open(2), nullptr); }
  EntityBuilding& Press() { return *dynamic_cast<EntityBuilding*>(mLevel->mEntityManager->GetByKind(TE_JUICER)); }
  PersRunBoy& Worker() { return *dynamic_cast<PersRunBoy*>(Press().mWorker); }
  Bytes Save() {
    Orvik::BinaryWriter writer;
    mLevel->mSaveLoadManager->SaveAll(writer);
    return writer.Bytes();
  }
  // True only if the load succeeds and uses up the whole save; bytes left over count as a failure
  // too.
  bool Continue(const Bytes& saved) {
    Open();
    Orvik::BinaryReader reader(saved.data(), saved.size());
    return mLevel->mSaveLoadManager->LoadAll(reader) && reader.AtEnd();
  }
  // The bytes of the play times of the players' records (the characters'
  // and the seller's): the 4 after a 50-byte animation name and the position.
  std::vector<bool> PlayTimes(const Bytes& bytes) {
    std::vector<bool> time(bytes.size(), false);
    std::vector<std::string> names;
    if (auto* shop = mLevel->GetShop())
      names.push_back(shop->GetSellerAnimation());
    for (const auto& pers : mLevel->mPersManager->mPersList) names.emplace_back(pers->CurrentAnimation());
    for (const std::string& name : names) {
      // An empty name would become 50 zero bytes and match any long run of zeros, excusing
      // differences that are no play time.
      if (name.empty()) continue;
      // The zero padding is part of the search, so "run" followed by 47 zeros does not match a
      // record playing "run1".
      Bytes field(50, 0);
      std::memcpy(field.data(), name.data(), name.size());
      // The search goes on one byte after each match, because several characters may be playing
      // the same animation.
      for (auto at = std::search(bytes.begin(), bytes.end(), field.begin(), field.end()); at != bytes.end();
           at = std::search(at + 1, bytes.end(), field.begin(), field.end())) {
        // 50 bytes of name and two 4-byte coordinates make 58: a name found at 200 marks bytes 258
        // to 261.
        const auto from = static_cast<std::size_t>(at - bytes.begin()) + 58;
        for (std::size_t k = from; k < from + 4 && k < bytes.size(); ++k) time[k] = true;
      }
    }
    return time;
  }

};

TEST_F(PersLevel, SavedOnTheRopeContinuedAndTheWorkerArrives) {
  Open();
  mLevel->mTaskInfo->mMoney = 1000;
  auto* rope = dynamic_cast<EntityRope*>(mLevel->mEntityManager->GetByKind(TE_ROPE));
  ASSERT_NE(rope, nullptr);
  rope->mClicked = 1;
  ASSERT_TRUE(rope->OnPanelElement("TABROPE_BUY"));
  // The carrot has to be in store before the order, so that the worker has something to fetch.
  mLevel->GetStorehouse()->mCells.PutItem(kCarrot);
  ASSERT_TRUE(Press().AddOrder(89));
  int frames = 0;
  // At most 1800 updates, 30 seconds of play; it stops on the first frame of the climb.
  for (; frames < 60 * 30 && Worker().CurrentAnimation() != "movedown_rope"; ++frames) mLevel->Update(1.0f / 60.0f);
  ASSERT_EQ(Worker().CurrentAnimation(), "movedown_rope") << "on its way down the rope";
  // A third of a second into the climb, so that the saved play time is past the start and the
  // restart after loading shows up as a difference.
  for (int k = 0; k < 20; ++k) mLevel->Update(1.0f / 60.0f);
  ASSERT_EQ(Worker().CurrentAnimation(), "movedown_rope");
  const Bytes first = Save();

  ASSERT_TRUE(Continue(first));
  EXPECT_EQ(Worker().CurrentAnimation(), "movedown_rope");
  EXPECT_FALSE(Worker().mPath.empty());
  const Bytes second = Save();
  // The loop below uses one index for both saves and for the marks, so it needs equal sizes.
  ASSERT_EQ(second.size(), first.size());
  const std::vector<bool> times = PlayTimes(second);
  int differing = 0;
  for (std::size_t k = 0; k < first.size(); ++k)
    if (first[k] != second[k]) {
      ++differing;
      EXPECT_TRUE(times[k]) << "byte " << k << " is no play time";
    }
  // Without a single difference the loop above would have proved nothing about the play times.
  EXPECT_GT(differing, 0) << "the worker's animation started again";

  // The second save was taken straight after a load, with its animations already restarted, so
  // another load and save must give the same bytes throughout.
  ASSERT_TRUE(Continue(second));
  EXPECT_EQ(Save(), second);

  frames = 0;
  for (; frames < 60 * 30 && Worker().mCarriedGood != kCarrot; ++frames) mLevel->Update(1.0f / 60.0f);
  EXPECT_EQ(Worker().mCarriedGood, kCarrot) << "it reached the storehouse and took the carrot";
  // The count runs on from the loop above: fetching and bringing back share 3600 updates, of which
  // the first leg may use 1800.
  for (; frames < 60 * 60 && Press().mProgress != 100.0f; ++frames) mLevel->Update(1.0f / 60.0f);
  EXPECT_EQ(Press().mProgress, 100.0f) << "and brought it back into the press";
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

// The plot bought and its gardener hired, carrot seeds ordered: the
// gardener walks to the bed to sow, to the well and back with the water,
// and with the crop to the storehouse.
TEST_F(PersLevel, TheGardenerWalksToTheBedTheWellAndTheStorehouse) {
  Open();
  auto* garden = dynamic_cast<EntityGarden*>(mLevel->mEntityManager->GetByKind(TE_GARDEN));
  ASSERT_NE(garden, nullptr);
  ASSERT_TRUE(garden->OnPanelElement("TABGARDEN_BUY"));
  for (int frame = 0; frame < 60 * 10 && garden->mConstructing; ++frame) mLevel->Update(1.0f / 60.0f);
  ASSERT_TRUE(garden->OnPanelElement("CHAR_BUY"));
  ASSERT_TRUE(garden->mWorker && garden->mWorker->mIsActive);
  ASSERT_TRUE(garden->OnPanelElement("GARDEN_TASK1"));
  Pers& gardener = *garden->mWorker;
  const Entity* well = mLevel->mEntityManager->GetByKind(TE_WATERWELL);
  const Entity* store = mLevel->GetStorehouse();
  ASSERT_NE(well, nullptr);
  std::set<std::string> played;
  bool atWell = false;
  bool atStore = false;
  int frames = 0;
  // Ends the main loop. Had a carrot been in store from the start, no frame would run and the
  // check on the frame count would fail.
  const auto stored = [&] { return mLevel->GetStorehouse()->mCells.HasItem(kCarrot); };
  int waterings = 0;
  int wetMarks = 0;
  std::string last;
  for (; frames < 60 * 120 && !stored(); ++frames) {
    // Counted before the update, so that a list growing from 2 to 3 during it adds one to
    // wetMarks.
    const std::size_t marks = mLevel->mField->mDrawWaterGroundList.size();
    mLevel->Update(1.0f / 60.0f);
    if (mLevel->mField->mDrawWaterGroundList.size() > marks) ++wetMarks;
    const std::string name(gardener.CurrentAnimation());
    // Only the change into "setwater1" counts, so an animation lasting many frames is one
    // watering.
    if (name == "setwater1" && last != name) ++waterings;
    last = name;
    played.emplace(name);
    IJ cell;
    gardener.GetIJ(cell.i, cell.j);
    atWell = atWell || (cell.i == well->mCol && cell.j == well->mRow);
    // A column to either side will do, as a walker coming from the right stops one cell short of
    // the storehouse.
    atStore = atStore || (std::abs(cell.i - store->mCol) <= 1 && cell.j == store->mRow);
  }
  EXPECT_TRUE(stored()) << "a carrot sown, watered, grown, picked and stored";
  EXPECT_GT(frames, 60 * 5) << "walks take their time";
  EXPECT_TRUE(atWell);
  EXPECT_TRUE(atStore);
  EXPECT_TRUE(played.count("run") && played.count("run1")) << "walking, and walking with a bucket or the crop";
  for (const char* work : {"drip", "getwater", "setwater1"}) EXPECT_TRUE(played.count(work)) << work;
  EXPECT_TRUE(played.count("carrot01") || played.count("carrot02") || played.count("carrot03")) << "picking";
  EXPECT_EQ(wetMarks, waterings) << "one wet mark each time he watered";
  // Needed beside the comparison above, which would also hold with no watering and no mark.
  EXPECT_GT(waterings, 0);
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

}  // namespace
