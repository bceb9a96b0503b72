// Skeletons read from Lua tables, their bone order and draw order, the
// placement of bones, animation key frames and the skeleton manager.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/Animation.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/render/SkeletonManager.h"
#include "tests/engine/drawables/DrawableWorld.h"

using Orvik::Bone;
using Orvik::Skeleton;
using Orvik::Vector2;
using TestSupport::DrawableWorld;

namespace {

// body with head (Z 1) and arm (Z 3), the arm holding a hand (Z 2).
const char* kFigure = R"(
Figure = { Name = "body",
  { Name = "head", Sprite = { "part.png" }, Pos = {0, -40}, Rot = {0, -10}, Z = 1 },
  { Name = "arm", Sprite = { "parts.lua", "Arm" }, Pos = {20, -30}, Z = 3,
    { Name = "hand", Pos = {0, 25}, Z = 2 } } }
)";

// Turns a bone list into names in list order, so one comparison checks both which bones are there
// and how they are sorted.
std::vector<std::string> Names(const Orvik::SafeVector<Bone*>& bones) {
  std::vector<std::string> names;
  for (const Bone* bone : bones) names.push_back(bone->mName);
  return names;
}

class SkeletonTest : public testing::Test {
 protected:
  SkeletonTest() {
    mWorld.Write("part.png", TestSupport::EncodePng(16, 16, TestSupport::SolidPixels(16, 16, {9, 9, 9, 255})));
    // Two columns and two rows over the 16 x 16 image give four frames of 8 x 8, the sizes the
    // drawing test counts on.
    mWorld.Write("parts.lua", "Arm = { Image = 'part.png', Animation = { FramesCols = 2, FramesRows = 2 } }");
    mWorld.Write("figure.lua", kFigure);
  }

  // Every call builds another skeleton, and mSkeletons keeps ownership of it, so tests use the
  // pointer without deleting it.
  Skeleton* Figure() { return mSkeletons.CreateSkeleton("figure.lua", "Figure"); }

  // Declared before mSkeletons so that it is destroyed after it: skeletons give their sprites back
  // to this world's sprite manager when they go.
  DrawableWorld mWorld;
  Orvik::SkeletonManager mSkeletons;
};

// Creation order is the table read depth first, parent before child. Draw order goes by falling Z:
// arm 3, hand 2, head 1, and body last, since a missing Z counts as 0. Both lists hold the same
// bones, so index 3 is the hand in one and the root in the other.
TEST_F(SkeletonTest, BonesInCreationOrderAndDeepestDrawnFirst) {
  Skeleton* skeleton = Figure();
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
  EXPECT_EQ(Names(skeleton->mBones), (std::vector<std::string>{"body", "head", "arm", "hand"}));
  EXPECT_EQ(Names(skeleton->mDrawList), (std::vector<std::string>{"arm", "hand", "head", "body"}));
  EXPECT_EQ(skeleton->mRoot, skeleton->GetBone(0));
  EXPECT_EQ(skeleton->GetDrawBone(3), skeleton->mRoot);
  EXPECT_EQ(skeleton->GetBone(3)->mParent, skeleton->GetBone(2));
  // Children are filed under their name, so siblings need different names to be found this way.
  EXPECT_EQ(skeleton->GetBone(2)->mChildren.at("hand"), skeleton->GetBone(3));
}

TEST_F(SkeletonTest, BonesTakeTheirKeysAndSprites) {
  Skeleton* skeleton = Figure();
  const Bone* root = skeleton->GetBone(0);
  const Bone* head = skeleton->GetBone(1);
  const Bone* arm = skeleton->GetBone(2);
  const Bone* hand = skeleton->GetBone(3);
  EXPECT_EQ(root->mSprite, nullptr);
  ASSERT_NE(head->mSprite, nullptr);
  EXPECT_TRUE(head->mSprite->mFrames.empty()) << "an image alone";
  ASSERT_NE(arm->mSprite, nullptr);
  EXPECT_EQ(arm->mSprite->mFrames.size(), 4u) << "a sprite table of a script";
  EXPECT_EQ(hand->mSprite, nullptr);
  EXPECT_EQ(head->mRotCentre, Vector2(0, -10));
  // Placed once after loading.
  EXPECT_EQ(head->mWorldPos, Vector2(0, -40));
  // The root sits at (0, 0), so the hand is the arm's (20, -30) plus its own (0, 25).
  EXPECT_EQ(hand->mWorldPos, Vector2(20, -5));
}

// The sort has to be stable: bones of equal Z overlap in the order the table lists them, and an
// unstable sort could swap them.
TEST_F(SkeletonTest, EqualDepthsKeepCreationOrder) {
  mWorld.Write("flat.lua", "Flat = { Name = 'root', { Name = 'a', Z = 1 }, { Name = 'b', Z = 1 }, { Name = 'c', Z = 1 } }");
  Skeleton* skeleton = mSkeletons.CreateSkeleton("flat.lua", "Flat");
  EXPECT_EQ(Names(skeleton->mDrawList), (std::vector<std::string>{"a", "b", "c", "root"}));
  // Changing mZ is followed by an explicit SortDrawList. c moves to the front with 5, while a and
  // b still tie at 1 and keep their order.
  skeleton->GetBone(3)->mZ = 5;
  skeleton->SortDrawList();
  EXPECT_EQ(Names(skeleton->mDrawList), (std::vector<std::string>{"c", "a", "b", "root"}));
}

// An unnamed table is skipped together with everything inside it: 'lost' has a name but sits under
// a table that is not a bone. Its sibling 'kept' is read as usual.
TEST_F(SkeletonTest, TablesWithoutANameAreNotBones) {
  mWorld.Write("odd.lua", "Odd = { Name = 'root', { Pos = {1, 1}, { Name = 'lost' } }, { Name = 'kept' } }");
  Skeleton* skeleton = mSkeletons.CreateSkeleton("odd.lua", "Odd");
  EXPECT_EQ(Names(skeleton->mBones), (std::vector<std::string>{"root", "kept"}));
}

// The local position, angle, scale and flips are given to the child. offset is the expected
// result, measured from the parent's world position.
struct PlacementCase {
  const char* name;
  Vector2 local;
  float angle;
  Vector2 scale;
  uint8_t flipH;
  uint8_t flipV;
  Vector2 offset;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PlacementCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// Not built on SkeletonTest, because the bones are put together by hand and need no files, sprites
// or manager.
class BonePlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(BonePlacement, ChildLiesAtItsTurnedScaledOffsetFromTheParent) {
  const PlacementCase& c = GetParam();
  Bone parent;
  parent.mWorldPos = Vector2(100, 50);
  Bone child;
  child.mParent = &parent;
  // Both links are set by hand: mParent gives the child the position to start from, and mChildren
  // is how the parent's update reaches it.
  parent.mChildren["child"] = &child;
  child.mLocalPos = c.local;
  child.mAngle = c.angle;
  child.mScale = c.scale;
  child.mFlipH = c.flipH;
  child.mFlipV = c.flipV;
  parent.Update(true);
  // Compared with a tolerance because the cosine of a float quarter turn is not exactly zero.
  EXPECT_NEAR(child.mWorldPos.x, 100 + c.offset.x, 1e-4);
  EXPECT_NEAR(child.mWorldPos.y, 50 + c.offset.y, 1e-4);
  EXPECT_EQ(parent.mWorldPos, Vector2(100, 50)) << "the root keeps its position";
}

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

// With y down, a quarter turn carries (10, 0) to (0, 10), and the horizontal flip sends the same
// turn to the other side, (0, -10). Scaling works per axis: (10 * 2, 5 * 3) is (20, 15). The names
// become parts of the test names, so they may hold letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Skeleton, BonePlacement,
                         testing::ValuesIn(std::vector<PlacementCase>{
                             {"Plain", {10, 5}, 0, {1, 1}, 0, 0, {10, 5}},
                             {"QuarterTurn", {10, 0}, kQuarter, {1, 1}, 0, 0, {0, 10}},
                             {"QuarterTurnMirrored", {10, 0}, kQuarter, {1, 1}, 1, 0, {0, -10}},
                             {"Scaled", {10, 5}, 0, {2, 3}, 0, 0, {20, 15}},
                             {"FlippedVertically", {10, 5}, 0, {1, 1}, 0, 1, {10, -5}},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// The root has no parent to be placed from, so its world position is set directly and Update hands
// it down. The hand ends at (500, 400) + (20, -30) + (0, 25) = (520, 395).
TEST_F(SkeletonTest, MovingTheRootCarriesTheTree) {
  Skeleton* skeleton = Figure();
  skeleton->mRoot->mWorldPos = Vector2(500, 400);
  skeleton->Update();
  EXPECT_EQ(skeleton->GetBone(3)->mWorldPos, Vector2(520, 395));
}

TEST_F(SkeletonTest, BoneDrawsItsSpriteCentredAtTheTurnedCentreAndMirroredByItsFlips) {
  Skeleton* skeleton = Figure();
  Bone* head = skeleton->GetBone(1);  // 16 x 16, centre 10 above the pivot
  // Set directly with no Update afterwards, since an update would put the head back at its offset
  // from the root.
  head->mWorldPos = Vector2(100, 100);
  head->Draw();
  // A reference and not a copy, so the checks after the second Draw read the newly written
  // corners.
  const auto& v = head->mSprite->mRenderData.mVertexData;
  // The rotation centre (0, -10) puts the middle of the picture at (100, 90). Half of 16 on each
  // side gives x from 92 and y from 82 to 98.
  EXPECT_FLOAT_EQ(v[Orvik::NullSprite::kTopLeft].x, 92);
  EXPECT_FLOAT_EQ(v[Orvik::NullSprite::kTopLeft].y, 82);
  EXPECT_FLOAT_EQ(v[Orvik::NullSprite::kBottomRight].y, 98);

  // Flipping negates the centre's y: the middle moves to (100, 110), hence a top edge at 102.
  head->mFlipV = 1;
  head->Draw();
  EXPECT_EQ(head->mSprite->mMirrorV, 1);
  EXPECT_FLOAT_EQ(v[Orvik::NullSprite::kTopLeft].y, 102) << "the centre flips below the pivot";
  EXPECT_GT(v[Orvik::NullSprite::kTopLeft].v, v[Orvik::NullSprite::kBottomLeft].v) << "the picture upside down";

  Bone* arm = skeleton->GetBone(2);  // four 8 x 8 frames
  // The fraction is cut off, not rounded: 3.7 reads frame 3, the second column of the second row,
  // where rounding up would give 4, past the last frame.
  arm->mFrame = 3.7f;
  arm->Draw();
  EXPECT_EQ(arm->mSprite->mSrcRect, Orvik::Rect(8, 8, 16, 16));
  arm->mFrame = -5.0f;
  arm->Draw();
  EXPECT_EQ(arm->mSprite->mSrcRect, Orvik::Rect(0, 0, 8, 8)) << "a negative frame reads the first";
}

// The outer table needs a name as much as any bone does. Without it even the named arm inside is
// not loaded, and Update and Draw have to cope with a null root.
TEST_F(SkeletonTest, TableWithoutNameGivesAnEmptySkeleton) {
  mWorld.Write("noname.lua", "Nameless = { { Name = 'arm' } }");
  Skeleton* skeleton = mSkeletons.CreateSkeleton("noname.lua", "Nameless");
  EXPECT_TRUE(mWorld.mReports.Saw("error create: Nameless (Skeleton::Skeleton)"));
  EXPECT_EQ(skeleton->mRoot, nullptr);
  EXPECT_EQ(skeleton->GetBoneCount(), 0u);
  skeleton->Update();
  skeleton->Draw();
  EXPECT_EQ(mWorld.Device().mDraws.size(), 0u);

  // Cleared so that the messages found below come from the index checks and not from loading.
  mWorld.mReports.Clear();
  // With no bones, index 0 already equals the count and is out of range. The getters report this
  // and return null.
  EXPECT_EQ(skeleton->GetBone(0), nullptr);
  EXPECT_TRUE(mWorld.mReports.Saw("Index out of bounds (Skeleton::GetBone)"));
  EXPECT_EQ(skeleton->GetDrawBone(0), nullptr);
  EXPECT_TRUE(mWorld.mReports.Saw("Index out of bounds (Skeleton::GetDrawBone)"));
}

// Each bone breaks a different key: a name that is a table, a sprite list of numbers, a text
// position, a script that does not exist, and a sprite given as a plain string. In Lua 0/0 is not
// a number and math.huge is infinity. A bad key costs its bone that key, while a bad name costs
// the bone and its child. Draw order is not checked, since a Z that is not a number has no place
// in it.
TEST_F(SkeletonTest, DamagedBoneTablesLoadWhatTheyCanAndDraw) {
  mWorld.Write("damaged.lua", R"(
    Damaged = { Name = "root",
      { Name = {}, { Name = "orphan" } },
      { Name = "a", Sprite = { 1, 2 }, Pos = "x", Rot = { 0/0, 1 }, Z = 0/0,
        { Name = "b", Sprite = { "nowhere.lua", "None" }, Pos = { 1e30, -1e30 } } },
      { Name = "c", Sprite = "part.png", Z = math.huge } })");
  Skeleton* skeleton = mSkeletons.CreateSkeleton("damaged.lua", "Damaged");
  EXPECT_EQ(Names(skeleton->mBones), (std::vector<std::string>{"root", "a", "b", "c"}));
  // Far beyond what an int can hold, so Draw has to limit the frame before using it as an index.
  skeleton->GetBone(1)->mFrame = 1e30f;
  skeleton->Update();
  mWorld.Render().BeginScene(nullptr);
  skeleton->Draw();
  mWorld.Render().EndScene();
  EXPECT_EQ(skeleton->GetBone(3)->mSprite, nullptr) << "a sprite must be a list";
}

// The script is there but has no such table. For a skeleton this is reported, while a sprite whose
// table is missing stays silent.
TEST_F(SkeletonTest, MissingTableIsReported) {
  mSkeletons.CreateSkeleton("figure.lua", "Nobody");
  EXPECT_TRUE(mWorld.mReports.Saw("figure.lua not found: Nobody (Skeleton::Skeleton)"));
}

// A figure holds two sprites, for head and arm, so two figures add four and destroying one takes
// two away. The second call passes a pointer to a skeleton already destroyed, so the manager has
// to look the address up among those it owns before using it.
TEST_F(SkeletonTest, ManagerDestroysOneSkeletonAndItsSpritesGoBack) {
  const std::size_t sprites = mWorld.Sprites().GetCount();
  Skeleton* first = Figure();
  Skeleton* second = Figure();
  EXPECT_EQ(mWorld.Sprites().GetCount(), sprites + 4);
  EXPECT_TRUE(mSkeletons.DestroySkeleton(first));
  EXPECT_FALSE(mSkeletons.DestroySkeleton(first));
  EXPECT_EQ(mSkeletons.GetCount(), 1u);
  EXPECT_EQ(mWorld.Sprites().GetCount(), sprites + 2);
  EXPECT_TRUE(mWorld.Logged("Skeleton::~Skeleton()"));
  EXPECT_EQ(second->GetBoneCount(), 4u);
}

using AnimationTest = SkeletonTest;

// The n-th table row of a bone goes to the n-th time. The string 'skip' takes no place, so the
// head's third entry lands in frame 1. A bone with fewer rows is absent from the later frames, and
// one with no rows at all is logged but does not stop the load.
TEST_F(AnimationTest, RowsFillTheFramesOfTheTimeList) {
  Orvik::Animation animation;
  mWorld.Write("walk.lua", R"(
    TimeList = { 0, 0.5, 1 }
    body = { {1,2,3,4,5,6,7,0,1}, {0,0,0,0,1,1,0,0,0}, {0,0,0,0,1,1,0,0,0}, {9,9,9,9,9,9,9,9,9} }
    head = { {0,0,0,0,1,1,0,0,0}, 'skip', {0,0,0,0,1,1,0,0,0} }
    arm = { {0,0,0,0,1,1,0,0,0} }
  )");
  animation.Load("walk.lua", *Figure());
  ASSERT_EQ(animation.mKeyFrames.size(), 3u);
  EXPECT_FLOAT_EQ(animation.mKeyFrames[1]->mTime, 0.5f);
  EXPECT_EQ(animation.mKeyFrames[0]->mKeys.size(), 3u) << "body, head, arm; no hand";
  EXPECT_EQ(animation.mKeyFrames[1]->mKeys.size(), 2u) << "body, and head's second row: only tables count";
  EXPECT_EQ(animation.mKeyFrames[2]->mKeys.size(), 1u) << "body; its fourth row is dropped";
  EXPECT_TRUE(mWorld.Logged("Error load Frame: hand"));

  // Keys stand in the skeleton's bone order, so the first belongs to the body. Its row
  // 1,2,3,4,5,6,7,0,1 fills x, y, frame, angle, both scales, Z and the two flips in that order.
  const Orvik::BoneKey& key = *animation.mKeyFrames[0]->mKeys[0];
  EXPECT_EQ(std::vector<float>({key.mX, key.mY, key.mFrame, key.mAngle, key.mScaleX, key.mScaleY, key.mZ}),
            std::vector<float>({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(key.mFlipH, 0);
  EXPECT_EQ(key.mFlipV, 1);
}

// A value that is not a number keeps its place as 0, so the 3 behind it is still the frame. Values
// left out are 0 too, even the scale, which does not fall back to 1.
TEST_F(AnimationTest, ShortAndNonNumericRowsReadZero) {
  Orvik::Animation animation;
  mWorld.Write("walk.lua", "TimeList = { 0 }\nbody = { {1, 'x', 3} }");
  animation.Load("walk.lua", *Figure());
  ASSERT_EQ(animation.mKeyFrames[0]->mKeys.size(), 1u);
  const Orvik::BoneKey& key = *animation.mKeyFrames[0]->mKeys[0];
  EXPECT_EQ(std::vector<float>({key.mX, key.mY, key.mFrame, key.mScaleX}), std::vector<float>({1, 0, 3, 0}));
}

// Animations are optional to this loader: an empty mKeyFrames is the one sign the caller gets. The
// report count at the end covers both loads.
TEST_F(AnimationTest, MissingFileOrTimeListGivesNoFramesAndNoReport) {
  Orvik::Animation missing;
  missing.Load("nowhere.lua", *Figure());
  EXPECT_TRUE(missing.mKeyFrames.empty());
  mWorld.Write("walk.lua", "body = { {1,2,3,4,5,6,7,0,1} }");
  Orvik::Animation noTimes;
  noTimes.Load("walk.lua", *Figure());
  EXPECT_TRUE(noTimes.mKeyFrames.empty());
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

}  // namespace
