// The about screen and the options in the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/gui/GuiCheckBox.h"
#include "engine/gui/GuiSlider.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/AboutGui.h"
#include "game/gui/AnimatedSpriteItem.h"
#include "game/gui/SpriteItem.h"
#include "game/gui/TextItem.h"
#include "game/gui/Options.h"
#include "game/main/GameApplication.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// Drives the about page and the options dialog inside a real running game. A test opens a dialog
// through the game's dialog manager, steps frames so that it settles, moves sliders or clicks, and
// steps again before reading the result. Results are read from the gui fields, from the pixels of
// the picture, from the sound manager and from the settings loaded back. Every test ends by
// requiring that the recorder has caught no assertion report.
class AboutOptions : public testing::Test {
 protected:
  // The about page shown over the menu, its items laid out.
  AboutGui* OpenAbout() {
    MenuTest::Dialogs(mGame).Show(GMT_ABOUT);
    auto* about = static_cast<AboutGui*>(MenuTest::Dialogs(mGame).Get(GMT_ABOUT));
    mGame.Step(60);
    return about;
  }
  // The dynamic_cast gives null when the element is missing or is not a slider, so callers assert
  // on the result before using it.
  static Orvik::GuiSlider* Slider(AboutGui& about) {
    return dynamic_cast<Orvik::GuiSlider*>(about.mWindow->GetByName("ABOUT_SLIDER"));
  }

  // Declared before the game, so it is built first and destroyed last, and is there for the game's
  // whole life.
  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

TEST_F(AboutOptions, AboutScrollsByItsSliderKeepsItAndClosesToTheMenu) {
  ASSERT_TRUE(mGame.Start());
  MenuTest::Dialogs(mGame).Show(GMT_ABOUT);
  auto* about = static_cast<AboutGui*>(MenuTest::Dialogs(mGame).Get(GMT_ABOUT));
  mGame.Step(40);
  ASSERT_FALSE(about->mItems.empty());
  // Taken before the slider moves, as the base from which the scroll is measured.
  const Orvik::Vector2 top = about->PageOffset();
  auto* slider = dynamic_cast<Orvik::GuiSlider*>(about->mWindow->GetByName("ABOUT_SLIDER"));
  ASSERT_NE(slider, nullptr);
  slider->SetValue(1.0f);
  mGame.Step();
  EXPECT_GT(about->mSpan, 0);
  EXPECT_FLOAT_EQ(about->PageOffset().y, top.y - about->mSpan) << "moved up by the objects area's height";
  // A fixed point on the screen: if the button is laid out elsewhere, this click misses and the
  // wait below runs out.
  ASSERT_TRUE(mGame.Click(512, 605));  // "ABOUT_OK_BUTTON"
  ASSERT_TRUE(mGame.StepUntil([&] { return MenuTest::Dialog(mGame) == GMT_NONE; }, 60));
  ASSERT_TRUE(mGame.Step(10)) << "the game goes on";
  MenuTest::Dialogs(mGame).Show(GMT_ABOUT);
  mGame.Step(40);
  // The pointer dates from before the close, so this relies on the dialog keeping its window and
  // slider while hidden.
  EXPECT_EQ(slider->mValue, 1.0f) << "reopened where it was left";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// The slider stands upright beside the page, as on the achievements
// screen: a click low on its track brings the page's end up, one at its top
// takes it back.
TEST_F(AboutOptions, AboutScrollsUpAndDownByAnUprightSliderBesideThePage) {
  ASSERT_TRUE(mGame.Start());
  AboutGui* about = OpenAbout();
  Orvik::GuiSlider* slider = Slider(*about);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->mHorizontal, 0);
  // The hit rectangle is relative to the slider's position; adding the two gives the screen
  // coordinates that Click needs.
  const Orvik::Rect track(slider->mPos.x + slider->mHitRect.left, slider->mPos.y + slider->mHitRect.top,
                          slider->mPos.x + slider->mHitRect.right, slider->mPos.y + slider->mHitRect.bottom);
  EXPECT_GT(track.Height(), 4.0f * track.Width()) << "taller than wide";
  EXPECT_GE(track.left, about->mViewClipArea.right) << "beside the page, not over it";
  EXPECT_GE(track.Height(), 0.8f * about->mViewClipArea.Height()) << "as tall as the view, near enough";
  const float top = about->PageOffset().y;
  const int x = static_cast<int>((track.left + track.right) / 2.0f);
  // Three pixels inside the track's end, so that the click surely lands on it. The value then need
  // not be exactly 1, hence the five per cent of slack here and at the top.
  ASSERT_TRUE(mGame.Click(x, static_cast<int>(track.bottom) - 3));
  mGame.Step();
  EXPECT_GT(slider->mValue, 0.95f);
  EXPECT_NEAR(about->PageOffset().y, top - about->mSpan, 0.05f * about->mSpan) << "the page's end is up";
  ASSERT_TRUE(mGame.Click(x, static_cast<int>(track.top) + 3));
  mGame.Step();
  EXPECT_LT(slider->mValue, 0.05f);
  EXPECT_NEAR(about->PageOffset().y, top, 0.05f * about->mSpan) << "back at its start";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// Each kind of item alone on the page, its middle on the view's top edge
// at the slider's top and on its bottom edge at the slider's end: beside
// the picture without it, it changes pixels inside the view and none
// outside.
TEST_F(AboutOptions, AboutItemsAreCutAtTheViewAtEitherEndOfTheSlider) {
  ASSERT_TRUE(mGame.Start());
  AboutGui* about = OpenAbout();
  Orvik::GuiSlider* slider = Slider(*about);
  ASSERT_NE(slider, nullptr);
  ASSERT_GT(about->mSpan, 0);
  const Orvik::Rect view = about->mViewClipArea;
  // Takes ownership of all the items, so that the page can be drawn empty or with one item. They
  // go back at the end of the test.
  std::vector<std::unique_ptr<ViewItem>> page = std::move(about->mItems);
  const struct {
    const char* kind;
    bool (*is)(ViewItem*);
    float middle;  // from the item's place to its middle
  } kinds[] = {
      {"Sprite", [](ViewItem* i) { return dynamic_cast<SpriteItem*>(i) != nullptr; }, 24},
      {"AnimatedSprite", [](ViewItem* i) { return dynamic_cast<AnimatedSpriteItem*>(i) != nullptr; }, 48},
      {"Text", [](ViewItem* i) { return dynamic_cast<TextItem*>(i) != nullptr; }, 20},
  };
  const int left = static_cast<int>(view.left), width = static_cast<int>(view.right - view.left);
  for (const auto& kind : kinds) {
    auto found = std::find_if(page.begin(), page.end(), [&](const auto& item) { return kind.is(item.get()); });
    ASSERT_NE(found, page.end()) << kind.kind;
    // Stays valid while the item's owner changes below, as moving a unique_ptr leaves the object
    // where it is.
    ViewItem& item = **found;
    const Orvik::Vector2 home = item.mPos;
    for (float value : {0.0f, 1.0f}) {
      SCOPED_TRACE(std::string(kind.kind) + " at " + std::to_string(value));
      const float edge = value == 0.0f ? view.top : view.bottom;
      slider->SetValue(value);
      about->mItems.clear();
      // The frame applies the slider's value and draws the empty page; only then are the offset
      // and the picture without the item worth reading.
      mGame.Step();
      const Orvik::Vector2 page0 = about->PageOffset();
      // The strip is 120 rows high with the edge in its middle, 60 rows on either side, so it
      // shows both what is drawn and what is cut.
      const int top = static_cast<int>(edge) - 60;
      const std::vector<uint8_t> without = mGame.ReadPicture(left, top, width, 120);
      // Solves place + page offset + middle = edge. With an edge at 100, an offset of -300 and a
      // sprite's middle of 24, the place is 376: its top is drawn at 76 and its middle at 100.
      item.mPos = Orvik::Vector2(home.x, edge - kind.middle - page0.y);
      about->mItems.push_back(std::move(*found));
      mGame.Step();
      const std::vector<uint8_t> with = mGame.ReadPicture(left, top, width, 120);
      *found = std::move(about->mItems.back());
      // Drops the null pointer left by the move above before another frame can meet it.
      about->mItems.clear();
      item.mPos = home;
      ASSERT_EQ(with.size(), without.size());
      // Four bytes a pixel; the loop below indexes by this size.
      ASSERT_EQ(with.size(), static_cast<std::size_t>(width) * 120 * 4);
      int inside = 0, outside = 0;
      for (int y = 0; y < 120; ++y) {
        // At the slider's top the edge is the view's upper one, so rows from it downwards are
        // inside; at the end only rows above the lower edge are.
        const bool in = value == 0.0f ? top + y >= view.top : top + y < view.bottom;
        for (int x = 0; x < width; ++x) {
          const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
          if (std::equal(with.begin() + at, with.begin() + at + 4, without.begin() + at)) continue;
          ++(in ? inside : outside);
        }
      }
      EXPECT_GT(inside, 0) << "drawn inside the view";
      EXPECT_EQ(outside, 0) << "nothing outside it";
    }
  }
  about->mItems = std::move(page);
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
  // Written straight into the fields, so the next frame alone has to carry the values to the sound
  // manager.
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
  // Overwritten in memory first, so that the 0.25 found after loading can only have come from the
  // file.
  mGame.TheProfile().mMusicVolume = 1.0f;
  mGame.TheProfile().LoadSettings(true);
  EXPECT_FLOAT_EQ(mGame.TheProfile().mMusicVolume, 0.25f) << "written by OK";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace
