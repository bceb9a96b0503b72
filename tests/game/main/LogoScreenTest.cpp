/*
 * Steps a LogoScreen in fixed steps of 0.05 s and checks its index, opacity and active flag. The
 * timing and click cases put two bare sprites straight into the screen, while the loading cases
 * write small JPEG files into a directory of their own and let Load find them. Clicks come from a
 * scripted left button, which the input manager has to pick up before the screen is updated.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/InputManager.h"
#include "engine/file/FileSysManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "game/main/LogoScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/ScriptedInput.h"

namespace {

constexpr float kStep = 0.05f;

// Two logos without images: the timing needs no pictures.
struct TwoLogos {
  // Declared before logos, so the sprites are destroyed after the screen that holds pointers to
  // them.
  Orvik::Sprite first, second;
  LogoScreen logos;
  TwoLogos() {
    logos.mLogos = {&first, &second};
    logos.mIndex = 0;
  }
  void RunFor(float seconds) {
    // The slack of 1e-4 keeps a rounded sum from adding a step: 0.9 s is 18 steps, though their
    // float sum may fall just short of 0.9.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) logos.Update(kStep);
  }
};

struct AlphaCase {
  const char* name;
  float at;
  int index;
  float alpha;
};

// A logo's four seconds are one dark, one fading in, one full and one fading out; 4.5 s is thus
// half a second into the second logo, still dark.
const AlphaCase kAlphaCases[] = {
    {"InvisibleDuringTheFirstSecond", 0.9f, 0, 0.0f},
    {"HalfWayThroughTheFadeIn", 1.5f, 0, 0.5f},
    {"FullAfterTheSecondSecond", 2.5f, 0, 1.0f},
    {"HalfWayThroughTheFadeOut", 3.5f, 0, 0.5f},
    {"TheNextLogoStartsInvisible", 4.5f, 1, 0.0f},
    {"TheNextLogoFadesInLikeTheFirst", 5.55f, 1, 0.5f},
};

class LogoAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(LogoAlpha, AtTime) {
  TwoLogos s;
  s.RunFor(GetParam().at);
  EXPECT_EQ(s.logos.mIndex, GetParam().index);
  // A fade changes the opacity by 0.05 a step, so 0.06 allows for a logo that ends one step late.
  EXPECT_NEAR(s.logos.mAlpha, GetParam().alpha, 0.06f);
  EXPECT_NEAR(s.logos.mLogos[s.logos.mIndex]->mColour.a, GetParam().alpha, 0.06f);
  EXPECT_TRUE(s.logos.mActive);
}

INSTANTIATE_TEST_SUITE_P(LogoScreen, LogoAlpha, ::testing::ValuesIn(kAlphaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogoScreen, TheSequenceEndsAfterFourSecondsALogo) {
  TwoLogos s;
  // 158 steps, short of the 160 at which two logos can end at the earliest; four more make 162,
  // the latest end at 81 steps a logo.
  s.RunFor(7.9f);
  EXPECT_TRUE(s.logos.mActive);
  s.RunFor(0.2f);
  EXPECT_FALSE(s.logos.mActive);
}

TEST(LogoScreen, AClickStartsTheNextLogoAndOnTheLastEndsTheSequence) {
  Orvik::InputManager input;
  TwoLogos s;
  s.RunFor(2.0f);
  auto press = [&] {
    TestSupport::ScriptedInput::SetLeftButton(true);
    input.Update();
    s.logos.Update(kStep);
  };
  auto release = [&] {
    TestSupport::ScriptedInput::SetLeftButton(false);
    input.Update();
  };
  press();
  EXPECT_EQ(s.logos.mIndex, 1);
  // The click's own step already counts for the new logo, whose time starts afresh rather than
  // going on from 2 s.
  EXPECT_FLOAT_EQ(s.logos.mTime, kStep);
  EXPECT_FLOAT_EQ(s.logos.mAlpha, 0.0f);
  // Holding the button is not another click.
  input.Update();
  s.logos.Update(kStep);
  EXPECT_EQ(s.logos.mIndex, 1);
  release();
  press();
  EXPECT_FALSE(s.logos.mActive);
  release();
  // The button's state is set through static calls and would outlast this test.
  TestSupport::ScriptedInput::Reset();
}

struct LoadCase {
  const char* name;
  std::vector<const char*> files;
  std::size_t logos;
  std::size_t beforeFirstFrame;  // decoded by Load, before anything is drawn
};

// Load decodes just the first logo that exists and leaves the others for later, so the last number
// is 1 as soon as there is a file.
const LoadCase kLoadCases[] = {
    {"NoneAtAllSkipsTheSequence", {}, 0, 0},
    {"OnlyTheSecondIsShownAlone", {"logo2.jpg"}, 1, 1},
    {"TheFirstAndTheFourth", {"logo1.jpg", "logo4.jpg"}, 2, 1},
    {"AllFourInOrder", {"logo1.jpg", "logo2.jpg", "logo3.jpg", "logo4.jpg"}, 4, 1},
};

class LogoLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LogoLoad, KeepsTheLogosThatExist) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  TestSupport::GlTestContext gl;
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  // Made after the GL context, so both managers are destroyed before it.
  Orvik::FileSysManager files;
  Orvik::SpriteManager sprites;
  const std::string jpeg = TestSupport::EncodeJpeg(8, 6, 3, TestSupport::SolidPixels(8, 6, {200, 40, 40}));
  for (const char* file : GetParam().files) here.Dir().Write(file, jpeg);
  LogoScreen logos;
  logos.Load();
  ASSERT_EQ(logos.mLogos.size(), GetParam().beforeFirstFrame);
  EXPECT_EQ(logos.mActive, GetParam().logos > 0);
  EXPECT_EQ(logos.mIndex, GetParam().logos > 0 ? 0 : -1);
  // The first frame shows the first logo; the next update brings the rest.
  logos.Draw();
  if (logos.mActive) logos.Update(kStep);
  ASSERT_EQ(logos.mLogos.size(), GetParam().logos);
  for (std::size_t i = 0; i < logos.mLogos.size(); ++i) {
    EXPECT_EQ(logos.mLogos[i]->GetTexture()->mKey, GetParam().files[i]) << "logo " << i;
  }
  if (GetParam().logos > 0) {
    // Four seconds a logo from the first update on, however many there are
    // (a logo ends on the 80th or 81st step of 0.05 s, as the sum rounds).
    const int logosShown = static_cast<int>(GetParam().logos);
    // Starts at 1 for the update made above. With two logos the first loop stops after 159
    // updates, still active, and the second after 162, past the latest end.
    int updates = 1;
    for (; updates < logosShown * 80 - 1; ++updates) logos.Update(kStep);
    EXPECT_TRUE(logos.mActive);
    for (; updates < logosShown * 81; ++updates) logos.Update(kStep);
    EXPECT_FALSE(logos.mActive);
  }
}

// A click before anything is drawn still finds every logo: it moves to the
// second, not past the end.
TEST(LogoScreen, AClickBeforeTheFirstFrameMovesToTheSecondLogo) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  TestSupport::GlTestContext gl;
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  Orvik::FileSysManager files;
  Orvik::SpriteManager sprites;
  Orvik::InputManager input;
  const std::string jpeg = TestSupport::EncodeJpeg(8, 6, 3, TestSupport::SolidPixels(8, 6, {200, 40, 40}));
  for (const char* file : {"logo1.jpg", "logo3.jpg"}) here.Dir().Write(file, jpeg);
  LogoScreen logos;
  logos.Load();
  TestSupport::ScriptedInput::SetLeftButton(true);
  input.Update();
  // Nothing was drawn, so this one update has to load logo3.jpg as well as handle the click.
  logos.Update(kStep);
  TestSupport::ScriptedInput::SetLeftButton(false);
  input.Update();
  TestSupport::ScriptedInput::Reset();
  EXPECT_TRUE(logos.mActive);
  EXPECT_EQ(logos.mIndex, 1);
  ASSERT_EQ(logos.mLogos.size(), 2u);
  EXPECT_EQ(logos.mLogos[1]->GetTexture()->mKey, "logo3.jpg");
}

INSTANTIATE_TEST_SUITE_P(LogoScreen, LogoLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
