#pragma once
// The buyers' portrait strip of the HUD: the level's buyer kinds in file
// order, the next three shown along the top edge left of the money, the
// next buyer's largest.
// The character manager reads the kind at the cursor as the next buyer to
// send and starts a slide when it has sent him; the slide's end moves the
// cursor on, round to the first kind after the last. Resting the pointer
// on a portrait shows that kind's hint.
#include <cstdint>
#include <vector>

namespace Orvik {
class AnimatedSprite;
}
class HintManager;

class GamePanelPers {
 public:
  struct Portrait {
    uint32_t kind = 0;  // from the first buyer kind
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
  };
  struct Slot {
    float x, y, scaleX, scaleY;
  };
  static constexpr int kPortraits = 4;
  static constexpr int kSlots = 5;
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kPointBox = 18.0f;
  static const Slot kSlotTable[kSlots];

  GamePanelPers() = default;
  ~GamePanelPers();
  GamePanelPers(const GamePanelPers&) = delete;
  GamePanelPers& operator=(const GamePanelPers&) = delete;

  // The portraits' sprite, "PersPanelAnimSprite" of "panel.gui".
  void Load();
  void Reset();
  void Clear();
  // Appends a buyer kind; the fourth lays out the portraits.
  void AddBuyer(uint8_t kind);
  // The kind code at the cursor; false without kinds.
  bool GetNextKind(uint8_t& kind) const;
  // Pointing (hints through the manager given, none when null) and the
  // slide. Fewer than four kinds are reported once.
  bool Update(float dt, HintManager* hints);
  // The slide's end: the cursor moves on and the portraits go back to rest.
  void Advance();
  void Draw();

  // The slot (1 to 3) pointed at last; 0 at the start of each level.
  int32_t mPointedSlot = 0;

  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager's
  std::vector<uint32_t> mKinds;
  std::vector<Portrait> mPortraits;
  std::vector<Slot> mSlots;
  bool mMoving = false;
  float mMoveTime = 0.0f;
  int32_t mCursor = 0;
  float mFade = 1.0f;
  bool mShortReported = false;

 private:
  void DrawPortrait(const Portrait& portrait);
  // Portrait i shows the kind i after the cursor, at rest in slot i + 1.
  void LayOut();
};
