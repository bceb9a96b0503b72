#pragma once
// The achievements screen: every achievement as a row with its picture,
// texts, progress bar and prize, under three tabs (all, completed, not
// completed), scrolled by the wheel over the list and by the slider; the
// prize total of the completed ones at the top. The tab and each tab's
// scroll are kept for the run.
#include <cstdint>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "game/gui/AchievementItem.h"
#include "game/gui/GameDialog.h"

namespace Orvik {
class GuiSlider;
class GuiText;
class Sprite;
class Text;
}  // namespace Orvik

class AchievementSystemGui : public GameDialog {
 public:
  static constexpr const char* kFile = "AchievementGui.lua";
  static constexpr const char* kSlider = "ACHIEV_SLIDER";
  static constexpr const char* kOkButton = "ACHIEV_OK_BUTTON";
  static constexpr const char* kValueText = "ACHIEV_ACHIEVEMENTS_VALUE_TEXT";
  static constexpr float kRowHeight = 128.0f;
  static constexpr float kViewHeight = 414.0f;
  static constexpr int kRowsDrawn = 5;
  static constexpr uint16_t kSceneScreen = 3;
  static constexpr unsigned kLastLevelIndex = 66;
  static constexpr int32_t kEndingClip = 6;
  static constexpr int32_t kEndingSeen = 5;
  static constexpr uint32_t kEndingAchievement = 6;

  struct BookMark {
    Orvik::Sprite* mMark = nullptr;  // owned by the sprite manager
    Orvik::Text* mLabel = nullptr;   // owned
  };

  AchievementSystemGui();
  ~AchievementSystemGui() override;

  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  void SetBookMark(int32_t tab);
  // The ending after the last level: its cut-scene, seen from now on, and
  // its achievement; the menu follows it.
  static void PlayEnding();
  Orvik::GuiSlider* Slider() const;
  // The list's geometry for n rows at a slider value: the scroll span and
  // the first row drawn.
  static float Span(std::size_t rows) ;
  static std::size_t FirstRow(std::size_t rows, float slider);
  // The prizes of the completed achievements.
  uint32_t PrizeSum() const;

  Orvik::Sprite* mProgressSprite = nullptr;  // owned by the sprite manager
  Orvik::Sprite* mBackProgressSprite = nullptr;
  Orvik::Sprite* mEnabledMount = nullptr;
  Orvik::Sprite* mDisabledMount = nullptr;
  Orvik::Sprite* mDisabledQuad = nullptr;
  Orvik::Text* mHeaderFont = nullptr;  // owned
  Orvik::Text* mDescriptionFont = nullptr;
  Orvik::Text* mProgressFont = nullptr;
  Orvik::Text* mPrizeFont = nullptr;
  Orvik::SafeVector<BookMark> mBookMarks{"AchievementSystemGui::BookMark"};
  // List 0 owns the rows; lists 1 and 2 point into it.
  Orvik::SafeVector<Orvik::SafeVector<AchievementItem*>> mItems{"SafeVector<AchievementItem*>"};
  Orvik::Rect mViewClipArea;
  Orvik::SafeVector<Orvik::Rect> mTabAreas{"Rect"};
  int32_t mCurrentTab = 0;
  Orvik::SafeVector<float> mTabScroll{"float"};
  uint8_t mShown = 0;
  // Looked up once the window is built; either may be missing.
  Orvik::GuiSlider* mSlider = nullptr;
  Orvik::GuiText* mValueText = nullptr;

 private:
  uint32_t mShownSum = UINT32_MAX;
};
