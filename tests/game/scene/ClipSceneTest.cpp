// The six cut-scenes over the demo data on a fixed step: where each ends,
// the captions' fades and their strict windows, the rival's slide, the
// meshes of scene 4 that vanish, the values kept across showings, the
// ending's caption with the player's name, and a scene over a mesh list
// shorter than its timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/app/TimerManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/Text.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/script/LocaleManager.h"
#include "game/game/AniMeshContainer.h"
#include "game/scene/ClipScene1.h"
#include "game/scene/ClipScene2.h"
#include "game/scene/ClipScene4.h"
#include "game/scene/ClipScene5.h"
#include "game/scene/ClipScene6.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/GameInfo.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The scenes' neighbours: files over the demo data, sprites on a recording
// device, particles, the string table and a timer stepped by hand.
class Scenes : public testing::Test {
 protected:
  Scenes() {
    mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
    mLocale.Load("strings.xml");
    mTimer.mDeltaTime = kStep;
  }
  ~Scenes() override { mTimer.RestoreAffinity(); }

  // Frames of update and draw until the scene ends or the time passes; the
  // scene's time when it ended, or -1.
  float RunUntil(ClipScene& scene, float until, const std::function<void()>& each = {}) {
    while (scene.mTime < until) {
      const bool going = scene.Update();
      scene.Draw();
      if (each) each();
      if (!going) return scene.mTime;
    }
    return -1.0f;
  }
  static float MeshAlpha(ClipScene::Layer& layer, int mesh) {
    return static_cast<float>(layer.Mesh(mesh)->mGrid[0].diffuse >> 24) / 255.0f;
  }

  TestSupport::DrawableWorld mWorld;
  Orvik::LocaleManager mLocale;
  Orvik::TimerManager mTimer;
  Orvik::ParticleManager mParticles;
  Orvik::FontManager mFonts;
};

struct EndCase {
  int clip;
  float end;  // the first frame past it ends the scene
};

class SceneEnds : public Scenes, public testing::WithParamInterface<EndCase> {};

TEST_P(SceneEnds, OnTheFirstFramePastItsEnd) {
  const EndCase c = GetParam();
  std::unique_ptr<ClipScene> scene = ScriptMoview::MakeScene(c.clip);
  ASSERT_NE(scene, nullptr);
  scene->Init();
  const float ended = RunUntil(*scene, 60.0f);
  EXPECT_GT(ended, c.end);
  EXPECT_LT(ended, c.end + 1.5f * kStep);
  scene->Release();
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ClipScene, SceneEnds,
                         testing::Values(EndCase{2, 26.0f}, EndCase{3, 26.0f}, EndCase{4, 35.0f}, EndCase{5, 29.0f},
                                         EndCase{6, 43.0f}),
                         [](const auto& info) { return "Clip" + std::to_string(info.param.clip); });

TEST_F(Scenes, NoSceneOutsideOneToSix) {
  EXPECT_EQ(ScriptMoview::MakeScene(0), nullptr);
  EXPECT_EQ(ScriptMoview::MakeScene(7), nullptr);
}

TEST_F(Scenes, SceneOneSlidesTheRivalToItsStopAndEndsWhenTheLastPartHasPlayed) {
  ClipScene1 scene;
  scene.Init();
  float reached = -1.0f;
  float last = 0.0f;
  const float ended = RunUntil(scene, 60.0f, [&] {
    if (reached < 0.0f && scene.mRivalOffset.x == ClipScene1::kRivalStop) reached = scene.mTime;
    if (scene.mTime > 17.5f && scene.mTime < 30.0f) {
      EXPECT_LE(scene.mRivalOffset.x, last);
      last = scene.mRivalOffset.x;
    }
  });
  // 290 pixels at 30 a second from 17.
  EXPECT_NEAR(reached, 17.0f + 290.0f / 30.0f, 2.0f * kStep);
  // Not by time: the last part's animation runs 14 s from 30.
  EXPECT_NEAR(ended, 44.0f, 2.0f * kStep);
  scene.Release();
}

TEST_F(Scenes, SceneOneTurnsItsWheelsAboutTheirCentresWhileTheTractorBobs) {
  ClipScene1 scene;
  scene.Init();
  RunUntil(scene, 1.0f);
  Orvik::AnimatedMesh* wheel = scene.mM1.Mesh(7);
  ASSERT_NE(wheel, nullptr);
  // A square wheel turned about its centre stays a square of the same size.
  const auto& g = wheel->mGrid;
  const float side = std::hypot(g[1].x - g[0].x, g[1].y - g[0].y);
  EXPECT_NEAR(side, 64.0f, 0.5f);
  EXPECT_GT(std::fabs(g[1].y - g[0].y), 1.0f) << "turned, not level";
  // Smoke puffs by the tractor while it bobs; the rival's chimney smokes.
  RunUntil(scene, 6.5f);
  ASSERT_NE(scene.mSmoke.mSystem, nullptr);
  ASSERT_NE(scene.mRivalSmoke.mSystem, nullptr);
  EXPECT_GT(scene.mSmoke.mSystem->GetBaseParticleSystem(0)->GetLiveCount(), 5u);
  EXPECT_GT(scene.mRivalSmoke.mSystem->GetBaseParticleSystem(0)->GetLiveCount(), 5u);
  scene.Release();
}

TEST_F(Scenes, ASecondShowingOfSceneOneKeepsTheSignAndTheWheelsSpeed) {
  ClipScene1::sSignTint.a = 0.0f;
  ClipScene1::sRotation = 0.0f;
  {
    ClipScene1 first;
    first.Init();
    RunUntil(first, 12.0f);
    first.Release();
  }
  const float rotation = ClipScene1::sRotation;
  EXPECT_FLOAT_EQ(ClipScene1::sSignTint.a, 1.0f);
  EXPECT_GT(rotation, 6.0f);
  ClipScene1 second;
  second.Init();
  second.Update();
  second.Draw();
  EXPECT_NEAR(MeshAlpha(second.mM1, 5), 1.0f, 0.01f) << "the sign is in from the start";
  EXPECT_NEAR(ClipScene1::sRotation, rotation + kStep, 1e-4f);
  second.Release();
}

TEST_F(Scenes, SceneFourDropsTheOldStallAfterTwentyAndFadesTheNewShopIn) {
  ClipScene4 scene;
  scene.Init();
  RunUntil(scene, 19.5f);
  EXPECT_FLOAT_EQ(MeshAlpha(scene.mM2, 0), 1.0f);
  EXPECT_NEAR(MeshAlpha(scene.mM2, 9), 1.0f, 0.02f) << "a second after 18";
  EXPECT_FLOAT_EQ(MeshAlpha(scene.mM2, 10), 0.0f);
  RunUntil(scene, 20.02f);
  EXPECT_FLOAT_EQ(MeshAlpha(scene.mM2, 0), 0.0f);
  EXPECT_FLOAT_EQ(MeshAlpha(scene.mM2, 1), 0.0f);
  RunUntil(scene, 22.5f);
  EXPECT_NEAR(MeshAlpha(scene.mM2, 10), 0.5f, 0.03f);
  scene.Release();
}

TEST_F(Scenes, SceneFivesTintsStartAgainAndShowTheFrameAfter) {
  ClipScene5::sTint3.a = 0.7f;
  ClipScene5 scene;
  scene.Init();
  RunUntil(scene, 0.5f);
  EXPECT_FLOAT_EQ(ClipScene5::sTint3.a, 0.0f);
  RunUntil(scene, 3.7f);
  EXPECT_NEAR(ClipScene5::sTint3.a, 0.5f, 0.03f);
  scene.Release();
}

TEST_F(Scenes, ACaptionFadesInOverASecondFromItsWindowsStartWithStrictBounds) {
  ClipScene2 scene;
  scene.Init();
  // Half-second steps land exactly on the window's start.
  mTimer.mDeltaTime = 0.5f;
  while (scene.mTime < 3.0f) scene.Update();
  EXPECT_EQ(scene.mCaptionIndex, -1) << "3 is not inside 3-8";
  EXPECT_FLOAT_EQ(scene.mCaptionColour.a, 0.0f);
  scene.Update();
  EXPECT_EQ(scene.mCaptionIndex, 0);
  EXPECT_FLOAT_EQ(scene.mCaptionColour.a, 0.5f);
  scene.Update();
  scene.Update();
  EXPECT_FLOAT_EQ(scene.mCaptionColour.a, 1.0f);
  // A negative frame time counts as its size.
  mTimer.mDeltaTime = -0.25f;
  while (scene.mTime < 11.2f) scene.Update();
  EXPECT_FLOAT_EQ(scene.mCaptionColour.a, 1.0f - 0.25f);
  EXPECT_EQ(scene.mCaptionIndex, 0) << "the index stays until the next caption";
  scene.Release();
}

TEST_F(Scenes, TheEndingsLastCaptionCarriesThePlayersName) {
  GameInfo info;
  info.mPlayerName = u"Mira";
  ClipScene6 scene;
  scene.Init();
  EXPECT_EQ(scene.ComposedCaption(), u"Thank you, Mira! The farm is thriving, and its story is yours.");
  RunUntil(scene, 30.0f);
  EXPECT_EQ(scene.mCaptionIndex, 5);
  EXPECT_TRUE(scene.mCaptionText->mText.empty()) << "the composed text is drawn, then dropped";
  scene.Release();
}

// Data of its own: a caption table, a keys file with a number for a key,
// and a mesh list of one mesh.
class ShortData : public testing::Test {
 protected:
  ShortData() {
    mWorld.Write("clip_text.lua", "Text = { Caption = \"\", TextArea = {0, 0, 100, 20} }\n");
    mWorld.Write("scene_text_data.lua", "scene_2 = 42\nscene_2_1 = \"CLIP2_TEXT1\"\n");
    mWorld.Write("short.anim", "MeshList = { \"A\" }\nA = { NumsCell = {2, 2} }\n");
  }
  TestSupport::DrawableWorld mWorld;
  Orvik::TimerManager mTimer;
};

TEST_F(ShortData, AShortMeshListIsLoggedOnceAndItsMissingMeshesSkipped) {
  ClipScene4 scene;
  scene.LoadCaptions({"scene_2", "scene_2_1", "scene_2_1_1"});
  scene.mM2.Load("short.anim", false, 11);
  EXPECT_TRUE(mWorld.Logged("short.anim: 1 meshes, the scene uses 11; the missing ones are not shown"));
  EXPECT_NE(scene.mM2.Mesh(0), nullptr);
  EXPECT_EQ(scene.mM2.Mesh(9), nullptr);
  scene.mM2.Tint(9, Orvik::Colour(1, 1, 1, 0));
  scene.mM2.mVisible = 1;
  scene.mM2.Update(0.1f);
  scene.mM2.Draw();
  // Captions that are not strings show nothing.
  ASSERT_EQ(scene.mCaptions.size(), 3u);
  EXPECT_TRUE(scene.mCaptions[0].empty());
  EXPECT_EQ(scene.mCaptions[1], "CLIP2_TEXT1");
  EXPECT_TRUE(scene.mCaptions[2].empty());
  scene.mCaptionIndex = 0;
  scene.mCaptionColour.a = 1.0f;
  scene.DrawCaption();
  EXPECT_TRUE(scene.mCaptionText->mCaption.empty());
  scene.mM2.Release();
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

}  // namespace
