#pragma once
// One row of the achievements screen: its two pictures, the screen's
// shared mounts and bar, and the achievement it shows. The progress and
// prize texts are rebuilt only when their numbers change.
#include <cstdint>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class LuaObject;
class Sprite;
class Text;
}  // namespace Orvik
class Achievement;

class AchievementItem {
 public:
  static constexpr float kBarLength = 170.0f;

  // The screen's shared sprites, handed to every row.
  struct Shared {
    Orvik::Sprite* mEnabledMount = nullptr;
    Orvik::Sprite* mDisabledMount = nullptr;
    Orvik::Sprite* mDisabledQuad = nullptr;
    Orvik::Sprite* mProgress = nullptr;
    Orvik::Sprite* mBackProgress = nullptr;
  };

  virtual ~AchievementItem() = default;

  // A row from one "AchievementsData" entry; anything but a table is ignored.
  void Load(const Orvik::LuaObject& entry, const Shared& shared);
  void Draw(float alpha, Orvik::Text* description, Orvik::Text* progress, const Orvik::Rect& clip,
            Orvik::Text* prize, Orvik::Text* header);
  Achievement* GetDataSource() const { return mData; }

  // "250/1000", "1K/5K": above 1000 a number shows its thousands.
  static std::u16string ProgressText(uint32_t progress, uint32_t maximum);
  // The bar's length for a progress, never past the bar; an empty bar for
  // a maximum of 0.
  static float BarLength(uint32_t progress, uint32_t maximum);

  Orvik::Sprite* mEnabledImage = nullptr;   // owned by the sprite manager, as all here
  Orvik::Sprite* mDisabledImage = nullptr;
  Shared mShared;
  Orvik::Vector2 mPosition;
  uint8_t mUseProgress = 1;
  Achievement* mData = nullptr;

 private:
  // Moves the text by the row's position for one draw.
  void DrawText(Orvik::Text* text, const Orvik::Rect& clip, float alpha) const;

  std::u16string mHeader;
  std::u16string mDescription;
  std::u16string mProgressText;
  std::u16string mPrizeText;
  uint32_t mShownProgress = UINT32_MAX;
  uint32_t mShownMaximum = UINT32_MAX;
  int32_t mShownPrize = INT32_MIN;
  bool mTranslated = false;
};
