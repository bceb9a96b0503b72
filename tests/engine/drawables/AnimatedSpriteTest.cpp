// Animated sprites driven with fixed time steps: frames cut from grids and
// lists, playback once and looping, texture drift, the three draw tracks,
// the single-frame draws and the copy made for particles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "tests/engine/drawables/DrawableWorld.h"

using Orvik::AnimatedSprite;
using Orvik::Rect;
using TestSupport::DrawableWorld;

namespace {

// Each test gets its own world holding a 256 x 128 sheet, which is where the frame sizes below
// come from: a grid of 4 by 2 gives cells of 64 x 64.
class AnimatedSpriteTest : public testing::Test {
 protected:
  AnimatedSpriteTest() {
    mWorld.Write("sheet.png", TestSupport::EncodePng(256, 128, TestSupport::SolidPixels(256, 128, {1, 2, 3, 255})));
  }

  // The body is pasted into the Walk table after its Image key. Each call overwrites anim.lua and
  // loads it straight away, so one test can build several sprites in turn.
  AnimatedSprite* FromLua(const std::string& body) {
    mWorld.Write("anim.lua", "Walk = { Image = \"sheet.png\", " + body + " }");
    return mWorld.Sprites().CreateAnimatedSpriteFromScript("anim.lua", "Walk");
  }

  static void Run(AnimatedSprite* sprite, float seconds, float step) {
    // The half step of margin keeps rounding in t from adding or losing an update: 0.25 s in steps
    // of 0.05 s is five updates, the last at t = 0.2.
    for (float t = 0; t < seconds - step / 2; t += step) sprite->Update(step);
  }

  DrawableWorld mWorld;
};

TEST_F(AnimatedSpriteTest, GridCutsFramesRowByRowUpToTheCount) {
  // NumFrames stops the cut after two cells of the second row, although the grid has room for
  // eight.
  AnimatedSprite* sprite = FromLua("Animation = { FramesCols = 4, FramesRows = 2, NumFrames = 6 }");
  const std::vector<Rect> expected = {{0, 0, 64, 64},    {64, 0, 128, 64},  {128, 0, 192, 64},
                                      {192, 0, 256, 64}, {0, 64, 64, 128}, {64, 64, 128, 128}};
  EXPECT_EQ(sprite->mFrames, expected);
  EXPECT_EQ(sprite->GetFrameRect(5), expected[5]);
  EXPECT_EQ(sprite->GetFrameRect(6), Rect()) << "past the end: the zero rectangle";
}

TEST_F(AnimatedSpriteTest, GridThatDoesNotDivideLosesTheLastColumn) {
  AnimatedSprite* sprite = mWorld.Sprites().CreateAnimatedSprite("empty");
  // The cell width is a whole number, 100 / 3 = 33, so the third frame ends at 99 and the last
  // pixel column belongs to no frame.
  sprite->SetFrameGrid(3, 1, 3, Rect(0, 0, 100, 10));
  ASSERT_EQ(sprite->mFrames.size(), 3u);
  EXPECT_EQ(sprite->mFrames[2], Rect(66, 0, 99, 10));
}

TEST_F(AnimatedSpriteTest, GridOfZeroColumnsOrSizeIsSafe) {
  AnimatedSprite* sprite = mWorld.Sprites().CreateAnimatedSprite("empty");
  // The count decides how many frames there are, even with no cells to cut: a count of 1 gives one
  // zero rectangle, where a plain division by the columns would fail. Below, a count of 0 empties
  // the list, and Update must then leave the frame at 0.
  sprite->SetFrameGrid(0, 0, 1, Rect());
  ASSERT_EQ(sprite->mFrames.size(), 1u);
  EXPECT_EQ(sprite->mFrames[0], Rect());
  sprite->SetFrameGrid(4, 4, 0, Rect(0, 0, 64, 64));
  EXPECT_TRUE(sprite->mFrames.empty());
  sprite->Update(1.0f);
  EXPECT_EQ(sprite->mFrame, 0);
}

TEST_F(AnimatedSpriteTest, FramesListReplacesTheGridAndSkipsBadEntries) {
  // The entry of three numbers and the string are dropped and the others close up, so indices
  // count only the usable entries. The grid's columns play no part once a list is given.
  AnimatedSprite* sprite = FromLua(
      "Animation = { FramesCols = 4, FramesList = { {0, 0, 10, 10}, {1, 2, 3}, \"x\", {20, 0, 30, 10} } }");
  EXPECT_EQ(sprite->mFrames, (std::vector<Rect>{{0, 0, 10, 10}, {20, 0, 30, 10}}));
}

TEST_F(AnimatedSpriteTest, TableWithoutAnimationHasNoFramesAndDrawsNothing) {
  AnimatedSprite* sprite = FromLua("Pos = {1, 2}");
  EXPECT_TRUE(sprite->mFrames.empty());
  // The calls are made inside an open scene, where a draw would reach the device and be recorded,
  // so an empty record shows that nothing was sent.
  mWorld.Render().BeginScene(nullptr);
  sprite->DrawFrame(0, 0, 0);
  sprite->DrawFrameAt({0, 0}, 3);
  sprite->DrawFrameClipped(0, 0, 0, Rect(0, 0, 100, 100));
  sprite->DrawEx();
  mWorld.Render().EndScene();
  EXPECT_TRUE(mWorld.Device().mDraws.empty());
}

TEST_F(AnimatedSpriteTest, AnimationKeysAreReadWithDefaults) {
  // Without NumFrames the count is columns times rows: 2 * 1 gives two frames here, and with the
  // rows left out below it falls to 0.
  AnimatedSprite* sprite = FromLua("Animation = { Loop = 1, Speed = 12, FramesCols = 2, FramesRows = 1 }");
  EXPECT_EQ(sprite->mLoop, 1);
  EXPECT_EQ(sprite->mSpeed, 12.0f);
  EXPECT_EQ(sprite->mFrames.size(), 2u);

  AnimatedSprite* other = FromLua("Animation = { Loop = 0, Speed = \"fast\", FramesCols = 2 }");
  EXPECT_EQ(other->mLoop, 0);
  EXPECT_EQ(other->mSpeed, 1.0f) << "a speed of the wrong type keeps the default";
  EXPECT_TRUE(other->mFrames.empty()) << "without rows the count is 0";
}

TEST_F(AnimatedSpriteTest, OneShotPlaysToTheLastFrameAndStays) {
  AnimatedSprite* sprite = FromLua("Animation = { Speed = 10, FramesCols = 4, FramesRows = 1 }");
  // The position grows by speed times step: 0.25 s * 10 = 2.5, which shows frame 2. Another 0.75 s
  // would make 10, but a single playback holds the position at the last index, 3.
  Run(sprite, 0.25f, 0.05f);
  EXPECT_EQ(sprite->mFrame, 2);
  EXPECT_EQ(sprite->mSrcRect, sprite->mFrames[2]);
  Run(sprite, 0.75f, 0.05f);
  EXPECT_EQ(sprite->mFrame, 3);
  EXPECT_FLOAT_EQ(sprite->mFramePos, 3.0f);
}

TEST_F(AnimatedSpriteTest, LoopReturnsToTheFirstFrame) {
  AnimatedSprite* sprite = FromLua("Animation = { Loop = 1, Speed = 10, FramesCols = 4, FramesRows = 1 }");
  // Seven steps bring the position to 3.5, so the last of the four frames still shows; the loop
  // turns back only once the position passes the list.
  Run(sprite, 0.35f, 0.05f);
  EXPECT_EQ(sprite->mFrame, 3);
  Run(sprite, 0.1f, 0.05f);  // 4.5 -> 0
  EXPECT_EQ(sprite->mFrame, 0);
  EXPECT_EQ(sprite->mSrcRect, sprite->mFrames[0]);
}

TEST_F(AnimatedSpriteTest, NegativeSpeedNeverSelectsAFrameOutsideTheList) {
  AnimatedSprite* sprite = FromLua("Animation = { Speed = -10, FramesCols = 4, FramesRows = 1 }");
  // The position would become -10 * 0.5 = -5, and the frame must stay at 0.
  sprite->Update(0.5f);
  EXPECT_EQ(sprite->mFrame, 0);
  // With a speed of 0 the update adds nothing, so it has to bring the stored position itself back
  // into range. Which frame it picks is left open: it must be below 4 and agree with the source
  // rectangle.
  sprite->mFramePos = -3.5f;  // a caller's write
  sprite->mLoop = 1;
  sprite->mSpeed = 0;
  sprite->Update(0.1f);
  EXPECT_LT(sprite->mFrame, 4);
  EXPECT_EQ(sprite->mSrcRect, sprite->mFrames[sprite->mFrame]);
}

TEST_F(AnimatedSpriteTest, FrameDrawPastTheEndDrawsTheLastFrame) {
  AnimatedSprite* sprite = FromLua("Animation = { FramesCols = 4, FramesRows = 2, NumFrames = 6 }");
  sprite->DrawFrame(9, 0, 0);
  EXPECT_EQ(sprite->mSrcRect, sprite->mFrames[5]);
  // Truncation gives (10, 20), where rounding would give (11, 21). The largest 16-bit index is
  // clamped like the 9 above.
  sprite->DrawFrameAt({10.9f, 20.7f}, 65535);
  EXPECT_EQ(sprite->mPos, Orvik::Vector2(10, 20)) << "positions are truncated";
}

TEST_F(AnimatedSpriteTest, DrawWithAnotherTextureKeepsTheOwn) {
  AnimatedSprite* sprite = FromLua("Animation = { FramesCols = 2, FramesRows = 1 }");
  Orvik::Texture* own = sprite->GetTexture();
  mWorld.Write("other.png", TestSupport::EncodePng(8, 8, TestSupport::SolidPixels(8, 8, {0, 0, 0, 255})));
  Orvik::Texture* other = Orvik::_GetTextureManager()->Load("other.png");
  mWorld.Render().BeginScene(nullptr);
  // The other texture serves this one draw: the device must record it, yet the sprite must hold
  // its own again afterwards.
  sprite->DrawFrameWithTexture({0, 0}, 1, other);
  mWorld.Render().EndScene();
  EXPECT_EQ(sprite->GetTexture(), own);
  ASSERT_EQ(mWorld.Device().mDraws.size(), 1u);
  EXPECT_EQ(mWorld.Device().mDraws[0].mTexture, other->GetDeviceTexture());
  Orvik::_GetTextureManager()->Unload(other);
}

TEST_F(AnimatedSpriteTest, TextureDriftsOnlyWithoutFrames) {
  AnimatedSprite* drifting = FromLua("MoveUV = {0.5, 0.25}");
  const float u0 = drifting->mRenderData.mVertexData[0].u;
  // The drift is rate times time: u moves by 0.5 * 2 = 1 and v by 0.25 * 2 = 0.5.
  drifting->Update(2.0f);
  EXPECT_FLOAT_EQ(drifting->mRenderData.mVertexData[0].u, u0 + 1.0f);
  EXPECT_FLOAT_EQ(drifting->mRenderData.mVertexData[3].v, 0.5f);

  AnimatedSprite* framed = FromLua("MoveUV = {0.5, 0.25}, Animation = { FramesCols = 2, FramesRows = 1 }");
  framed->Update(2.0f);
  // With frames, the coordinates come from the frame's rectangle over the sheet's width of 256, so
  // the same MoveUV must have no effect.
  EXPECT_FLOAT_EQ(framed->mRenderData.mVertexData[0].u, framed->mSrcRect.left / 256);
  EXPECT_FLOAT_EQ(framed->mRenderData.mVertexData[3].v, 0.0f);
}

// ---- Draw tracks ----------------------------------------------------------

constexpr const char* kPingPongTrack = "DrawEx = { Type = 0, {0, 0, 1, 1, 0, 0, 0, 0}, {100, 0, 1, 1, 0, 0, 0, 2} }";

TEST_F(AnimatedSpriteTest, PingPongTrackHoldsTurnsAndRunsBack) {
  AnimatedSprite* sprite = FromLua(kPingPongTrack);
  EXPECT_EQ(sprite->mDrawExValue[0], 0.0f) << "the first key at load";
  // The last number of a key is its time, so x goes from 0 to 100 in 2 s and is 50 after one. At
  // the end the direction becomes 0, a hold; the next update only turns it to -1 without moving,
  // which is why the way back starts one update later.
  Run(sprite, 1.0f, 0.25f);
  EXPECT_FLOAT_EQ(sprite->mDrawExValue[0], 50.0f);
  Run(sprite, 1.0f, 0.25f);
  EXPECT_FLOAT_EQ(sprite->mDrawExValue[0], 100.0f);
  EXPECT_EQ(sprite->mDrawExDirection, 0.0f);
  sprite->Update(0.25f);
  EXPECT_EQ(sprite->mDrawExDirection, -1.0f);
  EXPECT_FLOAT_EQ(sprite->mDrawExValue[0], 100.0f);
  Run(sprite, 2.0f, 0.25f);
  EXPECT_FLOAT_EQ(sprite->mDrawExValue[0], 0.0f);
}

TEST_F(AnimatedSpriteTest, PausedPingPongTrackKeepsItsDirection) {
  AnimatedSprite* sprite = FromLua(kPingPongTrack);
  Run(sprite, 2.0f, 0.25f);
  // Updates of zero length must not use up the hold. The direction stays 0 until time passes
  // again; then one update turns the track and 1 s takes it from 100 back to 50.
  for (int i = 0; i < 20; ++i) sprite->Update(0.0f);  // a dialog is shown
  EXPECT_EQ(sprite->mDrawExDirection, 0.0f);
  sprite->Update(0.25f);
  Run(sprite, 1.0f, 0.25f);
  EXPECT_EQ(sprite->mDrawExDirection, -1.0f);
  EXPECT_FLOAT_EQ(sprite->mDrawExValue[0], 50.0f) << "back at normal speed";
}

TEST_F(AnimatedSpriteTest, LoopingTrackRestarts) {
  AnimatedSprite* sprite = FromLua("DrawEx = { Type = 1, {0, 0, 1, 1, 0, 0, 0, 0}, {100, 0, 1, 1, 0, 0, 0, 2} }");
  // Two updates reach 2.5 s, past the last key at 2 s. The time goes back to 0 and does not carry
  // the extra 0.5 s over.
  Run(sprite, 2.5f, 1.25f);
  EXPECT_FLOAT_EQ(sprite->mDrawExTime, 0.0f);
  EXPECT_FLOAT_EQ(sprite->mDrawExValue[0], 0.0f);
}

TEST_F(AnimatedSpriteTest, TrackKindsAreExclusiveAndReadInOrder) {
  // The first kind with a usable key wins and the others stay empty, in the order DrawEx,
  // DrawScale, DrawClip.
  AnimatedSprite* both = FromLua(
      "DrawEx = { {1, 2, 1, 1, 0, 0, 0, 0} }, DrawScale = { {0, 0, 10, 10, 0} }, DrawClip = { {0,0,0,0,1,1,0} }");
  EXPECT_EQ(both->mDrawExKeys.size(), 1u);
  EXPECT_TRUE(both->mDrawScaleKeys.empty());
  EXPECT_TRUE(both->mDrawClipKeys.empty());

  // The only DrawEx key is too short, so that track counts as absent and DrawScale is read.
  // Halfway between its two keys the width is (10 + 30) / 2 = 20 and the height (10 + 50) / 2 =
  // 30.
  AnimatedSprite* scale = FromLua("DrawEx = { {1, 2, 3} }, DrawScale = { {0, 0, 10, 10, 0}, {0, 0, 30, 50, 1}, {1} }");
  EXPECT_TRUE(scale->mDrawExKeys.empty()) << "short keys are skipped";
  ASSERT_EQ(scale->mDrawScaleKeys.size(), 2u);
  scale->Update(0.5f);
  EXPECT_FLOAT_EQ(scale->mDrawScaleValue[2], 20.0f);
  EXPECT_FLOAT_EQ(scale->mDrawScaleValue[3], 30.0f);

  AnimatedSprite* clip = FromLua("DrawClip = { Type = 2, {0, 0, 0, 0, 10, 10, 0}, {0, 0, 0, 0, 30, 10, 1} }");
  // The type is kept in one field for all three kinds, so a clip track sets mDrawExType as well.
  EXPECT_EQ(clip->mDrawExType, 2);
  Run(clip, 3.0f, 0.5f);
  EXPECT_FLOAT_EQ(clip->mDrawExTime, 1.0f) << "type 2 stops at the last key";
  EXPECT_FLOAT_EQ(clip->mDrawClipValue[4], 30.0f);
}

TEST_F(AnimatedSpriteTest, DrawExUsesTheTrackKind) {
  AnimatedSprite* scale = FromLua("SrcRect = {0, 0, 16, 16}, DrawScale = { {5, 6, 40, 20, 0} }");
  scale->DrawEx();
  // The key gives a position and a size: 5 + 40 = 45 and 6 + 20 = 26. DrawExAt replaces the key's
  // position and does not add to it, so x becomes 100 + 40 = 140.
  EXPECT_EQ(scale->mRenderData.mVertexData[Orvik::NullSprite::kBottomRight].x, 45.0f);
  EXPECT_EQ(scale->mRenderData.mVertexData[Orvik::NullSprite::kBottomRight].y, 26.0f);
  scale->DrawExAt({100, 200});
  EXPECT_EQ(scale->mRenderData.mVertexData[Orvik::NullSprite::kBottomRight].x, 140.0f);

  // The sprite covers 0 to 100 and the clip window starts at 50, so the drawn corner moves to 50.
  // The source rectangle is narrowed for the draw alone.
  AnimatedSprite* clip = FromLua("SrcRect = {0, 0, 100, 100}, DrawClip = { {0, 0, 50, 50, 200, 200, 0} }");
  clip->DrawEx();
  EXPECT_EQ(clip->mRenderData.mVertexData[Orvik::NullSprite::kTopLeft].x, 50.0f);
  EXPECT_EQ(clip->mSrcRect, Rect(0, 0, 100, 100)) << "the clip track keeps the rectangle";
}

TEST_F(AnimatedSpriteTest, CopyTakesLooksAndPlaybackButNotTexture) {
  AnimatedSprite* source = FromLua(
      "SrcRect = {0, 0, 64, 64}, MirrorH = 1, Colour = {1, 0, 0, 0.5}, BlendMode = \"add\", MoveUV = {1, 0},"
      "Animation = { Loop = 1, Speed = 7, FramesCols = 4, FramesRows = 2 }, DrawEx = { {1,1,1,1,0,0,0,0} }");
  // Moves the source off its defaults before the copy: 0.3 * 7 = 2.1 selects frame 2, so a copy
  // that missed the playback state would differ in both frame and rectangle.
  source->Update(0.3f);
  AnimatedSprite* copy = mWorld.Sprites().CreateAnimatedSprite("empty");
  copy->CopyFrom(*source);
  EXPECT_EQ(copy->GetTexture(), nullptr);
  EXPECT_TRUE(copy->mDrawExKeys.empty());
  EXPECT_EQ(copy->mRenderData.mBlendMode, 2);
  EXPECT_EQ(copy->mSrcRect, source->mSrcRect);
  EXPECT_EQ(copy->mColour, source->mColour);
  EXPECT_EQ(copy->mMirrorH, 1);
  EXPECT_EQ(copy->mFrames, source->mFrames);
  EXPECT_EQ(copy->mFrame, source->mFrame);
  EXPECT_EQ(copy->mSpeed, 7.0f);
  EXPECT_EQ(copy->mLoop, 1);
  EXPECT_EQ(copy->mMoveUV, source->mMoveUV);
  // Mirrored like the original: the left corners show the right edge.
  EXPECT_GT(copy->mRenderData.mVertexData[Orvik::NullSprite::kTopLeft].u,
            copy->mRenderData.mVertexData[Orvik::NullSprite::kTopRight].u);
}

}  // namespace
