// The staged demo data: every background and tile sheet loads without a
// report, animates, and fills the screen where it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/TextureManager.h"
#include "game/game/Background.h"
#include "game/game/Bk03.h"
#include "game/game/GameField.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// Loads backgrounds from the media directory and checks them in two ways. The parameterised cases
// run a background and a GameField together for a second, draw both into an off-screen texture and
// read pixels back from it. The separate animal test draws nothing and looks only at the loaded
// sprites of Bk03. In both, the search path is added before anything is loaded.
class DemoBackgrounds : public testing::TestWithParam<uint8_t> {
 protected:
  DemoBackgrounds() : mWorld(true) { mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string()); }

  // ASSERT can't be used in a constructor, so these checks stand here; if one fails, the test body
  // is not run.
  void SetUp() override {
    ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // Black makes an undrawn pixel sum to 0, well under the limit the pixel check sets.
    mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }

  TestSupport::DrawableWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

TEST_P(DemoBackgrounds, LoadAnimateAndCoverTheScreen) {
  const uint8_t type = GetParam();
  GameField field;
  field.SetBackground(type);
  ASSERT_NE(field.mTiles, nullptr);
  EXPECT_GE(field.mTiles->mFrames.size(), 14u * 16u) << "every floor, climb and glowing tile has a frame";
  field.AddAnimBackground({"Flag", 300, 400, 0, 1});
  field.AddAnimBackground({"Reeds", 500, 500, 1, 3});
  for (int column = 0; column < 16; ++column) field.SetGroundTile(column, 20, 2);

  std::unique_ptr<Background> background = Background::Create(type);
  background->Load();
  // Sixty steps of a sixtieth make one second, with background and field kept in step.
  for (int frame = 0; frame < 60; ++frame) {
    background->Update(1.0f / 60.0f);
    field.Update(1.0f / 60.0f);
  }
  mWorld.Render().BeginFrame();
  mWorld.Render().BeginScene(mTarget);
  background->Draw();
  // The field goes over the background already drawn, once for each value of mDrawPass, which must
  // be set before Draw.
  for (uint16_t pass = 0; pass < 2; ++pass) {
    field.mDrawPass = pass;
    field.Draw();
  }
  mWorld.Render().EndScene();
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << (mWorld.mReports.Count() ? mWorld.mReports.Reports()[0] : "");

  for (int y : {20, 200, 400, 600}) {
    for (int x : {20, 512, 1000}) {
      const TestSupport::Rgba c = mWorld.Gl().PixelAt(mTarget, x, y);
      // Twelve points are sampled. The three channels must sum to more than 60: (20, 20, 20) still
      // counts as a hole, (21, 20, 20) does not.
      EXPECT_GT(c.r + c.g + c.b, 60) << "a hole in the picture at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Types, DemoBackgrounds, testing::Values(0, 1, 2, 3),
                         [](const testing::TestParamInfo<uint8_t>& info) {
                           // Adding 1 turns the byte into an int, so type 0 is named "Bk01" and
                           // type 3 "Bk04".
                           return "Bk0" + std::to_string(info.param + 1);
                         });

TEST(DemoAnimals, ThirdBackgroundHasItsAnimals) {
  TestSupport::DrawableWorld world;
  world.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  Bk03 background;
  background.Load();
  ASSERT_EQ(background.mAnimals.size(), 4u);
  // The background's picture has no animals of its own: they loop, showing
  // between dips too, each cycle of another length so no two move together.
  std::vector<std::size_t> cycles;
  for (AnimatedObject* animal : background.mAnimals) {
    EXPECT_NE(animal->mSprite->mLoop, 0);
    EXPECT_EQ(animal->mPlaying, 1);
    EXPECT_GT(animal->mSprite->mFrames.size(), 4u);
    cycles.push_back(animal->mSprite->mFrames.size());
  }
  std::sort(cycles.begin(), cycles.end());
  // adjacent_find sees only neighbours, hence the sort: lengths 6, 8, 6 become 6, 6, 8 and the
  // pair is found. Reaching the end means that all lengths differ.
  EXPECT_EQ(std::adjacent_find(cycles.begin(), cycles.end()), cycles.end());
  EXPECT_EQ(world.mReports.Count(), 0u);
}

}  // namespace
