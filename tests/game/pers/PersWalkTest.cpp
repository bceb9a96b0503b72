// Walking characters on a small field, stepped at 60 frames a second: the
// cell a position stands for, the climb each device gives, a teleport
// crossed in one update, whole walks down a rope and up a ladder, the walks
// that find nothing to do, and the way shown when a character is clicked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "game/entity/EntityRope.h"
#include "game/game/GameField.h"
#include "game/records/TypeEntity.h"
#include "tests/game/pers/PersWorld.h"

namespace {

using namespace PersTests;

TEST(PersCells, SetIJAndGetIJAreInversesOnEveryCell) {
  Walker walker;
  for (float offset : {0.0f, 12.0f}) {
    walker.mOffsetUp = offset;
    for (int i = 0; i < kFieldColumns; ++i)
      for (int j = 0; j < kFieldRows; ++j) {
        walker.SetIJ(i, j);
        EXPECT_EQ(walker.mPos.x, static_cast<float>(i * 64 + 35));
        EXPECT_EQ(walker.mPos.y, static_cast<float>(j * 24 + 40) - offset);
        EXPECT_EQ(walker.Cell(), (IJ{i, j})) << i << "," << j << " offset " << offset;
      }
  }
}

struct ClimbCase {
  std::string name;
  int column;
  bool up;
  uint8_t kind;
  std::string animation;
  float factor;
};

class PersClimb : public testing::TestWithParam<ClimbCase> {};

// Facing each device from below (up) or from its top (down), a walker
// takes the device's climb and speed; where there is none, the run goes on.
TEST_P(PersClimb, TheDeviceDecidesTheClimb) {
  const ClimbCase& c = GetParam();
  PersWorld world;
  world.Build();
  Walker walker(c.kind);
  walker.SetIJ(c.column, c.up ? kLower : (c.column == kTeleportColumn ? kTeleportTop : kUpper));
  walker.SetAnimation("run", Pers::kRight);
  walker.mPath = {IJ{c.column, walker.Cell().j + (c.up ? -1 : 1)}};
  walker.SetAnimation(c.up ? "moveup" : "movedown", c.up ? Pers::kUp : Pers::kDown);
  EXPECT_EQ(walker.CurrentAnimation(), c.animation);
  EXPECT_FLOAT_EQ(walker.mAnimSpeed, walker.mSpeed * c.factor);
  EXPECT_EQ(walker.mDirection, c.up ? Pers::kUp : Pers::kDown);
  EXPECT_EQ(walker.mCurAnimated->mMirror, 0) << "a climb is never mirrored";
  EXPECT_EQ(world.Reports().Count(), 0u);
}

std::vector<ClimbCase> ClimbCases() {
  std::vector<ClimbCase> cases;
  for (uint8_t kind : {139, 147}) {
    const std::string k = std::to_string(kind);
    const bool rope = kind == 147;
    for (bool up : {true, false}) {
      const std::string way = up ? "up" : "down";
      cases.push_back({"None" + way + k, 1, up, kind, "run", 1.0f});
      cases.push_back({"Rope" + way + k, kRopeColumn, up, kind, "move" + way + "_rope", 0.8f});
      cases.push_back({"RopeLadder" + way + k, kRopeLadderColumn, up, kind,
                       "move" + way + (rope ? "_rope" : "_ladder"), 1.2f});
      cases.push_back({"Ladder" + way + k, kLadderColumn, up, kind, "move" + way + "_ladder", 1.6f});
      cases.push_back({"Teleport" + way + k, kTeleportColumn, up, kind, "stand", 1.0f});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Devices, PersClimb, testing::ValuesIn(ClimbCases()),
                         [](const testing::TestParamInfo<ClimbCase>& info) { return info.param.name; });

// Up the three points of the teleport in one update: its cells leave the
// way, the flash shows at both ends, and a way that ends in the column has
// arrived.
TEST(PersTeleport, ThreePointsCrossedInOneUpdate) {
  PersWorld world;
  world.Build();
  Walker walker;
  walker.SetIJ(kTeleportColumn, kLower);
  walker.mPath = {{kTeleportColumn, 19}, {kTeleportColumn, 18}, {kTeleportColumn, 17}, {kTeleportColumn, 16},
                  {kTeleportColumn + 1, 16}};
  walker.Update(kStep);
  EXPECT_EQ(walker.Cell(), (IJ{kTeleportColumn, kTeleportTop}));
  ASSERT_EQ(walker.mPath.size(), 1u) << "three cells gone at once";
  EXPECT_EQ(walker.mPath[0], (IJ{kTeleportColumn + 1, kTeleportTop}));
  EXPECT_EQ(walker.mDirection, Pers::kRight) << "it faces the way on";
  EXPECT_EQ(walker.CurrentAnimation(), "stand");
  EXPECT_EQ(world.Characters().mParticleQueue.size(), 2u) << "one flash at each end";
  EXPECT_EQ(walker.mArrivals, 0);

  Walker stops;
  stops.SetIJ(kTeleportColumn, kLower);
  stops.mPath = {{kTeleportColumn, 19}, {kTeleportColumn, 18}};
  stops.Update(kStep);
  EXPECT_EQ(stops.Cell(), (IJ{kTeleportColumn, 18})) << "the way ended inside the column";
  EXPECT_EQ(stops.mArrivals, 1);
  EXPECT_EQ(world.Reports().Count(), 0u);
}

// From the left of the upper floor to its right part: down the rope, along
// the lower floor, up the ladder; the walk ends once, on the goal.
TEST(PersWalk, DownARopeAndUpALadderEndsOnceAtTheGoal) {
  PersWorld world;
  world.Build();
  Walker walker;
  walker.SetIJ(1, kUpper);
  ASSERT_TRUE(walker.GoTo(TargetCell{8, kUpper, nullptr}, 0));
  EXPECT_TRUE(walker.IsBusy());
  std::set<std::string> played;
  float climbSpeed = 0.0f;
  int frames = 0;
  for (; frames < 60 * 60 && walker.mArrivals == 0; ++frames) {
    walker.Update(kStep);
    played.emplace(walker.CurrentAnimation());
    if (walker.CurrentAnimation() == "movedown_rope") climbSpeed = walker.mAnimSpeed;
  }
  EXPECT_EQ(walker.mArrivals, 1);
  EXPECT_EQ(walker.mArrivedAt, (IJ{8, kUpper}));
  EXPECT_EQ(walker.Cell(), (IJ{8, kUpper}));
  EXPECT_FALSE(walker.IsBusy());
  EXPECT_EQ(played, (std::set<std::string>{"run", "movedown_rope", "moveup_ladder"}));
  EXPECT_FLOAT_EQ(climbSpeed, 2.4f * 0.8f);
  // Two cells to the rope and eight rows down it, three cells along and
  // eight rows up the ladder, two cells on: about nine seconds.
  EXPECT_GT(frames, 60 * 6);
  EXPECT_LT(frames, 60 * 12);
  walker.SetAnimation("stand", Pers::kKeepDirection);
  for (int k = 0; k < 120; ++k) walker.Update(kStep);
  EXPECT_EQ(walker.mArrivals, 1) << "arrived once";
  EXPECT_EQ(world.Reports().Count(), 0u);
}

TEST(PersWalk, OwnCellNoWayAndTheStorehouseFromTheRight) {
  PersWorld world;
  world.Build();
  Walker walker;
  // On a cell one may stand on, its own cell is nothing to walk.
  walker.SetIJ(7, kLower);
  EXPECT_FALSE(walker.GoTo(TargetCell{7, kLower, nullptr}, 0));
  EXPECT_TRUE(walker.mPath.empty());
  EXPECT_EQ(walker.mSteppedAside, 1);
  EXPECT_EQ(walker.Cell(), (IJ{7, kLower}));

  // No way to a cell without floor: nothing to step off the first time,
  // then it stands and is no longer busy.
  Walker lost;
  lost.SetIJ(7, kLower);
  lost.SetAnimation("run", Pers::kLeft);
  EXPECT_FALSE(lost.GoTo(TargetCell{7, 5, nullptr}, 0));
  EXPECT_EQ(lost.mSteppedAside, 1);
  EXPECT_EQ(lost.CurrentAnimation(), "run");
  lost.mBusy = 1;
  EXPECT_FALSE(lost.GoTo(TargetCell{7, 5, nullptr}, 0));
  EXPECT_EQ(lost.mBusy, 0);
  EXPECT_EQ(lost.CurrentAnimation(), "stand");
  EXPECT_TRUE(lost.mPath.empty());

  // On the storehouse's cell it steps off to the nearest free one.
  Walker inside;
  inside.SetIJ(2, kLower);
  EXPECT_FALSE(inside.GoTo(TargetCell{2, kLower, nullptr}, 0));
  ASSERT_FALSE(inside.mPath.empty()) << "stepping aside";
  EXPECT_EQ(inside.mPath.back(), (IJ{3, kLower}));
  EXPECT_EQ(inside.mSteppedAside, 1);
  EXPECT_FALSE(inside.GoTo(TargetCell{2, kLower, nullptr}, 0));

  // To the storehouse: from the right it stops a cell short; from the left not.
  Entity* store = world.Storehouse();
  Walker right;
  right.SetIJ(8, kLower);
  ASSERT_TRUE(right.GoTo(TargetCell{2, kLower, store}, 0));
  EXPECT_EQ(right.mPath.back(), (IJ{3, kLower}));
  EXPECT_EQ(right.CurrentAnimation(), "run");
  EXPECT_EQ(right.mDirection, Pers::kLeft);
  Walker left;
  left.SetIJ(0, kLower);
  ASSERT_TRUE(left.GoTo(TargetCell{2, kLower, store}, 0));
  EXPECT_EQ(left.mPath.back(), (IJ{2, kLower}));
  EXPECT_EQ(left.mDirection, Pers::kRight);
  EXPECT_EQ(world.Reports().Count(), 0u);
}

// The way to a cell across the rope not yet bought: its points turn the
// corner at each row change, the last is doubled, the trail runs at 900
// and the rope's point on the way shows its arrow.
TEST(PersShowPath, PointsForTwoRowChangesAndArrowsOnUnbuiltRopes) {
  PersWorld world;
  world.Build();
  auto* rope = dynamic_cast<EntityRope*>(world.mLevel->mEntityManager->GetByKind(TE_ROPE));
  ASSERT_NE(rope, nullptr);
  ASSERT_TRUE(rope->HasPointAt(kUnbuiltColumn, kUnbuiltTop));
  Walker walker;
  walker.SetIJ(kUnbuiltColumn + 1, kUnbuiltTop);
  walker.mTarget = TargetCell{kUnbuiltColumn - 1, kLower, nullptr};
  walker.ShowPath();
  const std::vector<IJ> expectedWay = {{15, 17}, {14, 17}, {14, 18}, {14, 19}, {13, 19}};
  EXPECT_EQ(walker.mHintPath, expectedWay);
  Orvik::BaseParticleSystem& trail = *walker.mParticles[0]->GetBaseParticleSystem(0);
  const std::vector<std::pair<float, float>> points = {{992, 438}, {928, 438}, {928, 462},
                                                       {928, 462}, {928, 486}, {864, 486}};
  ASSERT_EQ(trail.mPath.GetCount(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(trail.mPath.mKeys[k].x, points[k].first) << k;
    EXPECT_EQ(trail.mPath.mKeys[k].y, points[k].second) << k;
  }
  EXPECT_EQ(trail.mPath.mVelocity, 900.0f);
  EXPECT_TRUE(walker.mParticles[0]->IsActive());
  int arrows = 0;
  for (const EntityRope::RopeTable& point : rope->mPoints) arrows += point.arrow;
  EXPECT_EQ(arrows, 1);

  // While it runs, or while the character walks, nothing changes; the end
  // marker comes on when the trail arrives.
  walker.mTarget = TargetCell{1, kLower, nullptr};
  walker.ShowPath();
  EXPECT_EQ(walker.mHintPath, expectedWay);
  int frames = 0;
  while (!walker.mParticles[1]->IsActive() && frames < 120) {
    walker.Update(kStep);
    ++frames;
  }
  EXPECT_LT(frames, 120);
  EXPECT_EQ(walker.mParticles[1]->GetBaseParticleSystem(0)->mPos.x, 864.0f);
  EXPECT_EQ(world.Reports().Count(), 0u);
}

}  // namespace
