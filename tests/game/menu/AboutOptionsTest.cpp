// The about screen and the options in the real game.
#include <gtest/gtest.h>

#include "engine/gui/GuiCheckBox.h"
#include "engine/gui/GuiSlider.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/AboutGui.h"
#include "game/gui/Options.h"
#include "game/main/GameApplication.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"

namespace {

class AboutOptions : public testing::Test {
 protected:
  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

TEST_F(AboutOptions, AboutScrollsByItsSliderKeepsItAndClosesToTheMenu) {
  ASSERT_TRUE(mGame.Start());
  MenuTest::Dialogs(mGame).Show(GMT_ABOUT);
  auto* about = static_cast<AboutGui*>(MenuTest::Dialogs(mGame).Get(GMT_ABOUT));
  mGame.Step(40);
  ASSERT_FALSE(about->mItems.empty());
  const Orvik::Vector2 top = about->PageOffset();
  auto* slider = dynamic_cast<Orvik::GuiSlider*>(about->mWindow->GetByName("ABOUT_SLIDER"));
  ASSERT_NE(slider, nullptr);
  slider->SetValue(1.0f);
  mGame.Step();
  EXPECT_GT(about->mSpan, 0);
  EXPECT_FLOAT_EQ(about->PageOffset().y, top.y - about->mSpan) << "moved up by the objects area's height";
  ASSERT_TRUE(mGame.Click(512, 605));  // "ABOUT_OK_BUTTON"
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 60));
  ASSERT_TRUE(mGame.Step(10)) << "the game goes on";
  MenuTest::Dialogs(mGame).Show(GMT_ABOUT);
  mGame.Step(40);
  EXPECT_EQ(slider->mValue, 1.0f) << "reopened where it was left";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(AboutOptions, VolumesActAtOnceAndOkSavesAndReturnsToThePauseMenu) {
  ASSERT_TRUE(mGame.Start());
  GameGuiManager& dialogs = MenuTest::Dialogs(mGame);
  dialogs.Show(GMT_OPTIONS);
  auto* options = static_cast<Options*>(dialogs.Get(GMT_OPTIONS));
  mGame.Step(40);
  Orvik::GuiSlider* music = options->Slider("OPT_MUSIC_SLIDER");
  Orvik::GuiSlider* sound = options->Slider("OPT_SOUND_SLIDER");
  ASSERT_TRUE(music && sound);
  music->mValue = 0.25f;
  sound->mValue = 0.5f;
  mGame.Step();
  EXPECT_FLOAT_EQ(Orvik::SoundManager::Instance()->GetMusicVolume(), 0.25f) << "the same frame, before OK";
  EXPECT_FLOAT_EQ(Orvik::SoundManager::Instance()->GetSoundVolume(), 0.5f);
  options->CheckBox("OPT_PRETTYCURSOR_CHECKBOX")->mChecked = 0;
  options->mReturnToMenu = 1;
  ASSERT_TRUE(MenuTest::PressIn(mGame, GMT_OPTIONS, "OPT_OK_BUTTON"));
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_GAME_MENU; }, 60));
  EXPECT_FALSE(gPrettyCursor);
  mGame.TheProfile().mMusicVolume = 1.0f;
  mGame.TheProfile().LoadSettings(true);
  EXPECT_FLOAT_EQ(mGame.TheProfile().mMusicVolume, 0.25f) << "written by OK";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace
